// The concordance file-name list: rows made from chosen texts, the entry
// block in its three versions, finds, search-and-replace and the file check.
#include <gtest/gtest.h>

#include "concordance/filename_list.h"
#include "platform/rt/stream.h"
#include "platform/rt/strings.h"
#include "platform/rt/utf.h"
#include "temp_folder.h"

namespace qm::concordance {
namespace {

using testing::TempFolderTest;

// Makes file-name rows from chosen-text records and follows them through storage, lookup, editing
// and the check against the disk. AddRow turns a ChosenText record into a list row, and
// FilenameEntryData reads the row's data back for comparison. The list's version number decides
// which block form an entry reads, so tests of a single entry set it first. The FileCheck tests
// work in a temporary folder where only some of the named files are written, so that both found
// and missing rows occur.
textinput::TChosenFileDetailsFullRec ChosenText(const std::string& folder, const std::string& name) {
  textinput::TChosenFileDetailsFullRec d;
  d.folder = folder;
  d.short_name = name;
  d.textual_date = 45000.5;
  d.record_version = 7;
  d.contents = textinput::TFileContentsSet::UTF8;
  return d;
}

TConcordFilenamelist NewList() { return TConcordFilenamelist(1, 1252, 1033); }

void AddRow(TConcordFilenamelist& list, const std::string& folder, const std::string& name) {
  list.Add(std::make_unique<TConcordFilenameEntry>(&list, ChosenText(folder, name)));
}

TEST(FilenameEntry, RowFromChosenTextTakesFolderNameDateVersionAndKind) {
  TConcordFilenamelist list = NewList();
  AddRow(list, "/texts", "a.txt");
  const TConcordFilenameEntryRecPlus d = FilenameEntryData(list, 0);
  EXPECT_EQ(d.full_filename, u"/texts/a.txt");
  // A new row starts as existing, although this test never creates the file. Only a later check
  // corrects the status.
  EXPECT_EQ(d.status, TQMFilestatus::fs_exists);
  // -1 means no count is known yet. FilenameWordCount gives the same value for an index out of
  // range, so the two cases look alike to a caller.
  EXPECT_EQ(d.words_in_source_file, -1);
  EXPECT_EQ(d.version, 7);
  EXPECT_EQ(d.KindOfFile, textinput::TFileContentsSet::UTF8);
  EXPECT_DOUBLE_EQ(d.TextualDateAndTime, 45000.5);
}

TEST(FilenameEntry, BlockRoundTripsAndIsRefusedWhenCut) {
  TConcordFilenamelist list = NewList();
  list.SetVersionNumber(12);
  TConcordFilenameEntryRecPlus e;
  e.status = TQMFilestatus::fs_moved;
  e.words_in_source_file = 1234;
  e.full_filename = u"/corpus/caf\u00e9.txt";
  e.version = 3;
  e.IsUTF16 = true;
  e.KindOfFile = textinput::TFileContentsSet::UTF16;
  e.TextualDateAndTime = 12.25;
  // A byte well inside the spare area is set to show that the area is stored too, not skipped or
  // cleared.
  e.spare[87] = 9;
  platform::TMemoryStream s;
  ASSERT_TRUE(TConcordFilenameEntry::CreateCopy(&list, e)->SaveToStream(s, true));
  // The name takes two bytes a character. Its 16 characters make 32 bytes, so the block is 8 + 4 +
  // 32 + 112 = 156 bytes long.
  EXPECT_EQ(s.Size(), 8 + 4 + 2 * static_cast<int64_t>(e.full_filename.size()) + 112);

  TConcordFilenameEntry back(&list, true);
  // Writing leaves the stream at its end, so it must be rewound before reading.
  s.Seek(0);
  ASSERT_TRUE(back.ReadFromStream(s, true));
  EXPECT_EQ(back.fData, e);

  // The cuts fall in the first 8 bytes, inside the name, which starts at byte 12, and one byte
  // before the end. Each is read into a fresh row.
  for (std::size_t cut : {std::size_t{4}, std::size_t{20}, s.Bytes().size() - 1}) {
    platform::TMemoryStream shorter(std::vector<uint8_t>(s.Bytes().begin(), s.Bytes().begin() + cut));
    TConcordFilenameEntry refused(&list, true);
    EXPECT_FALSE(refused.ReadFromStream(shorter, true)) << "cut at " << cut;
  }
}

TEST(FilenameEntry, OlderVersionsReadTheirOwnNameForms) {
  TConcordFilenamelist list = NewList();
  struct Case {
    int32_t version;
    bool short_name;
  };
  for (const Case& c : {Case{10, true}, Case{11, false}}) {
    list.SetVersionNumber(c.version);
    platform::TMemoryStream s;
    // The older forms start with one byte and three filler bytes, which put the word count at
    // offset 4. Only the way the name is written after it differs between versions 10 and 11.
    platform::WriteByte(s, 1);
    s.Write("\0\0\0", 3);
    platform::WriteInt32(s, 55);
    if (c.short_name)
      platform::WriteShortString(s, "/old/caf\xe9.txt");
    else
      platform::WriteAString(s, u"/old/caf\u00e9.txt");
    s.Seek(0);
    TConcordFilenameEntry row(&list, true);
    ASSERT_TRUE(row.ReadFromStream(s, true)) << c.version;
    // The reader must use up exactly one block, or the next row in a list would start at the wrong
    // byte.
    EXPECT_TRUE(s.AtEnd()) << c.version;
    EXPECT_EQ(row.fData.full_filename, u"/old/caf\u00e9.txt");
    EXPECT_EQ(row.fData.words_in_source_file, 55);
    // These blocks end with the name and carry no version, so the field keeps its default of 0.
    EXPECT_EQ(row.fData.version, 0);
  }
}

TEST(FilenameList, OutOfRangeIndexesGiveNeutralAnswers) {
  TConcordFilenamelist list = NewList();
  AddRow(list, "/t", "a.txt");
  // The list has one row, so index 1 is already out of range.
  EXPECT_EQ(list.GetEntryStatus(1), 0);
  EXPECT_EQ(FilenameWordCount(list, 1), -1);
  EXPECT_EQ(FilenameWordCount(list, -1), -1);
  EXPECT_EQ(FilenameEntryData(list, 5), TConcordFilenameEntryRecPlus{});
  // Setting a row that does not exist is ignored, and the one real row can still be changed
  // afterwards.
  list.SetWordCount(3, 10);
  list.SetEntryStatus(3, 2);
  list.SetWordCount(0, 99);
  EXPECT_EQ(FilenameWordCount(list, 0), 99);
}

TEST(FilenameList, IndexOfAFilenameIsOneBasedAndCaseSensitive) {
  TConcordFilenamelist list = NewList();
  AddRow(list, "/t", "a.txt");
  AddRow(list, "/t", "b.txt");
  // The answer is one more than the row index the other methods take: row 0 gives 1. A name that
  // is not found gives -1, not 0.
  EXPECT_EQ(list.IndexOfAFilename(u"/t/a.txt"), 1);
  EXPECT_EQ(list.IndexOfAFilename(u"/t/b.txt"), 2);
  EXPECT_EQ(list.IndexOfAFilename(u"/t/A.txt"), -1);
}

TEST(FilenameList, SearchAndReplaceChangesOnlyTheFirstOccurrenceInTheChosenPart) {
  TConcordFilenamelist list = NewList();
  AddRow(list, "/data/old", "old_old.txt");
  // The last argument picks the part: false for the file name, true for the folder. "OLD" matches
  // "old" whatever the case, and neither the second "old" in the name nor the one in the folder
  // changes.
  EXPECT_EQ(list.DoAFilenameSearchAndReplace(u"OLD", u"new", false), 1);
  EXPECT_EQ(FilenameEntryData(list, 0).full_filename, u"/data/old/new_old.txt");
  EXPECT_EQ(list.DoAFilenameSearchAndReplace(u"old", u"kept", true), 1);
  EXPECT_EQ(FilenameEntryData(list, 0).full_filename, u"/data/kept/new_old.txt");
  EXPECT_EQ(list.DoAFilenameSearchAndReplace(u"absent", u"x", false), 0);
}

class FileCheck : public TempFolderTest {};

TEST_F(FileCheck, WholeListRoundTripsAndChecksItsFilesAfterReading) {
  WriteFile("here.txt", "text");
  TConcordFilenamelist list = NewList();
  AddRow(list, folder_.string(), "here.txt");
  AddRow(list, folder_.string(), "gone.txt");
  list.SetWordCount(0, 12);
  platform::TMemoryStream s;
  ASSERT_TRUE(list.SaveToStream(s));
  EXPECT_GE(list.VersionNumber(), 12);

  TConcordFilenamelist back = NewList();
  s.Seek(0);
  ASSERT_TRUE(back.ReadFromStream(s));
  ASSERT_EQ(back.Count(), 2);
  EXPECT_EQ(FilenameEntryData(back, 0).full_filename, FilenameEntryData(list, 0).full_filename);
  EXPECT_EQ(FilenameWordCount(back, 0), 12);
  EXPECT_EQ(back.GetEntryStatus(0), 1);
  // The row was saved with the status it started with, so the 2 can only come from the check made
  // while reading.
  EXPECT_EQ(back.GetEntryStatus(1), 2);
  // The value is 2 with one file found and 1 when none is, as the next test shows, so it is not
  // the plain number of files found.
  EXPECT_EQ(back.fTextFilesStillInPlace, 2);

  platform::TMemoryStream cut(std::vector<uint8_t>(s.Bytes().begin(), s.Bytes().end() - 5));
  TConcordFilenamelist refused = NewList();
  EXPECT_FALSE(refused.ReadFromStream(cut));
}

TEST_F(FileCheck, MarksRowsFoundOrMovedAndRemembersMissingFolders) {
  WriteFile("here.txt", "text");
  TConcordFilenamelist list = NewList();
  AddRow(list, folder_.string(), "here.txt");
  AddRow(list, folder_.string(), "gone.txt");
  // Two rows share a folder that does not exist, so the second meets a folder already found
  // missing and must still be marked.
  AddRow(list, (folder_ / "missing").string(), "a.txt");
  AddRow(list, (folder_ / "missing").string(), "b.txt");
  list.CheckFilesInPlace();
  EXPECT_EQ(list.GetEntryStatus(0), 1);
  EXPECT_EQ(list.GetEntryStatus(1), 2);
  EXPECT_EQ(list.GetEntryStatus(2), 2);
  EXPECT_EQ(list.GetEntryStatus(3), 2);
  EXPECT_EQ(list.fTextFilesStillInPlace, 2);

  TConcordFilenamelist none = NewList();
  AddRow(none, folder_.string(), "gone.txt");
  none.CheckFilesInPlace();
  EXPECT_EQ(none.fTextFilesStillInPlace, 1);
}

// A row's cells show its full file name, marked missing when the file is
// gone now, whatever its stored status says.
TEST_F(FileCheck, CellsShowTheFullNameAndMarkMissingFiles) {
  WriteFile("here.txt", "text");
  TConcordFilenamelist list = NewList();
  AddRow(list, folder_.string(), "here.txt");
  AddRow(list, folder_.string(), "gone.txt");
  const struct {
    int32_t row;
    const char* name;
    bool missing;
  } cases[] = {{0, "here.txt", false}, {1, "gone.txt", true}};
  for (const auto& c : cases)
    for (int32_t column : {1, 2}) {
      // Grid rows are numbered one above list rows: list row 0 is grid row 1.
      int32_t grid_row = c.row + 1;
      const datamodel::drawgrid_data_rec rec = list.DrawgridDataRec(column, grid_row, 0, false);
      EXPECT_EQ(platform::Utf16ToUtf8(rec.text), (folder_ / c.name).string()) << c.name;
      // CheckFilesInPlace is not called here, so the missing row still has its starting status and
      // the mark must come from the disk.
      EXPECT_EQ(rec.file_missing, c.missing) << c.name;
    }
}

}  // namespace
}  // namespace qm::concordance
