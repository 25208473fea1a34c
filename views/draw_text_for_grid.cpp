// Painting a concordance line into a cell through a canvas.
#include "views/draw_text_for_grid.h"

#include <algorithm>

#include "platform/window/system_colours.h"

namespace qm::views {

using platform::TCanvas;
using platform::TColor;
using platform::TRect;

namespace {

// Draws a concordance line in a cell, or only measures it. DrawConcText prepares the font, splits
// the text into measured chunks, has them laid out around the search word, and then paints the
// rows unless it is measuring. The font must be on the canvas before any width is taken, and the
// painting helpers rely on the canvas, layout and highlight state set at the start of that call.
constexpr int32_t kDashLength = 5;

// The canvas's pen, brush and font as they were, put back on leaving.
class TSavedCanvasState {
public:
  explicit TSavedCanvasState(TCanvas& canvas) : fCanvas(canvas), fPen(canvas.Pen), fBrush(canvas.Brush), fFont(canvas.Font) {}
  ~TSavedCanvasState() {
    // Runs on each way out of the drawing, including the early return for an empty line.
    fCanvas.Pen = fPen;
    fCanvas.Brush = fBrush;
    fCanvas.Font = fFont;
  }
  TSavedCanvasState(const TSavedCanvasState&) = delete;
  TSavedCanvasState& operator=(const TSavedCanvasState&) = delete;

private:
  TCanvas& fCanvas;
  platform::TPen fPen;
  platform::TBrush fBrush;
  platform::TFont fFont;
};

void FillWith(TCanvas& canvas, const TRect& r, TColor colour) {
  // The brush keeps this colour afterwards, so text drawn next needs SelectLook first to get its
  // own background.
  canvas.Brush.Color = colour;
  canvas.FillRect(r);
}

}  // namespace

TDrawTextForGrid::TDrawTextForGrid() {
  fdefault_ColoursAndFont.colour = platform::clBlack;
  fdefault_ColoursAndFont.background = platform::clWhite;
  // System colours are turned into fixed RGB values here, so a later change of theme does not
  // reach this object.
  fdefault_ColoursAndFont.highlight_colour = platform::ColorToRGB(platform::clHighlightText);
  fdefault_ColoursAndFont.highlight_background = platform::ColorToRGB(platform::clHighlight);
  fdefault_ColoursAndFont.is_default = 1;
}

void TDrawTextForGrid::SetFontAndLanguageFeatures(const platform::TFont& AFont, uint32_t anLCID,
                                                  const TExtraFontList* AnExtraFontList) {
  LogRec = AFont;
  fLCID = anLCID;
  // Only the pointer is kept: the caller's list must live until the drawing is done.
  fExtraFontList = AnExtraFontList;
}

TRect TDrawTextForGrid::DrawDisplayLine(const concordance::TDisplayLine& line, const TConcLineLooks& looks,
                                        TCanvas& canvas, const platform::TFont& AFont, uint32_t anLCID, TRect R,
                                        bool Ahighlighted, bool APaddingSW, uint8_t Outputting) {
  const TExtraFontList fonts = ExtraFontListFromDisplayLine(line, looks);
  // The hit position is passed on one higher, so a hit at 0 becomes midpoint 1.
  return DrawConcText(line.text, line.hit_position + 1, line.hit_length, canvas, AFont, anLCID, &fonts, R,
                      Ahighlighted, APaddingSW, Outputting);
}

TRect TDrawTextForGrid::DrawConcText(const std::u16string& all_lines, int32_t midpoint, int32_t hit_characters,
                                     TCanvas& canvas, const platform::TFont& AFont, uint32_t anLCID,
                                     const TExtraFontList* AnExtraFontList, TRect R, bool Ahighlighted,
                                     bool APaddingSW, uint8_t Outputting) {
  const TSavedCanvasState saved(canvas);
  fCanvas = &canvas;
  SetFontAndLanguageFeatures(AFont, anLCID, AnExtraFontList);
  canvas.Font = LogRec;
  canvas.Brush.Style = platform::TBrushStyle::bsSolid;
  space_width = canvas.TextExtent(u" ").cx;
  text_fits_within_Rect = true;
  // Clears the previous line's rows, which would otherwise remain when the text is empty.
  fLayout = TConcLineLayout{};
  fLayout.rect = R;
  fhighlighted = false;
  if (!fjust_measuring) {
    // Monochrome printing forces the highlight colours whatever the caller asked for and wherever
    // the output goes.
    fhighlighted = (Ahighlighted && Outputting <= kOutputFileExport) || fprint_monochrome;
    FillWith(canvas, R, fhighlighted ? fdefault_ColoursAndFont.highlight_background : fdefault_ColoursAndFont.background);
  }
  const int32_t lh = canvas.TextExtent(u"Yy").cy;
  // The background is already filled by now, so an empty line still paints a clean cell.
  if (all_lines.empty()) return R;

  TWordChunkList chunks(fdefault_ColoursAndFont, true, searchword_padding_character);
  const int32_t search_chunk =
      chunks.LoadFrom(all_lines, midpoint, hit_characters, fExtraFontList,
                      [&](const std::u16string& text) { return canvas.TextExtent(text).cx; }, fLCID, fBidi, APaddingSW);
  TConcLineGeometry g;
  g.rect = R;
  // The displacement counts in widths of "n": a cell from 100, 200 wide, moved by 2 with an
  // 8-pixel n, puts the search word at 100 + 100 + 16 = 216.
  g.x0 = R.Left + R.Width() / 2 + HorizontalConcDisplacement * canvas.TextExtent(u"n").cx;
  // A cell with room for two lines centres the search word's line: height 50 and line height 16
  // give 17 pixels above it. A lower cell starts at its top.
  g.y0 = R.Height() < 2 * lh ? R.Top : R.Top + (R.Height() - lh) / 2;
  g.line_height = lh;
  g.gap = Gap();
  g.direction = fBidi;
  g.just_measuring = fjust_measuring;
  fLayout = LayOutConcLine(chunks, search_chunk, g);
  text_fits_within_Rect = fLayout.text_fits_within_Rect;
  if (!fjust_measuring) PaintRows(chunks, g);
  return fLayout.rect;
}

void TDrawTextForGrid::PaintRows(const TWordChunkList& chunks, const TConcLineGeometry& g) {
  // The sign mirrors the horizontal arithmetic, so one set of formulas serves both reading
  // directions.
  const int32_t sign = g.direction == kRightToLeft ? -1 : 1;
  const int32_t start_margin = sign > 0 ? g.rect.Left + kConcLineMargin : g.rect.Right - kConcLineMargin;
  const int32_t end_margin = sign > 0 ? g.rect.Right - kConcLineMargin : g.rect.Left + kConcLineMargin;
  int32_t topmost = 0;
  for (const TConcLineRow& row : fLayout.rows) topmost = std::min(topmost, row.row);

  for (const TConcLineRow& row : fLayout.rows) {
    const int32_t top = g.y0 + row.row * g.line_height;
    const bool odd_inside = std::any_of(row.chunks.begin(), row.chunks.end(),
                                        [&](int32_t i) { return chunks.Chunk(i).odd_direction; });
    // Plain wrapped rows are drawn as one string without gaps; the others need chunk positions or
    // looks of their own. The width must be summed the same way as the row is drawn, or the
    // right-aligned cases would miss their edge.
    const bool chunk_by_chunk = row.row == 0 || row.coloured || odd_inside;
    std::u16string joined;
    int32_t width = 0;
    for (const int32_t i : row.chunks) {
      if (chunk_by_chunk) width += chunks.Chunk(i).pixel_width + g.gap;
      else joined += chunks.Chunk(i).w;
    }
    if (!chunk_by_chunk) width = fCanvas->TextExtent(joined).cx;

    int32_t x = start_margin;
    if (row.forward && row.row == 0) x = g.x0;
    else if (!row.forward && row.row == 0) x = g.x0 - sign * width;
    else if (!row.forward && row.row == topmost) x = end_margin - sign * width;

    if (chunk_by_chunk) {
      for (const int32_t i : row.chunks) x = PaintChunk(chunks.Chunk(i), x, top, g);
      continue;
    }
    SelectLook(fdefault_ColoursAndFont);
    // Reading from the right, x is the row's right edge, while TextOut wants the left one.
    fCanvas->TextOut(sign > 0 ? x : x - width, top, joined);
  }
}

void TDrawTextForGrid::SelectLook(const TExtraFontRec& look) {
  fCanvas->Font.Color = fhighlighted ? look.highlight_colour : look.colour;
  fCanvas->Brush.Color = fhighlighted ? look.highlight_background : look.background;
}

int32_t TDrawTextForGrid::PaintChunk(const TWordChunk& chunk, int32_t x, int32_t top, const TConcLineGeometry& g) {
  // Each chunk must have at least one look; the first one colours the text.
  const TExtraFontRec& look = chunk.colourAndFont.front();
  SelectLook(look);
  const int32_t advance = chunk.pixel_width + g.gap;
  const int32_t left = g.direction == kRightToLeft ? x - advance : x;
  const int32_t right = left + advance;
  // Near the cell's bottom the chunk's background reaches down to it.
  if (g.rect.Bottom - top <= 2 * g.line_height) fCanvas->FillRect({left, top, right, g.rect.Bottom});
  if (g.direction == kRightToLeft && chunk.w.size() > 1 && chunk.w.back() == u' ') {
    // Read from the right, a trailing space comes last, at the left.
    const std::u16string rest = chunk.w.substr(0, chunk.w.size() - 1);
    // For a chunk 50 wide with a 4-pixel space and x at 200, the word starts at 154 and the space
    // at 150.
    fCanvas->TextOut(x - (chunk.pixel_width - space_width), top, rest);
    fCanvas->TextOut(x - chunk.pixel_width, top, u" ");
  } else {
    fCanvas->TextOut(g.direction == kRightToLeft ? x - chunk.pixel_width : x, top, chunk.w);
  }
  PaintStyleLines(look.style, left, left + chunk.pixel_width, top, g.line_height);
  // The band comes after the fill down to the cell's bottom, which would otherwise cover it.
  PaintBand(chunk, left, right, g);
  return g.direction == kRightToLeft ? x - advance : x + advance;
}

void TDrawTextForGrid::PaintStyleLines(uint8_t style, int32_t left, int32_t right, int32_t top, int32_t line_height) {
  // Small text still gets a visible line: a height of 14 gives 1 pixel, and 30 gives 2.
  const int32_t thickness = std::max(1, line_height / 15);
  const TColor colour = fCanvas->Font.Color;
  if ((style & kStyleUnderline) != 0)
    FillWith(*fCanvas, {left, top + line_height - 2 * thickness, right, top + line_height - thickness}, colour);
  if ((style & kStyleStrikeOut) != 0)
    FillWith(*fCanvas, {left, top + line_height / 2, right, top + line_height / 2 + thickness}, colour);
}

void TDrawTextForGrid::PaintBand(const TWordChunk& chunk, int32_t left, int32_t right, const TConcLineGeometry& g) {
  // A band needs two looks, the first marked as banded and the second not; the second supplies the
  // band's colours, highlighted or not.
  if (chunk.colourAndFont.size() < 2 || chunk.colourAndFont[0].band == 0 || chunk.colourAndFont[1].band != 0) return;
  const TExtraFontRec& band = chunk.colourAndFont[1];
  const int32_t t = g.line_height / 10;
  // Lines under 10 pixels high have no room for a band.
  if (t <= 0) return;
  const int32_t bottom = g.rect.Bottom;
  FillWith(*fCanvas, {left, bottom - 2 * t, right, bottom}, band.background);
  // Dashes fill the upper half of the strip, 5 pixels on and 5 off, kept 2 pixels from each end:
  // from 100 to 130 they start at 102, 112 and 122.
  for (int32_t x = left + 2; x < right - 2; x += 2 * kDashLength)
    FillWith(*fCanvas, {x, bottom - 2 * t, std::min(x + kDashLength, right - 2), bottom - t}, band.colour);
}

}  // namespace qm::views
