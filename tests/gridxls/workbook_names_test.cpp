// Names in a workbook: code names given to sheets of a workbook with a
// macro project, and the rules of defined names.
#include <gtest/gtest.h>

#include "gridxls/biff_fields.h"
#include "gridxls/excel_string.h"
#include "gridxls/range_name_rules.h"
#include "gridxls/workbook.h"
#include "gx_record_stream.h"
#include "gx_workbook_stream.h"

namespace qm::gridxls {
namespace {

using test::MessageOf;
using test::TBytes;

TBytes CodeName(std::u16string_view name) { return TExcelString(2, name, false).Bytes(); }

TEST(CodeNameTest, SheetsOfAMacroWorkbookGetFreeCodeNamesBuiltOnTheirNames) {
  test::TWorkbookStreamOptions options;
  options.ExtraGlobalsRecords = [](TBytes& s) {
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
  EXPECT_EQ(saved.Sheets(1).CodeName(), u"Sales3");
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

struct TNameCase {
  std::u16string Name;
  bool Valid;
};

TEST(RangeNameTest, NamesThatReadAsReferencesOrHoldReservedCharactersAreRefused) {
  const TNameCase cases[] = {
      {u"A1", false},    {u"IV65536", false}, {u"R1", false},     {u"R", false},      {u"r", false},
      {u"AB", true},     {u"ABC1", true},     {u"A", true},       {u"_x", true},      {u"\\x", true},
      {u"Sales.Q1", false}, {u"1st", false},  {u"", false},       {u"Total\u00E9", true}, {u"a b", false},
      {u"\u00C9t\u00E9", true}, {std::u16string(255, u'n'), false}, {std::u16string(254, u'n'), true},
  };
  for (const TNameCase& c : cases) {
    uint16_t flags = 0;
    EXPECT_EQ(IsValidRangeName(c.Name, flags), c.Valid) << std::string(c.Name.begin(), c.Name.end());
    EXPECT_EQ(flags, 0);
  }
  uint16_t flags = 0;
  EXPECT_TRUE(IsValidRangeName(std::u16string(1, char16_t{6}), flags));
  EXPECT_EQ(flags, BuiltInNameFlag);
}

}  // namespace
}  // namespace qm::gridxls
