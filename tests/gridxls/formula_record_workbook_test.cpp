// Formula cells through a whole workbook: a file written by an outside
// writer loads with its formulas, takes new cached results, and an outside
// reader sees those results, text results included, in the saved file; shared
// formulas are taken into their cells on loading and not written again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "gridxls/cell_store.h"
#include "gridxls/formula_record_cell.h"
#include "gridxls/formula_record_result.h"
#include "gridxls/ole2_file.h"
#include "gridxls/workbook.h"
#include "gx_test_support.h"
#include "gx_workbook_stream.h"

namespace qm::gridxls {
namespace {

// The formula cell at Row and Col of the first sheet, or none.
TFormulaRecord* FormulaAt(TGxWorkbook& Workbook, int32_t Row, int32_t Col) {
  TCellList& cells = Workbook.GetWorkSheet(0).Cells().CellList();
  if (Row >= cells.Count() || cells.Items(Row) == nullptr) return nullptr;
  const TCellRecordList& row = *cells.Items(Row);
  for (int32_t i = 0; i < row.Count(); ++i)
    if (row.Items(i)->Column() == Col) return dynamic_cast<TFormulaRecord*>(row.Items(i));
  return nullptr;
}

TEST(FormulaWorkbookTest, FormulasOfAnOutsideWriterLoadChangeAndSave) {
  test::TTempDir dir;
  const std::string written = dir.File("written.xls");
  const test::TPythonRun writer = test::RunPython(
      "xlwt",
      "import sys, xlwt\n"
      "book = xlwt.Workbook()\n"
      "ws = book.add_sheet('Data')\n"
      "ws.write(0, 0, 2)\n"
      "ws.write(1, 0, 3)\n"
      "ws.write(0, 1, xlwt.Formula('A1*A2'))\n"
      "ws.write(1, 1, xlwt.Formula('\"ab\"&\"cd\"'))\n"
      "book.save(sys.argv[1])\n",
      written);
  if (!writer.available) GTEST_SKIP() << "/usr/bin/python3 cannot import xlwt";
  ASSERT_EQ(writer.status, 0) << writer.output;

  std::FILE* file = std::fopen(written.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  test::TBytes bytes;
  for (int c; (c = std::fgetc(file)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
  std::fclose(file);

  TGxWorkbook workbook;
  platform::TMemoryStream input(bytes);
  TOle2File ole(input);
  ole.SelectStream(u"Workbook");
  workbook.LoadFromStream(ole);

  TFormulaRecord* product = FormulaAt(workbook, 0, 1);
  TFormulaRecord* text = FormulaAt(workbook, 1, 1);
  ASSERT_NE(product, nullptr);
  ASSERT_NE(text, nullptr);
  EncodeFormulaResult(product->Data(), 6.0, false);
  product->SetFormulaValue(6.0);
  text->SetFormulaValue(EncodeFormulaResult(text->Data(), std::u16string(u"abcd"), false));

  const std::string saved = dir.File("saved.xls");
  test::WriteFile(saved, test::SavedFile(workbook));
  const test::TPythonRun reader = test::RunPython(
      "xlrd",
      "import sys, xlrd\n"
      "sheet = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
      "print(sheet.cell_value(0, 1), sheet.cell_value(1, 1), sheet.cell_value(1, 0))\n",
      saved);
  if (!reader.available) GTEST_SKIP() << "/usr/bin/python3 cannot import xlrd";
  ASSERT_EQ(reader.status, 0) << reader.output;
  EXPECT_EQ(reader.output, "6.0 abcd 3.0\n");
}


// A FORMULA at Row, Col that points to the shared formula of host cell
// row 3, column 2.
test::TBytes PointerFormula(uint16_t Row, uint16_t Col) {
  test::TBytes data(27, 0);
  data[0] = static_cast<uint8_t>(Row);
  data[2] = static_cast<uint8_t>(Col);
  data[20] = 5;
  data[22] = 0x01;
  data[23] = 3;
  data[25] = 2;
  return data;
}

TEST(FormulaWorkbookTest, SharedFormulasAreExpandedIntoTheirCells) {
  test::TWorkbookStreamOptions options;
  options.ExtraSheetRecords = [](test::TBytes& out) {
    test::AppendRecord(out, xlr::FORMULA, PointerFormula(3, 2));
    // Rows 3..4 of column 2 share =C(row-1).
    test::AppendRecord(out, xlr::SHRFMLA, {3, 0, 4, 0, 2, 2, 0, 0, 5, 0, 0x4C, 0xFF, 0xFF, 0x00, 0xC0});
    test::AppendRecord(out, xlr::FORMULA, PointerFormula(4, 2));
  };
  TGxWorkbook workbook;
  test::LoadWorkbook(workbook, test::WorkbookStream(options));
  for (const uint16_t row : {3, 4}) {
    TFormulaRecord* formula = FormulaAt(workbook, row, 2);
    ASSERT_NE(formula, nullptr) << row;
    uint32_t key = 0;
    EXPECT_FALSE(formula->IsExp(key)) << row;
    const test::TBytes tokens(formula->Data().begin() + 20, formula->Data().end());
    EXPECT_EQ(tokens, (test::TBytes{5, 0, 0x44, static_cast<uint8_t>(row - 1), 0, 2, 0xC0})) << row;
  }
  const std::vector<uint16_t> ids = test::RecordIds(test::SavedStream(workbook));
  EXPECT_EQ(std::count(ids.begin(), ids.end(), xlr::SHRFMLA), 0);
}

}  // namespace
}  // namespace qm::gridxls
