// The shared string table: strings cut over CONTINUE records with the
// character width chosen per piece, reference counts kept by the label
// records, the EXTSST index, and a saved table read back.
#include <gtest/gtest.h>

#include "gridxls/biff_fields.h"
#include "gridxls/label_records.h"
#include "gridxls/sst.h"
#include "gridxls/structure_records.h"
#include "gx_record_stream.h"

namespace qm::gridxls {
namespace {

using test::MessageOf;
using test::TBytes;

using test::RecordSpans;
using test::TRecordSpan;

// Saves the table and checks that TotalSize foretold the length, CONTINUE and EXTSST records
// included.
TBytes Saved(TSST& table) {
  TBytes bytes = test::SavedBytes([&](TOle2File& file) { table.SaveToStream(file); });
  EXPECT_EQ(static_cast<int64_t>(bytes.size()), table.TotalSize());
  return bytes;
}

// The table a saved one loads as, with the strings of its entries.
std::vector<std::u16string> ReadBack(const TBytes& saved) {
  TBytes stream = saved;
  test::AppendRecord(stream, xlr::EOF_, {});
  test::TRecordStream records(stream);
  const auto loaded = records.LoadAll();
  TSST table;
  // The SST is the first record of the stream. It must carry its CONTINUE records with it, since
  // Load gets nothing else and still has to return whole strings.
  table.Load(*loaded.front());
  std::vector<std::u16string> strings;
  // Entries are read by their offset, not by index, so the index is turned into an offset first.
  for (int32_t i = 0; i < table.Count(); ++i) strings.push_back(table.EntryValue(table.EntryOffset(i)).Value);
  return strings;
}

std::u16string Repeated(char16_t c, std::size_t n) { return std::u16string(n, c); }

TEST(SSTSaveTest, ALongNarrowStringContinuesWithAnOptionByteInEachRecord) {
  TSST table;
  // A full record holds 8224 bytes. The first has 8 for the counts and 3 for the string's length
  // and option byte, which leaves 8213 characters. The next spends one byte on a new option byte
  // and takes 8223. The last gets 20000 - 8213 - 8223 = 3564.
  const std::u16string text = Repeated(u'a', 20000);
  table.AddString(text, {});
  const TBytes bytes = Saved(table);
  const auto records = RecordSpans(bytes);
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].Id, xlr::SST);
  EXPECT_EQ(records[0].Size, 8 + 3 + 8213);
  EXPECT_EQ(records[1].Id, xlr::CONTINUE);
  EXPECT_EQ(records[1].Size, 1 + 8223);
  // A zero option byte at the start of a CONTINUE says that its characters are eight-bit.
  EXPECT_EQ(bytes[records[1].DataPos], 0);
  EXPECT_EQ(records[2].Size, 1 + 3564);
  EXPECT_EQ(bytes[records[2].DataPos], 0);
  EXPECT_EQ(records[3].Id, xlr::EXTSST);
  EXPECT_EQ(ReadBack(bytes), std::vector<std::u16string>{text});
}

TEST(SSTSaveTest, AWideStringStartingNearTheEndOfARecordFillsItInWholeCharacters) {
  TSST table;
  // 12 header bytes and this entry leave 100 bytes free in the SST record.
  const std::u16string filler = Repeated(u'f', 8113);
  const std::u16string wide = Repeated(u'\u0416', 5000);
  // Added first but saved second: saving puts the filler in front, and the sizes below depend on
  // that order.
  table.AddString(wide, {});
  table.AddString(filler, {});
  const TBytes bytes = Saved(table);
  const auto records = RecordSpans(bytes);
  ASSERT_EQ(records.size(), 4u);
  // Of the 100 free bytes the string's own header takes 3. The 97 left hold 48 characters of two
  // bytes, and the odd byte stays unused because a character is not cut.
  EXPECT_EQ(records[0].Size, 8 + 3 + 8113 + 3 + 2 * 48);
  // After the option byte 8223 bytes remain, which again is one more than 4111 whole characters
  // need. 5000 - 48 - 4111 = 841 are left for the last record.
  EXPECT_EQ(records[1].Size, 1 + 2 * 4111);
  EXPECT_EQ(bytes[records[1].DataPos], 1);
  EXPECT_EQ(records[2].Size, 1 + 2 * 841);
  EXPECT_EQ(bytes[records[2].DataPos], 1);
  EXPECT_EQ(ReadBack(bytes), (std::vector<std::u16string>{filler, wide}));
}

TEST(SSTSaveTest, TheWidthOfEachPieceFollowsItsCharacters) {
  TSST table;
  const std::u16string mixed = u"a\u00E9\u0100";
  table.AddString(mixed, {});
  TBytes bytes = Saved(table);
  auto records = RecordSpans(bytes);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].Size, 8 + 3 + 6);
  // Byte 10 is the string's option byte, after 8 bytes of counts and 2 of length. The string fits
  // whole, so one character above 0xFF makes all three sixteen-bit.
  EXPECT_EQ(bytes[records[0].DataPos + 10], 1);

  // 8,000 bytes free: the narrow run goes 8-bit and the last character
  // opens a CONTINUE of its own although the record has room.
  TSST second;
  const std::u16string filler = Repeated(u'f', 213);
  // At sixteen bits the 5001 characters would need 10,002 bytes, more than the record has left.
  const std::u16string tail = Repeated(u'n', 5000) + u"\u0100";
  second.AddString(filler, {});
  second.AddString(tail, {});
  bytes = Saved(second);
  records = RecordSpans(bytes);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].Size, 8 + 3 + 213 + 3 + 5000);
  EXPECT_EQ(records[1].Id, xlr::CONTINUE);
  // One option byte and one sixteen-bit character.
  EXPECT_EQ(records[1].Size, 3);
  EXPECT_EQ(bytes[records[1].DataPos], 1);
  EXPECT_EQ(ReadBack(bytes), (std::vector<std::u16string>{filler, tail}));
}

TEST(SSTSaveTest, RichTextRunsAreSavedAndReadBack) {
  TSST table;
  const TRTFRunList runs{{0, 1}, {3, 5}};
  // AddString returns an index, which EntryOffset turns into the offset that EntryValue takes.
  const uint32_t offset = table.EntryOffset(table.AddString(u"bold plain", runs));
  EXPECT_EQ(table.EntryValue(offset), (TRichString{u"bold plain", runs}));
  const TBytes bytes = Saved(table);
  // ReadBack returns only the texts, so this shows that the run data after the characters does not
  // upset loading.
  EXPECT_EQ(ReadBack(bytes), std::vector<std::u16string>{u"bold plain"});
}

struct TExtSSTCase {
  int Strings;
  uint16_t BucketSize;
  int Buckets;
};

TEST(SSTSaveTest, TheExtSSTIndexHasABucketForEveryFewStrings) {
  // 1000 strings in buckets of 8 and 2000 in buckets of 16 both give 125: the bucket grows with
  // the table. An empty table still gets an index, with size 8 and no buckets.
  const TExtSSTCase cases[] = {{0, 8, 0}, {1000, 8, 125}, {2000, 16, 125}};
  for (const TExtSSTCase& c : cases) {
    TSST table;
    // The second character differs for each i, so no strings are merged. Each is two characters
    // long, which the length check below relies on.
    for (int i = 0; i < c.Strings; ++i) table.AddString(u"s" + std::u16string(1, static_cast<char16_t>(0x100 + i)), {});
    const TBytes bytes = Saved(table);
    const auto records = RecordSpans(bytes);
    const TRecordSpan& ext = records.back();
    ASSERT_EQ(ext.Id, xlr::EXTSST);
    EXPECT_EQ(ext.Size, 2 + 8 * c.Buckets) << c.Strings;
    EXPECT_EQ(GetWord(bytes, static_cast<int32_t>(ext.DataPos)), c.BucketSize);
    if (c.Strings == 0) {
      // An empty table still writes its SST record, with nothing but the two zero counts.
      EXPECT_EQ(records.front().Size, 8);
      EXPECT_EQ(GetCardinal(bytes, 4), 0u);
      EXPECT_EQ(GetCardinal(bytes, 8), 0u);
    } else {
      // Each bucket points at its first string: stream position and offset
      // inside its record.
      const uint32_t position = GetCardinal(bytes, static_cast<int32_t>(ext.DataPos + 2 + 8));
      // Skips the bucket size and the first bucket, so this is the second one: four bytes of
      // position, then two of offset.
      const uint16_t offset = GetWord(bytes, static_cast<int32_t>(ext.DataPos + 2 + 8 + 4));
      // The position must land on a string's length word, which is 2. For 1000 strings of 7 bytes
      // it is 12 + 8 * 7 = 68.
      EXPECT_EQ(GetWord(bytes, static_cast<int32_t>(position)), 2);
      // The offset counts from the header of the record. This string lies in the first record, at
      // stream position 0, so both numbers are the same.
      EXPECT_EQ(position - offset, 0u);
    }
  }
}

// The labels hold a pointer to fTable and give back their reference when destroyed. The tests keep
// them in locals, which go before the fixture's table does.
class LabelCountTest : public ::testing::Test {
 protected:
  std::unique_ptr<TLabelSSTRecord> Label(uint16_t row, std::u16string_view text) {
    auto label = TLabelSSTRecord::CreateFromData(row, 0, 15, &fTable);
    label->SetAsString(text);
    return label;
  }
  TSST fTable;
};

TEST_F(LabelCountTest, LabelsOfOneTextShareOneEntryAndCountIt) {
  std::vector<std::unique_ptr<TLabelSSTRecord>> labels;
  for (uint16_t row = 0; row < 10; ++row) labels.push_back(Label(row, u"same"));
  ASSERT_EQ(fTable.Count(), 1);
  EXPECT_EQ(fTable.RefCount(fTable.EntryOffset(0)), 10);
  // Destroys nine of the ten labels, and each takes its reference off the shared entry.
  labels.resize(1);
  EXPECT_EQ(fTable.RefCount(fTable.EntryOffset(0)), 1);
  const TBytes bytes = Saved(fTable);
  // The first count in the SST record is the total of references, not of strings.
  EXPECT_EQ(GetCardinal(bytes, 4), 1u);
  EXPECT_EQ(std::get<std::u16string>(labels[0]->GetValue()), u"same");
}

TEST_F(LabelCountTest, CountsDoNotWrapAtSixteenBits) {
  std::vector<std::unique_ptr<TLabelSSTRecord>> labels;
  for (int i = 0; i < 65536; ++i) labels.push_back(Label(static_cast<uint16_t>(i), u"repeated"));
  // Stands for a second string with one reference, so the total must be 65536 + 1.
  fTable.AddString(u"other", {});
  // FixRefs drops entries whose count is zero. A sixteen-bit count would have wrapped to 0 after
  // 65536 labels, and the text would be lost here.
  fTable.FixRefs();
  ASSERT_EQ(fTable.Count(), 2);
  const TBytes bytes = Saved(fTable);
  EXPECT_EQ(GetCardinal(bytes, 4), 65537u);
}

TEST_F(LabelCountTest, ChangingACopiedLabelLeavesTheOriginalsTextInTheTable) {
  auto label = Label(0, u"first");
  // The copy must take a reference of its own. SetAsString gives that one back, and without it the
  // count of "first" would fall to zero and FixRefs would drop the text the original still uses.
  auto copy = label->CopyTo();
  static_cast<TLabelSSTRecord&>(*copy).SetAsString(u"second");
  fTable.FixRefs();
  EXPECT_EQ(fTable.Count(), 2);
  copy.reset();
  fTable.FixRefs();
  // Destroying the copy released "second", so its entry is removed, and the original must still
  // find its text.
  EXPECT_EQ(fTable.Count(), 1);
  EXPECT_EQ(label->AsString(), u"first");
}

TEST(SSTLoadTest, DuplicatesLoadAsTwoEntriesAndLabelsAttachByIndex) {
  TBytes data(8, 0);
  SetCardinal(data, 0, 3);
  SetCardinal(data, 4, 2);
  // Equal strings are not merged on loading, because cells name them by index and a merge would
  // shift the later ones.
  for (int i = 0; i < 2; ++i) data.insert(data.end(), {1, 0, 0, 'x'});
  TSSTRecord record(xlr::SST, data);
  TSST table;
  table.Load(record);
  EXPECT_EQ(table.Count(), 2);

  // The last four bytes hold the string index, here 1, the second of the two equal entries.
  TBytes cell{0, 0, 0, 0, 15, 0, 1, 0, 0, 0};
  TLabelSSTRecord label(xlr::LABELSST, cell);
  label.AttachToSST(&table);
  EXPECT_EQ(label.AsString(), u"x");
  // Loaded entries start without references. The count comes from the labels that attach, not from
  // the 3 in the header.
  EXPECT_EQ(table.RefCount(table.EntryOffset(1)), 1);
  table.Sort();
  table.AddString(u"x", {});
  // AddString may find either of the two equal entries, so only the sum is certain: one from the
  // label and one from this call.
  EXPECT_EQ(table.RefCount(table.EntryOffset(0)) + table.RefCount(table.EntryOffset(1)), 2);

  // Index 2 is the first one past a table of two.
  SetCardinal(cell, 6, 2);
  TLabelSSTRecord beyond(xlr::LABELSST, cell);
  EXPECT_EQ(MessageOf([&] { beyond.AttachToSST(&table); }), u"Error reading Excel records. File invalid");
}

TEST(LabelRecordTest, LabelsAndRichStringsCarryTheirOwnText) {
  // Row, column and format take six bytes, then come the length 2 and option byte 1 for
  // sixteen-bit characters, low byte first: 0x16, 0x04 is U+0416.
  TBytes label{1, 0, 2, 0, 15, 0, 2, 0, 1, 'a', 0, 0x16, 0x04};
  EXPECT_EQ(std::get<std::u16string>(TLabelRecord(xlr::LABEL, label).GetValue()), u"a\u0416");
  // The option byte is 0 here, so the characters take one byte each. One formatting run follows
  // them: from character 1, font 5.
  TBytes rich{1, 0, 2, 0, 15, 0, 2, 0, 0, 'o', 'k', 1, 0, 1, 0, 5, 0};
  const TRStringRecord record(xlr::RSTRING, rich);
  EXPECT_EQ(record.AsRichString(), (TRichString{u"ok", {{1, 5}}}));
  // Cuts the font off the only run while the run count still says 1, which must raise an error and
  // not read past the data.
  rich.resize(rich.size() - 2);
  EXPECT_EQ(MessageOf([&] { TRStringRecord(xlr::RSTRING, rich).AsRichString(); }), u"Error reading record");
}

TEST(SSTLoadTest, ACountBeyondTheStringsIsRefused) {
  TBytes data(8, 0);
  // The header promises a million strings but the data holds one, so Load must stop where the data
  // ends.
  SetCardinal(data, 4, 1000000);
  data.insert(data.end(), {1, 0, 0, 'x'});
  TSSTRecord record(xlr::SST, data);
  TSST table;
  EXPECT_EQ(MessageOf([&] { table.Load(record); }), u"Error reading record");
}

}  // namespace
}  // namespace qm::gridxls
