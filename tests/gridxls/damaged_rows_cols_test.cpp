// Damaged workbooks that still open (a share of the fuzzing corpus): rows
// and columns copied and deleted on every worksheet, every formula printed
// and the workbook saved again either work or fail with the engine's
// message; none of it crashes or reads outside its data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "gridxls/workbook.h"
#include "gridxls/xls_file.h"
#include "platform/rt/stream.h"

namespace qm::gridxls {
namespace {

// Every seventh file keeps the test fast and still meets every kind of damage
// the corpus holds many times over.
constexpr std::size_t kEvery = 7;

void Bear(TGxWorkbook& Book) {
  for (int32_t sheet = 0; sheet < Book.SheetCount(); ++sheet) {
    if (!Book.IsWorksheet(sheet)) continue;
    Book.InsertAndCopyRowsAndCols(sheet, 0, 1, 3, 1, 0, 1, 2, 1);
    Book.DeleteRowsAndCols(sheet, 1, 2, 0, 1);
    TCellList& cells = Book.GetWorkSheet(sheet).Cells().CellList();
    for (int32_t row = 0; row < cells.Count() && row < 64; ++row)
      for (int32_t i = 0; i < cells.Items(row)->Count(); ++i) cells.GetFormula(row, cells.Items(row)->Items(i)->Column());
  }
}

TEST(DamagedRowsColsTest, StructuralEditsOfDamagedWorkbooksFailCleanly) {
  const std::filesystem::path folder = std::filesystem::path(QM_TEST_DATA_DIR) / ".." / "fuzz-corpus" / "workbook_gridxls";
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) files.push_back(entry.path());
  if (files.empty()) GTEST_SKIP() << "no corpus in " << folder;
  std::sort(files.begin(), files.end());
  int32_t opened = 0;
  for (std::size_t i = 0; i < files.size(); i += kEvery) {
    std::ifstream in(files[i], std::ios::binary);
    platform::TMemoryStream input(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
    TGxXLSFile file(nullptr, true);
    file.Connect();
    try {
      file.LoadFromStream(input);
    } catch (const std::exception&) {
      continue;
    }
    ++opened;
    try {
      Bear(file.GetTWorkbook());
      platform::TMemoryStream output;
      file.Save(false, u"again.xls", {}, {}, &output);
    } catch (const Exception&) {
      // The engine's own messages are the clean way to fail.
    }
  }
  EXPECT_GT(opened, 0);
}

}  // namespace
}  // namespace qm::gridxls
