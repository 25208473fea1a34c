// Row and column autofit: which rows change, the adjustment factor, the
// hand-set mark, and sizes that follow the text and its font.
#include <gtest/gtest.h>

#include "gridxls/autofit_measures.h"
#include "gridxls/rowcol_ops_attributes.h"
#include "gridxls/template_workbook.h"
#include "gridxls/workbook.h"
#include "gridxls/xf_records.h"
#include "gx_record_stream.h"

namespace qm::gridxls {
namespace {

// Each test loads the template workbook into fBook, puts cells or row records on its first sheet,
// runs a recalculation and compares the resulting sizes. MakeRow and Put prepare the input,
// FitRows refits the rows, and the column tests call RecalcColWidths directly. Expected heights
// are built from 255 for one line of text, and expected widths from 256 per character plus 183 for
// the margin.
class AutofitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::TMemoryStream input(TemplateWorkbookBytes());
    TOle2File file(input);
    file.SelectStream(u"Workbook");
    fBook.LoadFromStream(file);
  }
  TWorkSheet& Sheet() { return fBook.GetWorkSheet(0); }
  TRowRecordList& Rows() { return Sheet().Cells().RowList(); }
  void Put(int32_t row, int32_t col, const TXlsVariant& value) {
    Sheet().Cells().CellList().SetValueX2(row, col, {value, -1, false}, {}, false);
  }
  // A row with a ROW record of the given height, automatic or set by hand.
  void MakeRow(int32_t row, int32_t height, bool byHand) {
    // The record has to be added first, since Items(row) is then used to set its height and its
    // mark.
    Rows().AddRow(row);
    Rows().Items(row)->SetHeight(static_cast<uint16_t>(height));
    if (byHand) Rows().Items(row)->ManualHeight();
    else Rows().Items(row)->AutoHeight();
  }
  // A new XF like the standard cell format with its own number format.
  int32_t XFShowing(std::u16string_view numberFormat) {
    TWorkbookGlobals& globals = fBook.Globals();
    // The format is built from XF 15 and only its number format is replaced, so font and margins
    // stay those of the standard cell. The result is the index to store with a cell value.
    TGxFormat format = globals.XF().Items(15)->GxFormat(globals.Fonts(), globals.Formats());
    format.Format = numberFormat;
    return globals.XF().Add(TXFRecord::CreateFromFormat(format, globals.Fonts(), globals.Formats()));
  }
  void FitRows(bool forced, bool keepAutofit, double adjustment) {
    // The range is rows 0 to 9, so a row placed lower would not be fitted.
    RecalcRowHeights(Sheet(), fBook.Globals(), 0, 9, forced, keepAutofit, adjustment);
  }
  TGxWorkbook fBook;
};

TEST_F(AutofitTest, OnlyAutomaticRowsWithRecordsChangeUnlessForced) {
  MakeRow(2, 600, false);
  MakeRow(5, 600, true);
  // Unforced, row 2 drops from 600 to 255 while the hand-set row 5 keeps 600. Row 3 shows that
  // fitting creates no records for rows that lack one.
  FitRows(false, true, 1);
  EXPECT_EQ(Rows().RowHeight(2), 255);
  EXPECT_EQ(Rows().RowHeight(5), 600);
  EXPECT_FALSE(Rows().HasRow(3));
  FitRows(true, true, 1);
  EXPECT_EQ(Rows().RowHeight(5), 255);
}

TEST_F(AutofitTest, TheAdjustmentScalesUnlessItIsOneOrNegative) {
  const struct {
    double Adjustment;
    // Factor 2 gives 2 * 255 = 510 and 0 gives 0, while -1 and 1 leave 255. Factor 1000 would give
    // 255000, which is held at 32767.
    int32_t Height;
  } cases[] = {{2, 510}, {0, 0}, {-1, 255}, {1, 255}, {1000, 32767}};
  for (const auto& c : cases) {
    // The row is made again at 600 and automatic for every case, so no result carries over to the
    // next.
    MakeRow(2, 600, false);
    FitRows(false, true, c.Adjustment);
    EXPECT_EQ(Rows().RowHeight(2), c.Height) << c.Adjustment;
  }
}

TEST_F(AutofitTest, RowsFittedWithoutKeepingAutofitAreMarkedAsSetByHand) {
  MakeRow(2, 600, false);
  // The pass that keeps autofit must come first, because the second one marks the row as set by
  // hand.
  FitRows(false, true, 1);
  EXPECT_TRUE(Rows().IsAutoRowHeight(2));
  FitRows(false, false, 1);
  EXPECT_FALSE(Rows().IsAutoRowHeight(2));
}

TEST_F(AutofitTest, ARowGrowsWithTheLinesOfItsTallestCell) {
  Put(4, 0, std::u16string(u"one"));
  Put(4, 3, std::u16string(u"one\ntwo\nthree"));
  Rows().Items(4)->AutoHeight();
  FitRows(false, true, 1);
  // Column 0 needs one line and column 3 needs three, so the row takes 765 from the taller cell.
  EXPECT_EQ(Rows().RowHeight(4), 3 * 255);
}

TEST_F(AutofitTest, ColumnsFollowTheirWidestTextAndEmptyOnesKeepTheirWidth) {
  Put(0, 1, std::u16string(u"short"));
  Put(7, 1, std::u16string(u"a good deal longer"));
  Put(3, 2, 12.5);
  TRowColAttributes attributes(Sheet());
  const int32_t emptyWidth = attributes.GetColWidth(3);
  RecalcColWidths(Sheet(), fBook.Globals(), 0, 5, false, 1);
  // "a good deal longer" has 18 characters and wins over "short" in row 0, giving 4608 + 183 =
  // 4791.
  EXPECT_EQ(attributes.GetColWidth(1), 18 * 256 + 183);
  EXPECT_EQ(attributes.GetColWidth(2), 4 * 256 + 183);
  EXPECT_EQ(attributes.GetColWidth(3), emptyWidth);
  // Columns 0 to 5 were fitted, yet only the two with cells have column records.
  EXPECT_EQ(Sheet().Columns().Count(), 2);

  RecalcColWidths(Sheet(), fBook.Globals(), 1, 1, true, 1);
  EXPECT_EQ(attributes.GetColWidth(1), 18 * 256 + 183);
  RecalcColWidths(Sheet(), fBook.Globals(), 2, 2, false, 2);
  // The factor applies to the margin too: 2 * (1024 + 183) = 2414.
  EXPECT_EQ(attributes.GetColWidth(2), 2 * (4 * 256 + 183));
}

TEST_F(AutofitTest, ColumnsAreAsWideAsTheTextTheNumberFormatShows) {
  const struct {
    const char16_t* NumberFormat;
    double Value;
    int32_t Width;  // the shown text's characters of 256 units plus the margin
  } cases[] = {
      {u"0.00", 1.0 / 3, 4 * 256 + 183},         // "0.33"
      {u"dd/mm/yyyy", 46000, 10 * 256 + 183},    // "08/12/2025"
      {u"0", 1234.5678, 4 * 256 + 183},          // "1235"
  };
  TRowColAttributes attributes(Sheet());
  for (const auto& c : cases) {
    // The same cell is overwritten in each case, so the last one also shows the column shrinking
    // again, from ten characters to four.
    Sheet().Cells().CellList().SetValueX2(0, 1, {c.Value, XFShowing(c.NumberFormat), false}, {}, false);
    RecalcColWidths(Sheet(), fBook.Globals(), 1, 1, false, 1);
    EXPECT_EQ(attributes.GetColWidth(1), c.Width) << c.Value;
  }
}

}  // namespace
}  // namespace qm::gridxls
