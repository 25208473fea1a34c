// Pictures and comment boxes placed by PrepareDrawings: anchors walked over
// a sheet whose first rows and columns have their own sizes (row 0 20 px,
// row 1 40 px, column 0 100 px, column 1 50 px, the rest 17 and 64 px),
// and the text-object runs of a comment closed at the text's end.
#include <gtest/gtest.h>

#include "tests/xlswriter/draw_test_support.h"
#include "tests/xlswriter/writer_test_support.h"
#include "xlswriter/xls_comments.h"
#include "xlswriter/xls_images.h"
#include "xlswriter/xls_mso_draw.h"
#include "xlswriter/xls_rows.h"
#include "xlswriter/xls_columns.h"
#include "xlswriter/xls_sheet.h"
#include "xlswriter/xls_sheets.h"
#include "xlswriter/xls_workbook.h"
#include "xlswriter/xls_writer_drawings.h"

namespace qm::xlswriter {
namespace {

// PrepareDrawings turns the pictures and comments of a workbook into shapes in a TMSOData, and the
// tests compare the cell anchor of each shape with numbers worked from the row and column sizes.
// An anchor names a cell and an addition within it for both corners: 1024 units span a column's
// width and 256 a row's height. Values flattens it to column, addition, row, addition for the
// first corner and then the second. The fixture sets the uneven sizes first, since the anchors
// depend on them.
std::vector<int32_t> Values(const TMSOClientAnchor& A) {
  return {A.ColumnFrom, A.ColumnFromAddition, A.RowFrom,     A.RowFromAddition,
          A.ColumnTo,   A.ColumnToAddition,   A.RowTo,       A.RowToAddition};
}

class DrawAnchor : public testing::TWriterFolderTest {
 protected:
  void SetUp() override {
    TWriterFolderTest::SetUp();
    WriteFile(PathOf("p.png"), testing::PngHeader(300, 200));
    Sheet().Rows().ItemAt(0).SetHeightPx(20);
    Sheet().Rows().ItemAt(1).SetHeightPx(40);
    Sheet().Columns().ItemAt(0).SetWidthPx(100);
    Sheet().Columns().ItemAt(1).SetWidthPx(50);
  }
  TSheet& Sheet() { return Book.Sheets().GetItem(0); }
  // The anchor of the only shape once the drawings are prepared.
  std::vector<int32_t> PreparedAnchor() {
    // Each call prepares into a new TMSOData, so shapes of an earlier case cannot be counted
    // again. EXPECT_EQ does not stop the function, so the return tests the count once more before
    // it touches Shape(0).
    TMSOData Data;
    PrepareDrawings(Book, Data);
    EXPECT_EQ(Data.ShapesCount(), 1);
    return Data.ShapesCount() == 1 ? Values(Data.Shape(0).Anchor) : std::vector<int32_t>();
  }

  TWorkbook Book{1};
};

// Case one, 300 x 200 px from A1: columns 0-3 take 278 px, and the 22 left in column 4 give 22 *
// 1024 / 64 = 352; rows 0-9 take 196 px, and the 4 left give 4 * 256 / 17 = 60. Case two starts 20
// px into the 50 px column: 409.6, rounded to 410. Case three ends at the start of the cell after
// F8.
TEST_F(DrawAnchor, Pictures) {
  const struct {
    const char* Name;
    void (*Place)(TXLSImages&, const std::string&);
    std::vector<int32_t> Anchor;  // column, addition, row, addition: from, then to
  } Cases[] = {
      {"own size at A1",
       [](TXLSImages& I, const std::string& F) { I.AddPx(F, 0, 0, 0, 0); },
       {0, 0, 0, 0, 4, 352, 10, 60}},
      {"offsets into the second row and column, stretched to 10 x 10",
       [](TXLSImages& I, const std::string& F) { I.AddStretchPx(F, 0, 0, 120, 30, 10, 10); },
       {1, 410, 1, 64, 1, 614, 1, 128}},
      {"stretched over C4:F8",
       [](TXLSImages& I, const std::string& F) { I.AddStretch(F, 2, 3, 5, 7); },
       {2, 0, 3, 0, 6, 0, 8, 0}},
  };
  for (const auto& Case : Cases) {
    Sheet().Images().Clear();
    Case.Place(Sheet().Images(), PathOf("p.png"));
    EXPECT_EQ(PreparedAnchor(), Case.Anchor) << Case.Name;
  }
}

// First case: the box starts 15 px into column 3 (15 * 1024 / 64 = 240), and 100 px further lies
// 51 px into column 4, which is 816. Downwards, 10 px into row 3 plus 50 px ends 9 px into row 6:
// 136. In the second case no column follows 255, so the box ends in column 250, before the cell.
TEST_F(DrawAnchor, CommentBoxes) {
  const struct {
    const char* Name;
    uint16_t Row, Column, HeightPx;
    std::vector<int32_t> Anchor;
  } Cases[] = {
      {"beside E3", 4, 2, 50, {3, 240, 3, 151, 4, 816, 6, 136}},
      {"first row, last column: left of the cell", 0, 255, 51, {249, 240, 0, 128, 250, 816, 2, 15}},
  };
  for (const auto& Case : Cases) {
    // PreparedAnchor expects a single shape, so the previous comment goes first. Deleting at index
    // 0 until the count is zero avoids skipping entries as the list shrinks.
    TCellComments& Comments = Sheet().CellComments();
    while (Comments.Count() > 0) Comments.DeleteComment(*Comments.GetItemByIndex(0));
    Comments.GetItem(Case.Row, Case.Column)->AssignWithSize(u"Hi", u"Ann", "", 100, Case.HeightPx, false);
    EXPECT_EQ(PreparedAnchor(), Case.Anchor) << Case.Name;
  }
}

TEST_F(DrawAnchor, CommentRunsCloseAtTheTextEndOnce) {
  Sheet().CellComments().GetItem(1, 1)->Assign(u"Note", u"Ann", "", true);
  TMSOData Data;
  PrepareDrawings(Book, Data);
  ASSERT_EQ(Data.ShapesCount(), 1);
  const auto& Comment = dynamic_cast<const TMSOShapeComment&>(Data.Shape(0));
  EXPECT_EQ(Comment.Text, u"Ann:\nNote");
  EXPECT_EQ(Comment.Author, u"Ann");
  EXPECT_EQ(Comment.LinkedToRow, 1);
  EXPECT_EQ(Comment.LinkedToColumn, 1);
  // "Ann:\nNote" has 9 characters, so the closing run starts with 9, low byte first. The explicit
  // length 8 keeps the zero bytes in the string.
  const std::string Closing("\x09\0\0\0\0\0\0\0", 8);
  // This must stop the test on failure: with fewer than 16 bytes, size() - 16 below would wrap
  // round and substr would throw.
  ASSERT_GE(Comment.RichFormat.size(), 16u);
  EXPECT_EQ(Comment.RichFormat.size() % 8, 0u);
  EXPECT_EQ(Comment.RichFormat.substr(Comment.RichFormat.size() - 8), Closing);
  EXPECT_NE(Comment.RichFormat.substr(Comment.RichFormat.size() - 16, 8), Closing);
}

TEST_F(DrawAnchor, WorkbookWithoutPicturesOrCommentsWritesNoDrawingData) {
  TMSOData Data;
  PrepareDrawings(Book, Data);
  TEasyStream Group, Records;
  Data.WriteMSODataGlobal(Group);
  Data.WriteMSODataSheet(Records, 0);
  EXPECT_EQ(Group.Size(), 0);
  EXPECT_EQ(Records.Size(), 0);
}

}  // namespace
}  // namespace qm::xlswriter
