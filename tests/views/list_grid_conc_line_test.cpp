// Concordance-line cells of a list grid: painted by the line painter with
// the search word at the cell's centre, and, in a tall cell, with the
// longest context the owner can give that still fits.
#include <gtest/gtest.h>

#include <string>

#include "fake_list.h"
#include "platform/ui/image.h"
#include "tests/views/picture_pixels.h"
#include "views/list_grid.h"

namespace qm::views {
namespace {

using platform::TColor;
using platform::TRect;
using testing::TFakeList;

// Paints a small grid into an image and reads back pixels, layout state and call counts.
// On_DataTweak turns the word column into a concordance cell by filling the cell record, and the
// stretches list gives the search word this background, so a test can find it by colour. Painting
// is what sets all this going: the grid asks the owner for cell data and, where the row is tall,
// for longer context.
constexpr TColor kSearchWordBackground = 0x0000FF;

class ListGridConcLineTest : public ::testing::Test {
protected:
  void SetUp() override {
    list.AddEntry(u"cat", 3);
    list.AddEntry(u"dog", 2);
    grid.SetBounds(0, 0, 500, 120);
    grid.MatchGridToListType(platform::list_type::NoList, 11, &list);
    grid.SetColWidths(TFakeList::kWord, 300);
    TExtraFontRec search_word;
    // Characters count from 1: in "the big cat", c is the 9th and t the 11th, which matches
    // midpoint 9 and the three hit characters below.
    search_word.first_char = 9;
    search_word.last_char = 11;
    search_word.background = kSearchWordBackground;
    search_word.colour = platform::clWhite;
    stretches.Add(search_word);
    grid.ConcLineStretches = &stretches;
    grid.On_DataTweak = [this](TQMGvStringGrid&, int32_t column, int32_t, grid_alternatives, bool,
                               TGridCellRec& rec) {
      if (column != TFakeList::kWord) return;
      rec.alignment = kAlignConcordanceLine;
      rec.conc_line = line;
      rec.midpoint = 9;
      rec.hit_characters = 3;
    };
    grid.SelectACell(TFakeList::kFreq, 2);  // keep the probed cell unselected
  }

  platform::TBitmap Painted() {
    platform::TImage image(grid.Width(), grid.Height());
    grid.PaintTo(image.Canvas(), 0, 0);
    return testing::PixelsOf(image);
  }

  TFakeList list;
  TQMGvStringGrid grid;
  TExtraFontList stretches;
  std::u16string line = u"the big cat sat on the mat";
};

TEST_F(ListGridConcLineTest, TheSearchWordIsPaintedFromTheCellsCentreInItsOwnLook) {
  const TRect cell = grid.CellRect(TFakeList::kWord, 1);
  const platform::TBitmap pixels = Painted();
  int32_t first = -1;
  // Goes column by column, so the first match is the leftmost pixel of the word's background;
  // break leaves only the inner loop, and first ends the outer one.
  for (int32_t x = cell.Left; x < cell.Right && first < 0; ++x)
    for (int32_t y = cell.Top; y < cell.Bottom; ++y)
      if (pixels.Pixel(x, y) == kSearchWordBackground) {
        first = x;
        break;
      }
  EXPECT_EQ(first, cell.Left + cell.Width() / 2);
  ASSERT_FALSE(grid.DrawTextForGrid.LastLayout().rows.empty());
}

TEST_F(ListGridConcLineTest, ATallCellTakesTheLongestContextThatStillFits) {
  grid.SetRowHeights(1, 100);
  int asked = 0;
  std::u16string longest;
  grid.On_SourceFileNeededAndAvailable = [&](TQMGvStringGrid&, int32_t, int32_t) { return ++asked <= 20; };
  grid.On_SourceFileReRead = [&](TQMGvStringGrid&, int32_t, int32_t) {
    TGridCellRec rec;
    // The first request gives 20 letters on each side, 57 characters in all, and each later one 20
    // more a side. Because a space precedes "the", c is then character 30, which is the size plus
    // 10.
    const std::u16string more(static_cast<std::size_t>(asked) * 20, u'x');
    rec.conc_line = more + u" the big cat sat " + more;
    rec.midpoint = static_cast<int32_t>(more.size()) + 10;
    rec.hit_characters = 3;
    rec.alignment = kAlignConcordanceLine;
    return rec;
  };
  int tweaked_with_longer = 0;
  auto tweak = grid.On_DataTweak;
  grid.On_DataTweak = [&](TQMGvStringGrid& g, int32_t column, int32_t row, grid_alternatives kind, bool text_only,
                          TGridCellRec& rec) {
    if (rec.conc_line.size() > line.size()) {
      ++tweaked_with_longer;
      longest = rec.conc_line;
      // Passing a longer line on would let the fixture's handler overwrite it with the short one.
      return;
    }
    tweak(g, column, row, kind, text_only, rec);
  };
  Painted();
  // Growing stops at the first context that no longer fits, well before
  // the owner runs out of text.
  EXPECT_GT(asked, 1);
  EXPECT_LE(asked, 11);
  EXPECT_EQ(tweaked_with_longer, 1);
  EXPECT_TRUE(grid.DrawTextForGrid.text_fits_within_Rect);
  EXPECT_FALSE(grid.DrawTextForGrid.fjust_measuring);
}

}  // namespace
}  // namespace qm::views
