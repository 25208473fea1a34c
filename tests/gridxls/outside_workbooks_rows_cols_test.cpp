// Workbooks made by other programs (the sample workbooks Debian ships with
// its R reader of spreadsheets) with rows and columns copied and deleted on
// every worksheet: saved, every cell is where its row and column went, with
// its value and kind, as an outside reader reads the file.
#include <gtest/gtest.h>

#include <filesystem>

#include "gridxls/workbook.h"
#include "gridxls/xls_file.h"
#include "gx_test_support.h"
#include "platform/rt/utf.h"

namespace qm::gridxls {
namespace {

// Changes the rows and columns of every worksheet in a folder of sample workbooks and has xlrd
// check where the cells went. SampleWorkbooks lists the files, and both tests skip when it finds
// none. The first test prints each formula through the library; the second applies each operation
// to a freshly opened copy, saves it and queues a job for the comparison script. A job's mode ties
// the two sides together: it names the C++ change and selects the cell mapping the script expects.
constexpr const char* kSampleFolder = "/usr/lib/R/site-library/readxl/extdata";

// The error code keeps a missing folder from throwing: the loop then has nothing to visit and the
// list is empty. The extension must be exactly ".xls", so .xlsx files are left out.
std::vector<std::string> SampleWorkbooks() {
  std::vector<std::string> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(kSampleFolder, error))
    if (entry.path().extension() == ".xls") files.push_back(entry.path().string());
  // Directory order is unspecified; sorting gives the same job order on each run.
  std::sort(files.begin(), files.end());
  return files;
}

// Compares every cell of every sheet of each original with its saved file
// (jobs "original|saved|mode" joined by ";"): "copy" expects rows 1-2
// copied above the rest, "delete" row 2 and column B gone. Prints whether
// each job compared cells, or stops at the first difference.
constexpr const char* kCompareScript =
    "import sys, xlrd\n"
    "def cell(s, r, c):\n"
    "    if r >= s.nrows or c >= s.ncols: return (0, '')\n"
    "    x = s.cell(r, c)\n"
    "    return (x.ctype, x.value)\n"
    "for job in sys.argv[1].split(';'):\n"
    "    original, saved, mode = job.split('|')\n"
    "    a, b = xlrd.open_workbook(original), xlrd.open_workbook(saved)\n"
    "    assert a.sheet_names() == b.sheet_names(), (a.sheet_names(), b.sheet_names())\n"
    "    compared = 0\n"
    "    for sa, sb in zip(a.sheets(), b.sheets()):\n"
    "        places = []\n"
    "        for r in range(sa.nrows):\n"
    "            for c in range(sa.ncols):\n"
    "                if mode == 'copy':\n"
    "                    places.append(((r, c), (r + 2, c)))\n"
    "                    if r < 2: places.append(((r, c), (r, c)))\n"
    "                elif r != 1 and c != 1:\n"
    "                    places.append(((r, c), (r - (r > 1), c - (c > 1))))\n"
    "        for (r, c), (rb, cb) in places:\n"
    "            if cell(sa, r, c) != cell(sb, rb, cb):\n"
    "                print(original, mode, sa.name, (r, c), cell(sa, r, c), '->', (rb, cb), cell(sb, rb, cb))\n"
    "                sys.exit(1)\n"
    "            compared += cell(sa, r, c)[0] != 0\n"
    "    print(original.rsplit('/', 1)[-1], mode, 'cells', 'some' if compared > 0 else 'none')\n";

// The mode must be one the script knows. It treats anything other than "copy" as a deletion, so a
// new operation needs its own branch there.
struct TOperation {
  const char* mode;
  std::function<void(TGxWorkbook&, int32_t)> apply;
};

TEST(OutsideWorkbooksRowsColsTest, EveryFormulaPrintsThroughTheWorkbooksTables) {
  const std::vector<std::string> files = SampleWorkbooks();
  if (files.empty()) GTEST_SKIP() << "no sample workbooks in " << kSampleFolder << " (Debian's r-cran-readxl)";
  for (const std::string& original : files) {
    TGxXLSFile file(nullptr, true);
    file.Connect();
    file.OpenFile(platform::Utf8ToUtf16(original));
    TGxWorkbook& book = file.GetTWorkbook();
    for (int32_t sheet = 0; sheet < book.SheetCount(); ++sheet) {
      // Sheets that are not worksheets are passed over before GetWorkSheet is asked for them.
      if (!book.IsWorksheet(sheet)) continue;
      TCellList& cells = book.GetWorkSheet(sheet).Cells().CellList();
      for (int32_t row = 0; row < cells.Count(); ++row)
        for (int32_t i = 0; i < cells.Items(row)->Count(); ++i) {
          // The inner index is a position among the cells stored in the row, not a column, so the
          // column is taken from the cell itself.
          const int32_t col = cells.Items(row)->Items(i)->Column();
          if (!cells.GetValue(row, col).IsFormula) continue;
          const std::u16string text = cells.GetFormula(row, col);
          // substr gives an empty string for an empty text, so a formula that prints as nothing
          // fails the comparison.
          EXPECT_EQ(text.substr(0, 1), u"=") << original << " " << row << "," << col;
        }
    }
  }
}

TEST(OutsideWorkbooksRowsColsTest, EveryCellMovesWithItsRowAndColumn) {
  const std::vector<std::string> files = SampleWorkbooks();
  if (files.empty()) GTEST_SKIP() << "no sample workbooks in " << kSampleFolder << " (Debian's r-cran-readxl)";
  // The numbers count from 0. Copying rows 0-1 in front of row 0 moves row r to r + 2 and leaves
  // the copies in rows 0 and 1, so old row 1 is found at 1 and at 3. Deleting row 1 and column 1
  // moves the cell at (2, 2) to (1, 1) and leaves (0, 0) in place.
  const TOperation operations[] = {
      {"copy", [](TGxWorkbook& b, int32_t sheet) { b.InsertAndCopyRowsAndCols(sheet, 0, 1, 0, 1, 0, 0, 0, 0); }},
      {"delete", [](TGxWorkbook& b, int32_t sheet) { b.DeleteRowsAndCols(sheet, 1, 1, 1, 1); }},
  };
  test::TTempDir dir;
  std::string jobs;
  std::string expected;
  int32_t saved = 0;
  for (const std::string& original : files)
    for (const TOperation& operation : operations) {
      SCOPED_TRACE(original + " " + operation.mode);
      const std::string path = dir.File("changed" + std::to_string(++saved) + ".xls");
      // The original is opened again for each operation, so the deletion does not start from a
      // workbook that already has copied rows.
      TGxXLSFile file(nullptr, true);
      file.Connect();
      file.OpenFile(platform::Utf8ToUtf16(original));
      TGxWorkbook& book = file.GetTWorkbook();
      for (int32_t sheet = 0; sheet < book.SheetCount(); ++sheet)
        if (book.IsWorksheet(sheet)) operation.apply(book, sheet);
      file.Save(false, platform::Utf8ToUtf16(path));
      // The script splits on ";" and "|", so neither may occur in a path.
      jobs += (jobs.empty() ? "" : ";") + original + "|" + path + "|" + operation.mode;
      // The expected lines grow in the same order as the jobs. "some" requires at least one filled
      // cell among those compared, so a workbook that reads as empty does not pass.
      expected += std::filesystem::path(original).filename().string() + " " + operation.mode + " cells some\n";
    }
  // One Python run handles all jobs. At the first differing cell it prints the place and both
  // values and exits with 1, so later jobs are not reported.
  const test::TPythonRun run = test::RunPython("xlrd", kCompareScript, jobs);
  if (!run.available) GTEST_SKIP() << "/usr/bin/python3 cannot import xlrd";
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, expected);
}

}  // namespace
}  // namespace qm::gridxls
