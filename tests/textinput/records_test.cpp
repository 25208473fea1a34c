// Byte layouts of the reader's fixed records, read back from what is written.
#include <gtest/gtest.h>

#include "platform/rt/stream.h"
#include "platform/toolhub/records.h"
#include "textinput/buffer_records.h"
#include "textinput/reading_settings.h"
#include "textinput/section_starts.h"
#include "textinput/tag_records.h"

namespace qm::textinput {
namespace {

// Pins the stored form of the reader's records by writing them to a memory stream, checking sizes
// and single bytes at fixed offsets, and reading several of them back. Field values are chosen so
// that a moved, shortened or byte-swapped field shows. Damaged input is tried too: a record one
// byte short and a list whose count cannot be true.
TEST(ReaderRecords, FileHandledRecordIs56BytesAtItsOffsets) {
  TFileHandledRec rec;
  rec.file_size = 0x0102030405060708;
  rec.utf16 = true;
  rec.utf8_signature = true;
  platform::TMemoryStream s;
  ASSERT_TRUE(WriteFileHandledRec(s, rec));
  ASSERT_EQ(s.Size(), 56);
  // The size is stored lowest byte first, so 08 stands at offset 0 and 01 at offset 7.
  EXPECT_EQ(s.Bytes()[0], 0x08);
  EXPECT_EQ(s.Bytes()[7], 0x01);
  EXPECT_EQ(s.Bytes()[10], 1);
  EXPECT_EQ(s.Bytes()[13], 1);
  EXPECT_EQ(s.Bytes()[8], 0);
  // Writing leaves the stream at its end, so it must go back to the start before the record is
  // read.
  ASSERT_TRUE(s.Seek(0));
  TFileHandledRec back;
  ASSERT_TRUE(ReadFileHandledRec(s, back));
  EXPECT_EQ(back, rec);
}

TEST(ReaderRecords, BufferDetailsRecordIs80BytesAtItsOffsets) {
  TBufferDetailsRec rec;
  rec.HasSectionTags = true;
  rec.ValidBufferCharacters = 1234;
  rec.ArrayOfTextMarkersFound[7] = 9;
  // Larger than 32 bits can hold, so a field cut to four bytes would fail the comparison after
  // reading back.
  rec.ChunkEndsAt = 5'000'000'000;
  platform::TMemoryStream s;
  ASSERT_TRUE(WriteBufferDetailsRec(s, rec));
  ASSERT_EQ(s.Size(), 80);
  EXPECT_EQ(s.Bytes()[1], 1);
  EXPECT_EQ(platform::GetInt32At(s.Bytes().data(), 4), 1234);
  EXPECT_EQ(platform::GetInt32At(s.Bytes().data(), 8), 0);  // no reference is stored
  // The counts start at byte 12 with four bytes each, which puts index 7 at byte 40.
  EXPECT_EQ(platform::GetInt32At(s.Bytes().data(), 12 + 7 * 4), 9);
  ASSERT_TRUE(s.Seek(0));
  TBufferDetailsRec back;
  ASSERT_TRUE(ReadBufferDetailsRec(s, back));
  EXPECT_EQ(back.ValidBufferCharacters, 1234);
  EXPECT_EQ(back.ChunkEndsAt, rec.ChunkEndsAt);
  EXPECT_EQ(back.ArrayOfTextMarkersFound, rec.ArrayOfTextMarkersFound);

  platform::TMemoryStream short_stream(std::vector<uint8_t>(s.Bytes().begin(), s.Bytes().begin() + 79));
  EXPECT_FALSE(ReadBufferDetailsRec(short_stream, back));
}

TEST(ReaderRecords, StoredTagHas84FixedBytesThenItsStrings) {
  TStoredTagRec rec;
  rec.tag_type = TTag_OnOffUnique::off_tag;
  rec.partner = 3;
  rec.background_colour = 0x00ABCDEF;
  rec.added.isTagForTagStringOnlyDisplay = true;
  rec.tag = u"<b>";
  platform::TMemoryStream s;
  ASSERT_TRUE(WriteStoredTag(s, rec));
  // The tag's three characters take six bytes after a four-byte length, and four more bytes
  // follow: 98 in all.
  ASSERT_EQ(s.Size(), 84 + 4 + 6 + 4);
  EXPECT_EQ(s.Bytes()[0], 2);
  EXPECT_EQ(s.Bytes()[1], 3);
  EXPECT_EQ(platform::GetInt32At(s.Bytes().data(), 8), 0x00ABCDEF);
  EXPECT_EQ(s.Bytes()[12], 1);
  // The length counts characters, 3, and not the 6 bytes they fill.
  EXPECT_EQ(platform::GetInt32At(s.Bytes().data(), 84), 3);
}

TEST(ReaderRecords, SectionStartsRefuseAnImpossibleCount) {
  TSectionStartsList starts;
  // Added out of order, so the 8 found at index 0 after reading back shows that the sorted order
  // was saved.
  starts.Add({40});
  starts.Add({8});
  starts.SortSectionTags();
  platform::TMemoryStream s;
  ASSERT_TRUE(starts.SaveToStream(s));
  ASSERT_TRUE(s.Seek(0));
  TSectionStartsList back;
  ASSERT_TRUE(back.ReadFromStream(s));
  EXPECT_EQ(back, starts);
  EXPECT_EQ(back.Item(0).byte_position, 8);

  // The first four bytes give a count of 2,147,483,647, lowest byte first, with only three bytes
  // behind it.
  platform::TMemoryStream huge(std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3});
  EXPECT_FALSE(back.ReadFromStream(huge));
  // The list held two starts before the failed read, and they must be gone too.
  EXPECT_EQ(back.Count(), 0);
}

TEST(ReaderRecords, SelectionRecordIsReadAtItsOffsets) {
  platform::TSelectTextFile_RecW block;
  // Filled by raw offset, so the test does not depend on how FromBytes finds its fields. Each text
  // has 81 two-byte characters, 162 bytes, which gives the offsets 0, 162 and 324.
  block.SetWideText(0, 81, u"Author:");
  block.SetWideText(162, 81, u"\x1B");
  block.SetWideText(324, 81, u"Smith");
  block.SetInt32(488, 7);
  block.SetByte(492, 1);
  block.SetByte(493, 1);
  const TSelectionRecord rec = TSelectionRecord::FromBytes(block.bytes);
  EXPECT_EQ(rec.text, u"Author:");
  EXPECT_EQ(rec.pattern, u"\x1B");
  EXPECT_EQ(rec.follow_up, u"Smith");
  EXPECT_EQ(rec.length, 7);
  EXPECT_EQ(rec.stored_flag, 1);
  EXPECT_TRUE(rec.test_pattern);
}

}  // namespace
}  // namespace qm::textinput
