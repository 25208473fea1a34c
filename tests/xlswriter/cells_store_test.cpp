// Which changes put a cell into its store, handles that outlive the
// temporary cell, positions, format setters and the cell's extra texts.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/xlswriter/cells_test_workbook.h"
#include "xlswriter/xls_error.h"

namespace qm::xlswriter {
namespace {

using testing::TCellsTestWorkbook;
using TCellRef = const TCells::TCellHandle&;

// Drives a sheet's cell store through the handles that GetItem returns. A fetched cell is only
// temporary until a setter gives it something worth keeping, so many tests compare what the handle
// shows with the store's Count and Find. The table of cases applies one change at a time to a
// fresh cell and states whether the store must hold it afterwards. The remaining tests share a
// fixture whose workbook tables hold fonts, formats and colours, and cover what setters write
// there, what they refuse and what reads give back.
struct StoreCase {
  const char* name;
  std::function<void(TCellRef)> change;
  bool kept;
};

class CellStoreSemantics : public ::testing::TestWithParam<StoreCase> {};

// Count, Find and Stored look at the same fact from three sides and must agree. The handle is
// fetched before the change, so Stored also shows that a handle notices when its cell is kept.
TEST_P(CellStoreSemantics, ACellIsKeptOnlyWhenSomethingWorthWritingIsSet) {
  TCellsTestWorkbook book;
  auto cell = book.Cells().GetItem(3, 4);
  GetParam().change(cell);
  EXPECT_EQ(book.Cells().Count(), GetParam().kept ? 1 : 0);
  EXPECT_EQ(book.Cells().Find(3, 4) != nullptr, GetParam().kept);
  EXPECT_EQ(cell->Stored(), GetParam().kept);
}

// Setting a property to what a fresh cell already has does not store the cell: general or bottom
// alignment, locked, background 58, indent 0, number format 0, Arial, not bold. Border setters
// differ and store the cell even for bsNone or colour 58. Among values, Null leaves the cell out
// while the empty value keeps it. A hyperlink type alone does not count, but the link text does.
INSTANTIATE_TEST_SUITE_P(
    Changes, CellStoreSemantics,
    ::testing::Values(
        StoreCase{"FetchOnly", [](TCellRef) {}, false},
        StoreCase{"NullValue", [](TCellRef c) { c->SetValue(TCellValue::Null()); }, false},
        StoreCase{"EmptyValue", [](TCellRef c) { c->SetValue(TCellValue()); }, true},
        StoreCase{"Number", [](TCellRef c) { c->SetValue(TCellValue(1.0)); }, true},
        StoreCase{"HAlignCenter", [](TCellRef c) { c->SetHAlign(TCellHAlignment::xlHAlignCenter); }, true},
        StoreCase{"HAlignGeneral", [](TCellRef c) { c->SetHAlign(TCellHAlignment::xlHAlignGeneral); }, false},
        StoreCase{"VAlignTop", [](TCellRef c) { c->SetVAlign(TCellVAlignment::xlVAlignTop); }, true},
        StoreCase{"VAlignBottom", [](TCellRef c) { c->SetVAlign(TCellVAlignment::xlVAlignBottom); }, false},
        StoreCase{"LockedTrue", [](TCellRef c) { c->SetLocked(true); }, false},
        StoreCase{"LockedFalse", [](TCellRef c) { c->SetLocked(false); }, true},
        StoreCase{"PatternSolid", [](TCellRef c) { c->SetFillPattern(TXLPattern::xlPatternSolid); }, true},
        StoreCase{"BackgroundAutomatic", [](TCellRef c) { c->SetFillPatternBGColorIndex(58); }, false},
        StoreCase{"Background19", [](TCellRef c) { c->SetFillPatternBGColorIndex(19); }, true},
        StoreCase{"Indent0", [](TCellRef c) { c->SetIndent(0); }, false},
        StoreCase{"FormatIndex0", [](TCellRef c) { c->SetFormatStringIndex(0); }, false},
        StoreCase{"FormatIndex2", [](TCellRef c) { c->SetFormatStringIndex(2); }, true},
        StoreCase{
            "BorderStyleNone",
            [](TCellRef c) { c->SetBorderStyle(TCellBorderIndex::xlBorderBottom, TXLBorderStyle::bsNone); },
            true},
        StoreCase{"BorderColorAutomatic",
                  [](TCellRef c) { c->SetBorderColorIndex(TCellBorderIndex::xlBorderAll, 58); }, true},
        StoreCase{"BoldFalse", [](TCellRef c) { c->SetFontBold(false); }, false},
        StoreCase{"BoldTrue", [](TCellRef c) { c->SetFontBold(true); }, true},
        StoreCase{"FontNameArial", [](TCellRef c) { c->SetFontName(u"Arial"); }, false},
        StoreCase{"FontNameOther", [](TCellRef c) { c->SetFontName(u"Courier New"); }, true},
        StoreCase{"Formula", [](TCellRef c) { c->SetFormula("=A1"); }, true},
        StoreCase{"RichFormat", [](TCellRef c) { c->SetRichFormat("1-2(style:b;);"); }, true},
        StoreCase{"HyperlinkType", [](TCellRef c) { c->SetHyperlinkType(TCellHyperlinkType::hltURL); },
                  false},
        StoreCase{"Hyperlink", [](TCellRef c) { c->SetHyperlink(u"http://example.org"); }, true}),
    [](const ::testing::TestParamInfo<StoreCase>& info) { return std::string(info.param.name); });

class CellStore : public ::testing::Test {
protected:
  TCellsTestWorkbook book;
  // Refers to the store inside book, so book must stay declared above it: members are initialized
  // in declaration order.
  TCells& cells = book.Cells();
};

// Rows and columns count from 0, so 255 and 65535 are the last valid ones. Column 256 is refused
// by GetItem itself, before any setter runs.
TEST_F(CellStore, ColumnsStopAt255RowsTakeTheWhole16BitRange) {
  EXPECT_EQ(cells.GetItem(0, 255)->Col(), 255);
  EXPECT_EQ(cells.GetItem(65535, 0)->Row(), 65535);
  // EXPECT_THROW would check only the type; catching the exception here lets the test read its
  // error code as well.
  try {
    cells.GetItem(0, 256);
    FAIL() << "no exception";
  } catch (const EXLSError& e) {
    EXPECT_EQ(e.ErrorCode(), TXLSErrorCode::EXLS_BADROWCOL);
  }
}

// The hyperlink types give both cells content without storing them, so two temporary cells are
// alive at once when the values arrive. If the second fetch reused the first cell, "first" would
// be lost or end up in column 1.
TEST_F(CellStore, HandleOfATemporaryCellSurvivesTheNextFetch) {
  auto first = cells.GetItem(0, 0);
  first->SetHyperlinkType(TCellHyperlinkType::hltURL);
  auto second = cells.GetItem(0, 1);
  second->SetHyperlinkType(TCellHyperlinkType::hltFile);
  first->SetValue(TCellValue(u"first"));
  second->SetValue(TCellValue(u"second"));
  ASSERT_EQ(cells.Count(), 2);
  EXPECT_EQ(cells.Find(0, 0)->Value(), TCellValue(u"first"));
  EXPECT_EQ(cells.Find(0, 1)->Value(), TCellValue(u"second"));
}

TEST_F(CellStore, HandleOfAClearedCellFindsAFreshCell) {
  auto cell = cells.GetItem(2, 2);
  cell->SetValue(TCellValue(5.0));
  cell->SetFontBold(true);
  ASSERT_EQ(cells.Count(), 1);
  cell->Clear();
  EXPECT_EQ(cells.Count(), 0);
  // From here the handle has to work on a fresh cell with no value and the default font, since the
  // cell it pointed to is gone from the store.
  EXPECT_TRUE(cell->Value().IsEmpty());
  EXPECT_FALSE(cell->FontBold());
  // Asked after the two reads above, so it also shows that reading through the handle does not
  // store the cell again.
  EXPECT_FALSE(cell->Stored());
}

TEST_F(CellStore, ClearOnATemporaryCellLeavesTheStoreAlone) {
  cells.GetItem(0, 0)->SetValue(TCellValue(1.0));
  // The cell at 1, 1 was never stored, so clearing it must not take out the one at 0, 0.
  cells.GetItem(1, 1)->Clear();
  EXPECT_EQ(cells.Count(), 1);
}

// Storing goes one way. General alignment on a fresh cell would not store it, but a cell already
// stored remains even when its format is the default one again; of the calls tested here, Clear is
// what removes a cell.
TEST_F(CellStore, GeneralAlignmentAfterCenterGoesBackToTheDefaultFormatButStaysStored) {
  auto cell = cells.GetItem(0, 0);
  cell->SetHAlign(TCellHAlignment::xlHAlignCenter);
  EXPECT_NE(cell->XFTableIndex(), book.DefaultXF());
  cell->SetHAlign(TCellHAlignment::xlHAlignGeneral);
  EXPECT_EQ(cell->XFTableIndex(), book.DefaultXF());
  EXPECT_EQ(cells.Count(), 1);
}

TEST_F(CellStore, EqualFormatsShareOneTableEntry) {
  cells.GetItem(0, 0)->SetFontBold(true);
  // Counted after the first bold cell, when its font and format are already in the tables. The
  // second bold cell must find those entries instead of adding its own.
  const int xfCount = book.XFs.Count();
  const int fontCount = book.Fonts.Count();
  cells.GetItem(5, 7)->SetFontBold(true);
  EXPECT_EQ(cells.Find(0, 0)->XFTableIndex(), cells.Find(5, 7)->XFTableIndex());
  EXPECT_EQ(book.XFs.Count(), xfCount);
  EXPECT_EQ(book.Fonts.Count(), fontCount);
  EXPECT_TRUE(cells.Find(5, 7)->FontBold());
}

TEST_F(CellStore, SettersReadBack) {
  auto cell = cells.GetItem(1, 1);
  cell->SetIndent(20);
  cell->SetRotation(90);
  cell->SetWrap(true);
  cell->SetBorderStyle(TCellBorderIndex::xlBorderAll, TXLBorderStyle::bsThin);
  cell->SetBorderColorIndex(TCellBorderIndex::xlBorderTop, 10);
  cell->SetFontHeight(14);
  cell->SetFontName(u"Courier New");
  cell->SetFontSSStyle(TXLFontSSStyle::xlFontSSSuper);
  // The 20 set above reads back as 15: an indent that is too large is cut to the limit, not
  // refused.
  EXPECT_EQ(cell->Indent(), 15);
  EXPECT_EQ(cell->Rotation(), 90);
  EXPECT_TRUE(cell->Wrap());
  EXPECT_EQ(cell->BorderStyle(TCellBorderIndex::xlBorderLeft), TXLBorderStyle::bsThin);
  EXPECT_EQ(cell->BorderStyle(TCellBorderIndex::xlBorderBottom), TXLBorderStyle::bsThin);
  EXPECT_EQ(cell->BorderColorIndex(TCellBorderIndex::xlBorderTop), 10);
  // Only the top border was given a colour, so the left one still reads 58, the automatic colour.
  EXPECT_EQ(cell->BorderColorIndex(TCellBorderIndex::xlBorderLeft), 58);
  // xlBorderAll works for setting but does not sum up the sides when read: all were set to bsThin,
  // yet it gives bsNone and colour 58.
  EXPECT_EQ(cell->BorderStyle(TCellBorderIndex::xlBorderAll), TXLBorderStyle::bsNone);
  EXPECT_EQ(cell->BorderColorIndex(TCellBorderIndex::xlBorderAll), 58);
  EXPECT_EQ(cell->FontHeight(), 14);
  EXPECT_EQ(cell->FontName(), u"Courier New");
  EXPECT_EQ(cell->FontSSStyle(), TXLFontSSStyle::xlFontSSSuper);
  // A cell's font is reached through its format entry, so both ways to the font index must agree.
  EXPECT_EQ(cell->FontTableIndex(), book.XFs.GetXF(cell->XFTableIndex()).FontIndex);
}

TEST_F(CellStore, ColoursByRGBGoToTheNearestPaletteEntry) {
  auto cell = cells.GetItem(1, 1);
  cell->SetFontColorRGB(0x0000F0);  // nearly pure red
  EXPECT_EQ(cell->FontColorIndex(), 3);
  // The colour read back is that of palette entry 3, not the 0x0000F0 asked for; the exact shade
  // is lost when the nearest entry is picked.
  EXPECT_EQ(cell->FontColorRGB(), 0x0000FFu);
  EXPECT_EQ(cells.Count(), 1);
}

// Nothing is set on this cell. The expected colours go through ColorToRGB too, so the test does
// not depend on fixed RGB figures. Fill and border share one system colour, the font has another.
TEST_F(CellStore, AutomaticColoursReadAsTheSystemColours) {
  auto cell = cells.GetItem(1, 1);
  EXPECT_EQ(cell->FontColorRGB(), ColorToRGB(0x80000008));
  EXPECT_EQ(cell->FillPatternBGColorRGB(), ColorToRGB(0x80000005));
  EXPECT_EQ(cell->BorderColorRGB(TCellBorderIndex::xlBorderAll), ColorToRGB(0x80000005));
}

TEST_F(CellStore, NumberFormatOutsideTheListIsRefused) {
  auto cell = cells.GetItem(0, 0);
  // Valid positions run from 0 to count - 1, so count and -1 are the nearest refused ones on
  // either side.
  const int count = book.FormatStrings.FormatsCount();
  EXPECT_THROW(cell->SetFormatStringIndex(count), EListError);
  EXPECT_THROW(cell->SetFormatStringIndex(-1), EListError);
  EXPECT_EQ(cell->FormatStringIndex(), 0);
  // A refused position must leave no trace: the format is still 0 and the temporary cell has not
  // been stored.
  EXPECT_EQ(cells.Count(), 0);
  cell->SetFormatStringIndex(count - 1);
  EXPECT_EQ(cell->FormatStringIndex(), count - 1);
}

TEST_F(CellStore, FormatIndexOutsideTheTableIsRefused) {
  auto cell = cells.GetItem(0, 0);
  EXPECT_THROW(cell->SetXFTableIndex(book.XFs.Count()), EListError);
  EXPECT_THROW(cell->SetXFTableIndex(-1), EListError);
  cells.GetItem(9, 9)->SetFontItalic(true);
  const int32_t italic = cells.Find(9, 9)->XFTableIndex();
  // SetFormatIndex takes an index into the XF table, as SetXFTableIndex does, and not a number
  // format position. The index comes from the italic cell at 9, 9, so this cell turns italic
  // without its font being set.
  cell->SetFormatIndex(italic);
  EXPECT_TRUE(cell->FontItalic());
  EXPECT_EQ(cells.Count(), 2);
}

TEST_F(CellStore, HyperlinkOnAnEmptyCellBecomesItsValueInBlueUnderlined) {
  auto cell = cells.GetItem(0, 0);
  cell->SetHyperlink(u"http://example.org/\u00ff\u63ff");
  EXPECT_EQ(cell->Hyperlink(), u"http://example.org/\u00ff\u63ff");
  // An empty cell has nothing to show for a link, so the link text also becomes its value, with
  // font colour 5 and underline added.
  EXPECT_EQ(cell->Value(), TCellValue(u"http://example.org/\u00ff\u63ff"));
  EXPECT_EQ(cell->FontColorIndex(), 5);
  EXPECT_TRUE(cell->FontUnderline());
}

TEST_F(CellStore, HyperlinkOnACellWithAValueKeepsTheValue) {
  auto cell = cells.GetItem(0, 0);
  // The value has to be set before the link: on an empty cell SetHyperlink would put the address
  // there instead.
  cell->SetValue(TCellValue(u"label"));
  cell->SetHyperlink(u"http://example.org");
  EXPECT_EQ(cell->Value(), TCellValue(u"label"));
}

TEST_F(CellStore, ExtraTextsAreIndependentOfEachOther) {
  auto cell = cells.GetItem(0, 0);
  // A link whose UTF-16 bytes spell a separator of a tagged string must not
  // cut into the formula or the rich text.
  cell->SetFormula("=A1");
  cell->SetHyperlink(u"\u00ff\u63ff=B2");
  cell->SetRichFormat("1-2(style:b;);");
  cell->SetHyperlinkType(TCellHyperlinkType::hltUNC);
  EXPECT_EQ(cell->Formula(), "=A1");
  EXPECT_EQ(cell->Hyperlink(), u"\u00ff\u63ff=B2");
  EXPECT_EQ(cell->RichFormat(), "1-2(style:b;);");
  EXPECT_EQ(cell->HyperlinkType(), TCellHyperlinkType::hltUNC);
  // Emptying one text must not disturb its neighbours: the formula reads as empty while the rich
  // text stays whole.
  cell->SetFormula("");
  EXPECT_EQ(cell->Formula(), "");
  EXPECT_EQ(cell->RichFormat(), "1-2(style:b;);");
}

TEST_F(CellStore, AssignDataCopiesValueTextsAndFormatButNotThePosition) {
  auto source = cells.GetItem(0, 0);
  source->SetValue(TCellValue(3.5));
  source->SetFormula("=1+2.5");
  source->SetFontItalic(true);
  auto target = cells.GetItem(7, 8);
  target->AssignData(cells.Find(0, 0));
  ASSERT_NE(cells.Find(7, 8), nullptr);
  EXPECT_EQ(target->Value(), TCellValue(3.5));
  EXPECT_EQ(target->Formula(), "=1+2.5");
  // The copy points to the same format entry as the source, so both cells have the same index.
  EXPECT_EQ(target->XFTableIndex(), cells.Find(0, 0)->XFTableIndex());
  EXPECT_EQ(target->Row(), 7);
  EXPECT_EQ(target->Col(), 8);
  // A null source is ignored and leaves the target as it was, which matters because Find returns
  // null for a cell that is not stored.
  target->AssignData(nullptr);
  EXPECT_EQ(target->Value(), TCellValue(3.5));
}

// Indexes do not follow row numbers: the cell in row 4 is stored first and has index 0, the one in
// row 2 has index 1. With two cells, index 2 is the first one out of range.
TEST_F(CellStore, ItemsByIndexAndOutsideTheStore) {
  cells.GetItem(4, 0)->SetValue(TCellValue(1.0));
  cells.GetItem(2, 0)->SetValue(TCellValue(2.0));
  EXPECT_EQ(cells.GetItemByIndex(1)->Row(), 2);
  EXPECT_EQ(cells.IndexOfItem(*cells.Find(4, 0)), 0);
  try {
    cells.GetItemByIndex(2);
    FAIL() << "no exception";
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "List index (2) out of bounds");
  }
  EXPECT_THROW(cells.GetItemByIndex(-1), EListError);
}

}  // namespace
}  // namespace qm::xlswriter
