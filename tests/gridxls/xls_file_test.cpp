// The spreadsheet file: new workbooks from the template, cells written and
// saved so that an outside reader sees their values and formats, reopened
// files, safe saving and failed opens that change nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "gridxls/ole2_file.h"
#include "gridxls/xls_file.h"
#include "gx_test_support.h"
#include "platform/rt/utf.h"

namespace qm::gridxls {
namespace {

using test::MessageOf;
using test::TBytes;

// Exercises the workbook engine from new file to saved bytes and checks the results from outside
// it: files on disk, streams inside the compound file, exception messages and the output of Python
// readers. Tests start from the fixture's connected one-sheet workbook and write into its
// temporary folder; those that need other settings get a second workbook, some of them from an
// adapter. Connect comes before NewFile or OpenFile throughout. A file that cannot be opened is
// read here as empty bytes, so comparisons of contents rely on the file having been written first.
TBytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return TBytes(std::istreambuf_iterator<char>(in), {});
}

class XlsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fFile.Connect();
    fFile.NewFile(1);
  }
  std::u16string Path(const std::string& name) const { return platform::Utf8ToUtf16(fDir.File(name)); }

  // Declared before fFile and so destroyed after it: the directory object outlives the workbook
  // that writes there.
  test::TTempDir fDir;
  // Built with the same arguments as the reopened workbook that saves over its own source file. A
  // workbook from an adapter left at its defaults refuses to replace a file.
  TGxXLSFile fFile{nullptr, true};
};

TEST_F(XlsFileTest, ANewFileHasTheTemplateSheetFirst) {
  EXPECT_EQ(fFile.SheetCount(), 1);
  EXPECT_EQ(fFile.GetActiveSheetName(), u"Sheet1");
  // Creating a workbook leaves this flag off. Writing cells turns it on, and opening a file leaves
  // it off again, as later tests check.
  EXPECT_FALSE(fFile.GetInvalidateFormulas());
  TGxXLSFile three;
  three.Connect();
  three.NewFile(3);
  ASSERT_EQ(three.SheetCount(), 3);
  for (int32_t sheet = 1; sheet <= 3; ++sheet) EXPECT_TRUE(three.IsWorksheet(sheet));
  EXPECT_EQ(three.GetActiveSheet(), 1);
  EXPECT_EQ(three.GetActiveSheetName(), u"Sheet1");
}

TEST_F(XlsFileTest, SavedCellsReadBackByAnOutsideReader) {
  fFile.SetCellValue(1, 1, std::u16string(u"key words"));
  fFile.SetCellValue(1, 2, 12.5);
  fFile.SetCellValue(2, 1, true);
  fFile.SetCellString(2, 2, u"50%");
  fFile.SetCellString(3, 1, u"$1,234.50");
  fFile.SetCellString(3, 2, u"5/1/2024");
  fFile.SetCellString(4, 1, u"1,2");
  EXPECT_TRUE(fFile.GetInvalidateFormulas());
  const std::u16string path = Path("cells.xls");
  fFile.Save(false, path);

  // xlrd counts rows and columns from 0, so the cell written at (1, 1) is printed as "0 0". The
  // third number is xlrd's cell type: 1 text, 2 number, 3 date, 4 boolean. That is why true comes
  // back as type 4 with value 1, and why the date stays the day number 45413.0.
  const std::string script =
      "import sys, xlrd\n"
      "book = xlrd.open_workbook(sys.argv[1], formatting_info=True)\n"
      "sheet = book.sheet_by_index(0)\n"
      "for r in range(sheet.nrows):\n"
      "  for c in range(sheet.ncols):\n"
      "    cell = sheet.cell(r, c)\n"
      "    if cell.ctype == xlrd.XL_CELL_EMPTY: continue\n"
      "    fmt = book.format_map[book.xf_list[cell.xf_index].format_key].format_str\n"
      "    print(r, c, cell.ctype, repr(cell.value), fmt)\n";
  const test::TPythonRun run = test::RunPython("xlrd", script, platform::Utf16ToUtf8(path));
  // Without the Python module the test is skipped here, after the save and the flag check have
  // already run.
  if (!run.available) GTEST_SKIP() << "/usr/bin/python3 cannot import xlrd";
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output,
            "0 0 1 'key words' General\n"
            "0 1 2 12.5 General\n"
            "1 0 4 1 General\n"
            "1 1 2 0.5 0%\n"
            "2 0 2 1234.5 $#,##0.00_);[Red]\\($#,##0.00\\)\n"
            "2 1 3 45413.0 M/d/yyyy\n"
            "3 0 1 '1,2' General\n");
}

// Extracts one named stream from a compound file held in memory. The stream is selected before
// Length is asked, because the buffer is sized from the selected stream and not from the whole
// file.
TBytes StreamOf(const TBytes& compoundFile, std::u16string_view name) {
  platform::TMemoryStream source(compoundFile);
  TOle2File file(source);
  file.SelectStream(name);
  TBytes bytes(static_cast<std::size_t>(file.Length()));
  file.Read(bytes, static_cast<int32_t>(bytes.size()));
  return bytes;
}

TEST_F(XlsFileTest, AReopenedFileKeepsItsCellsAndOtherStreams) {
  fFile.SetCellValue(2, 3, 7.0);
  platform::TMemoryStream saved;
  // With an empty path and a stream as the last argument, the workbook goes to memory. Its
  // Workbook stream can then be repacked beside a stream the engine knows nothing about.
  fFile.Save(false, u"", {}, {}, &saved);
  // 5000 bytes is above the 4096-byte cutoff under which compound files keep a stream in the mini
  // stream, so this one belongs in ordinary sectors.
  const TBytes extra = test::PatternBytes(5000, 7);
  const std::string path = fDir.File("with-extra.xls");
  test::WriteFile(path, test::CompoundFileBytes({{u"Workbook", StreamOf(saved.Bytes(), u"Workbook")},
                                                 {u"Extra", extra}}));

  TGxXLSFile reopened(nullptr, true);
  reopened.Connect();
  reopened.OpenFile(platform::Utf8ToUtf16(path));
  EXPECT_EQ(reopened.GetCellValue(2, 3), TXlsVariant(7.0));
  EXPECT_FALSE(reopened.GetInvalidateFormulas());
  // Changing a cell before saving over the source file means the workbook stream has to be written
  // anew, while the extra stream must still come out identical.
  reopened.SetCellValue(1, 1, 8.0);
  reopened.Save(false, platform::Utf8ToUtf16(path));
  EXPECT_EQ(StreamOf(ReadFile(path), u"Extra"), extra);
}

// A new workbook's file names its kind in the root's class id and carries
// the document's properties; a file opened and saved again keeps both.
TEST_F(XlsFileTest, ANewFilesClassAndPropertiesTravelIntoEverySave) {
  fFile.SetCellValue(1, 1, std::u16string(u"key words"));
  fFile.Save(false, Path("new.xls"));
  TGxXLSFile reopened(nullptr, true);
  reopened.Connect();
  reopened.OpenFile(Path("new.xls"));
  reopened.SetCellValue(2, 1, 3.0);
  reopened.Save(false, Path("again.xls"));

  // olefile is told to raise on incorrect structure and not just note it, so a malformed container
  // shows up as a non-zero exit status. The names are sorted because directory order is not under
  // test.
  const std::string script =
      "import sys, olefile\n"
      "ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)\n"
      "print(ole.root.clsid, sorted(e[0] for e in ole.listdir()))\n"
      "m = ole.get_metadata()\n"
      "print(m.codepage, m.creating_application, m.author, m.last_saved_by, m.security)\n"
      "print(m.codepage_doc, m.company, sorted(ole.getproperties('\\x05DocumentSummaryInformation')))\n";
  for (const char* name : {"new.xls", "again.xls"}) {
    SCOPED_TRACE(name);
    const test::TPythonRun run = test::RunPython("olefile", script, fDir.File(name));
    if (!run.available) GTEST_SKIP() << "/usr/bin/python3 cannot import olefile";
    ASSERT_EQ(run.status, 0) << run.output;
    // Author, last author and company are expected as b'', meaning present but empty; olefile
    // reports None for a property that is absent.
    EXPECT_EQ(run.output,
              "00020820-0000-0000-C000-000000000046 "
              "['\\x05DocumentSummaryInformation', '\\x05SummaryInformation', 'Workbook']\n"
              "1252 b'Quillmark Keywords' b'' b'' 0\n"
              "1252 b'' [1, 12, 13, 15]\n");
  }
}

TEST_F(XlsFileTest, AFailedSaveLeavesTheOldFileByteForByte) {
  const std::u16string path = Path("kept.xls");
  fFile.SetCellValue(1, 1, 1.0);
  fFile.Save(false, path);
  const TBytes before = ReadFile(platform::Utf16ToUtf8(path));

  // The cell is changed first, so a save that wrote anything to the target before failing would
  // differ from the earlier bytes. Hiding the sole sheet then makes the save fail. Globals counts
  // sheets from 0, unlike the workbook's own calls, which count from 1.
  fFile.SetCellValue(1, 1, 2.0);
  fFile.GetTWorkbook().Globals().SetSheetVisible(0, TXlsSheetVisible::sv_Hidden);
  EXPECT_EQ(MessageOf([&] { fFile.Save(false, path); }), u"To save this file, you must select a visible sheet");
  EXPECT_EQ(ReadFile(platform::Utf16ToUtf8(path)), before);
  // One directory entry means the failed save left no temporary file beside the kept one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(XlsFileTest, AnExistingFileIsNotReplacedUnlessAllowed) {
  const std::string path = fDir.File("taken.xls");
  const std::u16string name = platform::Utf8ToUtf16(path);
  struct TCase {
    const char* what;
    TOnGetFileNameEvent onGetFileName;
    TOnGetOutStreamEvent onGetOutStream;
  };
  // Three routes lead to the same existing file: the path given to Save, a path put in by the file
  // name event, and a stream event that supplies no stream, after which the path counts again.
  const TCase cases[] = {
      {"no events", {}, {}},
      {"the file name event names it", [&](TExcelFile&, int32_t, std::u16string& n) { n = name; }, {}},
      {"the stream event leaves no stream", {}, [](TExcelFile&, int32_t, platform::TStream*&) {}},
  };
  for (const TCase& c : cases) {
    test::WriteFile(path, {1, 2, 3});
    TXLSAdapter adapter;
    std::unique_ptr<TExcelFile> file = adapter.GetWorkbook();
    file->Connect();
    file->NewFile(1);
    // When the event supplies the name, Save is given a different, unused path. The message must
    // still quote the taken file, which shows that the check is made on the name the event
    // returned.
    const std::u16string given = c.onGetFileName ? Path("other.xls") : name;
    EXPECT_EQ(MessageOf([&] { file->Save(false, given, c.onGetFileName, c.onGetOutStream); }),
              u"Can't write to file \"" + name + u"\". Check it is not in use by another user")
        << c.what;
    EXPECT_EQ(ReadFile(path), (TBytes{1, 2, 3})) << c.what;
  }
}

TEST_F(XlsFileTest, TextFormatsAreRefusedAfterTheWorkbookIsWritten) {
  TXLSAdapter adapter;
  // Two formats are requested at once. The native file is written before the text format is
  // refused, so the exception does not mean that nothing was saved.
  adapter.SaveFormat = {TExcelSaveFormatNative::snXLS, TExcelSaveFormatNative::snCSVComma};
  adapter.AllowOverwritingFiles = true;
  std::unique_ptr<TExcelFile> file = adapter.GetWorkbook();
  file->Connect();
  file->NewFile(1);
  const std::u16string path = Path("both.xls");
  EXPECT_EQ(MessageOf([&] { file->Save(false, path); }), u"Saving as text is not supported");
  EXPECT_TRUE(std::filesystem::exists(platform::Utf16ToUtf8(path)));
}

TEST_F(XlsFileTest, SavingToAGivenStreamWritesNoFile) {
  platform::TMemoryStream out;
  fFile.Save(false, Path("unused.xls"), {}, {}, &out);
  EXPECT_GT(out.Size(), 0);
  EXPECT_FALSE(std::filesystem::exists(fDir.File("unused.xls")));
}

TEST_F(XlsFileTest, AFailedOpenLeavesTheWorkbookAsItWas) {
  fFile.SetCellValue(1, 1, std::u16string(u"mine"));
  // The record header announces two bytes of body but only one follows, so the container is
  // readable and the failure comes from the workbook stream inside it.
  platform::TMemoryStream damaged(test::CompoundFileBytes({{u"Workbook", {0x09, 0x08, 0x02, 0x00, 0x00}}}));
  EXPECT_NE(MessageOf([&] { fFile.LoadFromStream(damaged); }), u"<no exception>");
  EXPECT_EQ(fFile.GetCellValue(1, 1), TXlsVariant(std::u16string(u"mine")));
  // Still on from the write above: a failed load must not reset the flag any more than the cells.
  EXPECT_TRUE(fFile.GetInvalidateFormulas());
  EXPECT_THROW(fFile.OpenFile(Path("missing.xls")), Exception);
  EXPECT_EQ(fFile.SheetCount(), 1);
}

TEST_F(XlsFileTest, AFileThatIsNoWorkbookWeReadIsNamed) {
  const std::string path = fDir.File("input.xls");
  const std::u16string name = platform::Utf8ToUtf16(path);
  struct TCase {
    const char* what;
    TBytes bytes;
    std::u16string message;
  };
  const TCase cases[] = {
      {"an older workbook", test::CompoundFileBytes({{u"Book", {0x09, 0x08, 0x08, 0x00, 0x00, 0x05, 0x05, 0x00}}}),
       u"The file \"" + name + u"\" is a workbook in an older format than this engine reads"},
      {"a compound file without a workbook", test::CompoundFileBytes({{u"Other", {1, 2, 3}}}),
       u"The file \"" + name + u"\" is invalid"},
      {"no compound file", TBytes(600, 0x41), u"The file \"" + name + u"\" is invalid"},
  };
  for (const TCase& c : cases) {
    test::WriteFile(path, c.bytes);
    EXPECT_EQ(MessageOf([&] { fFile.OpenFile(name); }), c.message) << c.what;
    // The same workbook is used for all the cases, so a failed open must leave it with its one
    // sheet for the next round.
    EXPECT_EQ(fFile.SheetCount(), 1) << c.what;
  }
}

TEST_F(XlsFileTest, DeletingTheActiveLastSheetActivatesTheNewLast) {
  // One sheet becomes three. DeleteSheet takes a count, not an index: deleting one at active sheet
  // 3 leaves two and moves the active sheet to 2. Asking for two more would leave none, so it is
  // refused.
  fFile.InsertAndCopySheets(0, 2, 2);
  fFile.SetActiveSheet(3);
  fFile.DeleteSheet(1);
  EXPECT_EQ(fFile.SheetCount(), 2);
  EXPECT_EQ(fFile.GetActiveSheet(), 2);
  EXPECT_EQ(MessageOf([&] { fFile.DeleteSheet(2); }), u"There are not visible sheets on the file");
}

TEST_F(XlsFileTest, RunsCountFromOneOnlyAtAbsoluteColumns) {
  // Run positions count from 1 here, so position 5 is the space after "bold". GetCellDataX2
  // reports the same runs from 0, turning 1 and 5 into 0 and 4; the second number of each run is
  // not shifted.
  fFile.AssignCellValueX2(1, 1, {std::u16string(u"bold start"), -1, false}, {{1, 1}, {5, 0}});
  TXlsCellValue value;
  TRTFRunList runs;
  fFile.GetCellValueX2(1, 1, value, runs);
  EXPECT_EQ(runs, (TRTFRunList{{1, 1}, {5, 0}}));
  fFile.GetCellDataX2(1, 0, value, runs);
  EXPECT_EQ(runs, (TRTFRunList{{0, 1}, {4, 0}}));
}

TEST_F(XlsFileTest, ASheetThatIsNoWorksheetReadsEmpty) {
  // There is one sheet, so 5 selects none. The write that follows is dropped without an exception,
  // and reading gives XF -1 and an empty value.
  fFile.SetActiveSheet(5);
  fFile.SetCellValue(1, 1, 3.0);
  EXPECT_EQ(fFile.GetCellValueX(1, 1).XF, -1);
  EXPECT_TRUE(VarIsEmpty(fFile.GetCellValue(1, 1)));
}

TEST_F(XlsFileTest, ValuesAreShownUnderTheWorkbooksDateSystem) {
  TXlsColor color = 0;
  EXPECT_EQ(fFile.FormatValue1904(0.0, u"d/m/yyyy", color), u"30/12/1899");
  fFile.GetTWorkbook().Globals().SetIs1904(true);
  EXPECT_EQ(fFile.FormatValue1904(0.0, u"d/m/yyyy", color), u"1/1/1904");
}

TEST_F(XlsFileTest, StoredCellsAreScannedRowByRow) {
  fFile.SetCellValue(1, 2, 1.0);
  fFile.SetCellValue(1, 5, 2.0);
  fFile.SetCellValue(3, 1, 3.0);
  EXPECT_EQ(fFile.MaxRow(), 3);
  EXPECT_EQ(fFile.MaxCol(), 5);
  EXPECT_FALSE(fFile.IsEmptyRow(1));
  EXPECT_TRUE(fFile.IsEmptyRow(2));
  EXPECT_TRUE(fFile.IsEmptyRow(0));
  EXPECT_TRUE(fFile.IsEmptyRow(4));
  EXPECT_EQ(fFile.ColIndexCount(1), 2);
  EXPECT_EQ(fFile.ColIndexCount(2), 0);
  EXPECT_EQ(fFile.ColByIndex(1, 2), 5);
  EXPECT_EQ(fFile.ColByIndex(1, 3), 0);
  EXPECT_EQ(fFile.ColByIndex(1, 0), 0);
  // ColIndex gives the 1-based position of the first stored cell at or after a column. Row 1 holds
  // columns 2 and 5, so column 3 gives 2, as does 5, and column 9 gives 3, one past the last. A
  // row without cells gives 0, not 1. ColByIndex goes the other way and answers 0 when the
  // position is out of range.
  EXPECT_EQ(fFile.ColIndex(1, 3), 2);
  EXPECT_EQ(fFile.ColIndex(1, 5), 2);
  EXPECT_EQ(fFile.ColIndex(1, 9), 3);
  EXPECT_EQ(fFile.ColIndex(2, 1), 0);
}

TEST_F(XlsFileTest, FontIndexFourIsNeverStored) {
  const int32_t count = fFile.FontListCount();
  EXPECT_EQ(count, 5);
  EXPECT_EQ(fFile.GetFontList(4), fFile.GetFontList(0));
  TGxFont big = fFile.GetFontList(0);
  big.Size20 = 480;
  // Index 4 reads as font 0, but writing to it must not change font 0. Adding the same font
  // afterwards yields an index above 4 and raises the count by one; an index far out of range also
  // reads as font 0.
  fFile.SetFontList(4, big);
  EXPECT_NE(fFile.GetFontList(0), big);
  const int32_t added = fFile.AddFont(big);
  EXPECT_GT(added, 4);
  EXPECT_EQ(fFile.FontListCount(), count + 1);
  EXPECT_EQ(fFile.GetFontList(added), big);
  EXPECT_EQ(fFile.GetFontList(999), fFile.GetFontList(0));
}

TEST_F(XlsFileTest, OpeningBySearchLooksInTheBaseFolder) {
  fFile.SetCellValue(1, 1, 4.0);
  fFile.Save(false, Path("in-base.xls"));
  TXLSAdapter adapter;
  adapter.BasePathToOpen = platform::Utf8ToUtf16(std::filesystem::path(fDir.File("x")).parent_path().string());
  std::unique_ptr<TExcelFile> file = adapter.GetWorkbook();
  file->Connect();
  file->OpenFileAndSearch(u"in-base.xls");
  EXPECT_EQ(file->GetCellValue(1, 1), TXlsVariant(4.0));
  EXPECT_EQ(MessageOf([&] { file->OpenFileAndSearch(u"absent.xls"); }),
            u"Can't find the file \"" + adapter.BasePathToOpen + u"/absent.xls\"");
  // The adapter is changed after the workbook was made and the change still takes effect, so the
  // folder is looked up at each search. A folder of blanks counts as none, and the message then
  // quotes the bare name.
  adapter.BasePathToOpen = u"  ";
  EXPECT_EQ(MessageOf([&] { file->OpenFileAndSearch(u"absent.xls"); }), u"Can't find the file \"absent.xls\"");
  EXPECT_EQ(file->GetCellValue(1, 1), TXlsVariant(4.0));
}

}  // namespace
}  // namespace qm::gridxls
