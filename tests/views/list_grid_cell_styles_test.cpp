// A cell's text in its column's font style (bold, italic, underlined,
// struck out), broken into lines when its column wraps, and never drawn
// outside its cell: each measured on the pixels of one painted cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "fake_list.h"
#include "tests/views/picture_pixels.h"
#include "views/list_grid.h"
#include "views/standard_colours.h"

namespace qm::views {
namespace {

using platform::TBitmap;
using platform::TRect;
using testing::TFakeList;

constexpr int32_t kCellWidth = 160;
constexpr int32_t kCellHeight = 60;
constexpr int32_t kMargin = 20;  // blank picture round the cell

// Where the dark pixels of a painted cell lie.
struct TInk {
  int32_t count = 0;
  int32_t outside_cell = 0;
  int32_t width = 0;                // from the leftmost dark pixel to the rightmost
  std::vector<int32_t> row_counts;  // dark pixels on each row of the picture
  double slant = 0;                 // mean x of the upper half less that of the lower half
};

class CellStylesTest : public ::testing::Test {
protected:
  void SetUp() override {
    list.AddEntry(u"alpha", 1);
    grid.SetBounds(0, 0, TFakeList::kColumns * 81, 100);
    grid.MatchGridToListType(platform::list_type::NoList, 11, &list);
    // Large enough that a slant or a line shows across several pixels.
    grid.Font.Size = 24;
  }

  // The word cell of the first entry painted alone into a kCellWidth x
  // kCellHeight rectangle with the given text and column font style.
  TInk Painted(const std::u16string& text, uint8_t style, bool wrap = false) {
    grid.On_DataTweak = [&](TQMGvStringGrid&, int32_t column, int32_t, grid_alternatives, bool, TGridCellRec& rec) {
      if (column != TFakeList::kWord) return;
      rec.text = text;
      rec.font_style = style;
      rec.wrap_text = wrap;
    };
    platform::TImage image(kCellWidth + 2 * kMargin, kCellHeight + 2 * kMargin);
    image.Canvas().Brush.Color = platform::clWhite;
    image.Canvas().FillRect({0, 0, image.Width(), image.Height()});
    const TRect cell{kMargin, kMargin, kMargin + kCellWidth, kMargin + kCellHeight};
    grid.PaintCell(image.Canvas(), cell, TFakeList::kWord, 1, false);
    const TBitmap pixels = testing::PixelsOf(image);
    TInk ink;
    ink.row_counts.assign(static_cast<size_t>(image.Height()), 0);
    double upper_x = 0, lower_x = 0;
    int32_t upper = 0, lower = 0;
    std::vector<std::pair<int32_t, int32_t>> dark;
    for (int32_t y = 0; y < image.Height(); ++y)
      for (int32_t x = 0; x < image.Width(); ++x)
        if (platform::GreenOf(pixels.Pixel(x, y)) < 128) {
          ++ink.count;
          ++ink.row_counts[static_cast<size_t>(y)];
          if (x < cell.Left || x >= cell.Right || y < cell.Top || y >= cell.Bottom) ++ink.outside_cell;
          dark.emplace_back(x, y);
        }
    if (dark.empty()) return ink;
    const auto [least, most] = std::minmax_element(dark.begin(), dark.end());
    ink.width = most->first - least->first + 1;
    const int32_t middle = (dark.front().second + dark.back().second) / 2;
    for (const auto& [x, y] : dark) {
      if (y < middle) {
        upper_x += x;
        ++upper;
      } else {
        lower_x += x;
        ++lower;
      }
    }
    if (upper > 0 && lower > 0) ink.slant = upper_x / upper - lower_x / lower;
    return ink;
  }

  // The longest run of rows in a row each of which holds at least n dark pixels.
  static int32_t RowsWithAtLeast(const TInk& ink, int32_t n) {
    int32_t rows = 0;
    for (int32_t count : ink.row_counts) rows += count >= n ? 1 : 0;
    return rows;
  }

  // Rows with any ink, top to bottom.
  static std::vector<int32_t> InkedRows(const TInk& ink) {
    std::vector<int32_t> rows;
    for (size_t y = 0; y < ink.row_counts.size(); ++y)
      if (ink.row_counts[y] > 0) rows.push_back(static_cast<int32_t>(y));
    return rows;
  }

  TFakeList list;
  TQMGvStringGrid grid;
};

TEST_F(CellStylesTest, EachFontStyleBitChangesTheTextAsItsStyleDoes) {
  const std::u16string text = u"IIIIIIII";
  const TInk regular = Painted(text, 0);
  ASSERT_GT(regular.count, 0);
  // Bit 1 adds nothing.
  EXPECT_EQ(Painted(text, 1).count, regular.count);

  const TInk bold = Painted(text, fsBold);
  EXPECT_GT(bold.count, regular.count * 5 / 4);

  const TInk italic = Painted(text, fsItalic);
  EXPECT_GT(italic.slant, regular.slant + 1.0);

  // A line across most of the text's width, which the bars alone never fill.
  const int32_t text_wide = regular.width * 4 / 5;
  EXPECT_EQ(RowsWithAtLeast(regular, text_wide), 0);
  const TInk underlined = Painted(text, fsUnderline);
  const TInk struck = Painted(text, fsStrikeOut);
  EXPECT_GE(RowsWithAtLeast(underlined, text_wide), 1);
  EXPECT_GE(RowsWithAtLeast(struck, text_wide), 1);
  // The underline lies below the bars, the strike-out across them.
  const std::vector<int32_t> bars = InkedRows(regular);
  const auto line_row = [&](const TInk& ink) {
    for (size_t y = 0; y < ink.row_counts.size(); ++y)
      if (ink.row_counts[y] >= text_wide) return static_cast<int32_t>(y);
    return -1;
  };
  EXPECT_GE(line_row(underlined), bars.back() - 1);
  EXPECT_GT(line_row(struck), bars.front() + 1);
  EXPECT_LT(line_row(struck), bars.back() - 1);
}

TEST_F(CellStylesTest, TextLongerThanItsCellIsCutAtTheCellsEdge) {
  const std::u16string long_text(80, u'W');
  for (uint8_t alignment : {1, 0, 2}) {
    datamodel::grid_head_type32 heading = list.GridHeadings().GetHeading(TFakeList::kWord);
    heading.alignment = alignment;
    list.GridHeadings().SetHeading(TFakeList::kWord, heading);
    const TInk ink = Painted(long_text, fsBold);
    EXPECT_GT(ink.count, 0) << "alignment " << int{alignment};
    EXPECT_EQ(ink.outside_cell, 0) << "alignment " << int{alignment};
  }
}

TEST_F(CellStylesTest, AWrappingColumnBreaksItsTextIntoLinesWithinTheCell) {
  grid.Font.Size = 10;  // several lines in the cell
  const std::u16string words = u"one two three four five six seven eight nine ten eleven twelve";
  const std::vector<int32_t> single = InkedRows(Painted(words, 0));
  const TInk wrapped = Painted(words, 0, true);
  const std::vector<int32_t> lines = InkedRows(wrapped);
  ASSERT_FALSE(single.empty());
  ASSERT_FALSE(lines.empty());
  // A second line of text under the first.
  EXPECT_GT(lines.back() - lines.front(), (single.back() - single.front()) * 3 / 2);
  EXPECT_EQ(wrapped.outside_cell, 0);
}

}  // namespace
}  // namespace qm::views
