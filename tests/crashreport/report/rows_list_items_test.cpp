// The row tree of the list pages: nesting, separators, collapsing and
// expanding groups, and the sign's hit box.
#include "crashreport/report/rows_list_items.h"
#include "tests/crashreport/report/fixed_font_metrics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm::crashreport {
namespace {

std::vector<TListColumn> TwoColumns() {
  return {{"Address", TColumnAlign::caLeft, 80}, {"Line", TColumnAlign::caRight, 40}};
}

// Row numbers in the tests follow the order of the AddRow calls, 0 to 7. While nothing is
// collapsed they equal the item numbers of the list control; after that the two differ, and
// Shown() goes by the items.
class ListRows : public ::testing::Test {
protected:
  // header(running) a1, header(calling) b1 b2, separator, header c1
  void SetUp() override {
    fList.AddRow({"", ""}, "Running Thread", true, kRunningThreadBit, kNoRowImage);
    fList.AddRow({"a1", "1"}, "", false, 0, kImageSourceRow);
    fList.AddRow({"", ""}, "Calling Thread", true, 0, kNoRowImage);
    fList.AddRow({"b1", "2"}, "", false, 0, kImageMainModule);
    fList.AddRow({"b2", ""}, "", false, 0, kImageSystemModule);
    // Cells that hold nothing but spaces, in a row that is no header, make a separator.
    fList.AddRow({" ", "  "}, "", false, 0, kNoRowImage);
    fList.AddRow({"", ""}, "Running Thread", true, kRunningThreadBit, kNoRowImage);
    fList.AddRow({"c1", "3"}, "", false, 0, kImageSourceRow);
  }

  // The first cell (without indent) or the header text of each shown row.
  std::vector<std::string> Shown() const {
    std::vector<std::string> names;
    for (int32_t i = 0; i < fList.ListItemCount(); ++i) {
      const TListViewItemRec* row = fList.RowOfListItem(i);
      // Separators show as a dash. For other rows the indent, WidthStep times the length of
      // Spaces(), is cut off, so the names compare without regard to nesting.
      if (row->IsParent) names.push_back(row->Header);
      else if (row->Empty) names.push_back("-");
      else names.push_back(row->Cols[0].substr(row->WidthStep * fList.Spaces().size()));
    }
    return names;
  }

  // Members are built in the order they are declared, so the font has to stand before the list
  // that is constructed with it.
  testing::TFixedFont fFont{4, 13};
  TListViewItems fList{TwoColumns(), fFont};
};

TEST_F(ListRows, SecondHeaderAndItsRowsNestOneStepUntilTheSeparator) {
  EXPECT_EQ(fList.Step(), 16);
  // A space is 4 pixels wide in this font, so a step of 16 pixels takes four spaces.
  EXPECT_EQ(fList.Spaces(), "    ");
  // The header in row 2 follows row 1 with no separator between them, so it and its rows move in
  // one step. The separator in row 5 brings the depth back to 0.
  const int32_t expectedSteps[] = {0, 0, 1, 1, 1, 0, 0, 0};
  for (int32_t i = 0; i < fList.Count(); ++i) {
    EXPECT_EQ(fList.Row(i).WidthStep, expectedSteps[i]) << i;
  }
  EXPECT_EQ(fList.Row(3).Cols[0], "    b1");
  EXPECT_EQ(fList.Row(1).Cols[0], "a1");

  const TListViewItemRec& separator = fList.Row(5);
  EXPECT_TRUE(separator.Empty);
  // Parent is the row directly before, not the header of the group. The chain breaks after a
  // separator, so the header in row 6 starts a new one.
  EXPECT_EQ(separator.Parent, &fList.Row(4));
  EXPECT_EQ(fList.Row(6).Parent, nullptr);  // a header after a separator
  EXPECT_EQ(fList.Row(2).Parent, &fList.Row(1));
  EXPECT_EQ(fList.Row(0).Parent, nullptr);
  EXPECT_EQ(fList.ListItemCount(), 8);
}

TEST_F(ListRows, CollapsingHidesTheGroupUpToTheSeparatorNestedHeadersIncluded) {
  // Item 0 is the outer header, and the point lies on its sign. Rows 1 to 4 go, among them the
  // nested header; the separator stays as the end of the group.
  fList.ClickOnItem(0, {2, 2}, true);
  EXPECT_FALSE(fList.Row(0).Expanded);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Running Thread", "-", "Running Thread", "c1"}));

  fList.ClickOnItem(0, {2, 2}, true);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Running Thread", "a1", "Calling Thread", "b1", "b2",
                                               "-", "Running Thread", "c1"}));
}

TEST_F(ListRows, ExpandingStopsAfterANestedHeaderThatIsCollapsed) {
  // The nested header's sign sits one step further right.
  fList.ClickOnItem(2, {2, 2}, true);
  // The header in row 2 is nested, so its sign starts 16 pixels further right. A click at x = 2
  // falls in the indent and changes nothing.
  EXPECT_TRUE(fList.Row(2).Expanded);
  fList.ClickOnItem(2, {16 + 2, 2}, true);
  EXPECT_FALSE(fList.Row(2).Expanded);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Running Thread", "a1", "Calling Thread", "-",
                                               "Running Thread", "c1"}));

  // Closing and opening the outer group must not open the nested one: its header comes back, while
  // b1 and b2 stay hidden.
  fList.ClickOnItem(0, {2, 2}, true);
  fList.ClickOnItem(0, {2, 2}, true);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Running Thread", "a1", "Calling Thread", "-",
                                               "Running Thread", "c1"}));
  EXPECT_FALSE(fList.Row(3).Visible);
}

TEST_F(ListRows, ClicksOffTheSignOrOnOrdinaryRowsChangeNothing) {
  struct TCase {
    int32_t index;
    TWindowPoint point;
    bool onSign;
    bool toggles;
  };
  // The sign's box runs from 2 to 12 in both directions, edges included: 1 and 13 miss. With
  // onSign false the point does not matter and a header toggles even at x = 200. Ordinary rows and
  // item numbers outside the list do nothing.
  const TCase cases[] = {
      {0, {2, 2}, true, true},   {0, {12, 12}, true, true}, {0, {1, 5}, true, false},
      {0, {13, 5}, true, false}, {0, {5, 13}, true, false}, {0, {5, 1}, true, false},
      {0, {200, 9}, false, true}, {1, {2, 2}, true, false}, {1, {2, 2}, false, false},
      {5, {2, 2}, false, false}, {99, {2, 2}, false, false}, {-1, {2, 2}, false, false},
  };
  for (const TCase& c : cases) {
    // Each case gets a list of its own, so a group closed by one case cannot affect the next.
    testing::TFixedFont font{4, 13};
    TListViewItems list(TwoColumns(), font);
    list.AddRow({"", ""}, "Header", true, 0, kNoRowImage);
    list.AddRow({"a", "1"}, "", false, 0, kNoRowImage);
    const int32_t before = list.ListItemCount();
    list.ClickOnItem(c.index, c.point, c.onSign);
    EXPECT_EQ(list.ListItemCount() != before, c.toggles)
        << c.index << " (" << c.point.x << ", " << c.point.y << ")";
  }
}

TEST(ListRowsColumns, MoreThanSixteenColumnsAreCutToTheAlignmentTable) {
  testing::TFixedFont font{4, 13};
  std::vector<TListColumn> columns(17, TListColumn{"c", TColumnAlign::caCenter, 10});
  TListViewItems list(columns, font);
  EXPECT_EQ(list.ColCount(), kMaxListColumns);
  // Index 15 is the last column kept of the 17 given, and its alignment must survive the cut.
  EXPECT_EQ(list.Column(15).Align, TColumnAlign::caCenter);
}

TEST(ListRowsIndent, AFontWithoutWidthStillGivesAFiniteIndent) {
  class TZeroFont : public TFontMetrics {
  public:
    TTextExtent Extent(std::string_view) override { return {0, 0}; }
  } font;
  TListViewItems list(TwoColumns(), font);
  // A width of 0 gives nothing to divide the indent by. The result is the same as for spaces one
  // pixel wide, kMinIndentPixels of them.
  EXPECT_EQ(list.Spaces().size(), static_cast<size_t>(kMinIndentPixels));
}

TEST_F(ListRows, DeletingARowTakesItOutOfTheControlAndOutOfParentLinks) {
  fList.Delete(1);  // a1, the parent of "Calling Thread"
  EXPECT_EQ(fList.Count(), 7);
  EXPECT_EQ(fList.ListItemCount(), 7);
  EXPECT_EQ(fList.Row(1).Header, "Calling Thread");
  // The header moved up from index 2 to 1. Its link to the deleted row is cleared, as it would
  // otherwise point to a row that no longer exists.
  EXPECT_EQ(fList.Row(1).Parent, nullptr);
  // An index outside the list is ignored.
  fList.Delete(42);
  EXPECT_EQ(fList.Count(), 7);
  fList.Clear();
  EXPECT_EQ(fList.Count(), 0);
  EXPECT_EQ(fList.ListItemCount(), 0);
  fList.AddRow({"x"}, "", false, 0, kNoRowImage);
  // Clear has to forget the last row as well, or the first new row would be linked to a row that
  // is gone.
  EXPECT_EQ(fList.Row(0).Parent, nullptr);
}

}  // namespace
}  // namespace qm::crashreport
