// Boxes placed in pixels on a sheet with whole-pixel cells (columns of 70
// pixels, the third hidden; rows of 20 pixels, the third hidden), their
// anchors, and the size an anchor covers.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "excel_file_fixture.h"
#include "gridxls/picture_anchors.h"
#include "gridxls/xls_file.h"
#include "gx_test_support.h"

namespace qm::gridxls {
namespace {

using test::MessageOf;

class PictureAnchors : public test::TExcelFileTest {
 protected:
  void SetUp() override {
    TExcelFileTest::SetUp();
    fFile.SetActiveSheet(1);
    for (int32_t col : {1, 2, 3, 4, 5, 6, 255, 256}) fFile.SetColumnWidth(col, 2560);
    fFile.SetColumnHidden(3, true);
    for (int32_t row = 1; row <= 6; ++row) fFile.SetRowHeight(row, 300);
    fFile.SetRowHidden(3, true);
  }
};

TEST_F(PictureAnchors, CellsKeepTheirSizesInPixels) {
  EXPECT_EQ(ColumnWidthInPixels(fFile, 1), 70);
  EXPECT_EQ(ColumnWidthInPixels(fFile, 3), 0);
  EXPECT_EQ(RowHeightInPixels(fFile, 3), 20);
  // Row 0, above the sheet, is an empty row of the default height.
  EXPECT_EQ(RowHeightInPixels(fFile, 0), fFile.GetDefaultRowHeight() / 15.0L);
}

TEST_F(PictureAnchors, BoxesInPixelsGetTheirCellsAndOffsets) {
  struct TCase {
    const char* what;
    int32_t row, col, offsetY, offsetX, height, width;
    std::array<int32_t, 8> anchor;  // Row1, dy1, Row2, dy2, Col1, dx1, Col2, dx2
  };
  const std::vector<TCase> cases = {
      {"exactly a cell", 1, 1, 0, 0, 20, 70, {1, 0, 1, 255, 1, 0, 1, 1024}},
      {"offset of the whole width", 1, 1, 0, 70, 20, 70, {1, 0, 1, 255, 1, 1024, 2, 1024}},
      {"one pixel more, over a hidden column", 1, 1, 0, 71, 20, 70, {1, 0, 1, 255, 2, 15, 4, 15}},
      {"above row 1", 0, 1, 5, 0, 20, 70, {1, 0, 1, 255, 1, 0, 1, 1024}},
      {"below the last row", 65536, 1, 0, 0, 40, 70, {65534, 0, 65536, 90, 1, 0, 1, 1024}},
      {"a negative offset reaches back", 1, 2, 0, -10, 20, 70, {1, 0, 1, 255, 1, 878, 2, 878}},
      {"a negative offset before column 1", 1, 1, -4, -10, 20, 70, {1, 0, 1, 255, 1, 0, 1, 1024}},
      {"starting in a hidden column", 2, 3, 10, 0, 20, 70, {2, 128, 3, 128, 4, 0, 4, 1024}},
      {"a hidden row keeps its height", 2, 1, 0, 0, 60, 70, {2, 0, 4, 255, 1, 0, 1, 1024}},
  };
  for (const TCase& c : cases) {
    const TImageProperties p = AnchorFromPixels(&fFile, c.row, c.col, c.offsetY, c.offsetX, c.height, c.width);
    EXPECT_EQ((std::array{p.Row1, p.dy1, p.Row2, p.dy2, p.Col1, p.dx1, p.Col2, p.dx2}), c.anchor) << c.what;
    EXPECT_TRUE(p.FileName.empty()) << c.what;
  }
  // Past the last column the box moves left, keeping its columns.
  const TImageProperties right = AnchorFromPixels(&fFile, 1, 256, 0, 0, 20, 100);
  EXPECT_EQ((std::array{right.Col1, right.Col2}), (std::array{255, 256}));
  EXPECT_EQ(MessageOf([] { AnchorFromPixels(nullptr, 1, 1, 0, 0, 1, 1); }), u"There is no open file");
}

TEST_F(PictureAnchors, AnAnchorCoversTheSizeOfItsBox) {
  int32_t width = 0;
  int32_t height = 0;
  // Columns 2 to 4 with the hidden column 3, rows 2 to 4 with the hidden
  // row 3, half of column 4 and none of row 4.
  AnchorSizeInPixels(fFile, {0, 2, 0, 2, 0, 4, 512, 4, 0}, width, height);
  EXPECT_EQ(width, 105);
  EXPECT_EQ(height, 40);

  const std::vector<std::array<int32_t, 6>> boxes = {
      {1, 1, 7, 13, 33, 100}, {2, 2, 0, 5, 45, 150}, {4, 5, 3, 61, 11, 9}, {1, 4, 0, 0, 20, 70}};
  for (const auto& b : boxes) {
    const TImageProperties p = AnchorFromPixels(&fFile, b[0], b[1], b[2], b[3], b[4], b[5]);
    const TClientAnchor anchor{0,
                               static_cast<uint16_t>(p.Col1),
                               static_cast<uint16_t>(p.dx1),
                               static_cast<uint16_t>(p.Row1),
                               static_cast<uint16_t>(p.dy1),
                               static_cast<uint16_t>(p.Col2),
                               static_cast<uint16_t>(p.dx2),
                               static_cast<uint16_t>(p.Row2),
                               static_cast<uint16_t>(p.dy2)};
    AnchorSizeInPixels(fFile, anchor, width, height);
    EXPECT_NEAR(width, b[5], 1) << b[0] << "," << b[1];
    EXPECT_NEAR(height, b[4], 1) << b[0] << "," << b[1];
  }
}

}  // namespace
}  // namespace qm::gridxls
