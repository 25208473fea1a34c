// Client anchors: how objects follow inserted, deleted and copied rows and
// columns, and the conversion between cell positions and sheet coordinates.
#include <gtest/gtest.h>

#include <map>

#include "escher_test_support.h"
#include "gridxls/escher_anchor.h"

namespace qm::gridxls::test {
namespace {

// Columns 64 units wide and rows 20 high unless set otherwise.
class TFakeSheet : public TEscherSheetSizes {
 public:
  // A column missing from the map is 64 wide, so a test lists just the columns that differ.
  int32_t GetColWidth(int32_t aCol) const override { return Find(fCols, aCol, 64); }
  int32_t GetRowHeight(int32_t aRow) const override { return Find(fRows, aRow, 20); }
  std::map<int32_t, int32_t> fCols, fRows;

 private:
  // Falls back to d when k has no entry: with fRows = {{10, 60}} row 10 is 60 high and row 11
  // still 20.
  static int32_t Find(const std::map<int32_t, int32_t>& m, int32_t k, int32_t d) {
    auto it = m.find(k);
    return it == m.end() ? d : it->second;
  }
};

class EscherAnchor : public ::testing::Test {
 protected:
  // The records live on the heap, so a returned reference stays valid when a later call makes the
  // vector grow. Tests that depend on sizes or on SaveRect pass a sheet here; the others leave it
  // null.
  TEscherClientAnchorRecord& Make(TClientAnchor a, const TEscherSheetSizes* sheet = nullptr) {
    anchors.push_back(TEscherClientAnchorRecord::CreateFromData(a, &caches.Group, &caches.Dwg, nullptr, sheet));
    return *anchors.back();
  }
  // A negative count deletes that many rows starting at pos, so (5, -5) removes rows 5 to 9. The
  // two zeros leave the columns alone.
  void InsertRows(int32_t pos, int32_t count, TEscherSheetSizes* sheet = nullptr) {
    caches.Dwg.Anchor.ArrangeInsertRowsAndCols(pos, count, 0, 0, SheetInfoFor(0, 0), false, sheet);
  }

  // Must stay above anchors: members are destroyed in reverse order, and a client anchor takes
  // itself out of the drawing's cache when it is freed.
  TDrawingCaches caches;
  TFakeSheet sheet;
  std::vector<std::unique_ptr<TEscherClientAnchorRecord>> anchors;
};

// Both corners share one dy, so the height is a whole number of rows while these are equally high:
// rows 12 to 15 at 20 each give 60.
TClientAnchor Rows(uint16_t flag, uint16_t row1, uint16_t row2, uint16_t dy = 100) {
  return {flag, 1, 10, row1, dy, 3, 20, row2, dy};
}

TEST_F(EscherAnchor, InsertedRowsMoveAnchorsAtOrBelowThem) {
  auto& below = Make(Rows(0, 12, 15));
  auto& above = Make(Rows(0, 2, 5));
  InsertRows(10, 3);
  EXPECT_EQ(below.GetAnchor().Row1, 15);
  EXPECT_EQ(below.GetAnchor().Row2, 18);
  EXPECT_EQ(above.GetAnchor().Row1, 2);
  EXPECT_EQ(above.GetAnchor().Row2, 5);
}

// Rows 5 to 9 go. Row 7 lies among them, so that corner lands on row 5 with its offset cleared;
// rows 12 and 20 lie below and move up five, keeping their offsets.
TEST_F(EscherAnchor, DeletedRowsPullCornersUpAndResetCornersInsideThem) {
  auto& inside = Make(Rows(0, 7, 20));
  auto& after = Make(Rows(0, 12, 20));
  InsertRows(5, -5);
  EXPECT_EQ(inside.GetAnchor().Row1, 5);
  EXPECT_EQ(inside.GetAnchor().Dy1, 0);
  EXPECT_EQ(after.GetAnchor().Row1, 7);
  EXPECT_EQ(after.GetAnchor().Dy1, 100);
  EXPECT_EQ(after.GetAnchor().Row2, 15);
}

// The same insert as in InsertedRowsMoveAnchorsAtOrBelowThem, but for SheetInfoFor(1, 0) instead
// of (0, 0), so row 12 does not become 15.
TEST_F(EscherAnchor, OtherSheetsChangesLeaveAnchorsAlone) {
  auto& a = Make(Rows(0, 12, 15));
  caches.Dwg.Anchor.ArrangeInsertRowsAndCols(10, 3, 0, 0, SheetInfoFor(1, 0), false, nullptr);
  EXPECT_EQ(a.GetAnchor().Row1, 12);
}

// Offsets of 51/255 land on whole units of a 20-high row, so nothing is
// lost to rounding.
TEST_F(EscherAnchor, KeepSizeAnchorKeepsItsHeight) {
  auto& a = Make(Rows(2, 12, 15, 51), &sheet);
  InsertRows(10, 3, &sheet);
  EXPECT_EQ(a.GetAnchor().Row1, 15);
  EXPECT_EQ(a.GetAnchor().Row2, 18);
  EXPECT_EQ(a.GetAnchor().Dy2, 51);
}

TEST_F(EscherAnchor, KeepSizeAnchorOverTallerRowsEndsHigher) {
  auto& a = Make(Rows(2, 12, 15, 51), &sheet);
  TFakeSheet tall = sheet;
  // The 60 units now cover fewer rows. With an offset of 51/255, the top corner is 8 units into
  // row 15, which leaves 32 there and 28 for row 16, so the bottom ends before row 18.
  tall.fRows = {{15, 40}, {16, 40}, {17, 40}};
  InsertRows(10, 3, &tall);
  const int32_t height = AnchorY(sheet, 15, 51) - AnchorY(sheet, 12, 51);
  const TClientAnchor moved = a.GetAnchor();
  EXPECT_EQ(moved.Row1, 15);
  EXPECT_LT(moved.Row2, 18);
  EXPECT_NEAR(AnchorY(tall, moved.Row2, moved.Dy2) - AnchorY(tall, moved.Row1, moved.Dy1), height, 1);
}

TEST_F(EscherAnchor, FixedAnchorKeepsItsPlaceOnTheSheet) {
  auto& a = Make(Rows(3, 12, 15), &sheet);
  const TAbsoluteAnchorRect remembered = a.SaveRect;
  TFakeSheet inserted = sheet;
  // Row 10 now reaches from 200 to 260. The top corner was at about 248 (12 * 20 plus 100/255 of
  // 20), which falls inside row 10, hence a Row1 below 12. The coordinates may differ by 1 because
  // offsets are rounded.
  inserted.fRows = {{10, 60}};
  InsertRows(10, 3, &inserted);
  const TClientAnchor moved = a.GetAnchor();
  EXPECT_NEAR(AnchorY(inserted, moved.Row1, moved.Dy1), remembered.y1, 1);
  EXPECT_NEAR(AnchorY(inserted, moved.Row2, moved.Dy2), remembered.y2, 1);
  EXPECT_NEAR(AnchorX(inserted, moved.Col1, moved.Dx1), remembered.x1, 1);
  EXPECT_LT(moved.Row1, 12);
}

// Adding 10 would give column 260 and rows 65540 and 65544. Those rows do not fit in 16 bits and
// would wrap to the top of the sheet, so each corner is held at 255 or 65535.
TEST_F(EscherAnchor, MovesStopAtTheLastRowAndColumn) {
  auto& a = Make({0, 250, 0, 65530, 0, 254, 0, 65534, 0});
  caches.Dwg.Anchor.ArrangeInsertRowsAndCols(0, 10, 0, 10, SheetInfoFor(0, 0), false, nullptr);
  const TClientAnchor moved = a.GetAnchor();
  EXPECT_EQ(moved.Col1, 255);
  EXPECT_EQ(moved.Col2, 255);
  EXPECT_EQ(moved.Row1, 65535);
  EXPECT_EQ(moved.Row2, 65535);
}

TEST_F(EscherAnchor, DeleteAndCopyAllowedByFlag) {
  struct TCase {
    uint16_t flag;
    bool remove, copy;
  };
  for (const TCase c : {TCase{0, true, true}, TCase{1, false, false}, TCase{2, false, true}, TCase{3, false, false}}) {
    auto& a = Make(Rows(c.flag, 12, 15));
    EXPECT_EQ(a.AllowDelete(10, 20, 0, 5), c.remove) << c.flag;
    EXPECT_EQ(a.AllowCopy(10, 20, 0, 5), c.copy) << c.flag;
    // The range has to hold the whole object: row 12 lies above 13 here, and row 15 lies below 14
    // in the next check. Both are refused whatever the flag.
    EXPECT_FALSE(a.AllowDelete(13, 20, 0, 5)) << c.flag;
    EXPECT_FALSE(a.AllowCopy(10, 14, 0, 5)) << c.flag;
  }
}

TEST_F(EscherAnchor, CoordinatesToCells) {
  uint16_t col = 0, dx = 0;
  ColFromX(sheet, 4 * 64, col, dx);
  EXPECT_EQ(col, 4);
  EXPECT_EQ(dx, 0);
  TFakeSheet wide;
  wide.fCols = {{2, 2048}};
  // Offsets are fractions of the cell, in 1024ths across and 255ths down: 1024 units into a column
  // 2048 wide is one half, or 512.
  ColFromX(wide, 2 * 64 + 1024, col, dx);
  EXPECT_EQ(col, 2);
  EXPECT_EQ(dx, 512);
  // Past the last column the result is its right edge, column 255 with the full 1024; a negative x
  // below gives the left edge of column 0.
  ColFromX(sheet, 256 * 64 + 500, col, dx);
  EXPECT_EQ(col, 255);
  EXPECT_EQ(dx, 1024);
  ColFromX(sheet, -5, col, dx);
  EXPECT_EQ(col, 0);
  EXPECT_EQ(dx, 0);
  uint16_t row = 0, dy = 0;
  RowFromY(sheet, 3 * 20 + 10, row, dy);
  EXPECT_EQ(row, 3);
  EXPECT_EQ(dy, 128);  // 127.5 rounds to the even neighbour
}

TEST_F(EscherAnchor, NoSheetLeavesTheRememberedRectangle) {
  auto& a = Make(Rows(2, 12, 15), &sheet);
  const TAbsoluteAnchorRect before = a.SaveRect;
  // Without a sheet there are no sizes to compute coordinates from, so the cells change to rows 30
  // and 40 while SaveRect keeps the values from rows 12 and 15.
  a.SetAnchor(Rows(2, 30, 40), nullptr);
  EXPECT_EQ(a.SaveRect.y1, before.y1);
  EXPECT_EQ(a.SaveRect.y2, before.y2);
  EXPECT_EQ(a.GetAnchor().Row1, 30);
}

TEST_F(EscherAnchor, WrittenAsEighteenBytesInFieldOrder) {
  // Nine different 16-bit values, so two swapped fields would show in the bytes.
  auto& a = Make({0x0002, 1, 2, 3, 4, 5, 6, 7, 8});
  const TBytes bytes = EscherStream(SaveTree(a));
  EXPECT_EQ(bytes, EscherBytes(0, 0xF010, {2, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0}));
}

}  // namespace
}  // namespace qm::gridxls::test
