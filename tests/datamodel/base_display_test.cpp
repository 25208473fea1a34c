// Display records of a fixture list, field by field, and column totals.
#include <gtest/gtest.h>

#include <cmath>

#include "fixture_list.h"

namespace qm::datamodel {
namespace {

using testing::TFixtureList;

// Row 0 stays as it was added, while row 1 gets private details and a category colour, so the
// tests can read an untouched entry against an edited one. Grid rows count from 1 below the
// heading row, so entry 0 is grid row 1.
class DisplayTest : public ::testing::Test {
protected:
  void SetUp() override {
    list.AddRow(u"alpha", 3, 1.5f);
    list.AddRow(u"beta", 7, -2.25f);
    // The private object has to be there before the calls below go through PrivateObj().
    list.Entry(1).EnsurePrivateObjExists();
    list.Entry(1).PrivateObj()->SetDeleted(true);
    list.Entry(1).PrivateObj()->SetMarcacao(2);
    list.Entry(1).PrivateObj()->SetMatched(true);
    list.Entry(1).PrivateObj()->ExtraFontList.push_back({u"Mono", 9, 0, 2});
    list.Entry(1).SetCategoryColour(0x00AA00, TFixtureList::kSetColumn);
  }

  // `row` goes in as a grid row and comes back as an entry index, so callers need a variable of
  // their own and must set it again before each further call. Grid row 1 comes back as 0, and the
  // heading row 0 as -1.
  drawgrid_data_rec Cell(int32_t col, int32_t& row) { return list.DrawgridDataRec(col, row, 0, false); }

  TFixtureList list{true};
};

TEST_F(DisplayTest, TopLeftCellIsTheRowNumberHeading) {
  int32_t row = 0;
  const drawgrid_data_rec rec = Cell(0, row);
  EXPECT_TRUE(rec.fixed_cell);
  EXPECT_EQ(rec.alignment, 2);
  EXPECT_EQ(rec.data_kind, TDataKind::Text);
  EXPECT_EQ(rec.text, u"N");
  EXPECT_EQ(rec.cell_row, 0);
  EXPECT_FALSE(rec.in_data);
  EXPECT_EQ(row, -1);
}

TEST_F(DisplayTest, HeadingRowShowsTheCaption) {
  int32_t row = 0;
  const drawgrid_data_rec rec = Cell(2, row);
  EXPECT_TRUE(rec.fixed_cell);
  EXPECT_EQ(rec.data_kind, TDataKind::Text);
  EXPECT_EQ(rec.text, u"First");
  EXPECT_EQ(rec.cell_column, 2);
  EXPECT_FALSE(rec.in_data);
}

TEST_F(DisplayTest, RowNumberColumnShowsTheGridRow) {
  // The flag is set without computing totals, and the rows must keep their plain mapping: grid row
  // 1 is entry 0 and grid row 2 is entry 1.
  list.ShowColumnTotals = true;
  for (int32_t grid_row : {1, 2}) {
    int32_t row = grid_row;
    const drawgrid_data_rec rec = Cell(0, row);
    EXPECT_TRUE(rec.fixed_cell);
    EXPECT_EQ(rec.data_kind, TDataKind::WholeNumber);
    EXPECT_EQ(rec.alignment, 2);
    EXPECT_EQ(rec.decimals, 0);
    EXPECT_EQ(rec.value, static_cast<float>(grid_row));
    EXPECT_TRUE(rec.in_data);
    EXPECT_EQ(row, grid_row - 1);
  }
}

// SetUp made no private object for this entry, so its record has to fall back to false flags, mark
// 0 and a null font pointer.
TEST_F(DisplayTest, UntouchedEntryCarriesNoFlags) {
  int32_t row = 1;
  const drawgrid_data_rec rec = Cell(1, row);
  EXPECT_EQ(row, 0);
  EXPECT_TRUE(rec.in_data);
  EXPECT_FALSE(rec.fixed_cell);
  EXPECT_TRUE(rec.main_column);
  EXPECT_EQ(rec.cell_column, 1);
  EXPECT_EQ(rec.cell_row, 1);
  EXPECT_EQ(rec.caption, u"Word");
  EXPECT_FALSE(rec.deleted || rec.joined_elsewhere || rec.has_joined || rec.matched);
  EXPECT_EQ(rec.mark, 0);
  EXPECT_EQ(rec.extra_fonts, nullptr);
}

TEST_F(DisplayTest, EditedEntryCarriesItsFlagsFontsAndSetColour) {
  int32_t row = 2;
  // Grid column 4 is reported under its own column identifier, kSetColumn, which is also the key
  // the colour was stored under in SetUp.
  drawgrid_data_rec rec = Cell(4, row);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(rec.cell_column, TFixtureList::kSetColumn);
  EXPECT_FALSE(rec.main_column);
  EXPECT_TRUE(rec.deleted);
  EXPECT_TRUE(rec.matched);
  EXPECT_FALSE(rec.joined_elsewhere);
  EXPECT_FALSE(rec.has_joined);
  EXPECT_EQ(rec.mark, 2);
  // This is an ASSERT because the next line reads through the pointer.
  ASSERT_NE(rec.extra_fonts, nullptr);
  EXPECT_EQ(rec.extra_fonts->at(0).name, u"Mono");
  EXPECT_EQ(rec.back_colour, 0x00AA00);
  EXPECT_TRUE(rec.category_colour_set);

  // The call above left `row` at 1, so it needs its grid value again.
  row = 2;
  rec = Cell(2, row);
  EXPECT_EQ(rec.back_colour, 0xFFFFFF) << "only set columns show the category colour";
  EXPECT_FALSE(rec.category_colour_set);
}

TEST_F(DisplayTest, RowsPastTheListAreNotData) {
  // Two entries fill grid rows 1 and 2, so row 3 is the first one past them. It is still
  // converted, to 2, which equals the count and is no valid index; in_data is what tells the
  // caller so.
  int32_t row = 3;
  const drawgrid_data_rec rec = Cell(1, row);
  EXPECT_FALSE(rec.in_data);
  EXPECT_EQ(row, 2);
}

TEST_F(DisplayTest, ColumnTotalRowsShowTheTotalsAndTheirLabels) {
  // Two divisions make seven total rows: sum, maximum, minimum, mean and standard deviation, then
  // one row for each division. They take grid rows 1 to 7 and push the first entry down to grid
  // row 8.
  list.ComputeColumnTotals(2);
  list.ColumnTotalRows = 7;
  int32_t row = 1;
  drawgrid_data_rec rec = Cell(0, row);
  EXPECT_EQ(rec.data_kind, TDataKind::Text);
  EXPECT_EQ(rec.text, u"Sum");
  row = 7;
  rec = Cell(0, row);
  EXPECT_EQ(rec.text, u"Division 2 of 2");

  row = 2;  // maximum of column "Second"
  rec = Cell(3, row);
  EXPECT_EQ(rec.value, 1.5f);
  EXPECT_EQ(rec.decimals, 0);
  EXPECT_EQ(rec.data_kind, TDataKind::WholeNumber);
  EXPECT_EQ(rec.min_shown, -99999.0f);
  // Total rows come back as negative indexes: grid row 2, less 1 for the heading and 7 for the
  // totals, gives -6.
  EXPECT_EQ(row, 1 - 7);

  // The column holds 1.5 and -2.25, so the mean is -0.75 / 2 = -0.375. It is shown as a decimal,
  // whereas the maximum of the same column is a whole-number cell.
  row = 4;  // mean
  rec = Cell(3, row);
  EXPECT_EQ(rec.data_kind, TDataKind::Decimal);
  EXPECT_EQ(rec.value, -0.375f);

  row = 8;  // first entry after the seven total rows
  rec = Cell(1, row);
  EXPECT_EQ(row, 0);
  EXPECT_FALSE(rec.deleted);
}

TEST_F(DisplayTest, EntryDetailsJoinVisibleColumns) {
  class TTextList : public TFixtureList {
  public:
    using TFixtureList::TFixtureList;
    // The inherited call runs first because it turns ARow into an entry index, which the lookups
    // below rely on. Headings and cells outside the data return early, since their ARow can be -1
    // or past the last entry.
    drawgrid_data_rec DrawgridDataRec(int32_t ACol, int32_t& ARow, grid_alternatives kind, bool textOnly) override {
      drawgrid_data_rec rec = TFixtureList::DrawgridDataRec(ACol, ARow, kind, textOnly);
      if (!rec.in_data || rec.fixed_cell) return rec;
      if (rec.is_numeric) {
        rec.data_kind = rec.decimals ? TDataKind::Decimal : TDataKind::WholeNumber;
        rec.value = NumericalData(rec.cell_column, ARow);
      } else {
        rec.text = GetAWordAsString(ARow, rec.cell_column);
      }
      return rec;
    }
  };
  TTextList text_list(true);
  text_list.AddRow(u"gamma", 1234, 0.5f);
  text_list.GridHeadings().SetColumnWidth(4, 2);  // too narrow to show
  // The Set column is left out for its width and the row number column does not appear either.
  // Numbers are formatted by their column: 1234 gains a thousands separator and 0.5 is padded to
  // two decimals.
  EXPECT_EQ(text_list.EntryDetailsAsString(0), u"Word: gamma\tFirst: 1,234\tSecond: 0.50");
}

// One column of values with its expected statistics. `what` also becomes the test's name, so it
// must be unique and made of letters, digits or underscores.
struct TTotalsCase {
  const char* what;
  std::vector<float> values;
  float sum, maximum, minimum, mean, sd;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const TTotalsCase& c, std::ostream* os) { *os << c.what; }

class ColumnTotalsTest : public ::testing::TestWithParam<TTotalsCase> {};

TEST_P(ColumnTotalsTest, GiveTheStatisticsOfTheColumn) {
  const TTotalsCase& c = GetParam();
  TFixtureList list(true);
  for (float v : c.values) list.AddRow(u"w", v);
  // Four divisions are asked for even where a case has fewer values, so the statistics must not
  // depend on every division having a row.
  list.ComputeColumnTotals(4);
  EXPECT_TRUE(list.ColumnTotalsComputed());
  EXPECT_TRUE(list.ShowColumnTotals);
  const TColumnTotalRec t = list.GridHeadings().GetColumnTotalRec(2);
  EXPECT_FLOAT_EQ(t[0], c.sum);
  EXPECT_FLOAT_EQ(t[1], c.maximum);
  EXPECT_FLOAT_EQ(t[2], c.minimum);
  EXPECT_FLOAT_EQ(t[3], c.mean);
  EXPECT_NEAR(t[4], c.sd, 1e-5);
  EXPECT_EQ(list.GridHeadings().GetColumnTotalRec(1), TColumnTotalRec{}) << "text columns get no totals";
}

// The deviations divide by n - 1: for -1, -2, -3, -6 the mean is -3, the squares add up to 4 + 1 +
// 0 + 9 = 14, and 14 / 3 goes under the root. A single value gives 0. The all-negative column
// expects a maximum of -1, which a maximum started from 0 would miss.
INSTANTIATE_TEST_SUITE_P(
    Values, ColumnTotalsTest,
    ::testing::Values(TTotalsCase{"negative", {-1, -2, -3, -6}, -12, -1, -6, -3, std::sqrt(14.0f / 3)},
                      TTotalsCase{"zero", {0, 0, 0}, 0, 0, 0, 0, 0},
                      TTotalsCase{"mixed", {-4, 0, 4, 8}, 8, 8, -4, 2, std::sqrt(80.0f / 3)},
                      TTotalsCase{"one", {-2.5f}, -2.5f, -2.5f, -2.5f, -2.5f, 0},
                      TTotalsCase{"tiny", {1e-30f, 2e-30f}, 3e-30f, 2e-30f, 1e-30f, 1.5e-30f, 7.0710678e-31f}),
    [](const auto& info) { return info.param.what; });

TEST(ColumnTotalsDivisionsTest, SharesOfTheSumPerDivision) {
  TFixtureList list(true);
  for (float v : {1, 1, 2, 2, 4, 4, 3, 3}) list.AddRow(u"w", v);
  // Eight rows in four divisions are two rows each, with sums 2, 4, 8 and 6 out of 20, hence 10,
  // 20, 40 and 30 per cent. Slot 9 would be a fifth division and stays 0.
  list.ComputeColumnTotals(4);
  const TColumnTotalRec t = list.GridHeadings().GetColumnTotalRec(2);
  EXPECT_FLOAT_EQ(t[5], 10);
  EXPECT_FLOAT_EQ(t[6], 20);
  EXPECT_FLOAT_EQ(t[7], 40);
  EXPECT_FLOAT_EQ(t[8], 30);
  EXPECT_FLOAT_EQ(t[9], 0);
}

TEST(ColumnTotalsDivisionsTest, MoreThanTwelveDivisionsAreCutToTwelve) {
  TFixtureList list(true);
  for (int i = 0; i < 40; ++i) list.AddRow(u"w", 1);
  list.ComputeColumnTotals(1000);
  const TColumnTotalRec t = list.GridHeadings().GetColumnTotalRec(2);
  float shares = 0;
  // Slots 0 to 4 hold the statistics, so twelve divisions fill slots 5 to 16. Forty rows do not
  // split evenly into twelve, so only the total of the shares is checked; reaching 100 means no
  // row was dropped.
  for (int d = 5; d < 17; ++d) shares += t[d];
  EXPECT_NEAR(shares, 100, 1e-3);
  EXPECT_FLOAT_EQ(t[0], 40);
}

TEST(ColumnTotalsDivisionsTest, NoDivisionsChangesNothing) {
  TFixtureList list(true);
  list.AddRow(u"w", 5);
  // The list has a row, so it is the zero and not an empty list that stops the computation. Both
  // flags stay off and the record keeps its default value.
  list.ComputeColumnTotals(0);
  EXPECT_FALSE(list.ColumnTotalsComputed());
  EXPECT_FALSE(list.ShowColumnTotals);
  EXPECT_EQ(list.GridHeadings().GetColumnTotalRec(2), TColumnTotalRec{});
}

}  // namespace
}  // namespace qm::datamodel
