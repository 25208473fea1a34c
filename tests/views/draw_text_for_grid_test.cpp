// Painting concordance lines into a cell of a picture, with text measured in
// the picture's own font: the search word starts at the cell's centre
// (shifted by the displacement, mirrored for right-to-left), nothing follows
// a last word, looks and bands, highlighting, lines from the concordance
// engine, and measuring without painting.
#include <gtest/gtest.h>

#include "platform/ui/image.h"
#include "tests/views/picture_pixels.h"
#include "platform/window/system_colours.h"
#include "views/draw_text_for_grid.h"

namespace qm::views {
namespace {

using platform::TBitmap;
using platform::TColor;
using platform::TRect;
using testing::kBlue;
using testing::kRed;

constexpr TColor kGreen = 0x00FF00;
constexpr uint8_t kOutputScreen = 0;
constexpr uint8_t kOutputPrinter = 4;

class DrawConcTextTest : public ::testing::Test {
protected:
  // The canvas reference below is bound to this picture, so the picture must be declared first.
  platform::TImage image{400, 40};
  platform::TCanvas& canvas = image.Canvas();
  platform::TFont font;
  TRect cell{0, 0, 400, 40};
  TDrawTextForGrid painter;

  TBitmap Snapshot() { return testing::PixelsOf(image); }

  // A stretch over 1-based characters first..last on a red background.
  static TExtraFontRec Red(int32_t first, int32_t last) {
    TExtraFontRec s;
    s.first_char = first;
    s.last_char = last;
    s.colour = platform::clWhite;
    s.background = kRed;
    return s;
  }

  // First and one-past-last column of colour in row y; {-1, -1} when none.
  static std::pair<int32_t, int32_t> Span(const TBitmap& b, int32_t y, TColor colour) {
    // Only the outermost matches are kept, so gaps go unnoticed: matches at 200 and 220 alone give
    // {200, 221}.
    int32_t first = -1;
    int32_t last = -1;
    for (int32_t x = 0; x < b.Width(); ++x)
      if (b.Pixel(x, y) == colour) {
        if (first < 0) first = x;
        last = x;
      }
    return {first, last < 0 ? -1 : last + 1};
  }

  int32_t Width(const std::u16string& s) {
    // The extent depends on the font set on the canvas, so the fixture's font is set before
    // measuring; expected widths then agree with the drawn text.
    canvas.Font = font;
    return canvas.TextExtent(s).cx;
  }

  TRect Draw(const std::u16string& line, int32_t midpoint, int32_t hit, const TExtraFontList* fonts,
             uint32_t lcid = 1033) {
    // midpoint is the 1-based first character of the search word and hit its length: 9 and 3 pick
    // "cat" out of "the big cat". Highlighting is off, and the output is the screen.
    return painter.DrawConcText(line, midpoint, hit, canvas, font, lcid, fonts, cell, false, false, kOutputScreen);
  }
};

TEST_F(DrawConcTextTest, SearchWordStartsAtTheCentreAndNothingFollowsALastWord) {
  TExtraFontList fonts;
  fonts.Add(Red(9, 11));
  Draw(u"the big cat", 9, 3, &fonts);
  // The cell is 400 wide, so its centre is column 200. A chunk takes one pixel more than its text,
  // hence the + 1 here and in the other spans.
  const TBitmap b = Snapshot();
  // Along the cell's bottom only the chunk's background shows.
  EXPECT_EQ(Span(b, 39, kRed), std::make_pair(200, 200 + Width(u"cat") + 1));
  // Checks every row to the right of the chunk, so even a stray pixel of text or background fails.
  for (int32_t y = 0; y < 40; ++y)
    for (int32_t x = 200 + Width(u"cat") + 1; x < 400; ++x) ASSERT_EQ(b.Pixel(x, y), platform::clWhite) << x << "," << y;
  bool text_before = false;
  for (int32_t y = 0; y < 40 && !text_before; ++y)
    for (int32_t x = 0; x < 200; ++x) text_before = text_before || b.Pixel(x, y) != platform::clWhite;
  EXPECT_TRUE(text_before);
  EXPECT_TRUE(painter.text_fits_within_Rect);
}

TEST_F(DrawConcTextTest, DisplacementShiftsTheSearchWordByWidthsOfN) {
  TExtraFontList fonts;
  fonts.Add(Red(9, 11));
  painter.HorizontalConcDisplacement = 3;
  Draw(u"the big cat", 9, 3, &fonts);
  // A positive displacement moves the search word to the right, here by three widths of "n" in the
  // drawing font.
  EXPECT_EQ(Span(Snapshot(), 39, kRed).first, 200 + 3 * Width(u"n"));
}

TEST_F(DrawConcTextTest, RightToLeftSearchWordEndsAtTheCentre) {
  TExtraFontList fonts;
  // Three letters and a space come first, so the word holds characters 5 to 7.
  fonts.Add(Red(5, 7));
  painter.fBidi = kRightToLeft;
  const std::u16string word = u"\u05D3\u05D4\u05D5";
  Draw(u"\u05D0\u05D1\u05D2 " + word + u" \u05D6\u05D7", 5, 3, &fonts, 1037);
  // Mirrored, the chunk's right edge meets the centre and its extra pixel falls on the left.
  EXPECT_EQ(Span(Snapshot(), 39, kRed), std::make_pair(200 - Width(word) - 1, 200));
}

TEST_F(DrawConcTextTest, ABandRunsAlongTheCellBottomUnderTheChunk) {
  TExtraFontList fonts;
  TExtraFontRec look = Red(9, 11);
  // With band at 1, the stretch added second colours the strip along the bottom, while the first
  // still colours the chunk; the order of the two Add calls matters.
  look.band = 1;
  TExtraFontRec band = Red(9, 11);
  band.background = kGreen;
  band.colour = kBlue;
  fonts.Add(look);
  fonts.Add(band);
  Draw(u"the big cat", 9, 3, &fonts);
  const TBitmap b = Snapshot();
  const int32_t right = 200 + Width(u"cat") + 1;
  // The tenth is an integer division, so this asks for a line at least ten pixels high before the
  // strip is examined.
  ASSERT_GE(canvas.TextExtent(u"Yy").cy / 10, 1);
  EXPECT_EQ(Span(b, 39, kGreen), std::make_pair(200, right));
  // The dash covers columns 202 to 206, the gap 207 to 211, and the next dash starts at 212.
  EXPECT_EQ(b.Pixel(202, 38), kBlue);   // a dash starts two pixels in
  EXPECT_EQ(b.Pixel(206, 38), kBlue);
  EXPECT_EQ(b.Pixel(207, 38), kGreen);  // then a gap of five
  EXPECT_EQ(b.Pixel(212, 38), kBlue);
}

TEST_F(DrawConcTextTest, HighlightShowsOnScreenButNotOnPaper) {
  painter.DrawConcText(u"the big cat", 9, 3, canvas, font, 1033, nullptr, cell, true, false, kOutputScreen);
  // clHighlight names a system colour, so it has to be turned into its actual RGB value before it
  // can equal a pixel.
  EXPECT_EQ(Snapshot().Pixel(0, 0), platform::ColorToRGB(platform::clHighlight));
  // Drawn over the highlighted cell without clearing it first, so white here also shows that the
  // background is repainted.
  painter.DrawConcText(u"the big cat", 9, 3, canvas, font, 1033, nullptr, cell, true, false, kOutputPrinter);
  EXPECT_EQ(Snapshot().Pixel(0, 0), platform::clWhite);
}

TEST_F(DrawConcTextTest, LineFromTheConcordanceEngineDrawsItsSearchWordInItsLook) {
  concordance::TDisplayLine line;
  line.text = u"the big cat sat ";
  // Positions in an engine line count from 0, so "cat" is at 8 here and at 9 in the calls to
  // DrawConcText.
  line.hit_position = 8;
  line.hit_length = 3;
  concordance::TSortAndTagMergedRec run;
  run.category = concordance::TExtraFontCategory::search_word;
  run.string_position = 8;
  run.words_length = 3;
  line.spans.Add(run);
  TConcLineLooks looks;
  // The look carries no character range of its own; the run says which characters it applies to.
  looks.search_word = Red(0, 0);
  painter.DrawDisplayLine(line, looks, canvas, font, 1033, cell, false, false, kOutputScreen);
  EXPECT_EQ(Span(Snapshot(), 39, kRed), std::make_pair(200, 200 + Width(u"cat") + 1));
}

TEST_F(DrawConcTextTest, MeasuringPaintsNothingAndGrowsTheCell) {
  std::u16string line;
  // Sixty words of five characters each, spaces included. Character 151 starts the 31st word, so
  // thirty words precede the search word and there is text to wrap both ways.
  for (int i = 0; i < 60; ++i) line += u"word ";
  painter.fjust_measuring = true;
  const TRect grown = Draw(line, 151, 4, nullptr);
  // The returned rectangle grows downwards for the rows after the search word and upwards for
  // those before it; the cell passed in stays as it was.
  EXPECT_GT(grown.Bottom, cell.Bottom);
  EXPECT_LT(grown.Top, cell.Top);
  const TBitmap b = Snapshot();
  for (int32_t y = 0; y < 40; ++y)
    for (int32_t x = 0; x < 400; ++x) ASSERT_EQ(b.Pixel(x, y), platform::clWhite);
}

TEST_F(DrawConcTextTest, WrappedRowsGoUpBeforeAndDownAfterTheSearchWordRow) {
  platform::TImage tall(400, 120);
  std::u16string line;
  for (int i = 0; i < 60; ++i) line += u"word ";
  painter.DrawConcText(line, 151, 4, tall.Canvas(), font, 1033, nullptr, {0, 0, 400, 120}, false, false, kOutputScreen);
  const TBitmap b = testing::PixelsOf(tall);
  const int32_t lh = tall.Canvas().TextExtent(u"Yy").cy;
  // The search word's row is centred in the picture's height; the rows above and below are found
  // from it by whole line heights.
  const int32_t y0 = (120 - lh) / 2;
  // Ink between rows y0 - lh .. y0 (the row above) and y0 + lh .. y0 + 2 lh
  // (the row below, which starts at the left margin).
  auto first_ink = [&](int32_t top) {
    // Columns form the outer loop, so the first hit is the leftmost ink of the row; -1 means the
    // row is empty.
    for (int32_t x = 0; x < 400; ++x)
      for (int32_t y = top; y < top + lh; ++y)
        if (b.Pixel(x, y) != platform::clWhite) return x;
    return -1;
  };
  EXPECT_GE(first_ink(y0 - lh), 0);
  const int32_t below = first_ink(y0 + lh);
  // Text starts two pixels inside the cell. The upper limit allows for blank space at the left of
  // the first letter.
  EXPECT_GE(below, 2);
  EXPECT_LT(below, 2 + Width(u"w"));
}

TEST_F(DrawConcTextTest, TextTooLongForTheCellIsCutAndSaysSo) {
  std::u16string line;
  for (int i = 0; i < 60; ++i) line += u"word ";
  // The same line as in the measuring test, but in painting mode the cell keeps its size, so the
  // text that finds no room is left out and the flag turns false.
  Draw(line, 151, 4, nullptr);
  EXPECT_FALSE(painter.text_fits_within_Rect);
}

}  // namespace
}  // namespace qm::views
