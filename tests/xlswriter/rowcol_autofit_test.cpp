// Column widths fitted to the displayed text of their cells.
#include <gtest/gtest.h>

#include <string>

#include "tests/xlswriter/cells_test_workbook.h"

namespace qm::xlswriter {
namespace {

// Fills cells of a fresh workbook, lets AutoFit size their columns and looks at the resulting
// pixel widths. Most checks compare two columns, or a column with the default width of 64, because
// exact widths depend on font measuring. Text, fonts and formats must be set before AutoFit runs,
// since it works from the cells as they are then.
class ColumnAutoFit : public ::testing::Test {
protected:
  testing::TCellsTestWorkbook book;
  // Both references point into book, so book has to be declared, and thereby constructed, before
  // them.
  TCells& cells = book.Cells();
  TColumns& columns = book.Columns();

  void Put(uint16_t row, uint16_t col, const std::u16string& text) {
    cells.GetItem(row, col)->SetValue(TCellValue(text));
  }
  int32_t WidthPx(uint16_t column) { return columns.GetItem(column)->WidthPx(); }
};

TEST_F(ColumnAutoFit, WiderTextGivesAWiderColumnAndEveryColumnFitsItsOwn) {
  Put(0, 0, u"short");
  Put(0, 1, std::u16string(40, u'w'));
  Put(5, 1, u"x");
  columns.AutoFit();
  EXPECT_GT(WidthPx(1), WidthPx(0));
  EXPECT_GT(WidthPx(1), 64);
  EXPECT_GE(WidthPx(0), 12);
}

TEST_F(ColumnAutoFit, WidthsShrinkToShortTexts) {
  columns.GetItem(2)->SetWidthPx(300);
  Put(0, 2, u"ab");
  columns.AutoFit(2, 2);
  EXPECT_LT(WidthPx(2), 300);
}

TEST_F(ColumnAutoFit, BoldTextNeedsMoreRoom) {
  Put(0, 0, u"Keyness of words");
  Put(0, 1, u"Keyness of words");
  cells.GetItem(0, 1)->SetFontBold(true);
  columns.AutoFit(0, 1);
  EXPECT_GT(WidthPx(1), WidthPx(0));
}

TEST_F(ColumnAutoFit, RunsOfARichTextAreMeasuredInTheirOwnFonts) {
  for (uint16_t column = 0; column < 3; ++column) Put(0, column, u"Keyness of words");
  cells.GetItem(0, 1)->SetRichFormat("1-7(size:20;);");
  // The text has 16 characters, so this run covers all of it, while the one in column 1 covers
  // only "Keyness".
  cells.GetItem(0, 2)->SetRichFormat("1-16(size:20;);");
  columns.AutoFit(0, 2);
  EXPECT_GT(WidthPx(1), WidthPx(0));
  EXPECT_GT(WidthPx(2), WidthPx(1));
}

TEST_F(ColumnAutoFit, WidthStopsAtTheMaximum) {
  Put(0, 0, std::u16string(500, u'm'));
  columns.AutoFit(0, 0, 200);
  EXPECT_EQ(WidthPx(0), 200);
  // Without a limit of its own the call falls back to kAutoFitMaxWidthPx, so the column can grow
  // past the earlier 200.
  columns.AutoFit(0, 0);
  EXPECT_GT(WidthPx(0), 200);
  EXPECT_LE(WidthPx(0), TColumns::kAutoFitMaxWidthPx);
}

TEST_F(ColumnAutoFit, MergedCellsAndWrappingCellsWiderThanTheColumnDoNotCount) {
  Put(0, 0, std::u16string(60, u'w'));
  cells.GetItem(0, 0)->SetMerged(true);
  Put(0, 1, std::u16string(60, u'w'));
  cells.GetItem(0, 1)->SetWrap(true);
  columns.AutoFit();
  EXPECT_EQ(WidthPx(0), 64);
  EXPECT_EQ(WidthPx(1), 64);
  // A column whose cells do not count gets no item of its own, and asking for its width above
  // added none either.
  EXPECT_EQ(columns.Count(), 0);
}

TEST_F(ColumnAutoFit, OnlyTheGivenColumnsAndRowsAreLookedAt) {
  Put(0, 0, std::u16string(60, u'w'));
  Put(10, 1, std::u16string(60, u'w'));
  Put(0, 1, u"a");
  // The rows are limited to 0 to 5, so the long text in row 10 is passed over and "a" alone sets
  // the width.
  columns.AutoFit(1, 1, 0, 5, 10000);
  EXPECT_EQ(WidthPx(0), 64);
  EXPECT_LT(WidthPx(1), 64);
}

TEST_F(ColumnAutoFit, UprightTextNeedsItsHeightWhateverItsLength) {
  Put(0, 0, u"ab");
  Put(0, 1, std::u16string(60, u'w'));
  cells.GetItem(0, 0)->SetRotation(90);
  cells.GetItem(0, 1)->SetRotation(90);
  columns.AutoFit(0, 1);
  // Two and sixty characters come out equal because upright text takes up its line height across
  // the column.
  EXPECT_EQ(WidthPx(0), WidthPx(1));
  EXPECT_LT(WidthPx(1), 64);
}

TEST_F(ColumnAutoFit, NumbersAreMeasuredAsTheirFormatShowsThem) {
  cells.GetItem(0, 0)->SetValue(TCellValue(1234567.0));
  cells.GetItem(0, 1)->SetValue(TCellValue(1234567.0));
  // The value is the same in both cells, so only the longer formatted text can make column 1
  // wider.
  cells.GetItem(0, 1)->SetFormatStringIndex(4);  // currency with separators and decimals
  columns.AutoFit(0, 1);
  EXPECT_GT(WidthPx(1), WidthPx(0));
}

}  // namespace
}  // namespace qm::xlswriter
