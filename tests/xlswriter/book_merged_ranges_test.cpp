// Merged ranges of a sheet follow its cells and lines: inserted, deleted,
// moved and copied lines and moved and copied blocks of cells take the
// merged rectangles along, and exactly the cells inside a merged rectangle
// carry the merged format afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "xlswriter/xls_workbook.h"
#include "tests/xlswriter/range_rects.h"

namespace qm::xlswriter {
namespace {

using testing::RectsOf;

// Every stored cell is merged exactly when a merged rectangle holds it, and
// every position of a merged rectangle has a stored cell.
void ExpectMergedFormatsMatchTheRanges(const TSheet& ASheet) {
  const TCells& Cells = ASheet.Cells();
  for (int Index = 0; Index < Cells.Count(); ++Index) {
    const TCell& Cell = *Cells.GetItemByIndex(Index);
    TRangeRect Holder;
    // Comparing the two answers catches both mistakes: a cell still marked after its rectangle has
    // gone, and a cell inside a rectangle that was never marked.
    EXPECT_EQ(Cell.Merged(), ASheet.FindMergedRectContainingCell(Cell, Holder))
        << "cell at row " << Cell.Row() << ", column " << Cell.Col();
  }
  // The loop above visits stored cells only, so a position of a merged rectangle without a cell
  // would slip through; this one starts from the rectangles instead.
  for (int Index = 0; Index < ASheet.Ranges().RangesCount(); ++Index) {
    const TRange& Range = ASheet.Ranges().GetItem(Index);
    if (!Range.Merged()) continue;
    for (const TRangeRect& Rect : RectsOf(Range))
      for (int32_t Row = Rect.RowFrom; Row <= Rect.RowTo; ++Row)
        for (int32_t Column = Rect.ColumnFrom; Column <= Rect.ColumnTo; ++Column)
          EXPECT_NE(Cells.Find(static_cast<uint16_t>(Row), static_cast<uint16_t>(Column)), nullptr)
              << "no cell at row " << Row << ", column " << Column;
  }
}

struct MergedCase {
  // Used as the suffix of the test's name, so it has to be unique among the cases and made of
  // letters and digits.
  const char* Name;
  std::function<void(TSheet&)> Operation;
  std::vector<TRangeRect> Expected;
};

class MergedRangeFollows : public ::testing::TestWithParam<MergedCase> {};

TEST_P(MergedRangeFollows, TheMergedRectanglesAfterTheOperation) {
  TWorkbook Book(1);
  TSheet& Sheet = Book.Sheets().GetItem(0);
  Sheet.Cells().GetItem(1, 1)->SetValue(TCellValue(std::u16string(u"merged")));
  // A stored cell outside B2:C3, so that the check also sees a cell which must stay unmerged.
  Sheet.Cells().GetItem(0, 0)->SetValue(TCellValue(std::u16string(u"apart")));
  TRange& Range = Sheet.Ranges().AddFromA1Ref("B2:C3");
  Range.MergeCells();

  GetParam().Operation(Sheet);
  EXPECT_EQ(RectsOf(Range), GetParam().Expected);
  // The flag belongs to the range and not to its rectangles: it stays set even when deleting rows
  // 1 to 2 leaves no rectangle at all.
  EXPECT_TRUE(Range.Merged());
  ExpectMergedFormatsMatchTheRanges(Sheet);
}

// The second argument is a count when inserting but the last line, included, when deleting, moving
// or copying. CopyRows(0, 3, 10) shifts by 10, so the merged rows 1 to 2 appear again at 11 to 12;
// CopyCells shifts rows by 20 and columns by 4, giving rows 21 to 22 and columns 5 to 6.
INSTANTIATE_TEST_SUITE_P(
    Operations, MergedRangeFollows,
    ::testing::Values(
        MergedCase{"InsertRows", [](TSheet& S) { S.Rows().InsertRows(0, 2); }, {{3, 4, 1, 2, 0}}},
        MergedCase{"DeleteRowInside", [](TSheet& S) { S.Rows().DeleteRows(1, 1); }, {{1, 1, 1, 2, 0}}},
        MergedCase{"DeleteRowsOfTheWholeArea", [](TSheet& S) { S.Rows().DeleteRows(1, 2); }, {}},
        MergedCase{"InsertColumns", [](TSheet& S) { S.Columns().InsertColumns(0, 1); }, {{1, 2, 2, 3, 0}}},
        MergedCase{"DeleteColumnBefore", [](TSheet& S) { S.Columns().DeleteColumns(0, 0); },
                   {{1, 2, 0, 1, 0}}},
        MergedCase{"MoveRows", [](TSheet& S) { S.Rows().MoveRows(1, 2, 10); }, {{10, 11, 1, 2, 0}}},
        MergedCase{"MoveColumns", [](TSheet& S) { S.Columns().MoveColumns(1, 2, 5); }, {{1, 2, 5, 6, 0}}},
        MergedCase{"CopyRows", [](TSheet& S) { S.Rows().CopyRows(0, 3, 10); },
                   {{1, 2, 1, 2, 0}, {11, 12, 1, 2, 0}}},
        MergedCase{"CopyColumns", [](TSheet& S) { S.Columns().CopyColumns(1, 2, 5); },
                   {{1, 2, 1, 2, 0}, {1, 2, 5, 6, 0}}},
        MergedCase{"MoveCells", [](TSheet& S) { S.Cells().MoveCellsRange(1, 2, 1, 2, 10, 1); },
                   {{10, 11, 1, 2, 0}}},
        MergedCase{"CopyCells", [](TSheet& S) { S.Cells().CopyCellsRange(0, 3, 0, 3, 20, 4); },
                   {{1, 2, 1, 2, 0}, {21, 22, 5, 6, 0}}}),
    [](const ::testing::TestParamInfo<MergedCase>& Info) { return std::string(Info.param.Name); });

TEST(MergedRangesMovedTogether, AnAreaMovedOntoAnotherKeepsItsMergedCells) {
  TWorkbook Book(1);
  TSheet& Sheet = Book.Sheets().GetItem(0);
  TRange& Moved = Sheet.Ranges().AddFromA1Ref("B6:C7");
  TRange& Covered = Sheet.Ranges().AddFromA1Ref("B2:C3");
  Moved.MergeCells();
  Covered.MergeCells();

  // Rows 5 to 6 land on rows 1 to 2, exactly over the other merged area. That range stays in the
  // list but loses its rectangle, while the cells there must still be marked as merged, now for
  // the range that moved in.
  Sheet.Rows().MoveRows(5, 6, 1);
  EXPECT_EQ(RectsOf(Moved), (std::vector<TRangeRect>{{1, 2, 1, 2, 0}}));
  EXPECT_TRUE(Covered.Empty());
  ExpectMergedFormatsMatchTheRanges(Sheet);
}

}  // namespace
}  // namespace qm::xlswriter
