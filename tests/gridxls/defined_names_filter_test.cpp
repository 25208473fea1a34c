// Defined names added, replaced and found by scope and text; a sheet's
// automatic filter with its built-in name; and the texts of external
// references the formula printer asks for.
#include <gtest/gtest.h>

#include <algorithm>

#include "gridxls/biff_fields.h"
#include "gridxls/excel_string.h"
#include "gridxls/range_name_rules.h"
#include "gridxls/sheet_autofilter.h"
#include "gridxls/workbook.h"
#include "gridxls/xls_file.h"
#include "gx_record_stream.h"
#include "gx_test_support.h"
#include "gx_workbook_stream.h"
#include "platform/rt/utf.h"

namespace qm::gridxls {
namespace {

using test::MessageOf;
using test::TBytes;
using test::Words;

// Countries() counts the records with this id in a saved stream.
constexpr uint16_t kCountry = 0x008C;

// Each test starts from a new workbook of two sheets, the first renamed to Data so that formulas
// such as =Data!$A$1 find their sheet. Context() hands the first sheet's cell list to the formula
// parser.
class DefinedNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fFile.Connect();
    fFile.NewFile(2);
    Globals().SetSheetName(0, u"Data");
  }
  TWorkbookGlobals& Globals() { return fFile.GetTWorkbook().Globals(); }
  TCellList& Context() { return fFile.GetTWorkbook().GetWorkSheet(0).Cells().CellList(); }
  // Saves the workbook on each call and counts in the bytes written, so the result shows what a
  // file would hold and not what memory holds.
  int64_t Countries() {
    const std::vector<uint16_t> ids = test::RecordIds(test::SavedStream(fFile.GetTWorkbook()));
    return std::count(ids.begin(), ids.end(), kCountry);
  }

  TGxXLSFile fFile{nullptr, true};
};

TEST_F(DefinedNamesTest, ANameOfTheSameScopeIsReplacedWhateverItsCase) {
  // A name no one may define any more, as an older file may hold it.
  Globals().Names().Add(TNameRecord::CreateFromData(u"r", u"=Data!$A$1", -1, 0, u"Data", Context()));
  // Scope -1 is the whole workbook. The scope is the same and the letter differs just in case, so
  // the entry is replaced: the count stays 1 and the first column goes from 0 (A) to 1 (B).
  test::DefineName(Globals(), u"R", u"=Data!$B$2", -1, Context());
  ASSERT_EQ(Globals().Names().Count(), 1);
  EXPECT_EQ(Globals().Names().Items(0)->GetC1(), 1);
  // The same text for one sheet is another name.
  test::DefineName(Globals(), u"Sales", u"=Data!$C$3", 0, Context());
  // The columns tell the two entries apart below: the sheet's own name starts in column 2 (C), the
  // workbook's in column 3 (D).
  test::DefineName(Globals(), u"SALES", u"=Data!$D$4", -1, Context());
  EXPECT_EQ(Globals().Names().Count(), 3);
  EXPECT_EQ(Globals().GetName(0, u"sales")->GetC1(), 2);
  EXPECT_EQ(Globals().GetName(-1, u"sales")->GetC1(), 3);
  // A lookup by sheet does not fall back to the workbook's name: the second sheet gets null
  // although SALES exists for scope -1.
  EXPECT_EQ(Globals().GetName(1, u"sales"), nullptr);
}

// The first call fails on the name, which reads as a cell address, the second on the formula
// behind a valid name. Neither may leave a half-made entry or cost the workbook its country
// record.
TEST_F(DefinedNamesTest, InvalidNamesAndFormulasChangeNothing) {
  EXPECT_EQ(MessageOf([&] { test::DefineName(Globals(), u"A1", u"=Data!$A$1", -1, Context()); }),
            u"Invalid named range: \"A1\"");
  EXPECT_NE(MessageOf([&] { test::DefineName(Globals(), u"Good", u"=SUM(", -1, Context()); }), u"<no exception>");
  EXPECT_EQ(Globals().Names().Count(), 0);
  EXPECT_EQ(Countries(), 1);
}

TEST_F(DefinedNamesTest, ABuiltInNameTakesThePlaceOfTheCountryRecord) {
  EXPECT_EQ(test::DefineName(Globals(), u"Plain", u"=Data!$A$1", -1, Context()), 0);
  EXPECT_EQ(Countries(), 1);
  // A built-in name is stored as one character, here of code 6. DefineName returns the flags of
  // the name, 0 for the plain one above.
  EXPECT_EQ(test::DefineName(Globals(), std::u16string(1, char16_t{6}), u"=$A$1:$B$5", 0, Context()), BuiltInNameFlag);
  EXPECT_EQ(Countries(), 0);
}

TEST_F(DefinedNamesTest, AnAutoFilterSetsItsRecordBuiltInNameAndButtonsAndIsRemovedWithoutTheName) {
  TWorkSheet& sheet = fFile.GetTWorkbook().GetWorkSheet(0);
  TSheetAutoFilter filter(sheet);
  // The arguments are sheet, row, first and last column. Columns 2 to 1 are an empty span, so no
  // filter is made.
  filter.SetAutoFilter(0, 4, 2, 1);
  EXPECT_FALSE(filter.HasAutoFilter());
  filter.SetAutoFilter(0, 0, 0, 2);
  ASSERT_TRUE(filter.HasAutoFilter());
  // The range covers the row of the buttons alone, so top and bottom are both 0.
  const TXlsCellRange range = filter.GetAutoFilterRange(0);
  EXPECT_EQ((std::vector<int32_t>{range.Left, range.Top, range.Right, range.Bottom}), (std::vector<int32_t>{0, 0, 2, 0}));
  EXPECT_TRUE(filter.HasAutoFilter(0, 0, 2));
  EXPECT_FALSE(filter.HasAutoFilter(0, 1, 2));
  EXPECT_FALSE(filter.HasAutoFilter(1, 0, 0));
  // The filter record comes before the default column width, where a
  // reader looks for it, and counts three drop-downs.
  const TBytes stream = test::SavedStream(fFile.GetTWorkbook());
  const std::vector<test::TRecordSpan> spans = test::RecordSpans(stream);
  // The spans follow the order of the stream, so comparing positions in this list compares places
  // in the file.
  const auto info = std::find_if(spans.begin(), spans.end(), [](const auto& s) { return s.Id == xlr::AUTOFILTERINFO; });
  const auto width = std::find_if(spans.begin(), spans.end(), [](const auto& s) { return s.Id == xlr::DEFCOLWIDTH; });
  ASSERT_NE(info, spans.end());
  EXPECT_LT(info - spans.begin(), width - spans.begin());
  EXPECT_EQ(GetWord(stream, static_cast<int32_t>(info->DataPos)), 3);
  // A drop-down button on each filtered cell; a new filter replaces them.
  EXPECT_EQ(sheet.Drawing().ObjectCount(), 3);
  // Columns 0 to 1 give two buttons. Were the old three kept, the count would be 5.
  filter.SetAutoFilter(0, 1, 0, 1);
  EXPECT_EQ(sheet.Drawing().ObjectCount(), 2);
  filter.SetAutoFilter(0, 0, 0, 2);
  EXPECT_EQ(sheet.Drawing().ObjectCount(), 3);

  test::TTempDir dir;
  const std::string path = dir.File("filter.xls");
  fFile.Save(false, platform::Utf8ToUtf16(path));
  // Another reader checks the built-in name. Clipping is off because the sheet has no cells, and
  // xlrd would otherwise cut the area down to the used size.
  const test::TPythonRun run = test::RunPython(
      "xlrd",
      "import sys, xlrd\n"
      "b = xlrd.open_workbook(sys.argv[1])\n"
      "for n in b.name_obj_list:\n"
      "    s, r1, r2, c1, c2 = n.area2d(clipped=False)\n"
      "    print(n.name, n.hidden, n.builtin, n.scope, s.name, r1, r2, c1, c2)\n",
      path);
  if (run.available) {
    // xlrd gives ends that are one past the last: rows 0 to 1 are row 0, columns 0 to 3 are A to
    // C. The 0 before the sheet's name is the scope, the first sheet.
    EXPECT_EQ(run.output, "_FilterDatabase 1 1 0 Data 0 1 0 3\n");
  }
  // An empty column span also serves as the way to remove a filter: the buttons go and the range
  // reports -1 as its left column.
  filter.SetAutoFilter(0, 4, 2, 1);
  EXPECT_FALSE(filter.HasAutoFilter());
  EXPECT_EQ(sheet.Drawing().ObjectCount(), 0);
  EXPECT_EQ(filter.GetAutoFilterRange(0).Left, -1);
  // The name of code 13, which xlrd printed as _FilterDatabase, outlives its filter.
  EXPECT_NE(Globals().GetName(0, std::u16string(1, char16_t{13})), nullptr);
}

// Builds one reference table in steps, and the order matters: the local book becomes book 0, the
// outside one book 1, and entries are numbered as they are added.
TEST(ReferenceTextsTest, PrefixesAndNamesComeFromTheirBooks) {
  TReferences refs;
  TNameRecordList names;
  const TLocalSheetName local = [](int32_t Index) { return Index == 0 ? std::u16string(u"Data") : u"Calc"; };
  // A workbook without a local book gets one with its first 3-D reference.
  EXPECT_EQ(refs.AddSheet(2, 0, 1), 0);
  // A span of sheets already in the table gives back its entry; another span, sheet 1 alone, gets
  // the next one.
  EXPECT_EQ(refs.AddSheet(2, 0, 1), 0);
  EXPECT_EQ(refs.AddSheet(2, 1, 1), 1);
  EXPECT_EQ(refs.GetSheetName(0, local), u"'Data:Calc'!");
  // Another book: its encoded path and its sheet S1, with a name.
  TBytes book = Words({1});
  for (const std::u16string& text : {std::u16string(u"\x01\x01" u"Cdir\x03" u"B.xls"), std::u16string(u"S1")}) {
    const TBytes bytes = TExcelString(2, text, false).Bytes();
    book.insert(book.end(), bytes.begin(), bytes.end());
  }
  refs.AddSupBook(std::make_unique<TBaseRecord>(xlr::SUPBOOK, book));
  TBytes externName = Words({0, 0, 0});
  const TBytes nameText = TExcelString(1, u"Rate", false).Bytes();
  externName.insert(externName.end(), nameText.begin(), nameText.end());
  refs.AddExternName(std::make_unique<TBaseRecord>(xlr::EXTERNNAME, externName));
  // A count of three, then book, first sheet and last sheet for each. They follow the two entries
  // made by AddSheet and so become 2, 3 and 4.
  TBytes table = Words({3, 1, 0, 0, 1, 0xFFFE, 0xFFFE, 0, 0xFFFE, 0xFFFE});
  refs.AddExternRef(TBaseRecord(xlr::EXTERNSHEET, table));
  // Entry 2 is sheet 0 of book 1. In the encoded path \x01\x01 and the letter C become the drive,
  // \x03 a backslash, and the file name goes into brackets before the sheet.
  EXPECT_EQ(refs.GetSheetName(2, local), u"'C:\\dir\\[B.xls]S1'!");
  EXPECT_EQ(refs.GetName(2, 0, names), u"Rate");
  // Entry 4 points at the local book with 0xFFFE in place of a sheet, so there is no prefix to
  // print.
  EXPECT_EQ(refs.GetSheetName(4, local), u"");
  EXPECT_EQ(MessageOf([&] { refs.GetSheetName(5, local); }),
            u"The index \"5\" of the property \"Sheet Reference\" is not in the range 0-5");
  // The upper limit is the number of names less one: 0 for the book with one name, and -1 below,
  // where the reference itself is not in the table.
  EXPECT_EQ(MessageOf([&] { refs.GetName(2, 1, names); }),
            u"The index \"1\" of the property \"Name Index\" is not in the range 0-0");
  EXPECT_EQ(MessageOf([&] { refs.GetName(-1, 0, names); }),
            u"The index \"0\" of the property \"Name Index\" is not in the range 0--1");
}

}  // namespace
}  // namespace qm::gridxls
