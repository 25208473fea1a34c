// The styled column list box: the number test, shortening to a column,
// columns drawn from tabbed items (numbers right-aligned), selection and
// the area below the last item, scrolling, header sections, sorting by
// clicks and resizing by drags.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/image.h"
#include "platform/window/keys.h"
#include "platform/window/mouse_buttons.h"
#include "tests/views/picture_pixels.h"
#include "views/styled_column_listbox.h"

namespace qm::views {
namespace {

using platform::TBitmap;
using platform::TColor;

constexpr TColor kSelected = 0x00FF00;
constexpr TColor kBack = 0xFFFFFF;
constexpr TColor kBelow = 0xFF0000;

TEST(IsANumber, AcceptsWholeAndDecimalNumbersOnly) {
  struct Case {
    std::u16string text;
    bool number;
  };
  for (const Case& c : {Case{u"12", true}, Case{u"-3.14", true}, Case{u"1,000", true}, Case{u"+7", true},
                        Case{u"", false}, Case{u"-", false}, Case{u"1,", false}, Case{u".5", false},
                        Case{u"12a", false}, Case{u"1 000", false}})
    EXPECT_EQ(IsANumber(c.text), c.number) << std::string(c.text.begin(), c.text.end());
}

class StyledListTest : public ::testing::Test {
protected:
  platform::TImage image{300, 60};
  platform::TCanvas& canvas = image.Canvas();
  TStyledColumnListbox list;

  void SetUp() override {
    list.SetBounds(0, 0, 300, 60);
    list.SelectedColour = kSelected;
    list.BackgroundColour = kBack;
  }

  TBitmap Snapshot() { return testing::PixelsOf(image); }

  // Leftmost and rightmost columns of ink (text colour) in rows top..bottom.
  static std::pair<int32_t, int32_t> InkColumns(const TBitmap& b, int32_t top, int32_t bottom, int32_t from,
                                                int32_t to, TColor background) {
    int32_t first = -1;
    int32_t last = -1;
    for (int32_t y = top; y < bottom; ++y)
      for (int32_t x = from; x < to; ++x)
        if (b.Pixel(x, y) != background) {
          first = first < 0 ? x : std::min(first, x);
          last = std::max(last, x);
        }
    return {first, last};
  }
};

TEST_F(StyledListTest, ShortenedTextEndsInAnEllipsisAndFits) {
  EXPECT_EQ(ShortenedToWidth(canvas, u"ab", 80), u"ab");
  const std::u16string s = ShortenedToWidth(canvas, u"a rather long column text", 60);
  EXPECT_TRUE(s.ends_with(u"..."));
  EXPECT_LE(canvas.TextExtent(s).cx, 60);
}

TEST_F(StyledListTest, NumbersStandRightInTheirColumnAndTextsLeft) {
  list.Items = {u"12\tx", u"ab\tx"};
  list.PaintTo(canvas, 0, 0);
  const TBitmap b = Snapshot();
  const auto number = InkColumns(b, 0, 16, 0, 80, kBack);
  const auto text = InkColumns(b, 16, 32, 0, 80, kBack);
  EXPECT_GT(number.first, 40);
  EXPECT_LE(number.second, 80 - 10);
  EXPECT_LT(text.first, 5);
}

TEST_F(StyledListTest, AnItemWithoutTabsIsOneColumnAcrossTheItem) {
  list.Items = {u"one long item without any tab characters"};
  list.PaintTo(canvas, 0, 0);
  EXPECT_GT(InkColumns(Snapshot(), 0, 16, 0, 300, kBack).second, 100);
}

TEST_F(StyledListTest, SelectedItemTakesTheSelectionColour) {
  list.Items = {u"a", u"b"};
  list.ItemIndex = 1;
  list.PaintTo(canvas, 0, 0);
  const TBitmap b = Snapshot();
  EXPECT_EQ(b.Pixel(299, 5), kBack);
  EXPECT_EQ(b.Pixel(299, 20), kSelected);
}

TEST_F(StyledListTest, BelowTheLastItemShowsTheControlColour) {
  list.BackgroundColour = kBelow;
  list.Items = {u"a"};
  list.PaintTo(canvas, 0, 0);
  const TBitmap b = Snapshot();
  EXPECT_EQ(b.Pixel(299, 40), kBelow);
  EXPECT_EQ(b.Pixel(299, 59), kBelow);
}

// Ten items in a box of three rows: the keys scroll them, never past
// either end, and the box draws from the item at its top.
TEST_F(StyledListTest, ATableLongerThanItsBoxScrollsByTheKeysWithinItsItems) {
  for (char16_t c = u'a'; c < u'a' + 10; ++c) list.Items.push_back(std::u16string(1, c));
  ASSERT_EQ(list.RowsInView().shown, 3);
  const struct {
    uint16_t key;
    int32_t top;
  } steps[] = {{platform::VK_DOWN, 1}, {platform::VK_NEXT, 4},  {platform::VK_END, 7},  {platform::VK_DOWN, 7},
               {platform::VK_UP, 6},   {platform::VK_PRIOR, 3}, {platform::VK_HOME, 0}, {platform::VK_UP, 0}};
  for (const auto& step : steps) {
    uint16_t key = step.key;
    list.KeyDown(key, {});
    EXPECT_EQ(list.TopRow(), step.top) << "after key " << step.key;
    EXPECT_EQ(key, 0) << "the list took the key";
  }
  list.ScrollToRow(100);
  EXPECT_EQ(list.TopRow(), 7);
  list.ItemIndex = 7;
  list.PaintTo(canvas, 0, 0);
  EXPECT_EQ(Snapshot().Pixel(299, 5), kSelected) << "the item at the top";
  // Fewer items than the box holds: back at the top.
  list.Items.resize(2);
  EXPECT_EQ(list.TopRow(), 0);
}

// The screen's scroll bar over the right edge: the numbers of the last
// column stand short of it.
TEST_F(StyledListTest, NumbersStandShortOfTheBarOverTheRightEdge) {
  list.Items = {u"x\t12"};
  list.RightEdgeCover = 20;
  list.PaintTo(canvas, 0, 0);
  EXPECT_LE(InkColumns(Snapshot(), 0, 16, 80, 300, kBack).second, 300 - 20 - 10);
}

TEST_F(StyledListTest, OwnersConvertAndDrawItems) {
  list.Items = {u"raw"};
  std::u16string drawn;
  list.OnConvertItemText = [](TStyledColumnListbox&, int32_t, const std::u16string& s) { return s + u"!"; };
  list.OnDrawItem = [&](TStyledColumnListbox& sender, int32_t index, const platform::TRect&, bool) {
    drawn = sender.Items[static_cast<std::size_t>(index)];
  };
  list.PaintTo(canvas, 0, 0);
  EXPECT_EQ(drawn, u"raw");  // the event draws from the items themselves
}

class StyledListHeaderTest : public ::testing::Test {
protected:
  TStyledColumnListbox list;
  THeaderControl header;
  std::vector<std::pair<int32_t, bool>> sorts;

  void SetUp() override {
    header.Sections = {{u"Word", 100}, {u"Freq.", 60}};
    header.SetBounds(0, 0, 300, 20);
    list.SetStringData({{u"b\t2", u"a\t1"}, {u"z\t9"}}, &header, 0);
    list.OnSortTheColumn = [this](TStyledColumnListbox& sender, int32_t column, bool ascending) {
      sorts.emplace_back(column, ascending);
      std::sort(sender.Items.begin(), sender.Items.end());
    };
  }
};

TEST_F(StyledListHeaderTest, StringDataShowsTheChosenSetUnderItsHeader) {
  EXPECT_EQ(list.Items, (std::vector<std::u16string>{u"b\t2", u"a\t1"}));
  EXPECT_EQ(list.HeaderControl(), &header);
  EXPECT_EQ(header.Sections[1].Style, THeaderSectionStyle::hsOwnerDraw);
  list.SetCurrentStringSet(1);
  EXPECT_EQ(list.Items, std::vector<std::u16string>{u"z\t9"});
  list.SetCurrentStringSet(2);  // no such set: nothing changes
  EXPECT_EQ(list.CurrentStringSet(), 1);

  TStyledColumnListbox other;
  other.Items = {u"old"};
  other.SetStringData({{u"x"}}, nullptr, 0);  // no header: only emptied
  EXPECT_TRUE(other.Items.empty());
  EXPECT_EQ(other.CurrentStringSet(), -1);
}

TEST_F(StyledListHeaderTest, ClicksSortWithAlternatingDirectionsAndKeepTheSortedSet) {
  header.ClickSection(0);
  header.ClickSection(0);
  header.ClickSection(1);
  EXPECT_EQ(sorts, (std::vector<std::pair<int32_t, bool>>{{0, false}, {0, true}, {1, false}}));
  EXPECT_EQ(list.CurrentSortColumn(), 1);
  EXPECT_EQ(list.CurrentStrings()[0], (std::vector<std::u16string>{u"a\t1", u"b\t2"}));
  EXPECT_EQ(list.CurrentStrings()[1], std::vector<std::u16string>{u"z\t9"});
}

TEST_F(StyledListHeaderTest, SectionsFromSixOnDoNotSort) {
  header.Sections.resize(8);
  header.ClickSection(6);
  header.ClickSection(7);
  EXPECT_TRUE(sorts.empty());
  EXPECT_EQ(list.CurrentSortColumn(), -1);
}

TEST_F(StyledListHeaderTest, ResizingTheFirstSectionSetsTheColumnWidth) {
  EXPECT_EQ(list.ColumnWidths(), 80);
  header.ResizeSection(0, 120);
  EXPECT_EQ(list.ColumnWidths(), 120);
}

// The mouse on the header: a click on a section sorts by it; a press let go
// over another section, or of the right button, does nothing; a press on a
// section's right edge drags that edge, and the columns follow.
TEST_F(StyledListHeaderTest, TheMouseClicksSectionsAndDragsTheirEdges) {
  using platform::TMouseButton;
  header.MouseDown(TMouseButton::mbLeft, {}, 120, 5);
  header.MouseUp(TMouseButton::mbLeft, {}, 130, 5);
  EXPECT_EQ(sorts, (std::vector<std::pair<int32_t, bool>>{{1, false}}));
  header.MouseDown(TMouseButton::mbLeft, {}, 50, 5);
  header.MouseUp(TMouseButton::mbLeft, {}, 120, 5);
  header.MouseDown(TMouseButton::mbRight, {}, 50, 5);
  header.MouseUp(TMouseButton::mbRight, {}, 50, 5);
  EXPECT_EQ(sorts.size(), 1u) << "only the first press and release clicked";

  header.MouseDown(TMouseButton::mbLeft, {}, 100 + THeaderControl::kEdgeGrip, 5);
  header.MouseMove({}, 110, 5);
  header.MouseMove({}, 130, 5);
  header.MouseUp(TMouseButton::mbLeft, {}, 130, 5);
  EXPECT_EQ(header.Sections[0].Width, 130);
  EXPECT_EQ(list.ColumnWidths(), 130);
  EXPECT_EQ(sorts.size(), 1u) << "a drag is no click";
  header.MouseMove({}, 150, 5);
  EXPECT_EQ(header.Sections[0].Width, 130) << "the edge is let go";
}

TEST_F(StyledListHeaderTest, HeaderSectionsAreDrawnInTheSuitesHeaderColourWithADividerAfterTheFirst) {
  const TGvStyle before = CurrentComponentStyle();
  SetCurrentComponentStyleFromSetting(16);  // style 15: a dark grey header
  platform::TImage image(300, 20);
  header.PaintTo(image.Canvas(), 0, 0);
  SetCurrentComponentStyleFromSetting(before + 1);
  const TBitmap b = testing::PixelsOf(image);
  EXPECT_EQ(b.Pixel(1, 1), 0x4B4B4Bu);
  EXPECT_EQ(b.Pixel(96, 5), platform::clWhite);  // 4 pixels left of the first section's right edge
  EXPECT_EQ(b.Pixel(96, 0), 0x4B4B4Bu);
  EXPECT_EQ(b.Pixel(150, 1), 0x4B4B4Bu);
}

// The items wear the colours of the style they were given: style 0 when
// made, then each style a form hands on.
TEST(StyledListColours, ItemsTakeTheColoursOfTheStyleGiven) {
  TStyledColumnListbox list;
  struct TColoursCase {
    TGvStyle style;
    platform::TColor back, text, selected, selected_text;
  };
  const TColoursCase cases[] = {{kNoComponentStyle, 0xFDEADA, 0x000000, 0xE0A57D, 0xFFFFFF},
                                {4, 0xFAF1E9, 0x000000, 0xEBFDFF, 0x000000},
                                {15, 0xBFBFBF, 0x000000, 0x7BEEFF, 0x000000}};
  EXPECT_EQ(list.BackgroundColour, 0xFDEADAu);  // style 0
  for (const TColoursCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    list.SetComponentStyle(c.style);
    EXPECT_EQ(list.Color, c.back);
    EXPECT_EQ(list.BackgroundColour, c.back);
    EXPECT_EQ(list.TextColour, c.text);
    EXPECT_EQ(list.SelectedColour, c.selected);
    EXPECT_EQ(list.SelectedTextColour, c.selected_text);
  }
}

TEST(StyledListLifetime, AListThatGoesFirstLeavesItsHeaderWithoutItsEvents) {
  THeaderControl header;
  header.Sections = {{u"Word", 100}};
  {
    TStyledColumnListbox list;
    list.SetHeaderControl(&header);
    EXPECT_TRUE(static_cast<bool>(header.OnSectionClick));
  }
  EXPECT_FALSE(static_cast<bool>(header.OnSectionClick));
  header.ClickSection(0);
}

}  // namespace
}  // namespace qm::views
