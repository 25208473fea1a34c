// The painter of concordance lines in grid cells: the search word at the
// cell's centre (shifted by the user's displacement), the text before it
// running back and wrapping upwards, the text after it running on and
// wrapping downwards, each chunk in its own look, right-to-left scripts in
// their order. It can also only measure, to tell the grid whether a longer
// line would still fit.
#pragma once

#include <cstdint>
#include <string>

#include "concordance/line_display.h"
#include "platform/ui/canvas.h"
#include "views/conc_line_layout.h"
#include "views/extra_font_list.h"
#include "views/word_chunks.h"

namespace qm::views {

// Where a grid's drawing goes; highlighting shows only up to file export.
inline constexpr uint8_t kOutputFileExport = 3;

class TDrawTextForGrid {
public:
  TDrawTextForGrid();

  // Draws all_lines into R with the search word at 1-based midpoint,
  // hit_characters long; returns R, grown by the lines measuring added.
  // AnExtraFontList may be null.
  platform::TRect DrawConcText(const std::u16string& all_lines, int32_t midpoint, int32_t hit_characters,
                               platform::TCanvas& canvas, const platform::TFont& AFont, uint32_t anLCID,
                               const TExtraFontList* AnExtraFontList, platform::TRect R, bool Ahighlighted,
                               bool APaddingSW, uint8_t Outputting);
  // Draws a line as the concordance engine prepared it, its runs in looks.
  platform::TRect DrawDisplayLine(const concordance::TDisplayLine& line, const TConcLineLooks& looks,
                                  platform::TCanvas& canvas, const platform::TFont& AFont, uint32_t anLCID,
                                  platform::TRect R, bool Ahighlighted, bool APaddingSW, uint8_t Outputting);

  void SetFontAndLanguageFeatures(const platform::TFont& AFont, uint32_t anLCID, const TExtraFontList* AnExtraFontList);

  void SetBaseBackground(platform::TColor c) { fdefault_ColoursAndFont.background = c; }
  void SetBaseColour(platform::TColor c) { fdefault_ColoursAndFont.colour = c; }
  void SetHighlightBackground(platform::TColor c) { fdefault_ColoursAndFont.highlight_background = c; }
  void SetHighlightColour(platform::TColor c) { fdefault_ColoursAndFont.highlight_colour = c; }
  void SetColourAndTypeFace(uint8_t b) { fColourAndTypeFace = b; }

  // Where the last drawn or measured line put its chunks.
  const TConcLineLayout& LastLayout() const { return fLayout; }

  int32_t fBidi = kLeftToRight;
  int32_t HorizontalConcDisplacement = 0;  // in widths of "n"
  char16_t searchword_padding_character = u' ';
  bool ExtraSpaceNeeded = false;
  bool fprint_monochrome = false;
  bool fjust_measuring = false;
  bool text_fits_within_Rect = true;

private:
  // Paints the laid-out rows (reading-direction x; y of the search word's row).
  void PaintRows(const TWordChunkList& chunks, const TConcLineGeometry& g);
  // Paints one chunk at x in the reading direction; returns the next x.
  int32_t PaintChunk(const TWordChunk& chunk, int32_t x, int32_t top, const TConcLineGeometry& g);
  void PaintBand(const TWordChunk& chunk, int32_t left, int32_t right, const TConcLineGeometry& g);
  void PaintStyleLines(uint8_t style, int32_t left, int32_t right, int32_t top, int32_t line_height);
  // Selects the look's text and background colours.
  void SelectLook(const TExtraFontRec& look);
  int32_t Gap() const { return ExtraSpaceNeeded ? 3 : 1; }

  platform::TCanvas* fCanvas = nullptr;
  platform::TFont LogRec;
  uint32_t fLCID = 0;
  int32_t space_width = 0;
  bool fhighlighted = false;
  TExtraFontRec fdefault_ColoursAndFont;
  const TExtraFontList* fExtraFontList = nullptr;
  uint8_t fColourAndTypeFace = 0;
  TConcLineLayout fLayout;
};

}  // namespace qm::views
