// Merged cells: merging grows over what it meets, rectangles follow deleted
// and copied rows, and the list is cut into records of 513 rectangles.
#include <gtest/gtest.h>

#include "gridxls/biff_fields.h"
#include "gridxls/range_lists.h"
#include "gridxls/structure_records.h"
#include "gx_record_stream.h"

namespace qm::gridxls {
namespace {

using test::MessageOf;
using test::TBytes;

// Rectangles as (top, left, bottom, right), 0-based.
using TRect = std::array<int32_t, 4>;

class MergedCellsTest : public ::testing::Test {
 protected:
  // PreMerge runs first, on local copies of the corners that are then handed to MergeCells, so
  // whatever PreMerge does to them decides the rectangle that is stored.
  void Merge(const TRect& r) {
    int32_t r1 = r[0], c1 = r[1], r2 = r[2], c2 = r[3];
    fMerged.PreMerge(r1, c1, r2, c2);
    fMerged.MergeCells(r1, c1, r2, c2);
  }
  std::vector<TRect> Rects() const {
    std::vector<TRect> rects;
    for (int32_t i = 0; i < fMerged.MergedCount(); ++i) {
      const TXlsCellRange r = fMerged.MergedCell(i);
      rects.push_back({r.Top, r.Left, r.Bottom, r.Right});
    }
    return rects;
  }
  // Each save also compares the bytes written with the size the list announces beforehand, for the
  // whole list or for the given range.
  TBytes Saved(const TXlsCellRange* range = nullptr) {
    const TBytes bytes = test::SavedBytes([&](TOle2File& file) {
      if (range != nullptr) fMerged.SaveRangeToStream(file, *range);
      else fMerged.SaveToStream(file);
    });
    EXPECT_EQ(static_cast<int64_t>(bytes.size()),
              range != nullptr ? fMerged.TotalRangeSize(*range) : fMerged.TotalSize());
    return bytes;
  }
  TMergedCells fMerged;
};

TEST_F(MergedCellsTest, MergingGrowsOverTheRectanglesItMeets) {
  Merge({0, 0, 1, 1});
  // The rectangles share cell (1,1), so one rectangle covering rows 0 to 2 and columns 0 to 2
  // replaces both.
  Merge({1, 1, 2, 2});
  EXPECT_EQ(Rects(), (std::vector<TRect>{{0, 0, 2, 2}}));
  // These three leave the list as it is: a single cell, a bottom row 4 above the top row 5, and a
  // right column 256 past the last column 255.
  Merge({5, 5, 5, 5});
  Merge({5, 5, 4, 6});
  Merge({0, 250, 0, 256});
  EXPECT_EQ(Rects(), (std::vector<TRect>{{0, 0, 2, 2}}));
  TXlsCellRange bounds;
  ASSERT_TRUE(fMerged.CheckCell(2, 1, bounds));
  EXPECT_EQ(bounds.Right, 2);
  EXPECT_FALSE(fMerged.CheckCell(3, 1, bounds));
  fMerged.UnMergeCells(0, 0, 2, 2);
  EXPECT_EQ(fMerged.MergedCount(), 0);
}

TEST_F(MergedCellsTest, DeletedRowsRemoveOrShrinkRectangles) {
  Merge({2, 0, 3, 0});  // A3:A4
  Merge({2, 1, 3, 2});  // B3:C4
  Merge({5, 0, 7, 0});  // A6:A8
  // The arguments are the first index and the count; the final false picks rows, true picks
  // columns.
  fMerged.DeleteRowsOrCols(2, 1, test::SheetInfoFor(0, 0), false);
  // A3:A4 would be one cell; B3:C4 keeps two; A6:A8 moves up whole.
  EXPECT_EQ(Rects(), (std::vector<TRect>{{2, 1, 2, 2}, {4, 0, 6, 0}}));
  // A rectangle that starts above the block only loses the deleted row.
  fMerged.DeleteRowsOrCols(5, 1, test::SheetInfoFor(0, 0), false);
  EXPECT_EQ(Rects(), (std::vector<TRect>{{2, 1, 2, 2}, {4, 0, 5, 0}}));
}

TEST_F(MergedCellsTest, CopiedRowsCarryTheRectanglesInsideThem) {
  Merge({1, 0, 2, 1});
  // Rows 1 and 2 are copied twice in front of row 0, which makes four new rows. The original moves
  // from 1..2 to 5..6 and stays first in the list; the copies at 2..3 and 0..1 follow it.
  fMerged.InsertAndCopyRowsOrCols(1, 2, 0, 2, test::SheetInfoFor(0, 0), false);
  EXPECT_EQ(Rects(), (std::vector<TRect>{{5, 0, 6, 1}, {2, 0, 3, 1}, {0, 0, 1, 1}}));
  TMergedCells wide;
  wide.MergeCells(0, 200, 0, 255);
  // The copy would start at column 255 and be just as wide, so its right edge would be 255 + 55 =
  // 310.
  EXPECT_EQ(MessageOf([&] { wide.InsertAndCopyRowsOrCols(200, 255, 255, 1, test::SheetInfoFor(0, 0), true); }),
            u"Too many entries for this kind of record (310 out of a maximum of 255)");
}

TEST_F(MergedCellsTest, ManyRectanglesAreCutIntoRecordsOf513) {
  // Neighbouring rectangles touch but share no cell, and PreMerge is not called.
  for (int32_t i = 0; i < 600; ++i) fMerged.MergeCells(2 * i, 0, 2 * i + 1, 0);
  const TBytes bytes = Saved();
  // A record holds a 2-byte count and 8 bytes per rectangle: 2 + 513 * 8 = 4106, then 2 + 87 * 8 =
  // 698 for the rest.
  ASSERT_EQ(bytes.size(), 4u + 4106 + 4 + 698);
  EXPECT_EQ(GetWord(bytes, 0), xlr::MERGECELLS);
  EXPECT_EQ(GetWord(bytes, 2), 4106);
  EXPECT_EQ(GetWord(bytes, 4), 513);
  EXPECT_EQ(GetWord(bytes, 4 + 4106 + 2), 698);

  TMergedCells loaded;
  const TBytes firstRecord(bytes.begin() + 4, bytes.begin() + 4 + 4106);
  loaded.LoadFromStream(std::make_unique<TCellMergingRecord>(xlr::MERGECELLS, firstRecord));
  EXPECT_EQ(loaded.MergedCount(), 513);
  // Rectangle 512 ends at row 2 * 512 + 1 = 1025.
  EXPECT_EQ(loaded.MergedCell(512).Bottom, 1025);

  // Ranges are given as left, top, right, bottom. Columns 5 to 9 hold no rectangle, so not even a
  // header is written.
  const TXlsCellRange empty{5, 0, 9, 100};
  EXPECT_TRUE(Saved(&empty).empty());
  // Column 0, rows 0 to 3, takes in the rectangles at rows 0..1 and 2..3.
  const TXlsCellRange two{0, 0, 0, 3};
  EXPECT_EQ(Saved(&two).size(), 4u + 2 + 2 * 8);
}

TEST_F(MergedCellsTest, ARecordCountingMoreRectanglesThanItHoldsIsRefused) {
  // The count says 3, which needs 24 bytes, but two follow it.
  auto record = std::make_unique<TBaseRecord>(xlr::MERGECELLS, TBytes{3, 0, 1, 0});
  EXPECT_EQ(MessageOf([&] { fMerged.LoadFromStream(std::move(record)); }), u"Error reading record");
}

}  // namespace
}  // namespace qm::gridxls
