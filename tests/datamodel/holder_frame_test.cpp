// The saved-data file frame: header bytes, extra block, round trips through
// a tool holder's sections, refusals, and saves that fail.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "datamodel/quillmark_holder.h"
#include "platform/rt/files.h"
#include "platform/rt/globals.h"
#include "platform/rt/resources.h"
#include "platform/rt/tables.h"
#include "platform/toolhub/toolhub.h"
#include "tests/datamodel/holder_test_support.h"
#include "tests/datamodel/test_support.h"

namespace qm::datamodel {
namespace {

using namespace qm::platform;
using testing::Int32At;
using testing::TSectionsHolder;
using testing::TUserFolderScope;
namespace fs = std::filesystem;

// Reads the whole file through stream-buffer iterators, so no byte is skipped or translated. A
// file that cannot be opened yields an empty vector instead of an error, so callers that index the
// result check its size first or compare it with known bytes.
std::vector<uint8_t> FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test gets its own scope, whose folder takes the saved files and whose messages list
// collects what the holder reports to the user. The tests count those messages, so a save or read
// that reports something extra shows up as a wrong count.
class HolderFrameTest : public ::testing::Test {
protected:
  // current_tool_var is a global that outlives a test, so it is set before any holder is built and
  // put back in TearDown. A test that switched tools would otherwise pass its choice on to the
  // next one.
  void SetUp() override {
    UseSettingsInMemory();
    current_tool_var = tool_type::KeyWordsTool;
  }
  void TearDown() override { current_tool_var = tool_type::KeyWordsTool; }

  fs::path PathOf(const std::string& name) const { return scope.folder / name; }

  // A key-word holder with notes and a main-list count, saved as name.
  void SaveSample(TSectionsHolder& holder, const std::string& name) {
    // The list type is set before saving because the header carries its signature and the file
    // name takes its extension when the given name has none. ASSERT_TRUE leaves only this helper,
    // so a failed save marks the test as failed but the caller still runs on.
    holder.SetThisList(list_type::KeyWords);
    holder.MainNotes().Add(u"key words");
    // The tab, the accented letter and a character beyond the 16-bit range, which takes two
    // char16_t units, show that notes survive the round trip unit for unit.
    holder.MainNotes().Add(u"\tfrom a text \u00e9\U0001F600");
    holder.SetQuillmarkHolderMainListCount(42);
    holder.kw_settings.SetNumberWanted(500);
    ASSERT_TRUE(holder.SaveToFile(PathOf(name).string(), 300, 400));
  }

  // Built before SetUp runs, so PathOf can be used from the first line of a test.
  TUserFolderScope scope;
};

// Checks offsets in the raw bytes rather than through the reader, so a change made to writer and
// reader alike still fails here. The frame is 57 header bytes, a 472-byte extra block and 12 bytes
// of spare counts, so the first section begins at byte 541.
TEST_F(HolderFrameTest, HeaderAndExtraBlockAreWrittenFieldByField) {
  TSectionsHolder holder;
  SaveSample(holder, "sample.qkw");
  const std::vector<uint8_t> b = FileBytes(PathOf("sample.qkw"));
  const std::string signature = list_signature32(list_type::KeyWords);
  // Guards the fixed offsets read below, the last of which inside the frame ends at 57 + 472 + 12
  // = 541.
  ASSERT_GE(b.size(), 57u + 472u + 12u);

  EXPECT_EQ(Int32At(b, 0), CurrentSignature(tool_type::KeyWordsTool));
  EXPECT_EQ(Int32At(b, 4), 57);
  // The height comes before the width, in the order of SaveToFile's last two arguments;
  // CheckHeight and CheckWidth give them back after a read.
  EXPECT_EQ(Int32At(b, 8), 300);
  EXPECT_EQ(Int32At(b, 12), 400);
  // The signature is stored as a length byte followed by its characters, so the text starts at 17.
  EXPECT_EQ(b[16], signature.size());
  EXPECT_EQ(std::string(b.begin() + 17, b.begin() + 17 + signature.size()), signature);
  // The unused tail of the signature field must be zero, up to byte 55. Byte 56 is left out
  // because the frame flag sits there.
  for (std::size_t i = 17 + signature.size(); i < 56; ++i) EXPECT_EQ(b[i], 0) << "byte " << i;
  EXPECT_EQ(b[56], 9) << "frame flag";

  // A lower bound, so that raising the holder version does not break the test, while the fields
  // around it are held to exact values.
  EXPECT_GE(Int32At(b, 57), 7) << "holder version";
  EXPECT_EQ(Int32At(b, 57 + 56), 42) << "main list count";
  // Three 32-bit zeros, at bytes 529, 533 and 537.
  for (std::size_t i = 57 + 472; i < 57 + 472 + 12; i += 4) EXPECT_EQ(Int32At(b, i), 0) << "spare count at " << i;
  // The colours block follows the frame.
  TColoursAndTypefacesRec colours;
  GetDefaultColoursAndTypefaces(colours);
  EXPECT_TRUE(std::equal(colours.bytes.begin(), colours.bytes.end(), b.begin() + 57 + 472 + 12));
}

TEST_F(HolderFrameTest, FileReadsBackEqual) {
  TSectionsHolder written;
  SaveSample(written, "sample.qkw");

  // Starts at -1, which the saved count of 42 cannot produce, so a callback that was not called is
  // told apart from one that was.
  int32_t entries_known = -1;
  TSectionsHolder read([&](int32_t n) { entries_known = n; });
  ASSERT_TRUE(read.ReadWholeFromFile(PathOf("sample.qkw").string(), tool_type::KeyWordsTool));
  EXPECT_EQ(read.ThisList(), list_type::KeyWords);
  EXPECT_EQ(entries_known, 42);
  EXPECT_EQ(read.QuillmarkHolderVersionNumber(), written.QuillmarkHolderVersionNumber());
  EXPECT_EQ(read.MainNotes().Lines(), written.MainNotes().Lines());
  EXPECT_EQ(read.Colours().bytes, written.Colours().bytes);
  EXPECT_EQ(read.TextSettings().bytes, written.TextSettings().bytes);
  EXPECT_TRUE(read.TextSettings().Saved());
  EXPECT_EQ(read.kw_settings.NumberWanted(), 500);
  EXPECT_EQ(read.CheckHeight(), 300);
  EXPECT_EQ(read.CheckWidth(), 400);
  // The name is recorded once the read has succeeded; the refusal tests below check that it stays
  // empty after a failed one.
  EXPECT_EQ(read.SavedFilename(), PathOf("sample.qkw").string());
}

TEST_F(HolderFrameTest, FileOfAnotherToolIsRefusedWithTheInvalidFileMessage) {
  TSectionsHolder written;
  SaveSample(written, "sample.qkw");

  TSectionsHolder read;
  // The file is sound but belongs to the key-word tool. Asking for it as a word-list file must
  // give one message naming both the path and the tool that was asked for, and leave the holder
  // without notes or a saved name.
  EXPECT_FALSE(read.ReadWholeFromFile(PathOf("sample.qkw").string(), tool_type::WordListTool));
  ASSERT_EQ(scope.messages.size(), 1u);
  EXPECT_EQ(scope.messages[0].text, FormatResource("_QMInvalidFileForTool", {PathOf("sample.qkw").u16string(),
                                                                            Tool_Name(tool_type::WordListTool)}));
  EXPECT_TRUE(read.MainNotes().Lines().empty());
  EXPECT_TRUE(read.SavedFilename().empty());
}

TEST_F(HolderFrameTest, ShortHeaderIsRefused) {
  TSectionsHolder written;
  SaveSample(written, "sample.qkw");
  std::vector<uint8_t> b = FileBytes(PathOf("sample.qkw"));
  // One byte less than the 57-byte header, the nearest length that must still be refused.
  b.resize(56);
  ASSERT_TRUE(TMemoryStream(b).SaveToFile(PathOf("short.qkw").string()));

  TSectionsHolder read;
  EXPECT_FALSE(read.ReadWholeFromFile(PathOf("short.qkw").string(), tool_type::KeyWordsTool));
  EXPECT_EQ(scope.messages.size(), 1u);
}

TEST_F(HolderFrameTest, DamagedOrMissingFileIsReportedAsUnreadable) {
  TSectionsHolder written;
  SaveSample(written, "sample.qkw");
  std::vector<uint8_t> b = FileBytes(PathOf("sample.qkw"));
  // Cutting ten bytes off the end leaves the header whole, so the failure comes while the content
  // is read. It must give the same message as a file that does not exist.
  b.resize(b.size() - 10);
  ASSERT_TRUE(TMemoryStream(b).SaveToFile(PathOf("cut.qkw").string()));
  for (const char* name : {"cut.qkw", "missing.qkw"}) {
    // Both names share one scope, so the first message has to go before the second is counted.
    scope.messages.clear();
    TSectionsHolder read;
    EXPECT_FALSE(read.ReadWholeFromFile(PathOf(name).string(), tool_type::KeyWordsTool)) << name;
    ASSERT_EQ(scope.messages.size(), 1u) << name;
    EXPECT_EQ(scope.messages[0].text, FormatResource("_QMFailedToReadX", {PathOf(name).u16string()})) << name;
    EXPECT_TRUE(read.SavedFilename().empty()) << name;
  }
}

TEST_F(HolderFrameTest, CutExtraBlockIsRefusedAndTellsNoEntryCount) {
  TSectionsHolder written;
  SaveSample(written, "sample.qkw");
  std::vector<uint8_t> b = FileBytes(PathOf("sample.qkw"));
  // Leaves 100 of the extra block's 472 bytes. The main-list count, at bytes 56 to 59 of the
  // block, is therefore present, yet the callback must stay silent because the block as a whole is
  // incomplete.
  b.resize(57 + 100);
  TMemoryStream s(b);

  bool told = false;
  TSectionsHolder read([&](int32_t) { told = true; });
  // Has to succeed, since the header is complete; only then does the next line test the cut block.
  ASSERT_TRUE(read.StartReadFromStream(s));
  EXPECT_FALSE(read.ReadWholeFromStream(s));
  EXPECT_FALSE(told);
}

TEST_F(HolderFrameTest, OlderFrameHasNoExtraBlockAndVersionZero) {
  TCheckSignature header;
  TMemoryStream s;
  // Writes a bare header without the frame flag, which is how the reader recognises a file that
  // has no extra block.
  ASSERT_TRUE(DiskSignatureISOKForToolAndList(header, tool_type::KeyWordsTool, list_type::KeyWords,
                                              TSignatureAccess::Write, s));
  ASSERT_TRUE(WriteInt32(s, 1234));  // the first section, straight after the header
  ASSERT_TRUE(s.Seek(0));

  TQuillmarkholder holder({}, {}, {}, textsett_rec32{}, false, false, nullptr);
  // A version set beforehand shows that the reader resets it to 0 for an older frame rather than
  // leaving it alone.
  holder.SetQuillmarkHolderVersionNumber(9);
  ASSERT_TRUE(holder.StartReadFromStream(s));
  ASSERT_TRUE(holder.ReadWholeFromStream(s));
  EXPECT_EQ(holder.QuillmarkHolderVersionNumber(), 0);
  EXPECT_EQ(holder.ThisList(), list_type::KeyWords);
  int32_t section = 0;
  // Reading 1234 next proves that the stream stands straight after the header. Had the reader
  // skipped an extra block, this section would be lost.
  ASSERT_TRUE(ReadInt32(s, section));
  EXPECT_EQ(section, 1234);
}

// Byte 56 doubles as the last character of the list signature: every list
// type's signature must survive the frame flag.
TEST_F(HolderFrameTest, EveryListSignatureSurvivesTheFrameFlag) {
  for (int t = 0; t < kListTypeSlots; ++t) {
    const auto type = static_cast<list_type>(t);
    // Slots without a signature have no file form to test.
    if (list_signature32(type).empty()) continue;
    TQuillmarkholder holder({}, {}, {}, textsett_rec32{}, false, false, nullptr);
    holder.SetThisList(type);
    TMemoryStream s;
    ASSERT_TRUE(holder.StartSaveToFile(s, 0, 0)) << t;
    ASSERT_TRUE(holder.SaveToStream(s)) << t;
    // The flag must be in place even when a long signature reaches this byte. With the length at
    // 16 and the text from 17, a 40-character signature ends exactly at 56, and DiskFileType must
    // still recognise the list type below.
    EXPECT_EQ(s.Bytes()[56], 9) << t;
    TCheckSignature read;
    ASSERT_TRUE(s.Seek(0));
    ASSERT_TRUE(ReadCheckSignature(s, read));
    EXPECT_EQ(DiskFileType(read), type) << list_signature32(type);
  }
}

TEST_F(HolderFrameTest, SaveToStreamWithoutHeaderKeepsTheBlockAfterIt) {
  TQuillmarkholder holder({}, {}, {}, textsett_rec32{}, false, false, nullptr);
  holder.SetThisList(list_type::KeyWords);
  TMemoryStream s;
  // Without StartSaveToFile the stream is empty, yet its size comes to the full 541, so the block
  // lands at its fixed place after room for the header.
  ASSERT_TRUE(holder.SaveToStream(s));
  EXPECT_EQ(s.Size(), 57 + 472 + 12);
}

TEST_F(HolderFrameTest, NameWithoutExtensionGetsTheListTypesExtension) {
  struct TCase {
    const char* given;
    std::string saved;
  };
  // An extension already given is kept as it is. Only the last part of the path counts: the dot in
  // "my.folder" does not make "result" a name with an extension.
  const TCase cases[] = {{"result", "result" + DefaultExtFromListType(list_type::KeyWords)},
                         {"result.txt", "result.txt"},
                         {"my.folder/result", "my.folder/result" + DefaultExtFromListType(list_type::KeyWords)}};
  TQuillmarkholder holder({}, {}, {}, textsett_rec32{}, false, false, nullptr);
  holder.SetThisList(list_type::KeyWords);
  for (const TCase& c : cases) EXPECT_EQ(holder.SavedNameFor(c.given), c.saved) << c.given;

  TSectionsHolder saved;
  SaveSample(saved, "plain");
  EXPECT_TRUE(fs::exists(PathOf("plain" + DefaultExtFromListType(list_type::KeyWords))));
}

TEST_F(HolderFrameTest, FailedWriteLeavesThePreviousFileUntouched) {
  TSectionsHolder first;
  SaveSample(first, "sample.qkw");
  const std::vector<uint8_t> before = FileBytes(PathOf("sample.qkw"));

  TSectionsHolder second;
  second.SetThisList(list_type::KeyWords);
  second.MainNotes().Add(u"other notes");
  // Makes the save break off after the frame has been written, when some output already exists.
  // The earlier file must still match byte for byte.
  second.fail_after_frame = true;
  EXPECT_FALSE(second.SaveToFile(PathOf("sample.qkw").string(), 0, 0));
  EXPECT_EQ(FileBytes(PathOf("sample.qkw")), before);
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(scope.folder), fs::directory_iterator()), 1);
}

// A memory stream that holds at most capacity bytes, like a full disk.
class TFullStream : public TStream {
public:
  explicit TFullStream(std::size_t capacity) : fCapacity(capacity) {}
  bool Read(void* buffer, std::size_t n) override { return fBytes.Read(buffer, n); }
  // A write is taken whole or refused whole: one that would pass fCapacity returns false and
  // stores nothing. The test uses the position, not the size, so rewriting earlier bytes is still
  // allowed on a full stream.
  bool Write(const void* buffer, std::size_t n) override {
    return fBytes.Position() + static_cast<int64_t>(n) <= static_cast<int64_t>(fCapacity) && fBytes.Write(buffer, n);
  }
  int64_t Position() const override { return fBytes.Position(); }
  bool Seek(int64_t position) override { return fBytes.Seek(position); }
  int64_t Size() const override { return fBytes.Size(); }

private:
  std::size_t fCapacity;
  TMemoryStream fBytes;
};

TEST_F(HolderFrameTest, FullStreamIsReportedBySectionWriters) {
  TSectionsHolder holder;
  holder.SetThisList(list_type::KeyWords);
  holder.MainNotes().Add(u"a note");
  // The three limits fall in different parts of the file: 40 inside the 57-byte header, 157 inside
  // the extra block, and 739 past the 541-byte frame, among the sections.
  for (std::size_t capacity : {std::size_t{40}, std::size_t{57 + 100}, std::size_t{57 + 472 + 12 + 192 + 6}}) {
    TFullStream full(capacity);
    // The && stops after a failed header, as a caller would; a failure in either step counts.
    EXPECT_FALSE(holder.StartSaveToFile(full, 0, 0) && holder.SaveToStream(full)) << capacity;
  }
}

TEST_F(HolderFrameTest, SaveIntoAFolderThatCannotBeMadeFails) {
  // An ordinary file takes the name the folder would need, so the folder cannot be created.
  ASSERT_TRUE(TMemoryStream(std::vector<uint8_t>{1}).SaveToFile(PathOf("not_a_folder").string()));
  TSectionsHolder holder;
  holder.SetThisList(list_type::KeyWords);
  EXPECT_FALSE(holder.SaveToFile(PathOf("not_a_folder/result.qkw").string(), 0, 0));
}

TEST_F(HolderFrameTest, SaveIntoAReadOnlyFolderLeavesThePreviousFileUntouched) {
  // The superuser can write in spite of the permission bits, so the save would succeed and the
  // test would prove nothing.
  if (geteuid() == 0) GTEST_SKIP() << "folder permissions do not bind the superuser";
  TSectionsHolder first;
  SaveSample(first, "sample.qkw");
  const std::vector<uint8_t> before = FileBytes(PathOf("sample.qkw"));
  fs::permissions(scope.folder, fs::perms::owner_read | fs::perms::owner_exec);

  TSectionsHolder second;
  second.SetThisList(list_type::KeyWords);
  // The result is kept and the permissions restored before any check, because entries of a folder
  // without write permission cannot be removed.
  const bool saved = second.SaveToFile(PathOf("sample.qkw").string(), 0, 0);
  fs::permissions(scope.folder, fs::perms::owner_all);
  EXPECT_FALSE(saved);
  EXPECT_EQ(FileBytes(PathOf("sample.qkw")), before);
}

TEST_F(HolderFrameTest, NumberOfKeyWordsWantedIsStoredNegative) {
  struct TCase {
    int32_t given, stored, read_back;
  };
  // The sign is forced to negative on writing and dropped on reading: 5 is stored as -5 and read
  // as 5, and -7 stays -7 and is read as 7. Zero has no negative form, so it becomes -1 and reads
  // back as 1.
  const TCase cases[] = {{0, -1, 1}, {5, -5, 5}, {-7, -7, 7}};
  TQuillmarkholder holder({}, {}, {}, textsett_rec32{}, false, false, nullptr);
  // Set by hand because the settings block is read here on its own, without a frame to supply the
  // version.
  holder.SetQuillmarkHolderVersionNumber(7);
  for (const TCase& c : cases) {
    QM_keywords_settings_type32 settings;
    settings.SetNumberWanted(c.given);
    TMemoryStream s;
    ASSERT_TRUE(TQuillmarkholder::KWSettingsSaved(s, settings));
    EXPECT_EQ(s.Size(), 2664);
    EXPECT_EQ(GetInt32At(s.Bytes().data(), 1048), c.stored) << c.given;
    EXPECT_GE(GetInt32At(s.Bytes().data(), 1592), 7);
    ASSERT_TRUE(s.Seek(0));
    QM_keywords_settings_type32 read;
    ASSERT_TRUE(holder.KWSettingsRead(s, read));
    EXPECT_EQ(read.NumberWanted(), c.read_back) << c.given;
  }
}

TEST_F(HolderFrameTest, OldColoursBlockIsShorter) {
  TQuillmarkholder holder({}, {}, {}, textsett_rec32{}, false, false, nullptr);
  TMemoryStream s(std::vector<uint8_t>(144, 0xAB));
  // Version 1 accepts a block of 144 bytes. Byte 143 is its last, so finding 0xAB there shows that
  // all of it was loaded.
  ASSERT_TRUE(holder.ReadColours(s, 1));
  EXPECT_EQ(holder.Colours().GetByte(143), 0xAB);
  // Back at the start, so that the second read fails for the block's length and not because the
  // stream was used up.
  ASSERT_TRUE(s.Seek(0));
  EXPECT_FALSE(holder.ReadColours(s, 2)) << "144 bytes are not a current colours block";
}

TEST_F(HolderFrameTest, TextSettingsTakeThePresentTypefaceOfTheSameLanguage) {
  textsett_rec32 shared;
  GetTextSettings(shared);
  TTypefaceRec present = shared.Typeface();
  present.SetFaceName(u"Present Face");
  shared.SetTypeface(present);
  // The present typeface lives in the shared settings. The saved record is copied from them, so
  // both have the same language and differ only in face name.
  SetTextSettings(shared);

  textsett_rec32 saved = shared;
  TTypefaceRec old_face = saved.Typeface();
  old_face.SetFaceName(u"Old Face");
  saved.SetTypeface(old_face);
  TQuillmarkholder writer({}, {}, {}, saved, false, false, nullptr);
  TMemoryStream s;
  ASSERT_TRUE(writer.SavedTextSettings(s));
  ASSERT_TRUE(s.Seek(0));

  TQuillmarkholder reader({}, {}, {}, textsett_rec32{}, false, false, nullptr);
  reader.SetQuillmarkHolderVersionNumber(7);
  ASSERT_TRUE(reader.ReadTextSettings(s));
  // The saved "Old Face" gives way to the shared one on reading.
  EXPECT_EQ(reader.TextSettings().Typeface().FaceName(), u"Present Face");
}

TEST_F(HolderFrameTest, MergeNoteThenTheOtherNotes) {
  TQuillmarkholder mine({}, {}, {}, textsett_rec32{}, false, false, nullptr);
  TQuillmarkholder other({}, {}, {}, textsett_rec32{}, false, false, nullptr);
  mine.MainNotes().Add(u"mine");
  other.MainNotes().Add(u"theirs 1");
  other.MainNotes().Add(u"theirs 2");
  ASSERT_TRUE(mine.MergeWith(other, u"other.qkw"));
  ASSERT_EQ(mine.MainNotes().Count(), 4);
  // The order is own notes, a merge line, then the other holder's notes: indexes 0, 1, 2 and 3.
  // Searching with rfind from position 0 is a starts-with test, as more text follows the name on
  // that line.
  EXPECT_EQ(mine.MainNotes()[1].rfind(FormatResource("_QMMergedWith", {std::u16string(u"other.qkw")}) + u" ", 0), 0u);
  EXPECT_EQ(mine.MainNotes()[3], u"theirs 2");
}

}  // namespace
}  // namespace qm::datamodel
