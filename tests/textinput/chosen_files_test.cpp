// The set of chosen texts: adding by record, by name and by folder walk,
// sizes beyond 32 bits, sorting, duplicates, existence and contents checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <fstream>
#include <set>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "chosen_files_fixture.h"
#include "platform/zip/zip_writer.h"
#include "textinput/chosen_file_contents.h"
#include "textinput/chosen_files.h"

namespace qm::textinput::testing {
namespace {

using platform::tool_type;
using Key = TChosenFileSort_type;

// 5 * 2^30 is 5368709120, more than an unsigned 32-bit number can hold. The int64_t comes before
// the shift because 5 << 30 would overflow a 32-bit int.
constexpr int64_t kFiveGiB = int64_t{5} << 30;

// The set gets no error callback, so a test that counts errors builds its own set. The object is
// made directly in the caller's variable, without a copy or a move.
TSharedChosenFilesClass NewSet(bool restrict = false) {
  return TSharedChosenFilesClass(restrict, nullptr, tool_type::KeyWordsTool);
}

// Only short names are listed, so files of the same name in two folders look alike here. Tests
// that must tell them apart use FullFilename or GetFullFileDetails.
std::vector<std::string> NamesInOrder(const TSharedChosenFilesClass& set) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < set.FileCount(); ++i) names.push_back(set.Files()[i].data.short_name);
  return names;
}

// ---- Extensions ----

struct TExtensionCase {
  const char* name;
  // Passed to the constructor of the set. The same name can have different outcomes with and
  // without it, as a.docx does.
  bool restrict;
  bool added;
  // Compared only when added is true, since a refused file leaves no record to read.
  bool enciphered;
};

TEST(ChosenFilesExtensions, LongExtensionsAreJudged) {
  const TExtensionCase cases[] = {
      {"a.QMpreparsed", false, false, false},  // cache files never count
      {"a.QMPREPARSED", false, true, false},   // that test is exact
      {"a.QMPREPARSED", true, false, false},   // and then the restriction judges it
      {"a.html", true, true, false},
      {"a.HTML", true, true, false},
      {"a.docx", true, false, false},
      {"a.xhtml", true, false, false},
      {"a.docx", false, true, false},
      {"a.xml", true, true, false},  // 4 characters with the dot: not tested
      {"a.QMencrypted", true, true, true},
      {"a.qmencrypted", false, true, true},
      {"noextension", true, true, false},
  };
  // Each case gets a new set, so the counts below can only be 0 or 1 and no earlier case can make
  // a name look like a repeat.
  for (const TExtensionCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.restrict ? " restricted" : ""));
    auto set = NewSet(c.restrict);
    // Nothing is written to disk for this: the record brings its own size, and the judgement rests
    // on the name and the restriction.
    EXPECT_EQ(set.AddedAFile(MakeRecord(c.name, 10), "/texts"), c.added);
    // This must stop the test on a mismatch, because the block below reads Files()[0]. The folder
    // count after it shows that a refused file leaves no folder behind either.
    ASSERT_EQ(set.FileCount(), c.added ? 1 : 0);
    EXPECT_EQ(set.FolderCount(), c.added ? 1 : 0);
    if (c.added) {
      EXPECT_EQ(set.Files()[0].data.enciphered, c.enciphered);
    }
  }
}

// ---- Adding and finding ----

TEST(ChosenFiles, SameFileAddedOnceFoldersDifferingInCaseStayApart) {
  // A text is known by size, folder and short name together, and both names are compared with
  // case. The second add repeats all three and is refused; the third differs only in "one" against
  // "One" and becomes a second file in a second folder.
  auto set = NewSet();
  EXPECT_TRUE(set.AddIfNotInAlready(MakeRecord("a.txt", 100), "/texts/One"));
  EXPECT_FALSE(set.AddIfNotInAlready(MakeRecord("a.txt", 100), "/texts/One"));
  EXPECT_TRUE(set.AddIfNotInAlready(MakeRecord("a.txt", 100), "/texts/one"));
  ASSERT_EQ(set.FileCount(), 2);
  EXPECT_EQ(set.FolderCount(), 2);
  EXPECT_EQ(set.FullFilename(0), "/texts/One/a.txt");
  EXPECT_EQ(set.FullFilename(1), "/texts/one/a.txt");
  EXPECT_EQ(set.FileIndex(100, "/texts/one", "a.txt"), 1);
  // The folder and size match entry 1, but "A.txt" is not "a.txt", so the answer is -1.
  EXPECT_EQ(set.FileIndex(100, "/texts/one", "A.txt"), -1);
}

TEST(ChosenFiles, SizesBeyond32BitsAreKeptWhole) {
  auto set = NewSet();
  EXPECT_TRUE(set.AddIfNotInAlready(MakeRecord("big.txt", kFiveGiB), "/corpus"));
  EXPECT_FALSE(set.AddIfNotInAlready(MakeRecord("big.txt", kFiveGiB), "/corpus"));
  // 5 GiB has the low 32 bits of 1 GiB: a look-up on 32 bits would take
  // this file for the first.
  EXPECT_TRUE(set.AddIfNotInAlready(MakeRecord("big.txt", int64_t{1} << 30), "/corpus"));
  EXPECT_EQ(set.FileIndex(kFiveGiB, "/corpus", "big.txt"), 0);
  // 5 GiB is 0x140000000, and the mask leaves 0x40000000, which is 1 GiB. That is the true size of
  // entry 1, so a look-up on the whole size must give 1 here and 0 on the line above.
  EXPECT_EQ(set.FileIndex(kFiveGiB & 0xFFFFFFFF, "/corpus", "big.txt"), 1);
  // The sum is 6 GiB: the refused repeat of the first file must not be counted.
  EXPECT_EQ(set.TotalBytes(), kFiveGiB + (int64_t{1} << 30));
  EXPECT_EQ(set.GetFullFileDetails(0).size, kFiveGiB);
}

TEST(ChosenFiles, SuggestedFilenameNamesTheTextOrItsFolders) {
  auto set = NewSet();
  set.AddedAFile(MakeRecord("speech.1990.txt", 1), "/corpus/speeches");
  // With one text the suggestion is its short name without the last extension only: ".txt" goes
  // and ".1990" stays.
  EXPECT_EQ(set.SuggestedFilename(), u"speech.1990");
  set.AddedAFile(MakeRecord("other.txt", 1), "/corpus/more");
  // Once there are two texts, the folders are named instead, in the order they were added and
  // joined by "; ".
  EXPECT_EQ(set.SuggestedFilename(), TheseFilesText(u"/corpus/speeches; /corpus/more"));
  // A slash at the end of a folder name must not change the suggestion.
  EXPECT_EQ(TheseFilesText(u"/corpus/"), TheseFilesText(u"/corpus"));
}

TEST(ChosenFiles, ClearThemKeepsTheRunningTotal) {
  auto set = NewSet();
  set.AddedAFile(MakeRecord("a.txt", 7), "/x");
  set.Notes().Add(u"note");
  set.ClearThem();
  EXPECT_EQ(set.FileCount(), 0);
  EXPECT_EQ(set.FolderCount(), 0);
  EXPECT_EQ(set.Notes().Count(), 0);
  set.AddedAFile(MakeRecord("b.txt", 5), "/x");
  // 7 bytes were added before the clearing and 5 after it, so the total is 12 although the set now
  // holds only the 5-byte file. TotalBytes is therefore not the size of the present contents.
  EXPECT_EQ(set.TotalBytes(), 12);
}

TEST(ChosenFiles, DetailsMarkTheFirstAndLastOfEachFolder) {
  int errors = 0;
  // The callback counts errors by reference, so errors must outlive the set; it is declared first
  // for that reason.
  TSharedChosenFilesClass set(false, [&errors](TSharedChosenFilesClass&) { ++errors; }, tool_type::KeyWordsTool);
  set.AddedAFile(MakeRecord("a.txt", 1), "/one");
  set.AddedAFile(MakeRecord("b.txt", 2), "/one");
  set.AddedAFile(MakeRecord("c.txt", 3), "/two");
  struct TFlags {
    int32_t index;
    bool starting, finishing;
    const char* folder;
  };
  // "/one" holds files 0 and 1, so each bears one of the flags. File 2 is alone in "/two" and is
  // both the first and the last of its folder.
  for (const TFlags& f : {TFlags{0, true, false, "/one"}, TFlags{1, false, true, "/one"},
                          TFlags{2, true, true, "/two"}}) {
    // The call also sets starting_a_folder and finishing_a_folder on the set itself. They describe
    // the file asked for last, so they must be read before the next call.
    const TChosenFileDetailsFullRec d = set.GetFullFileDetails(f.index);
    EXPECT_EQ(set.starting_a_folder, f.starting) << f.index;
    EXPECT_EQ(set.finishing_a_folder, f.finishing) << f.index;
    EXPECT_EQ(d.folder, f.folder);
  }
  EXPECT_EQ(errors, 0);
  // With three files the valid indexes are 0 to 2. Index 3 reports one error through the callback
  // and gives an empty record rather than stopping the program.
  const TChosenFileDetailsFullRec past = set.GetFullFileDetails(3);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(past.size, 0);
  EXPECT_TRUE(past.short_name.empty());
  EXPECT_EQ(set.Files().GetFileRec(-1).size, 0);
}

TEST(ChosenFiles, SettersIgnoreIndexesOutsideTheSet) {
  auto set = NewSet();
  set.AddedAFile(MakeRecord("a.txt", 1), "/one");
  set.SetFileWordCount(0, 120);
  set.SetFileHitCount(0, 4);
  set.SetFileWanted(0, TFileWantedType::Used);
  set.SetFileContentsKind(0, TFileContentsSet::UTF8);
  // With one file in the set these are the nearest indexes outside it on each side: one below the
  // first, and one equal to the count. Delete is tried with both as well, so the count of 1 at the
  // end shows that nothing was removed.
  for (int32_t outside : {-1, 1}) {
    set.SetFileWordCount(outside, 9);
    set.SetFileHitCount(outside, 9);
    set.Delete(outside);
  }
  const TChosenFile_BaseRec d = set.Files().GetFileRec(0);
  EXPECT_EQ(d.words, 120);
  EXPECT_EQ(d.hits, 4);
  EXPECT_EQ(d.wanted, TFileWantedType::Used);
  EXPECT_EQ(set.FileContentsKind(0), TFileContentsSet::UTF8);
  EXPECT_EQ(set.FileCount(), 1);
}

TEST(ChosenFiles, CopyFromGivesEachCopyItsOwnJumpList) {
  auto source = NewSet();
  TChosenFile_BaseRec rec = MakeRecord("a.txt", 3);
  source.AddedAFile(rec, "/one");
  // MakeRecord sets no jump list, yet the record held by the set has one that can be written to as
  // soon as the file is added.
  source.Files()[0].data.jump_list->AddOne(40);
  auto copy = NewSet();
  copy.CopyFrom(source);
  ASSERT_EQ(copy.FileCount(), 1);
  EXPECT_EQ(copy.FullFilename(0), "/one/a.txt");
  // If the copy shared the list of the source, it would count 1 here. CopyFrom leaves the copy
  // with an empty list, while the name, the folder and the total size are carried over.
  EXPECT_EQ(copy.Files()[0].data.jump_list->Count(), 0);
  EXPECT_EQ(source.Files()[0].data.jump_list->Count(), 1);
  EXPECT_EQ(copy.TotalBytes(), 3);
}

// ---- Files on disk ----

using ChosenFilesOnDisk = TChosenFolderTest;

// One full name is tried for each outcome: a new file is taken, and a repeat, a file of 0 bytes
// and a missing file are each refused with false, without adding an entry.
TEST_F(ChosenFilesOnDisk, ToolAddAFileTakesExistingNonEmptyFilesOnce) {
  const std::string name = WriteFile("texts/a.txt", "some words");
  WriteFile("texts/empty.txt", "");
  auto set = NewSet();
  EXPECT_TRUE(set.ToolAddAFile(name));
  EXPECT_FALSE(set.ToolAddAFile(name));
  EXPECT_FALSE(set.ToolAddAFile(Path("texts/empty.txt")));
  EXPECT_FALSE(set.ToolAddAFile(Path("texts/missing.txt")));
  ASSERT_EQ(set.FileCount(), 1);
  const TChosenFileDetailsFullRec d = set.GetFullFileDetails(0);
  EXPECT_EQ(d.folder, Path("texts"));
  EXPECT_EQ(d.short_name, "a.txt");
  // "some words" is 10 bytes, read from the disk. The word count stays -1, as nothing has counted
  // the words yet, and zip_member is 0 because the members of an archive are numbered from 1.
  EXPECT_EQ(d.size, 10);
  EXPECT_EQ(d.words, -1);
  EXPECT_EQ(d.zip_member, 0);
  EXPECT_GT(d.time_stamp, 0);
  EXPECT_DOUBLE_EQ(d.textual_date, platform::DateTimeToJulianAddingConst(d.time_stamp));
}

TEST_F(ChosenFilesOnDisk, FolderWalkTakesMatchingFilesAndSubFolders) {
  WriteFile("c/b.txt", "bb");
  WriteFile("c/A.TXT", "a");
  WriteFile("c/skip.htm", "html");
  WriteFile("c/sub/d.txt", "dddd");
  auto set = NewSet();
  std::vector<std::string> folders;
  // The callback gets each folder as the walk reaches it, the starting folder included, so the
  // list shows the path of both walks.
  set.OnFolder = [&folders](const std::string& f) { folders.push_back(f); };
  // "*.txt" matches A.TXT too, so case does not count in the pattern. The names come out in
  // alphabetical order, although b.txt was written first.
  EXPECT_EQ(set.AddedFolderContents(Path("c"), "*.txt", false, false), 2);
  EXPECT_EQ(NamesInOrder(set), (std::vector<std::string>{"A.TXT", "b.txt"}));
  // The slash at the end must lead to the same folder name as before. Otherwise A.TXT and b.txt
  // would be taken again and the result would be 3 instead of 1, for d.txt alone.
  EXPECT_EQ(set.AddedFolderContents(Path("c") + "/", "*.txt", true, false), 1);
  EXPECT_EQ(set.FileCount(), 3);
  EXPECT_EQ(set.FullFilename(2), Path("c/sub/d.txt"));
  EXPECT_EQ(folders, (std::vector<std::string>{Path("c"), Path("c"), Path("c/sub")}));
  EXPECT_EQ(set.FolderCount(), 2);
}

TEST_F(ChosenFilesOnDisk, WalkingAKnownFolderAgainAddsNothingAndKeepsTheSortKeys) {
  WriteFile("w/a.txt", "1");
  WriteFile("w/b.txt", "22");
  WriteFile("w/c.txt", "333");
  auto set = NewSet();
  // The keys are set before the walks so that the checks below can show that neither walk replaces
  // them.
  set.SetSortTo({Key::chosen_nome_arquivo, Key::chosen_caminho, Key::chosen_caminho});
  EXPECT_EQ(set.AddedFolderContents(Path("w"), "*.*", false, false), 3);
  EXPECT_EQ(set.AddedFolderContents(Path("w"), "*.*", false, false), 0);
  EXPECT_EQ(set.FileCount(), 3);
  EXPECT_EQ(set.MainSort(), Key::chosen_nome_arquivo);
  EXPECT_EQ(set.Sort2(), Key::chosen_caminho);
  EXPECT_EQ(NamesInOrder(set), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
}

TEST_F(ChosenFilesOnDisk, StopCollectingEndsTheWalk) {
  for (const char* name : {"s/a.txt", "s/one/b.txt", "s/two/c.txt"}) WriteFile(name, name);
  auto set = NewSet();
  // The callback runs before the files of its folder are taken: stopping at s/one keeps b.txt out,
  // and s/two is never collected. What was taken earlier, a.txt, stays in the set.
  set.OnFolder = [&set, this](const std::string& folder) {
    if (folder == Path("s/one")) set.StopCollecting();
  };
  EXPECT_EQ(set.AddedFolderContents(Path("s"), "*.*", true, false), 1);
  EXPECT_EQ(NamesInOrder(set), (std::vector<std::string>{"a.txt"}));
}

TEST_F(ChosenFilesOnDisk, WalkWithinZipsTakesTheMembers) {
  const std::string archive = Path("z/corpus.zip");
  fs::create_directories(Path("z"));
  {
    platform::TZipWriter zip;
    ASSERT_TRUE(zip.OpenArchive(archive));
    // The spans made below only point into these strings, so both must live until their
    // AddFromMemory calls are done.
    const std::string one = "first text", two = "second";
    const auto bytes = [](const std::string& s) {
      return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    };
    ASSERT_TRUE(zip.AddFromMemory("one.txt", bytes(one), std::time(nullptr)));
    ASSERT_TRUE(zip.AddFromMemory("part/two.txt", bytes(two), std::time(nullptr)));
    ASSERT_TRUE(zip.CloseArchive());
  }
  auto set = NewSet();
  // The pattern is applied to the members, not to corpus.zip, whose own name does not match it.
  // part/two.txt is taken although sub-folders are turned off, so that switch does not reach
  // folders inside an archive.
  EXPECT_EQ(set.AddedFolderContents(Path("z"), "*.txt", false, true), 2);
  ASSERT_EQ(set.FileCount(), 2);
  const TChosenFileDetailsFullRec first = set.GetFullFileDetails(0);
  // The full name of the archive stands in for the folder, and the path of the member follows it,
  // as FullFilename(1) shows. The size is that of the unpacked text: "first text" is 10 bytes.
  EXPECT_EQ(first.folder, archive);
  EXPECT_EQ(first.short_name, "one.txt");
  EXPECT_EQ(first.zip_member, 1);
  EXPECT_EQ(first.size, 10);
  EXPECT_EQ(set.FullFilename(1), archive + "/part/two.txt");
  // Members have no file of their own on disk, so the check must look inside the archive;
  // otherwise both would be dropped as missing.
  EXPECT_EQ(set.CheckFilesExist(), 2);

  // The member is unpacked to a file of its own, which the set does not remove here: the test
  // deletes it once it has been read.
  const std::string copy = set.TempFilewithZipOpened(1);
  ASSERT_FALSE(copy.empty());
  std::ifstream in(copy, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "second");
  fs::remove(copy);
}

TEST_F(ChosenFilesOnDisk, MissingFilesGoAndTheirNeighboursStay) {
  for (const char* name : {"f/a.txt", "f/b.txt", "f/c.txt", "g/d.txt"}) WriteFile(name, name);
  auto set = NewSet();
  set.AddedFolderContents(Path("f"), "*.*", false, false);
  set.AddedFolderContents(Path("g"), "*.*", false, false);
  // The first and the last entry are removed, so the check has to cope with indexes that shift and
  // with a folder that loses its only file.
  fs::remove(Path("f/a.txt"));
  fs::remove(Path("g/d.txt"));
  std::vector<int32_t> percents;
  set.OnFilesPercent = [&percents](int32_t p) { percents.push_back(p); };
  EXPECT_EQ(set.CheckFilesExist(), 2);
  EXPECT_EQ(NamesInOrder(set), (std::vector<std::string>{"b.txt", "c.txt"}));
  // Progress is the number of files already passed out of the four at the start: 0/4, 1/4, 2/4 and
  // 3/4. Dropping a.txt does not change the divisor, and 100 is not reported.
  EXPECT_EQ(percents, (std::vector<int32_t>{0, 25, 50, 75}));
}

TEST_F(ChosenFilesOnDisk, ContentsKindsAreFoundAndMixedFormatsReported) {
  WriteFile("k/1.txt", "plain words");
  WriteFile("k/2.txt", "caf\xC3\xA9 au lait");
  // The length is given because the text has zero bytes in it, at which a plain C string would
  // end. The literal is split so that the "a" is not read as one more hex digit of \xFE.
  WriteFile("k/3.txt", std::string("\xFF\xFE" "a\0b\0", 6));
  WriteFile("k/4.txt", "caf\xE9");
  auto set = NewSet();
  set.AddedFolderContents(Path("k"), "*.*", false, false);
  bool mixed = false, someUTF8 = false;
  set.CheckForUnicode(false, mixed, someUTF8);
  EXPECT_TRUE(mixed);
  EXPECT_TRUE(someUTF8);
  const TFileContentsSet expected[] = {TFileContentsSet::Ansi, TFileContentsSet::UTF8, TFileContentsSet::UTF16,
                                       TFileContentsSet::Ansi};
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(set.FileContentsKind(i), expected[i]) << i;

  auto same = NewSet();
  same.AddedFolderContents(Path("k"), "1.txt", false, false);
  same.AddedFolderContents(Path("k"), "4.txt", false, false);
  // Both flags are still true from the first set, so the call must write false to them and not
  // merely leave them alone. The two files share one kind: E9 without a following byte is not
  // UTF-8, so 4.txt is Ansi like 1.txt.
  same.CheckForUnicode(true, mixed, someUTF8);
  EXPECT_FALSE(mixed);
  EXPECT_FALSE(someUTF8);
}

// 8-bit and UTF-8 texts get UTF-16 copies beside them, which the set then
// holds; the user's own files keep every byte, and a file already bearing
// the copy's name is not overwritten.
TEST_F(ChosenFilesOnDisk, EightBitAndUTF8TextsGetUTF16CopiesTheOriginalsUntouched) {
  struct TConversionCase {
    const char* name;
    std::string bytes;
    TFileContentsSet kind;
    const char* held_after;  // the short name the set holds
    // Empty where no copy is expected; the loop of checks then stops after the name and the
    // original bytes.
    std::u16string copy_text;
  };
  const TConversionCase cases[] = {
      {"a.txt", "caf\xC3\xA9", TFileContentsSet::UTF8, "a.utf16.txt", u"caf\u00E9"},
      {"b.txt", "na\xEFve", TFileContentsSet::Ansi, "b.utf16 (2).txt", u"na\u00EFve"},
      {"c.txt", "\xEF\xBB\xBFsigned", TFileContentsSet::UTF8, "c.utf16.txt", u"signed"},
      {"d.txt", std::string("\xFF\xFE" "d\0", 4), TFileContentsSet::UTF16, "d.txt", u""},
      {"e.txt", "plain", TFileContentsSet::Ansi | TFileContentsSet::UTF8, "e.txt", u""},
  };
  // This file already has the name that the copy of b.txt would get, which is why that copy
  // becomes "b.utf16 (2).txt".
  const std::string users_own = WriteFile("t/b.utf16.txt", "mine");
  auto set = NewSet();
  for (const TConversionCase& c : cases) {
    WriteFile(std::string("t/") + c.name, c.bytes);
    set.AddedAFile(MakeRecord(c.name, static_cast<int64_t>(c.bytes.size())), Path("t"));
    // The kind is set by hand, so the conversion is tested apart from the detection of kinds.
    // AddedAFile puts a new file at the end, hence FileCount() - 1.
    set.SetFileContentsKind(set.FileCount() - 1, c.kind);
  }
  // This file is never written to disk. The conversion must pass over it and leave its name and
  // kind as they were.
  set.AddedAFile(MakeRecord("gone.txt", 4), Path("t"));
  set.SetFileContentsKind(set.FileCount() - 1, TFileContentsSet::Ansi);

  // Only a.txt, b.txt and c.txt are counted. d.txt is UTF-16 already, e.txt bears both the Ansi
  // and the UTF8 kind and gets no copy, and gone.txt cannot be read.
  EXPECT_EQ(set.ConvertUTF8sToUnicode(), 3);
  for (int32_t i = 0; i < 5; ++i) {
    const TConversionCase& c = cases[i];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadBytes(Path(std::string("t/") + c.name)), c.bytes) << "the original is untouched";
    EXPECT_EQ(set.Files()[i].data.short_name, c.held_after);
    if (c.copy_text.empty()) continue;
    EXPECT_EQ(set.FileContentsKind(i), TFileContentsSet::UTF16);
    // A copy starts with the bytes FF FE and then has the low byte of each unit first: U+00E9
    // becomes E9 00. The four letters of a.txt give 2 + 4 * 2 = 10 bytes, and the set must hold
    // that size, not the size of the original.
    std::string expected("\xFF\xFE", 2);
    for (const char16_t unit : c.copy_text) {
      expected += static_cast<char>(unit & 0xFF);
      expected += static_cast<char>(unit >> 8);
    }
    EXPECT_EQ(ReadBytes(set.FullFilename(i)), expected);
    EXPECT_EQ(set.Files()[i].data.size, static_cast<int64_t>(expected.size()));
  }
  EXPECT_EQ(ReadBytes(users_own), "mine");
  EXPECT_EQ(set.Files()[5].data.short_name, "gone.txt");
  EXPECT_EQ(set.FileContentsKind(5), TFileContentsSet::Ansi);
}

TEST(ChosenFileContents, KindsFromBytes) {
  using K = TFileContentsSet;
  // UTF-8 text whose last e-acute the quick sample's end splits.
  const std::string start = "caf\xC3\xA9 ";
  // The start is 6 bytes long and the padding fills up to kQuickContentsCheckBytes - 1. So C3 is
  // the last byte of the quick sample and A9 the first byte beyond it. A character cut off by the
  // sample must not count against UTF-8, while one cut off by the real end of the text does.
  const std::string cut_inside =
      start + std::string(kQuickContentsCheckBytes - 1 - start.size(), 'a') + "\xC3\xA9";
  struct TKindCase {
    const char* what;
    std::string bytes;
    bool thorough;
    K kind;
  };
  const TKindCase cases[] = {
      {"nothing", "", false, K::None},
      {"zip archive", "PK\x03\x04rest", false, K::Zip},
      {"compound document", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", false, K::Document},
      {"rich text", "{\\rtf1 x}", false, K::RichText},
      {"UTF-16 big-endian mark", std::string("\xFE\xFF\0a", 4), false, K::UTF16BigEndian},
      {"UTF-8 signature", "\xEF\xBB\xBFplain", false, K::UTF8},
      {"character split by the quick cut", cut_inside, false, K::UTF8},
      {"same, thorough", cut_inside, true, K::UTF8},
      {"unfinished character at the true end", "caf\xC3", false, K::Ansi},
  };
  for (const TKindCase& c : cases) EXPECT_EQ(FileBufferType(c.bytes, c.thorough), c.kind) << c.what;
}

// ---- Sorting and duplicates ----

class ChosenFilesSorting : public ::testing::Test {
protected:
  void SetUp() override {
    // Folders in the order first added: /b before /a.
    Add("/b", "zeta.txt", 30, 5, TFileWantedType::Used);
    // The capital B matters: by plain byte values "Beta.txt" would come before "alpha.txt", so the
    // sorts by name show that case is ignored.
    Add("/a", "Beta.txt", 10, 9, TFileWantedType::NotFound);
    Add("/b", "alpha.txt", 20, 7, TFileWantedType::NotYetKnown);
    // The second alpha.txt differs from the first in folder, size and words, so a sort by name
    // needs its second key to order the two.
    Add("/a", "alpha.txt", 40, 1, TFileWantedType::Used);
  }
  void Add(const std::string& folder, const std::string& name, int64_t size, int32_t words,
           TFileWantedType wanted) {
    TChosenFile_BaseRec rec = MakeRecord(name, size, words);
    rec.wanted = wanted;
    set.AddedAFile(rec, folder);
  }
  TSharedChosenFilesClass set = NewSet();
};

TEST_F(ChosenFilesSorting, SortsOnTwoLevels) {
  struct TSortCase {
    Key main, second;
    // The direction applies to the main key only. With the folder key descending, /a comes before
    // /b, yet alpha.txt still precedes Beta.txt within /a. Folders sort by the order in which they
    // were added, which is why /b leads when ascending.
    bool ascending;
    std::vector<std::string> order;  // folder letter + name
  };
  const TSortCase cases[] = {
      {Key::chosen_caminho, Key::chosen_nome_arquivo, true, {"b alpha.txt", "b zeta.txt", "a alpha.txt", "a Beta.txt"}},
      {Key::chosen_caminho, Key::chosen_nome_arquivo, false, {"a alpha.txt", "a Beta.txt", "b alpha.txt", "b zeta.txt"}},
      {Key::chosen_nome_arquivo, Key::chosen_tamanho, true, {"b alpha.txt", "a alpha.txt", "a Beta.txt", "b zeta.txt"}},
      {Key::chosen_tamanho, Key::chosen_caminho, false, {"a alpha.txt", "b zeta.txt", "b alpha.txt", "a Beta.txt"}},
      {Key::chosen_palavras, Key::chosen_caminho, true, {"a alpha.txt", "b zeta.txt", "b alpha.txt", "a Beta.txt"}},
      {Key::chosen_whether_unwanted, Key::chosen_tamanho, true, {"b alpha.txt", "b zeta.txt", "a alpha.txt", "a Beta.txt"}},
  };
  // Each sort starts from the order the one before it left. That does no harm because in every
  // case the two keys together differ for all four files, so no tie depends on the earlier order.
  for (const TSortCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.main) * 10 + static_cast<int>(c.second));
    set.SetSortTo({c.main, c.second, Key::chosen_caminho});
    set.DoASort(c.ascending);
    std::vector<std::string> order;
    for (int32_t i = 0; i < set.FileCount(); ++i) {
      const TChosenFileDetailsFullRec d = set.GetFullFileDetails(i);
      order.push_back(d.folder.substr(1) + " " + d.short_name);
    }
    EXPECT_EQ(order, c.order);
    EXPECT_TRUE(set.Has_Sorted);
    EXPECT_FALSE(set.Sorting);
  }
}

TEST_F(ChosenFilesSorting, RandomOrderIsAPermutation) {
  set.SetSortTo({Key::chosen_randomico, Key::chosen_nome_arquivo, Key::chosen_caminho});
  set.DoASort(true);
  // A multiset keeps both entries named alpha.txt; a plain set would hide the loss of one of them.
  // The order itself is left unchecked, as it is random.
  std::multiset<std::string> names;
  for (const std::string& name : NamesInOrder(set)) names.insert(name);
  EXPECT_EQ(names, (std::multiset<std::string>{"alpha.txt", "alpha.txt", "Beta.txt", "zeta.txt"}));
}

// The look-up that keeps a text from being chosen twice finds, after every
// kind of change to the set, the first entry a search from the top finds.
TEST_F(ChosenFilesSorting, FileIndexFollowsTheSetThroughEveryChange) {
  // This plain search over all entries is the measure for FileIndex: it returns the lowest index
  // where size, folder and name all match, or -1.
  const auto first_from_the_top = [&](int64_t size, const std::string& folder, const std::string& name) {
    for (int32_t i = 0; i < set.FileCount(); ++i) {
      const TChosenFileDetailsFullRec d = set.GetFullFileDetails(i);
      if (d.size == size && d.folder == folder && d.short_name == name) return i;
    }
    return -1;
  };
  // The changes build on one another: each starts from the set the one before it left, so their
  // order is part of the test.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"as added", [] {}},
      {"sorted by name", [&] {
         set.SetSortTo({Key::chosen_nome_arquivo, Key::chosen_caminho, Key::chosen_caminho});
         set.DoASort(true);
       }},
      {"sorted by size, descending", [&] {
         set.SetSortTo({Key::chosen_tamanho, Key::chosen_caminho, Key::chosen_caminho});
         set.DoASort(false);
       }},
      {"first deleted", [&] { set.Delete(0); }},
      {"a repeat added", [&] { Add("/a", "alpha.txt", 40, 2, TFileWantedType::Used); }},
      {"repeats removed", [&] { set.RemoveDuplicates(); }},
      {"added after", [&] { Add("/c", "alpha.txt", 40, 3, TFileWantedType::Used); }},
      {"first flagged and removed", [&] {
         // RemoveFlagged takes one flag for each file, in the order of the set. Taking out entry 0
         // moves every later file down by one, so any index remembered from before would be wrong.
         std::vector<bool> flagged(static_cast<std::size_t>(set.FileCount()));
         flagged[0] = true;
         set.Files().RemoveFlagged(flagged);
       }},
      {"cleared and filled again", [&] {
         set.ClearThem();
         Add("/c", "alpha.txt", 40, 3, TFileWantedType::Used);
         Add("/a", "alpha.txt", 20, 1, TFileWantedType::Used);
         Add("/b", "zeta.txt", 30, 5, TFileWantedType::Used);
         Add("/a", "Beta.txt", 10, 9, TFileWantedType::Used);
       }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    change();
    // Some of these texts are absent at some stages, such as the one in /c until it is added.
    // FileIndex must then give -1 and not an entry that has since gone or moved.
    for (const auto& [folder, name, size] : {std::tuple<std::string, std::string, int64_t>{"/b", "zeta.txt", 30},
                                             {"/a", "Beta.txt", 10},
                                             {"/b", "alpha.txt", 20},
                                             {"/a", "alpha.txt", 40},
                                             {"/c", "alpha.txt", 40},
                                             {"/a", "alpha.txt", 20}})
      EXPECT_EQ(set.FileIndex(size, folder, name), first_from_the_top(size, folder, name)) << folder << name;
  }
}

TEST(ChosenFilesSortingOne, OneFileIsNotASort) {
  auto set = NewSet();
  set.AddedAFile(MakeRecord("a.txt", 1), "/x");
  // With fewer than two files there is nothing to order, and Has_Sorted stays false.
  set.DoASort(true);
  EXPECT_FALSE(set.Has_Sorted);
}

TEST(ChosenFilesDuplicates, RepeatsGoEvenWhenTheSecondKeySeparatesThem) {
  auto set = NewSet();
  // The word count becomes the second key, so that it is the one that orders files of equal size.
  set.SetSort2(Key::chosen_palavras);
  // Same size throughout; the word counts put b.txt between the two a.txt.
  set.AddedAFile(MakeRecord("a.txt", 50, 1), "/x");
  set.AddedAFile(MakeRecord("b.txt", 50, 2), "/x");
  set.AddedAFile(MakeRecord("a.txt", 50, 3), "/x");
  set.AddedAFile(MakeRecord("a.txt", 60, 3), "/x");
  set.RemoveDuplicates();
  // The 50-byte a.txt with 3 words goes although b.txt stands between it and its twin, so
  // comparing neighbours alone would not be enough. A different word count does not make a text
  // distinct, but a different size does: the 60-byte a.txt stays.
  EXPECT_EQ(NamesInOrder(set), (std::vector<std::string>{"a.txt", "b.txt", "a.txt"}));
  EXPECT_EQ(set.Files()[0].data.words, 1);
  // Removing duplicates leaves size as the main sort key, unlike a folder walk, which keeps the
  // keys it finds.
  EXPECT_EQ(set.MainSort(), Key::chosen_tamanho);
}

}  // namespace
}  // namespace qm::textinput::testing
