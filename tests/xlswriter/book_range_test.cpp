// Ranges: values on merged and unmerged ranges, merging, borders, names,
// and ranges made from A1 text.
#include <gtest/gtest.h>

#include "xlswriter/xls_error.h"
#include "xlswriter/xls_workbook.h"

namespace qm::xlswriter {
namespace {

class BookRange : public ::testing::Test {
 protected:
  // The sheet is a reference into the workbook, so FBook has to stay declared before FSheet:
  // members are initialised in the order of their declaration.
  BookRange() : FBook(1), FSheet(FBook.Sheets().GetItem(0)) {}

  TRange& RangeOf(uint16_t RowFrom, uint16_t RowTo, uint8_t ColumnFrom, uint8_t ColumnTo) {
    TRange& Range = FSheet.Ranges().Add();
    Range.AddRect(RowFrom, RowTo, ColumnFrom, ColumnTo);
    return Range;
  }
  // Find does not create a cell, so this can ask whether an operation stored one without changing
  // the answer.
  bool Stored(uint16_t Row, uint8_t Column) const {
    return FSheet.Cells().Find(Row, Column) != nullptr;
  }
  // GetItem creates a cell that is missing, so a check with Stored on the same position has to
  // come before this call.
  TXLBorderStyle Border(uint16_t Row, uint8_t Column, TCellBorderIndex Edge) {
    return FSheet.Cells().GetItem(Row, Column)->BorderStyle(Edge);
  }

  TWorkbook FBook;
  TSheet& FSheet;
};

TEST_F(BookRange, AValueOnAMergedRangeGoesToItsFirstCellOnly) {
  TRange& Merged = RangeOf(1, 2, 1, 2);  // B2:C3
  Merged.MergeCells();
  Merged.SetValue(TCellValue(7.0));
  EXPECT_EQ(FSheet.Cells().Find(1, 1)->Value(), TCellValue(7.0));
  // Merging has created all the cells of the range, so this one exists, but the value went to the
  // top left cell alone.
  EXPECT_TRUE(FSheet.Cells().Find(2, 2)->Value().IsEmpty());
  EXPECT_TRUE(FSheet.Cells().Find(2, 2)->Merged());

  Merged.UnMergeCells();
  EXPECT_FALSE(Merged.Merged());
  Merged.SetValue(TCellValue(8.0));
  for (uint16_t Row : {1, 2})
    for (uint8_t Column : {1, 2})
      EXPECT_EQ(FSheet.Cells().Find(Row, Column)->Value(), TCellValue(8.0));
}

TEST_F(BookRange, FormatsReachEveryCellOfEveryRectangleMergedOrNot) {
  TRange& Range = RangeOf(0, 0, 0, 1);
  Range.AddRect(5, 5, 5, 5);
  Range.MergeCells();
  Range.SetFontBold(true);
  for (auto [Row, Column] : {std::pair<uint16_t, uint8_t>{0, 0}, {0, 1}, {5, 5}})
    EXPECT_TRUE(FSheet.Cells().Find(Row, Column)->FontBold());
}

TEST_F(BookRange, ARectangleEndingBeforeItStartsReachesNoCell) {
  // Row 4 to row 2 is accepted as a rectangle; walking it from first to last simply finds no row,
  // so not even an empty cell is stored.
  TRange& Backwards = RangeOf(4, 2, 0, 0);
  Backwards.SetValue(TCellValue(1.0));
  EXPECT_EQ(FSheet.Cells().Count(), 0);
}

TEST_F(BookRange, OutlineGivesOnlyTheOuterEdgesTheirBorder) {
  RangeOf(0, 2, 0, 2).BordersOutline(8, TXLBorderStyle::bsThin);  // A1:C3
  using E = TCellBorderIndex;
  EXPECT_FALSE(Stored(1, 1));  // the centre is untouched
  EXPECT_EQ(Border(0, 0, E::xlBorderTop), TXLBorderStyle::bsThin);
  EXPECT_EQ(Border(0, 0, E::xlBorderLeft), TXLBorderStyle::bsThin);
  // The right side of A1 faces B1 inside the range, so it gets no border even though the cell lies
  // on the outline.
  EXPECT_EQ(Border(0, 0, E::xlBorderRight), TXLBorderStyle::bsNone);
  EXPECT_EQ(Border(2, 1, E::xlBorderBottom), TXLBorderStyle::bsThin);
  EXPECT_EQ(Border(2, 1, E::xlBorderTop), TXLBorderStyle::bsNone);
  EXPECT_EQ(FSheet.Cells().GetItem(2, 2)->BorderColorIndex(E::xlBorderRight), 8);

  RangeOf(5, 5, 5, 5).BordersOutline(8, TXLBorderStyle::bsThick);
  // In a range of one cell all four sides are outer edges, so that cell gets each of them.
  for (E Edge : {E::xlBorderTop, E::xlBorderBottom, E::xlBorderLeft, E::xlBorderRight})
    EXPECT_EQ(Border(5, 5, Edge), TXLBorderStyle::bsThick);
}

TEST_F(BookRange, OneEdgeReachesOnlyTheCellsOnThatEdge) {
  using E = TCellBorderIndex;
  RangeOf(0, 1, 0, 1).BordersEdge(8, TXLBorderStyle::bsDouble, E::xlBorderBottom);
  // The top row has no bottom edge of the range, so its cells are not even created. These checks
  // use Stored because Border would create them.
  EXPECT_FALSE(Stored(0, 0));
  EXPECT_FALSE(Stored(0, 1));
  EXPECT_EQ(Border(1, 0, E::xlBorderBottom), TXLBorderStyle::bsDouble);
  EXPECT_EQ(Border(1, 1, E::xlBorderBottom), TXLBorderStyle::bsDouble);
  EXPECT_EQ(Border(1, 1, E::xlBorderRight), TXLBorderStyle::bsNone);

  RangeOf(4, 4, 4, 4).BordersEdgeRGB(0x0000FF, TXLBorderStyle::bsThin, E::xlBorderAll);
  EXPECT_EQ(Border(4, 4, E::xlBorderLeft), TXLBorderStyle::bsThin);
  // The RGB colour is stored as an index into the workbook's palette, so the expected value is
  // looked up there and not written as a number.
  EXPECT_EQ(FSheet.Cells().GetItem(4, 4)->BorderColorIndex(E::xlBorderLeft),
            FBook.Palette().ColorToXLSColorIndex(0x0000FF));
}

TEST_F(BookRange, ClearRemovesTheCellsOfTheRange) {
  FSheet.Cells().GetItem(0, 0)->SetValue(TCellValue(1.0));
  FSheet.Cells().GetItem(3, 3)->SetValue(TCellValue(2.0));
  RangeOf(0, 1, 0, 1).Clear();
  // Clearing takes the cell itself out of the sheet, not just its value.
  EXPECT_FALSE(Stored(0, 0));
  EXPECT_TRUE(Stored(3, 3));
}

TEST_F(BookRange, NamesWithABlankAreRefused) {
  TRange& Range = FSheet.Ranges().Add();
  Range.SetName(u"Totals");
  try {
    Range.SetName(u"my range");
    ADD_FAILURE();
  } catch (const EXLSError& Error) {
    EXPECT_EQ(Error.ErrorCode(), TXLSErrorCode::EXLS_INVALIDNAME);
    EXPECT_STREQ(Error.what(), "Invalid range name: my range.");
  }
  // A refused name leaves the earlier one in place, while the empty name below is accepted and
  // makes the range unnamed.
  EXPECT_EQ(Range.Name(), u"Totals");
  Range.SetName(u"");
  EXPECT_EQ(Range.Name(), u"");
}

TEST_F(BookRange, ANameIsUniqueAmongTheRangesOfItsSheet) {
  TRange& First = FSheet.Ranges().Add();
  First.SetName(u"Totals");
  First.SetName(u"TOTALS");  // its own name in other letters
  TRange& Second = FSheet.Ranges().Add();
  // Names are compared without regard to case, and a clash leaves the second range unnamed. The
  // range itself is left out of the comparison, which is why the change to capitals above goes
  // through.
  EXPECT_THROW(Second.SetName(u"totals"), EXLSError);
  EXPECT_EQ(Second.Name(), u"");
  Second.SetName(u"");  // unnamed ranges do not clash
  FBook.Sheets().Add(u"Other").Ranges().Add().SetName(u"Totals");
  EXPECT_EQ(FBook.Sheets().GetItem(1).Ranges().GetItem(0).Name(), u"Totals");
}

TEST_F(BookRange, RangesFromA1TextAndCopies) {
  TRange& Range = FSheet.Ranges().AddFromA1Ref("B2:C3");
  EXPECT_EQ(Range.Sheet(), &FSheet);
  EXPECT_EQ(Range.Rect(0), (TRangeRect{1, 2, 1, 2, 0}));
  EXPECT_THROW(FSheet.Ranges().AddFromA1Ref("B2:"), EXLSError);
  // The text that failed to parse left no half-made range behind, so the count is still 1 and
  // index 1 is out of range.
  EXPECT_EQ(FSheet.Ranges().RangesCount(), 1);
  EXPECT_THROW(FSheet.Ranges().GetItem(1), EListError);

  Range.SetName(u"Block");
  Range.MergeCells();
  TRange Copy(&FSheet);
  Copy.AddRect(9, 9, 9, 9);
  Copy.Assign(Range);
  EXPECT_EQ(Copy.Name(), u"Block");
  EXPECT_TRUE(Copy.Merged());
  // Assign replaces the name and the merged flag but adds the rectangles to those already there:
  // one of its own and one copied make 2.
  EXPECT_EQ(Copy.RectsCount(), 2);
}

TEST(BookPageSetup, NewPageSetupDefaultsAndPrintTitles) {
  TWorkbook Book(1);
  const TPageSetup& Setup = Book.Sheets().GetItem(0).PageSetup();
  EXPECT_EQ(Setup.Orientation, TXLSPageOrientation::xlPortrait);
  EXPECT_EQ(Setup.PaperSize, TXLPaperSize::xlPaperDefault);
  EXPECT_TRUE(Setup.Zoom);
  EXPECT_EQ(Setup.Scale, 100);
  EXPECT_EQ(Setup.StartPageNum, kAutomaticStartPageNum);
  EXPECT_EQ(Setup.HeaderMargin, 0.5);
  EXPECT_EQ(Setup.FooterMargin, 0.5);
  EXPECT_EQ(Setup.TopMargin, 1.0);
  EXPECT_EQ(Setup.BottomMargin, 1.0);
  EXPECT_EQ(Setup.LeftMargin, 0.8);
  EXPECT_EQ(Setup.RightMargin, 0.8);
  EXPECT_TRUE(Setup.PrintArea().Empty());
  // Row 0 is a real title row, as the second half of the test shows with PrintTitleRows(0, 0), so
  // an unset title needs a value of its own.
  EXPECT_EQ(Setup.PrintRowsOnEachPageFrom(), kPrintTitleNotSet);
  EXPECT_EQ(Setup.PrintColumnsOnEachPageTo(), kPrintTitleNotSet);
  // Pins the number of one late enumerator, so that a paper size inserted or dropped before it,
  // shifting the numbers, is noticed.
  EXPECT_EQ(static_cast<int>(TXLPaperSize::xlPaperFanfoldLegalGerman), 41);

  TPageSetup Other(&Book.Sheets().GetItem(0));
  Other.PrintTitleRows(0, 0);
  Other.HeaderText = u"Report";
  Other.PrintArea().AddRect(0, 5, 0, 5);
  TPageSetup Copy(&Book.Sheets().GetItem(0));
  Copy.Assign(Other);
  EXPECT_EQ(Copy.PrintRowsOnEachPageFrom(), 0);
  EXPECT_EQ(Copy.PrintRowsOnEachPageTo(), 0);
  EXPECT_EQ(Copy.HeaderText, u"Report");
  EXPECT_EQ(Copy.PrintArea().RectsCount(), 1);
}

}  // namespace
}  // namespace qm::xlswriter
