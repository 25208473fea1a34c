// Laying out a concordance line's chunks around the cell's centre: rows
// forward and back, wrapping, the fit test and the growth while measuring,
// the mirrored room of right-to-left lines and coloured rows.
#include <gtest/gtest.h>

#include <vector>

#include "views/conc_line_layout.h"
#include "tests/views/fixed_width_text.h"

namespace qm::views {
namespace {

using testing::TenPerCharacter;

// "w0 w1 ... wn": words of two characters and single spaces.
std::u16string Words(int n) {
  std::u16string s;
  for (int i = 0; i < n; ++i) {
    if (i > 0) s += u' ';
    s += u'w';
    s += static_cast<char16_t>(u'a' + i % 26);
  }
  return s;
}

TConcLineGeometry Cell(int32_t width, int32_t height, int32_t x0, int32_t y0) {
  TConcLineGeometry g;
  g.rect = {0, 0, width, height};
  g.x0 = x0;
  g.y0 = y0;
  g.line_height = 10;
  return g;
}

const TConcLineRow* RowOf(const TConcLineLayout& layout, int32_t row, bool forward) {
  for (const TConcLineRow& r : layout.rows)
    if (r.row == row && r.forward == forward) return &r;
  return nullptr;
}

TEST(ConcLineLayout, LastWordAsSearchWordLeavesNothingAfterIt) {
  TWordChunkList chunks(TExtraFontRec{}, true, u' ');
  const int32_t k = chunks.LoadFrom(u"a big cat", 7, 3, nullptr, TenPerCharacter, 1033, kLeftToRight, false);
  const TConcLineLayout layout = LayOutConcLine(chunks, k, Cell(200, 14, 100, 0));
  ASSERT_NE(RowOf(layout, 0, true), nullptr);
  EXPECT_EQ(RowOf(layout, 0, true)->chunks, std::vector<int32_t>{4});
  EXPECT_EQ(RowOf(layout, 0, false)->chunks, (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_TRUE(layout.text_fits_within_Rect);
}

TEST(ConcLineLayout, ChunksWrapDownAfterAndUpBeforeTheSearchWord) {
  // Words of 20 + 1 pixels and spaces of 10 + 1: from the centre of a cell
  // 100 wide there are 48 pixels each way, a full row holds 96.
  TWordChunkList chunks(TExtraFontRec{}, true, u' ');
  const int32_t k = chunks.LoadFrom(Words(21), 31, 2, nullptr, TenPerCharacter, 1033, kLeftToRight, false);
  ASSERT_EQ(k, 20);
  const TConcLineLayout layout = LayOutConcLine(chunks, k, Cell(100, 200, 50, 95));
  EXPECT_TRUE(layout.text_fits_within_Rect);
  EXPECT_EQ(RowOf(layout, 0, true)->chunks, (std::vector<int32_t>{20, 21}));
  EXPECT_EQ(RowOf(layout, 1, true)->chunks, (std::vector<int32_t>{22, 23, 24, 25, 26, 27}));
  EXPECT_EQ(RowOf(layout, 4, true)->chunks, (std::vector<int32_t>{40}));
  EXPECT_EQ(RowOf(layout, 0, false)->chunks, (std::vector<int32_t>{17, 18, 19}));
  EXPECT_EQ(RowOf(layout, -1, false)->chunks, (std::vector<int32_t>{11, 12, 13, 14, 15, 16}));
  EXPECT_EQ(RowOf(layout, -2, false)->chunks, (std::vector<int32_t>{5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(RowOf(layout, -3, false)->chunks, (std::vector<int32_t>{0, 1, 2, 3, 4}));
}

TEST(ConcLineLayout, ARowBeyondTheCellStopsTheLayoutUnlessMeasuring) {
  TWordChunkList chunks(TExtraFontRec{}, true, u' ');
  const int32_t k = chunks.LoadFrom(Words(10), 1, 2, nullptr, TenPerCharacter, 1033, kLeftToRight, false);
  TConcLineGeometry g = Cell(100, 14, 50, 0);
  const TConcLineLayout cut = LayOutConcLine(chunks, k, g);
  EXPECT_FALSE(cut.text_fits_within_Rect);
  EXPECT_EQ(cut.rows.size(), 1u);
  EXPECT_EQ(cut.rect, g.rect);

  g.just_measuring = true;
  const TConcLineLayout measured = LayOutConcLine(chunks, k, g);
  EXPECT_TRUE(measured.text_fits_within_Rect);
  EXPECT_EQ(measured.rows.size(), 4u);
  EXPECT_EQ(measured.rect.Bottom, 14 + 3 * 10);
  EXPECT_EQ(measured.rect.Top, 0);
}

TEST(ConcLineLayout, MeasuringGrowsByAtMostEightLines) {
  TWordChunkList chunks(TExtraFontRec{}, true, u' ');
  const int32_t k = chunks.LoadFrom(Words(200), 1, 2, nullptr, TenPerCharacter, 1033, kLeftToRight, false);
  TConcLineGeometry g = Cell(100, 14, 50, 0);
  g.just_measuring = true;
  const TConcLineLayout measured = LayOutConcLine(chunks, k, g);
  EXPECT_FALSE(measured.text_fits_within_Rect);
  EXPECT_EQ(measured.rect.Bottom, 14 + kMaxMeasuredGrowth * 10);
}

TEST(ConcLineLayout, RightToLeftRunsOnTowardsTheLeftMargin) {
  // The centre is 20 pixels from the left and 78 from the right: read from
  // the right, what follows the search word has the short side.
  TWordChunkList chunks(TExtraFontRec{}, true, u' ');
  const int32_t k = chunks.LoadFrom(u"\u05D0\u05D0 \u05D1\u05D1 \u05D2\u05D2 \u05D3\u05D3", 4, 2, nullptr, TenPerCharacter,
                                    1037, kRightToLeft, false);
  TConcLineGeometry g = Cell(100, 100, 20, 45);
  g.direction = kRightToLeft;
  const TConcLineLayout layout = LayOutConcLine(chunks, k, g);
  EXPECT_EQ(RowOf(layout, 0, true)->chunks, (std::vector<int32_t>{2}));
  EXPECT_EQ(RowOf(layout, 1, true)->chunks, (std::vector<int32_t>{3, 4, 5, 6}));
  EXPECT_EQ(RowOf(layout, 0, false)->chunks, (std::vector<int32_t>{0, 1}));
}

TEST(ConcLineLayout, RowsAreColouredByTheRangeOfColouredChunks) {
  TExtraFontList fonts;
  TExtraFontRec stretch;
  stretch.first_char = 1;
  stretch.last_char = 2;
  fonts.Add(stretch);
  stretch.first_char = 31;
  stretch.last_char = 32;
  fonts.Add(stretch);
  TWordChunkList chunks(TExtraFontRec{}, true, u' ');
  const int32_t k = chunks.LoadFrom(Words(21), 31, 2, &fonts, TenPerCharacter, 1033, kLeftToRight, false);
  ASSERT_EQ(chunks.first_coloured, 0);
  ASSERT_EQ(chunks.last_coloured, 20);
  const TConcLineLayout layout = LayOutConcLine(chunks, k, Cell(100, 200, 50, 95));
  // A forward row counts as coloured when it holds a chunk at or before the
  // last coloured one; a backward row when it holds one at or after the first.
  EXPECT_TRUE(RowOf(layout, 0, true)->coloured);
  EXPECT_FALSE(RowOf(layout, 1, true)->coloured);
  EXPECT_TRUE(RowOf(layout, 0, false)->coloured);
  EXPECT_TRUE(RowOf(layout, -2, false)->coloured);
}

TEST(ConcLineLayout, NoSearchChunkLaysOutNothing) {
  TWordChunkList chunks(TExtraFontRec{}, true, u' ');
  const TConcLineLayout layout = LayOutConcLine(chunks, -1, Cell(100, 14, 50, 0));
  EXPECT_TRUE(layout.rows.empty());
  EXPECT_TRUE(layout.text_fits_within_Rect);
}

}  // namespace
}  // namespace qm::views
