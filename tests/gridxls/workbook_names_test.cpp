// Names in a workbook: code names given to sheets of a workbook with a
// macro project, the rules of defined names, and references to names
// renumbered when a sheet takes its own names with it.
#include <gtest/gtest.h>

#include "gridxls/biff_fields.h"
#include "gridxls/excel_string.h"
#include "gridxls/name_record.h"
#include "gridxls/range_name_rules.h"
#include "gridxls/workbook.h"
#include "formula_test_bytes.h"
#include "gx_record_stream.h"
#include "gx_workbook_stream.h"

namespace qm::gridxls {
namespace {

using test::MessageOf;
using test::TBytes;

// Most tests here follow one path: extra records are put into a generated workbook stream through
// its option hooks, the stream is loaded and changed, and the result is read from a saved and
// reloaded copy. CodeName, NameRecordBytes and FormulaCell build only record bodies; AppendRecord
// adds them to the stream under a record id. NameRecordBytes also gives the expected bytes after
// names are renumbered. The rules for defined names are tested on their own, without a workbook.
TBytes CodeName(std::u16string_view name) { return TExcelString(2, name, false).Bytes(); }

TEST(CodeNameTest, SheetsOfAMacroWorkbookGetFreeCodeNamesBuiltOnTheirNames) {
  test::TWorkbookStreamOptions options;
  options.ExtraGlobalsRecords = [](TBytes& s) {
    // This record marks the macro project, and an empty body is enough. It is what makes the save
    // hand out code names; the next test has none and gets none.
    test::AppendRecord(s, xlr::OBPROJ, {});
    test::AppendRecord(s, xlr::CODENAME, CodeName(u"data"));
  };
  options.ExtraSheetRecords = [](TBytes& s) { test::AppendRecord(s, xlr::CODENAME, CodeName(u"Sales2")); };
  TGxWorkbook book;
  test::LoadWorkbook(book, test::WorkbookStream(options));
  book.InsertSheets(-1, 2, 1);
  book.Globals().SetSheetName(1, u"Sales2");
  book.Globals().SetSheetName(2, u"Data");
  TGxWorkbook saved;
  test::LoadWorkbook(saved, test::SavedStream(book));
  EXPECT_EQ(saved.Sheets(0).CodeName(), u"Sales2");
  // Sales2 is already the code name of sheet 0, so the number at the end goes up to 3.
  EXPECT_EQ(saved.Sheets(1).CodeName(), u"Sales3");
  // The workbook's own code name "data" counts as taken, and case makes no difference, so Data
  // gets a 1.
  EXPECT_EQ(saved.Sheets(2).CodeName(), u"Data1");
  EXPECT_EQ(saved.Globals().CodeName(), u"data");
  EXPECT_EQ(MessageOf([&] { saved.DeleteSheets(2, 1); }), u"Can't delete a sheet on a file containing macros");
}

TEST(CodeNameTest, AWorkbookWithoutMacrosGetsNoCodeNames) {
  TGxWorkbook book;
  test::LoadWorkbook(book, test::WorkbookStream());
  TGxWorkbook saved;
  test::LoadWorkbook(saved, test::SavedStream(book));
  EXPECT_EQ(saved.Sheets(0).CodeName(), u"");
}

// A NAME record: Name (8-bit characters) of sheet itab (0 the whole
// workbook) referring to the tokens.
TBytes NameRecordBytes(std::string_view Name, std::string_view Tokens, uint16_t Itab) {
  const TBytes tokens = test::Hex(Tokens);
  // The shift puts the name's length into the high byte of the second word: "Both" gives 0x0400,
  // written as 00 04. That byte limits a name to 255 characters.
  TBytes data = test::Words({0, static_cast<uint16_t>(Name.size() << 8), static_cast<uint16_t>(tokens.size()), 0,
                             Itab, 0, 0});
  // The option byte of the name, 0 for 8-bit characters, stands before the characters and is not
  // part of the length.
  data.push_back(0);
  data.insert(data.end(), Name.begin(), Name.end());
  data.insert(data.end(), tokens.begin(), tokens.end());
  return data;
}

// A FORMULA cell at Row, Col holding the tokens, with a result of 0.
TBytes FormulaCell(uint16_t Row, uint16_t Col, std::string_view Tokens) {
  // Ten words make 20 bytes: row, column, XF 15, four words of result, then the flags and a
  // reserved field. The token block must start right after them.
  TBytes data = test::Words({Row, Col, 15, 0, 0, 0, 0, 0, 0, 0});
  const TBytes block = test::TokenBlock(Tokens);
  data.insert(data.end(), block.begin(), block.end());
  return data;
}

// Token 23 refers to a name by its number, counted from 1 and stored low byte first; 03 adds the
// two.
constexpr std::string_view kFirstPlusSecond = "23 0200 0000 23 0300 0000 03";  // =First+Second, names 2 and 3

TEST(DeletedSheetNamesTest, ReferencesToLaterNamesAreRenumberedAndToTheDeletedOnesBecomeErrors) {
  test::TWorkbookStreamOptions options;
  options.ExtraGlobalsRecords = [](TBytes& s) {
    test::AppendRecord(s, xlr::NAME, NameRecordBytes("Local", "1E 0100", 2));  // the chart sheet's own
    test::AppendRecord(s, xlr::NAME, NameRecordBytes("First", "1E 0200", 0));
    test::AppendRecord(s, xlr::NAME, NameRecordBytes("Second", "1E 0300", 0));
    test::AppendRecord(s, xlr::NAME, NameRecordBytes("Both", kFirstPlusSecond, 0));
    test::AppendRecord(s, xlr::NAME, NameRecordBytes("Lost", "23 0100 0000", 0));  // =Local
  };
  options.ExtraSheetRecords = [](TBytes& s) {
    test::AppendRecord(s, xlr::FORMULA, FormulaCell(4, 0, kFirstPlusSecond));
    test::AppendRecord(s, xlr::FORMULA, FormulaCell(4, 1, "23 0100 0000"));
  };
  TGxWorkbook book;
  test::LoadWorkbook(book, test::WorkbookStream(options));
  TCellList& cells = book.GetWorkSheet(0).Cells().CellList();
  ASSERT_EQ(cells.GetFormula(4, 0), u"=First+Second");
  ASSERT_EQ(cells.GetFormula(4, 1), u"=Local");

  // Sheet index 1 is the chart sheet, number 2 in a NAME record. Its name Local goes with it, so
  // First and Second move from numbers 2 and 3 to 1 and 2.
  book.DeleteSheets(1, 1);
  const TNameRecordList& names = book.Globals().Names();
  ASSERT_EQ(names.Count(), 4);
  EXPECT_EQ(cells.GetFormula(4, 0), u"=First+Second");
  // The cell showed =Local before; with that name gone it must become an error and not point at
  // First, which now has number 1.
  EXPECT_EQ(cells.GetFormula(4, 1), u"=#REF!");
  const auto bytes = [&](int32_t i) { return TBytes(names.Items(i)->Data().begin(), names.Items(i)->Data().end()); };
  // Formulas inside names are renumbered like those in cells: 2 and 3 became 1 and 2.
  EXPECT_EQ(bytes(2), NameRecordBytes("Both", "23 0100 0000 23 0200 0000 03", 0));
  // The reference token 23 turns into the error token 2A with its operand zeroed. Both take five
  // bytes, so the formula's length stays the same.
  EXPECT_EQ(bytes(3), NameRecordBytes("Lost", "2A 0000 0000", 0));

  // What is saved reads back the same.
  TGxWorkbook saved;
  test::LoadWorkbook(saved, test::SavedStream(book));
  EXPECT_EQ(saved.GetWorkSheet(0).Cells().CellList().GetFormula(4, 0), u"=First+Second");
  EXPECT_EQ(saved.Globals().Names().Count(), 4);
}

struct TNameCase {
  std::u16string Name;
  bool Valid;
};

TEST(RangeNameTest, NamesThatReadAsReferencesOrHoldReservedCharactersAreRefused) {
  // A1 and IV65536 are cells, and R, r and R1 read as row references. AB has no row number and
  // ABC1 lies past the last column, IV, so both are free to use. The longest valid name has 254
  // characters.
  const TNameCase cases[] = {
      {u"A1", false},    {u"IV65536", false}, {u"R1", false},     {u"R", false},      {u"r", false},
      {u"AB", true},     {u"ABC1", true},     {u"A", true},       {u"_x", true},      {u"\\x", true},
      {u"Sales.Q1", false}, {u"1st", false},  {u"", false},       {u"Total\u00E9", true}, {u"a b", false},
      {u"\u00C9t\u00E9", true}, {std::u16string(255, u'n'), false}, {std::u16string(254, u'n'), true},
  };
  for (const TNameCase& c : cases) {
    uint16_t flags = 0;
    EXPECT_EQ(IsValidRangeName(c.Name, flags), c.Valid) << std::string(c.Name.begin(), c.Name.end());
    // An ordinary name leaves the flags alone, whether it is accepted or refused.
    EXPECT_EQ(flags, 0);
  }
  uint16_t flags = 0;
  // A single character with code 6 is the built-in print area name; it is accepted, and the flag
  // tells the caller so.
  EXPECT_TRUE(IsValidRangeName(std::u16string(1, char16_t{6}), flags));
  EXPECT_EQ(flags, BuiltInNameFlag);
}

}  // namespace
}  // namespace qm::gridxls
