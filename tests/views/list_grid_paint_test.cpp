// Painting a bound list grid: a picture of its cells, probed at the
// pixels that show plot ticks, row markers, the sort mark, a category
// colour, a deleted entry's text and the selection.
#include <gtest/gtest.h>

#include "fake_list.h"
#include "platform/ui/image.h"
#include "tests/platform/ui/ui_test_files.h"
#include "views/list_grid.h"
#include "tests/views/plot_colours.h"

namespace qm::views {
namespace {

using platform::TBitmap;
using platform::TColor;
using platform::TRect;
using testing::TFakeList;
using testing::kFrame;
using testing::kSeveralHits;
using testing::kTick;

// Builds a three-entry fake list, binds it to a grid and checks single pixels of the painted
// result. SetUp gives the entries different traits for the probes to tell apart: entry 0 has plot
// positions and a mark, entry 1 is deleted, and entry 2 gets a category colour through the tweak
// handler. Each test takes cell rectangles from the grid, calls Painted() and reads the bitmap at
// offsets from them. Row 0 is the heading, so entry n stands in row n + 1. Changes to the list or
// grid must come before Painted(), which draws the state of that moment.
constexpr TColor kListDivision = 0xC0C0C0;
constexpr TColor kDeletedText = 0x0000FF;
constexpr TColor kCategory = 0x80FFFF;

class ListGridPaintTest : public ::testing::Test {
protected:
  void SetUp() override {
    list.AddEntry(u"alpha", 1200).share = 50;
    list.AddEntry(u"beta", 800).share = 33.3f;
    list.AddEntry(u"gamma", 400).share = 16.7f;
    // 100 positions over 80 pixels: position 10 at pixel 8, three hits on
    // pixel 48; division lines fall on pixels 10, 20, ... 70.
    list.Entry(0).positions = {10, 60, 60, 60};
    list.Entry(0).text_length = 100;
    list.SetMarcacao(0, 1);
    list.SetEntryDeleted(1, true);
    datamodel::grid_head_type32 freq = list.GridHeadings().GetHeading(TFakeList::kFreq);
    freq.sort_mark = datamodel::TSortMark::Descending;
    // The heading was changed in a local variable, so the sort mark reaches the list only when it
    // is written back here.
    list.GridHeadings().SetHeading(TFakeList::kFreq, freq);

    grid.SetBounds(0, 0, TFakeList::kColumns * 81, 100);
    grid.MatchGridToListType(platform::list_type::NoList, 11, &list);
    grid.RulerAndPlotFeatures = {.tick = kTick, .several_hits = kSeveralHits, .division = kListDivision,
                                 .frame = kFrame, .divisions = 8};
    grid.Colours.deleted_text = kDeletedText;
    grid.On_DataTweak = [](TQMGvStringGrid&, int32_t column, int32_t entry, grid_alternatives, bool,
                           TGridCellRec& rec) {
      if (column == TFakeList::kShare && entry == 2) {
        rec.category_colour_set = true;
        rec.back_colour = kCategory;
      }
    };
  }

  // The picture goes through a PNG file and back, so the probes see what was saved. The bitmap is
  // read before the scratch folder goes out of scope.
  TBitmap Painted() {
    platform::testing::TScratchFolder folder;
    const std::string path = folder.File("list_grid.png");
    platform::TImage image(grid.Width(), grid.Height());
    grid.PaintTo(image.Canvas(), 0, 0);
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(image.SaveToPng(path));
    return platform::testing::ReadPng(path);
  }

  int32_t MiddleOf(const TRect& r) const { return (r.Top + r.Bottom) / 2; }

  // One exact match anywhere in the rectangle is enough, which suits text whose glyph pixels are
  // not known beforehand. Right and Bottom are exclusive, and an empty rectangle gives false.
  bool HasPixelNear(const TBitmap& pixels, const TRect& r, TColor colour) const {
    for (int32_t y = r.Top; y < r.Bottom; ++y)
      for (int32_t x = r.Left; x < r.Right; ++x)
        if (pixels.Pixel(x, y) == colour) return true;
    return false;
  }

  TFakeList list;
  TQMGvStringGrid grid;
};

TEST_F(ListGridPaintTest, APlotCellShowsItsFrameDivisionsAndTicks) {
  const TRect cell = grid.CellRect(TFakeList::kPlot, 1);
  const TBitmap pixels = Painted();
  ASSERT_EQ(pixels.Width(), grid.Width());
  const int32_t y = MiddleOf(cell);
  EXPECT_EQ(pixels.Pixel(cell.Left, y), kFrame);
  EXPECT_EQ(pixels.Pixel(cell.Right - 1, y), kFrame);
  EXPECT_EQ(pixels.Pixel(cell.Left + 8, y), kTick);
  EXPECT_EQ(pixels.Pixel(cell.Left + 48, y), kSeveralHits);  // three hits on one pixel
  EXPECT_EQ(pixels.Pixel(cell.Left + 10, y), kListDivision);
  // Offset 25 lies between the division lines at 20 and 30 and clear of the ticks at 8 and 48, so
  // only background can show.
  EXPECT_EQ(pixels.Pixel(cell.Left + 25, y), grid.Colours.normal_background);
  // A row without positions shows only its background.
  const TRect empty = grid.CellRect(TFakeList::kPlot, 2);
  EXPECT_EQ(pixels.Pixel(empty.Left + 8, MiddleOf(empty)), grid.Colours.normal_background);
}

TEST_F(ListGridPaintTest, AMarkedRowShowsItsMarkerInTheRowNumberColumn) {
  // The one-pixel image is there only for its canvas, which measures an "i" in the grid's fixed
  // font. The marker is probed in multiples of that width, so the offsets follow the font.
  platform::TImage measure(1, 1);
  measure.Canvas().Font = grid.FixedFont;
  const int32_t w = measure.Canvas().TextExtent(u"i").cx;
  const TRect marked = grid.CellRect(0, 1);
  const TRect unmarked = grid.CellRect(0, 3);
  const TBitmap pixels = Painted();
  EXPECT_EQ(pixels.Pixel(marked.Left + 3 * w, MiddleOf(marked)), Standard_Colours(19));
  EXPECT_EQ(pixels.Pixel(marked.Left + 2 * w, MiddleOf(marked)), 0x800080u);  // its outline
  EXPECT_NE(pixels.Pixel(unmarked.Left + 3 * w, MiddleOf(unmarked)), Standard_Colours(19));
}

TEST_F(ListGridPaintTest, TheSortColumnsHeadingShowsItsMark) {
  const TRect heading = grid.CellRect(TFakeList::kFreq, 0);
  const TRect other = grid.CellRect(TFakeList::kShare, 0);
  const TBitmap pixels = Painted();
  EXPECT_EQ(pixels.Pixel(heading.Right - 10, heading.Bottom - 5), platform::clRed);  // the wide end, on top
  EXPECT_NE(pixels.Pixel(other.Right - 10, other.Bottom - 5), platform::clRed);
}

TEST_F(ListGridPaintTest, CellsTakeTheirCategoryDeletedAndSelectedColours) {
  // Focus goes to the same row as the category cell, so the test also shows that selecting one
  // cell leaves its neighbour's category colour alone.
  grid.FocusCell(TFakeList::kFreq, 3, false);
  const TRect category = grid.CellRect(TFakeList::kShare, 3);
  const TRect deleted = grid.CellRect(TFakeList::kWord, 2);
  const TRect kept = grid.CellRect(TFakeList::kWord, 3);
  const TRect selected = grid.CellRect(TFakeList::kFreq, 3);
  const TBitmap pixels = Painted();
  // Two pixels in from the corner the probe should meet the cell's background and not its text.
  EXPECT_EQ(pixels.Pixel(category.Left + 2, category.Top + 2), kCategory);
  EXPECT_TRUE(HasPixelNear(pixels, deleted, kDeletedText));
  EXPECT_FALSE(HasPixelNear(pixels, kept, kDeletedText));
  EXPECT_EQ(pixels.Pixel(selected.Left + 2, selected.Top + 2), grid.Colours.selection_background);
}

TEST_F(ListGridPaintTest, ABusyListPaintsNoData) {
  list.SetListBusy(true);
  const TRect plot = grid.CellRect(TFakeList::kPlot, 1);
  const TBitmap pixels = Painted();
  // Offset 8 is where the tick for position 10 stands when the list is not busy.
  EXPECT_EQ(pixels.Pixel(plot.Left + 8, MiddleOf(plot)), grid.Colours.normal_background);
}

TEST_F(ListGridPaintTest, ACaptionWiderThanItsColumnWrapsOntoTheHeadingsSecondLine) {
  // Lists the rows that hold a dark pixel, each once because of the break, from top to bottom, so
  // front() and back() are the first and last inked rows. Only green is tested, so pure red would
  // count as dark too.
  const auto dark_rows = [](const TBitmap& pixels, const TRect& r) {
    std::vector<int32_t> rows;
    for (int32_t y = r.Top; y < r.Bottom; ++y)
      for (int32_t x = r.Left; x < r.Right; ++x)
        if (platform::GreenOf(pixels.Pixel(x, y)) < 100) {
          rows.push_back(y);
          break;
        }
    return rows;
  };
  const TRect short_caption = grid.CellRect(TFakeList::kWord, 0);
  list.GridHeadings().SetCaption(TFakeList::kWord, u"words of the texts");
  // Matching again lets the grid take up the caption changed after SetUp bound the list.
  grid.MatchGridToListType(platform::list_type::NoList, 11, &list);
  const TRect long_caption = grid.CellRect(TFakeList::kWord, 0);
  const TBitmap pixels = Painted();
  const int32_t second_line = long_caption.Top + long_caption.Height() / 2;
  const std::vector<int32_t> rows = dark_rows(pixels, long_caption);
  ASSERT_FALSE(rows.empty());
  EXPECT_GE(rows.back(), second_line);
  EXPECT_LT(rows.front(), second_line);
  // The longer caption must fit by wrapping alone: neither the column's width nor the heading's
  // height may change.
  EXPECT_EQ(short_caption, long_caption);
}

TEST_F(ListGridPaintTest, RightToLeftTextEndsAtTheCellsRightMargin) {
  const auto dark_columns = [](const TBitmap& pixels, const TRect& r) {
    std::vector<int32_t> columns;
    for (int32_t x = r.Left; x < r.Right; ++x)
      for (int32_t y = r.Top; y < r.Bottom; ++y)
        if (platform::GreenOf(pixels.Pixel(x, y)) < 100) {
          columns.push_back(x);
          break;
        }
    return columns;
  };
  const TRect word = grid.CellRect(TFakeList::kWord, 3);  // "gamma", left-aligned
  const std::vector<int32_t> left_to_right = dark_columns(Painted(), word);
  ASSERT_FALSE(left_to_right.empty());
  // In a cell 80 pixels wide the ink must start before pixel 20 and, by the next check, end before
  // pixel 60.
  EXPECT_LT(left_to_right.front(), word.Left + word.Width() / 4);
  EXPECT_LT(left_to_right.back(), word.Right - word.Width() / 4);

  platform::fixed_lang_details_rec32 arabic;
  arabic.SetLCID(1025);
  grid.SetLanguage(arabic);
  // The rectangle is asked for again because the language was changed after the first one was
  // taken.
  const TRect shown = grid.CellRect(TFakeList::kWord, 3);
  const std::vector<int32_t> right_to_left = dark_columns(Painted(), shown);
  ASSERT_FALSE(right_to_left.empty());
  EXPECT_GT(right_to_left.front(), shown.Left + shown.Width() / 4);
  EXPECT_GT(right_to_left.back(), shown.Right - shown.Width() / 4);
  // The text must end near the right edge without touching it, which leaves a margin of at least
  // two pixels.
  EXPECT_LT(right_to_left.back(), shown.Right - 2);
}

TEST_F(ListGridPaintTest, AHiddenColumnPaintsNothing) {
  grid.SetColWidths(TFakeList::kPlot, 0);
  const TRect next = grid.CellRect(TFakeList::kDate, 1);
  const TBitmap pixels = Painted();
  // A plot still painted at its old width would put its first tick at this offset in the column
  // that follows.
  EXPECT_NE(pixels.Pixel(next.Left + 8, MiddleOf(next)), kTick);
}

}  // namespace
}  // namespace qm::views
