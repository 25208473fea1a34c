// The chosen-texts file (its bytes, a round trip, refusal of foreign,
// truncated and damaged files, safe saving), the plain list of texts, the
// jump-to positions and the text forms of a text's details.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "chosen_files_fixture.h"
#include "platform/rt/files.h"
#include "platform/rt/stream.h"
#include "platform/rt/strings.h"
#include "platform/rt/tables.h"
#include "platform/rt/utf.h"
#include "platform/ui/printer.h"
#include "textinput/file_details.h"

namespace qm::textinput::testing {
namespace {

using platform::TMemoryStream;
using platform::tool_type;

// Sets made here belong to KeyWordsTool, while the saved file carries the Controller's signature,
// so the layout tests also show that the file does not depend on which tool owns the set.
TQMFileDetails NewDetails() { return TQMFileDetails(false, tool_type::KeyWordsTool, nullptr); }

// The text expected in the file's header. Its number is the same signature the file starts with as
// an integer, so a change of signature changes both places.
std::string HeaderText() {
  return "QUILLMARK_CHOSEN_TEXTS_(" + std::to_string(platform::CurrentSignature(tool_type::Controller)) + ")";
}

// Two texts in /texts and one in /more, with every field set.
void FillSet(TQMFileDetails& set) {
  struct TText {
    const char* folder;
    const char* name;
    int64_t size;
  };
  // Three texts in two folders make a folder index differ from a text index. A size of 6 << 30
  // (6,442,450,944) does not fit in 32 bits, so a size or total cut to 32 bits would show.
  const TText texts[] = {{"/texts", "a.txt", 11}, {"/texts", "b.txt", int64_t{6} << 30}, {"/more", "c.htm", 3}};
  for (const TText& t : texts) {
    TChosenFile_BaseRec rec = MakeRecord(t.name, t.size, 500);
    rec.time_stamp = 45000.25;
    rec.textual_date = 2460000.5;
    set.AddedAFile(rec, t.folder);
  }
  set.SetFileWanted(1, TFileWantedType::NotFound);
  set.SetFileContentsKind(1, TFileContentsSet::UTF8 | TFileContentsSet::UTF16);
  set.SetFileHitCount(2, 17);
  set.Files()[2].data.zip_member = 4;
  set.Files()[0].data.jump_list->AddOne(300);
  set.Files()[0].data.jump_list->AddOne(12);
  set.Notes().Add(u"first note");
}

// Writing leaves the stream at its end: a caller that reads through the stream must seek first,
// one that takes Bytes() need not.
TMemoryStream Saved(TQMFileDetails& set) {
  TMemoryStream stream;
  EXPECT_TRUE(set.SaveToStream(stream));
  return stream;
}

// Reads at the stream's position and moves it on by four bytes, so it also serves to step over
// values. A failed read marks the test as failed but does not stop it.
int32_t Int32(TMemoryStream& s) {
  int32_t v = 0;
  EXPECT_TRUE(platform::ReadInt32(s, v));
  return v;
}

// The layout checked: a header of 57 bytes, a block of 40 with the totals, the number of texts at
// 97, one record of varying length per text, then the folders and the notes as counted text. Int32
// follows the stream's position while bytes[] takes absolute offsets.
TEST(ChosenTextsFile, BytesFollowTheLayout) {
  auto set = NewDetails();
  FillSet(set);
  TMemoryStream s = Saved(set);
  s.Seek(0);
  const std::vector<uint8_t>& bytes = s.Bytes();

  EXPECT_EQ(Int32(s), platform::CurrentSignature(tool_type::Controller));
  // 57 is also where the header ends: four integers (16 bytes), one length byte at 16 and 40 bytes
  // for the text.
  EXPECT_EQ(Int32(s), 57);
  EXPECT_EQ(Int32(s), 1);
  EXPECT_EQ(Int32(s), 0);
  const std::string text = HeaderText();
  ASSERT_EQ(bytes[16], text.size());
  EXPECT_EQ(std::string(bytes.begin() + 17, bytes.begin() + 17 + text.size()), text);
  // The text is shorter than its field, and the rest up to 57 must be zero.
  for (std::size_t i = 17 + text.size(); i < 57; ++i) EXPECT_EQ(bytes[i], 0) << i;

  s.Seek(57);
  int64_t total = 0;
  ASSERT_TRUE(platform::ReadInt64(s, total));
  EXPECT_EQ(total, 11 + (int64_t{6} << 30) + 3);
  EXPECT_EQ(Int32(s), 0);   // zips
  EXPECT_EQ(Int32(s), 2);   // version raised on saving
  for (std::size_t i = 57 + 16; i < 57 + 40; ++i) EXPECT_EQ(bytes[i], 0) << i;

  s.Seek(97);
  EXPECT_EQ(Int32(s), 3);
  // A folder index i is stored as -(i + 1): folder 0 as -1, folder 1 as -2. A stored 0 or a
  // positive number is therefore never valid.
  const int32_t stored_folders[] = {-1, -1, -2};
  const char* names[] = {"a.txt", "b.txt", "c.htm"};
  for (int i = 0; i < 3; ++i) {
    const int64_t start = s.Position();
    EXPECT_EQ(Int32(s), stored_folders[i]) << i;
    EXPECT_EQ(platform::GetInt32At(bytes.data() + start, 36), 2) << i;
    // Offsets within the record's fixed 64 bytes that hold no field here. They must be written as
    // zero, so that equal sets do not differ by leftover memory.
    for (int64_t reserved : {29, 30, 31, 34, 35, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63})
      EXPECT_EQ(bytes[static_cast<std::size_t>(start + reserved)], 0) << i << " @" << reserved;
    // Only the first four bytes were read through the stream, so it is moved past the fixed part
    // to the name. Reading the name, the jump count and each jump then leaves it at the next
    // record, where the next round takes its start.
    s.Seek(start + 64);
    std::u16string name;
    ASSERT_TRUE(platform::ReadAString(s, name));
    EXPECT_EQ(name, platform::Utf8ToUtf16(names[i]));
    const int32_t jumps = Int32(s);
    for (int32_t j = 0; j < jumps; ++j) Int32(s);
  }
  // Folders are one UTF-16 text, each name closed by CR LF. The count before it is in units, not
  // bytes: 8 + 7 = 15 units here, so 30 bytes are skipped.
  const std::u16string folders = u"/texts\r\n/more\r\n";
  EXPECT_EQ(Int32(s), static_cast<int32_t>(folders.size()));
  s.Seek(s.Position() + 2 * static_cast<int64_t>(folders.size()));
  EXPECT_EQ(Int32(s), 12);  // "first note" + CR LF
  // 12 units are 24 bytes, and nothing may follow the notes.
  s.Seek(s.Position() + 24);
  EXPECT_TRUE(s.AtEnd());
}

TEST(ChosenTextsFile, ReadsBackWhatWasSaved) {
  auto set = NewDetails();
  FillSet(set);
  TMemoryStream s = Saved(set);
  s.Seek(0);
  auto back = NewDetails();
  ASSERT_TRUE(back.ReadFromStream(s));
  ASSERT_EQ(back.FileCount(), 3);
  EXPECT_EQ(back.FolderCount(), 2);
  ASSERT_EQ(back.Notes().Count(), 1);
  EXPECT_EQ(back.Notes()[0], u"first note");
  EXPECT_EQ(back.TotalBytes(), set.TotalBytes());
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const TChosenFileDetailsFullRec a = set.GetFullFileDetails(i), b = back.GetFullFileDetails(i);
    EXPECT_EQ(b.folder, a.folder);
    EXPECT_EQ(b.folder_index, a.folder_index);
    EXPECT_EQ(b.short_name, a.short_name);
    EXPECT_EQ(b.size, a.size);
    EXPECT_EQ(b.zip_member, a.zip_member);
    EXPECT_EQ(b.time_stamp, a.time_stamp);
    EXPECT_EQ(b.textual_date, a.textual_date);
    EXPECT_EQ(b.words, a.words);
    EXPECT_EQ(b.hits, a.hits);
    EXPECT_EQ(b.wanted, a.wanted);
    EXPECT_EQ(b.contents, a.contents);
    EXPECT_EQ(b.record_version, 2);
    // The values are compared, not the lists themselves, as each set holds its own list. Only the
    // first text has jumps; the other two check that an empty list comes back empty.
    EXPECT_EQ(b.jump_list->Values(), a.jump_list->Values());
  }
}

// A set holding one text, to show that a refused file changes nothing.
class ChosenTextsRefused : public ::testing::Test {
protected:
  void SetUp() override { target.AddedAFile(MakeRecord("kept.txt", 9), "/kept"); }
  // Looks at folders, notes and total as well as the texts: a reader that filled the set before it
  // met the damage would leave traces in one of them.
  void ExpectRefusedAndUnchanged(std::vector<uint8_t> bytes) {
    TMemoryStream s(std::move(bytes));
    EXPECT_FALSE(target.ReadFromStream(s));
    ASSERT_EQ(target.FileCount(), 1);
    EXPECT_EQ(target.FullFilename(0), "/kept/kept.txt");
    EXPECT_EQ(target.FolderCount(), 1);
    EXPECT_EQ(target.Notes().Count(), 0);
    EXPECT_EQ(target.TotalBytes(), 9);
  }
  // Builds new bytes at each call, so a caller can damage them without touching those of the next
  // case.
  std::vector<uint8_t> Good() {
    auto set = NewDetails();
    FillSet(set);
    return Saved(set).Bytes();
  }
  TQMFileDetails target = NewDetails();
};

TEST_F(ChosenTextsRefused, EveryTruncation) {
  const std::vector<uint8_t> good = Good();
  // Runs from no bytes to one byte short. The full length is left out because that file is
  // accepted. Cuts that fall exactly between two fields are covered too, so no trailing part is
  // optional.
  for (std::size_t cut = 0; cut < good.size(); ++cut) {
    SCOPED_TRACE(cut);
    ExpectRefusedAndUnchanged(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(cut)));
  }
}

TEST_F(ChosenTextsRefused, ForeignOrDamagedFields) {
  struct TDamage {
    const char* what;
    std::size_t offset;
    int32_t value;
  };
  // Offsets follow the layout above: 17 is the first byte of the header text, 97 the number of
  // texts, 101 the first record, whose first field is the folder. With two folders -1 and -2 are
  // valid, so -3 is the first one beyond the list.
  const TDamage damages[] = {
      {"tool signature", 0, platform::CurrentSignature(tool_type::KeyWordsTool)},
      {"header text", 17, 0x454E4F4E},
      {"file count beyond the stream", 97, 0x7FFFFFFF},
      {"negative file count", 97, -1},
      {"folder index not stored negative", 101, 0},
      {"folder beyond the folder list", 101, -3},
      {"wanted state unknown", 101 + 32, 7},
  };
  for (const TDamage& d : damages) {
    SCOPED_TRACE(d.what);
    std::vector<uint8_t> bytes = Good();
    platform::PutInt32At(bytes.data(), d.offset, d.value);
    ExpectRefusedAndUnchanged(std::move(bytes));
  }
}

TEST_F(ChosenTextsRefused, FolderTextLongerThanTheFile) {
  auto set = NewDetails();
  set.AddedAFile(MakeRecord("a.txt", 1), "/f");
  std::vector<uint8_t> bytes = Saved(set).Bytes();
  // The folder count follows the one record (64 bytes, name, empty list).
  const std::size_t folder_count_at = 97 + 4 + 64 + 4 + 10 + 4;
  // Makes sure the offset is right before the damage is done: "/f" and CR LF are 4 units. If the
  // record layout changes, the test stops here instead of damaging some other field and passing
  // for the wrong reason.
  ASSERT_EQ(platform::GetInt32At(bytes.data(), folder_count_at), 4);
  // 1 << 30 units would be 2^31 bytes, one more than a signed 32-bit number holds, so a byte
  // length worked out in 32 bits would overflow.
  platform::PutInt32At(bytes.data(), folder_count_at, 1 << 30);
  ExpectRefusedAndUnchanged(std::move(bytes));
}

// ---- Files ----

using ChosenTextsFiles = TChosenFolderTest;

TEST_F(ChosenTextsFiles, SavedFileReadsBackAndAForeignOneIsRefused) {
  auto set = NewDetails();
  FillSet(set);
  const std::string name = Path("chosen.dat");
  ASSERT_TRUE(set.SaveAllChosenToFile(name));
  auto back = NewDetails();
  // The old text must be gone after reading: the count below is 3, not 4, since reading replaces
  // the set.
  back.AddedAFile(MakeRecord("old.txt", 1), "/old");
  EXPECT_EQ(back.ReadChosenFromFile(name), TVLFileReadMode::tvl_dat);
  EXPECT_EQ(back.FileCount(), 3);
  EXPECT_EQ(back.FullFilename(2), "/more/c.htm");

  // 200 bytes are more than the 97 before the first count, so the file is refused for what it
  // holds, not for being short.
  const std::string foreign = WriteFile("other.dat", std::string(200, 'x'));
  EXPECT_EQ(back.ReadChosenFromFile(foreign), TVLFileReadMode::tvl_failed);
  // Unlike ReadFromStream, which leaves the set as it was when it refuses, a failed read from a
  // file leaves the set empty.
  EXPECT_EQ(back.FileCount(), 0);
  EXPECT_EQ(back.ReadChosenFromFile(Path("missing.dat")), TVLFileReadMode::tvl_failed);
}

// The whole road of a set of texts: found on disk, sorted, saved and read
// back in the order and with the details it was saved in.
TEST_F(ChosenTextsFiles, FolderWalkedSortedSavedAndReadBack) {
  WriteFile("corpus/mid.txt", std::string(20, 'm'));
  WriteFile("corpus/Big.txt", std::string(300, 'b'));
  WriteFile("corpus/sub/small.txt", "s");
  WriteFile("corpus/ignored.htm", "<p>");
  auto set = NewDetails();
  ASSERT_EQ(set.AddedFolderContents(Path("corpus"), "*.txt", true, false), 3);
  // Size comes first, then name, then path. The sizes 300, 20 and 1 all differ, so size alone
  // settles the order here, and DoASort(false) puts the largest first.
  set.SetSortTo({TChosenFileSort_type::chosen_tamanho, TChosenFileSort_type::chosen_nome_arquivo,
                 TChosenFileSort_type::chosen_caminho});
  set.DoASort(false);
  const std::vector<std::string> by_size = {Path("corpus/Big.txt"), Path("corpus/mid.txt"),
                                            Path("corpus/sub/small.txt")};
  for (int32_t i = 0; i < set.FileCount(); ++i) EXPECT_EQ(set.FullFilename(i), by_size[i]) << i;

  const std::string name = Path("chosen.dat");
  ASSERT_TRUE(set.SaveAllChosenToFile(name));
  auto back = NewDetails();
  ASSERT_EQ(back.ReadChosenFromFile(name), TVLFileReadMode::tvl_dat);
  ASSERT_EQ(back.FileCount(), 3);
  for (int32_t i = 0; i < back.FileCount(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(back.FullFilename(i), by_size[i]);
    const TChosenFileDetailsFullRec saved = set.GetFullFileDetails(i), read = back.GetFullFileDetails(i);
    EXPECT_EQ(read.size, saved.size);
    EXPECT_EQ(read.time_stamp, saved.time_stamp);
  }
  EXPECT_EQ(back.FolderCount(), 2);
}

TEST_F(ChosenTextsFiles, SavingReplacesTheFileOnlyWhenComplete) {
  const std::string name = WriteFile("chosen.dat", "previous contents");
  // A second name for the old file: writing into the old file itself would
  // show through it.
  fs::create_hard_link(name, Path("previous.dat"));
  auto set = NewDetails();
  FillSet(set);
  ASSERT_TRUE(set.SaveAllChosenToFile(name));
  std::ifstream old(Path("previous.dat"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "previous contents");
  // The two entries are chosen.dat and its second name: no half-written or temporary file stays in
  // the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(fRoot), fs::directory_iterator()), 2);

  // Saving into a folder that does not exist fails and must not create the folder on the way.
  EXPECT_FALSE(set.SaveAllChosenToFile(Path("no/such/folder/chosen.dat")));
  EXPECT_FALSE(fs::exists(Path("no")));
}

TEST_F(ChosenTextsFiles, ToolsOwnTemporaryFile) {
  auto set = NewDetails();
  FillSet(set);
  const std::string temp = set.TempFilename();
  ASSERT_FALSE(temp.empty());
  EXPECT_EQ(fs::path(temp).filename().string(), platform::Utf16ToUtf8(platform::Tool_Name(tool_type::KeyWordsTool)) + ".dat");
  ASSERT_TRUE(set.SavedToTempFile());
  // The name depends on the tool alone, so another set of the same tool finds what the first one
  // saved.
  auto back = NewDetails();
  EXPECT_TRUE(back.LoadedChosenFromTempFile());
  EXPECT_EQ(back.FileCount(), 3);
  fs::remove(temp);
  EXPECT_FALSE(back.LoadedChosenFromTempFile());
}

TEST_F(ChosenTextsFiles, PlainListWithDatesAndMissingFiles) {
  const std::string a = WriteFile("t/a.txt", "aaa");
  const std::string b = WriteFile("t/b.txt", "bb");
  // The list mixes what a reader must cope with: leading spaces, an empty line, both kinds of line
  // end, names of files that do not exist, and a date after a tab.
  const std::string list = WriteFile("list.TXT", "  " + a + "\r\n\r\n" + Path("t/missing.txt") + "\n" + b +
                                                     "\t2021-03-04 05:06\r\n" + Path("t/gone.txt") + "\t2020\n");
  auto set = NewDetails();
  EXPECT_EQ(set.ReadChosenFromFile(list), TVLFileReadMode::tvl_txt);
  ASSERT_EQ(set.FileCount(), 2);
  EXPECT_EQ(set.FullFilename(0), a);
  EXPECT_EQ(set.FullFilename(1), b);
  EXPECT_EQ(set.GetFullFileDetails(1).size, 2);
  // The size is taken from the disk, but the words are not counted yet, which -1 stands for.
  EXPECT_EQ(set.GetFullFileDetails(1).words, -1);
  EXPECT_DOUBLE_EQ(set.FileJulianDate(1), UserStrDateAndTimeParsed(u"2021-03-04 05:06"));
  const TChosenFileDetailsFullRec first = set.GetFullFileDetails(0);
  // The first line gives no date, so the textual date comes from the file's own time stamp; the
  // second text keeps the date written in the list.
  EXPECT_DOUBLE_EQ(first.textual_date, platform::DateTimeToJulianAddingConst(first.time_stamp));
  // Two names were missing, yet there is one note, and it names the list.
  ASSERT_EQ(set.Notes().Count(), 1);
  EXPECT_NE(set.Notes()[0].find(platform::Utf8ToUtf16(list)), std::u16string::npos);

  // With no existing file at all the list counts as failed, and the texts of the earlier list are
  // gone.
  const std::string none = WriteFile("none.txt", Path("t/missing.txt") + "\n");
  EXPECT_EQ(set.ReadChosenFromFile(none), TVLFileReadMode::tvl_failed);
  EXPECT_EQ(set.FileCount(), 0);
}

TEST_F(ChosenTextsFiles, PlainListWrittenAsUTF16ReadsBack) {
  auto set = NewDetails();
  set.ToolAddAFile(WriteFile("u/caf\xC3\xA9.txt", "x"));
  set.ToolAddAFile(WriteFile("u/b.txt", "yy"));
  const std::string list = Path("list.txt");
  ASSERT_TRUE(set.WriteAllChosenToFileAsPlainText(list));
  std::ifstream in(list, std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  // The file opens with the little-endian UTF-16 signature, and the accented name must survive the
  // way there and back.
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  auto back = NewDetails();
  EXPECT_EQ(back.ReadChosenFromFile(list), TVLFileReadMode::tvl_txt);
  ASSERT_EQ(back.FileCount(), 2);
  EXPECT_EQ(back.FullFilename(0), set.FullFilename(0));
  EXPECT_EQ(back.FullFilename(1), set.FullFilename(1));
}

// ---- Jump-to positions ----

TEST(ChosenTextJumps, PositionsAreHandedOutInTurn) {
  auto set = NewDetails();
  set.AddedAFile(MakeRecord("a.txt", 1), "/x");
  set.Files()[0].data.jump_list->AddOne(0);
  set.Files()[0].data.jump_list->AddOne(50);
  // The record is a copy but shares its jump list with the set, so taking positions through it
  // uses up the set's own list, as the count of 0 below shows.
  const TChosenFileDetailsFullRec d = set.GetFullFileDetails(0);
  // 0 is the answer for "no position left", so a real position 0 has to be given as another
  // number.
  EXPECT_EQ(FirstJumpToPosition(d), 1);  // position 0 is given as 1
  EXPECT_EQ(NextJumpToPosition(d), 50);
  EXPECT_EQ(NextJumpToPosition(d), 0);
  EXPECT_EQ(set.Files()[0].data.jump_list->Count(), 0);  // the holder's own list
  EXPECT_EQ(NextJumpToPosition(d), 0);

  TChosenFileDetailsFullRec without;
  EXPECT_EQ(FirstJumpToPosition(without), 0);
  EXPECT_EQ(NextJumpToPosition(without), 0);
}

TEST(ChosenTextJumps, SortTheJumpsOrdersEveryText) {
  auto set = NewDetails();
  set.AddedAFile(MakeRecord("a.txt", 1), "/x");
  for (int32_t v : {90, 10, 40}) set.Files()[0].data.jump_list->AddOne(v);
  set.Files().SortTheJumps();
  EXPECT_EQ(FirstJumpToPosition(set.GetFullFileDetails(0)), 10);
  // All three values are still there after FirstJumpToPosition: it only looks at the front, and it
  // is NextJumpToPosition that uses the list up.
  EXPECT_EQ(set.Files()[0].data.jump_list->Values(), (std::vector<int32_t>{10, 40, 90}));
}

// ---- Text forms ----

TEST(ChosenTextForms, KindsSizesWordsAndWantedStates) {
  using K = TFileContentsSet;
  // Letters come in a fixed order, whatever the order of the flags: A, 8, UB, U, D, Z. Document
  // and RichText share one D, and big-endian UTF-16 is UB, written before the plain U.
  const std::pair<K, std::u16string> kinds[] = {
      {K::None, u"?"},
      {K::Ansi, u"A"},
      {K::UTF8 | K::UTF16, u"8U"},
      {K::Document | K::RichText, u"D"},
      {K::UTF16BigEndian, u"UB"},
      {K::Ansi | K::UTF8 | K::UTF16 | K::Document | K::Zip | K::UTF16BigEndian, u"A8UBUDZ"},
  };
  for (const auto& [kind, text] : kinds) EXPECT_EQ(TQMFileDetails::KindAsString(kind), text);
  EXPECT_EQ(TQMFileDetails::WordsAsString(0), u"??");
  EXPECT_EQ(TQMFileDetails::WordsAsString(-1), u"??");
  EXPECT_EQ(TQMFileDetails::WordsAsString(1234), u"1,234");
  EXPECT_EQ(TQMFileDetails::SizeAsString(int64_t{5} << 30), u"5,368,709,120");
  EXPECT_EQ(TQMFileDetails::SizeAsString(999), u"999");
  EXPECT_EQ(TQMFileDetails::WantedAsString(TFileWantedType::NotYetKnown), u"??");
  EXPECT_EQ(TQMFileDetails::WantedAsString(TFileWantedType::Used), u"OK");
  EXPECT_EQ(TQMFileDetails::WantedAsString(TFileWantedType::NotFound), u"not found");
}

TEST(ChosenTextForms, UserDatesParseOrGiveZero) {
  // A year alone, a date, and a time with or without seconds are accepted. A month 13, a day-first
  // date, an hour of one digit and an empty text give 0, which therefore means "no date".
  const std::pair<std::u16string_view, bool> cases[] = {
      {u"2021-03-04", true}, {u"2021-03-04 05:06", true}, {u"2021-03-04 05:06:07", true}, {u"2021", true},
      {u"2021-13-04", false}, {u"04/03/2021", false},      {u"2021-03-04 5:06", false},   {u"", false},
  };
  for (const auto& [text, parses] : cases) EXPECT_EQ(UserStrDateAndTimeParsed(text) != 0, parses);
  EXPECT_EQ(TQMFileDetails::FormatJulianDateAsString(UserStrDateAndTimeParsed(u"2021-03-04"),
                                                     platform::TTimeLinePlotbase::Day),
            u"2021-03-04");
}

// The printed list, read back from the PDF it was printed to: the title,
// the headings once, a row per text with its details, and a second page
// when the rows reach the bottom margin.
TEST(FileDetailsPrint, TitleHeadingsAndARowPerTextOverPages) {
  TQMFileDetails set = NewDetails();
  // Each size is different, from 1,000 to 1,079, so the last one can be looked for as a text that
  // occurs once.
  for (int i = 0; i < 80; ++i) set.AddedAFile(MakeRecord("text" + std::to_string(i) + ".txt", 1000 + i, 250), "/corpus");
  set.SetFileWanted(0, TFileWantedType::Used);
  // The process number in the name keeps test runs at the same time from writing to one file.
  const std::string pdf =
      (std::filesystem::temp_directory_path() / ("chosen-texts-" + std::to_string(::getpid()) + ".pdf")).string();
  platform::TFont font;
  font.Size = 6;
  set.Print(nullptr, font, tool_type::KeyWordsTool);  // no printer: nothing
  platform::TPrinter printer;
  printer.SetFileName(pdf);
  set.Print(&printer, font, tool_type::KeyWordsTool);
  // The job must be closed by now, since the PDF is read next.
  ASSERT_FALSE(printer.Printing());

  // Needs pdftotext on the machine. Its error output is joined to the text, so a failure shows its
  // message below; -layout keeps the columns of a row on one line.
  FILE* reader = ::popen(("pdftotext -layout '" + pdf + "' - 2>&1").c_str(), "r");
  ASSERT_NE(reader, nullptr);
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, reader)) > 0;) text.append(buffer, n);
  ASSERT_EQ(::pclose(reader), 0) << text;
  std::filesystem::remove(pdf);

  const auto count = [&text](const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count(platform::Utf16ToUtf8(platform::Tool_Name(tool_type::KeyWordsTool)) + " text files"), 1u);
  EXPECT_EQ(count("File name"), 1u);
  EXPECT_EQ(count("Wanted"), 1u) << "the headings are not repeated";
  EXPECT_EQ(count("/corpus/text"), 80u);
  EXPECT_EQ(count("1,079"), 1u);
  EXPECT_EQ(count("OK"), 1u);
  // pdftotext closes each page with a form feed, so two of them mean two pages, and the first one
  // marks where page one ends.
  EXPECT_GE(count("\f"), 2u) << "two pages";
  EXPECT_LT(text.find("text0.txt"), text.find("\f")) << "the first text on the first page";
  EXPECT_GT(text.find("text79.txt"), text.find("\f")) << "the last on the second";
}

}  // namespace
}  // namespace qm::textinput::testing
