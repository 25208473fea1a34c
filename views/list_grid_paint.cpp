// Painting the list grid's cells: the background of fixed, selected and
// data cells, the sort mark of a heading, the row markers of a row number,
// and the cell's text with its prefix and suffix, or its plot.
#include <algorithm>
#include <optional>

#include "platform/text/languages.h"
#include "platform/window/system_colours.h"
#include "views/drawing_routines.h"
#include "views/list_grid.h"
#include "views/plot_cell.h"
#include "views/timeline_cell.h"
#include "views/word_wrapped.h"

namespace qm::views {

namespace {

using datamodel::TDataKind;
using platform::TCanvas;
using platform::TColor;
using platform::TRect;

// Draws a cell in two layers: PaintCell fetches the cell's record and fills the background, then
// DrawCellContent puts a plot, a concordance line or plain text on top. The fetched record stays
// in fthis_cell_data, where DrawRowMarkers reads it, while a copy is formatted and recoloured for
// drawing. Concordance lines go through the shared DrawTextForGrid, which is set up anew for each
// line and serves for both measuring and drawing. The output mode decides whether highlights, sort
// marks and row markers appear.
constexpr int32_t kMostGradientBands = 128;
constexpr TColor kMatchedOutline = 0xFF0000;
constexpr TColor kJoinedOutline = 0x0000FF;
constexpr TColor kMarkOutline = 0x800080;
constexpr TColor kSortMarkColour = 0x0000FF;
// How often a taller cell asks its owner for a longer concordance line.
constexpr int32_t kMostLongerContextTries = 11;

TColor AsColour(datamodel::TColor c) { return static_cast<TColor>(c); }

// Where text W pixels wide starts in the cell; nothing for the alignments
// that draw no text (4, 7 and above).
std::optional<int32_t> OriginX(uint8_t alignment, const TRect& rect, int32_t W, int32_t m, bool right_to_left) {
  switch (alignment) {
    case 0:
      return rect.Left + (rect.Width() - W) / 2;
    case 1:
    case 5:
      // Right to left, this is the text's right edge: DrawTextPieces steps left from it before
      // drawing each piece.
      return right_to_left ? rect.Right - m : rect.Left + m;
    case 2:
    case 3:
      // Text too wide for the cell keeps its start in view. In a cell from 0 to 100 with a margin
      // of 5, a width of 60 starts at 35, but a width of 120 starts at 5 and not at -25.
      return right_to_left ? rect.Right - m : std::max(rect.Left + m, rect.Right - W - m);
    default:
      return std::nullopt;
  }
}

}  // namespace

void TQMGvStringGrid::Paint(TCanvas& canvas, const TRect& area) {
  // The data show from the first painting after their list was bound
  // (the program clears its busy flag only once every page is bound): the
  // columns were not fitted while they were hidden, and nothing else binds
  // the grid again until the page changes.
  if (fFitOwed && ShowsData()) FitColumnsToTheirData();
  TDrawGrid::Paint(canvas, area);
}

void TQMGvStringGrid::DrawCell(TCanvas& canvas, int32_t col, int32_t row, const TRect& rect,
                               platform::TGridDrawState state) {
  // A fixed cell does not count as highlighted, even when it is focused or selected.
  const bool highlighted = !state.gdFixed && (state.gdFocused || state.gdSelected);
  PaintCell(canvas, rect, ColumnAtPosition(col), row, highlighted);
}

void TQMGvStringGrid::PaintCell(TCanvas& canvas, const TRect& rect, int32_t ACol, int32_t ARow, bool highlighted) {
  // Hidden columns are given width 0, so their cells end here.
  if (CurrentQMList == nullptr || rect.IsEmpty()) return;
  // A selected cell of a clipboard copy is taken by the copy itself.
  if (highlighted && fOutputMode == TQMoutput::ClipboardPicture) return;
  const int32_t dr = GridRowToDataRow(ARow);
  // Below 0 are the extra header lines, 0 is the heading row, and data rows count from 1.
  fthis_cell_data = dr < 0 ? HeaderLineDataRec(ACol, dr)
                           : GetADrawgridDataRec(ACol, dr, fOutputMode == TQMoutput::FileExport);
  // A copy, because formatting and colouring change it further down; the markers need the record
  // as it was fetched.
  TGridCellRec rec = fthis_cell_data;
  const bool fixed = dr == 0 || ACol == 0;
  if (dr < 0) rec.back_colour = static_cast<datamodel::TColor>(platform::ColorToRGB(Color));

  canvas.Brush.Style = platform::TBrushStyle::bsSolid;
  if (highlighted && fOutputMode == TQMoutput::Screen) {
    canvas.Brush.Color = Colours.selection_background;
    canvas.FillRect(rect);
  } else if (fixed) {
    PaintFixedCell(canvas, rect, ACol, dr);
  } else {
    // A colour of the record's own, from a category or set directly, goes before the grid's normal
    // background.
    const bool own_background = rec.category_colour_set || rec.back_colour_set;
    canvas.Brush.Color = own_background ? AsColour(rec.back_colour) : Colours.normal_background;
    canvas.FillRect(rect);
  }
  DecimalFormatIt(rec, ACol, dr);
  DrawCellContent(canvas, rect, highlighted && fOutputMode != TQMoutput::ClipboardPicture, rec, ACol, dr);
}

void TQMGvStringGrid::PaintFixedCell(TCanvas& canvas, const TRect& rect, int32_t ACol, int32_t dr) {
  GradientFillRect(canvas, platform::ColorToRGB(FixedColor), FixedGradientEndColour, false, rect, kMostGradientBands);
  // Exports and clipboard pictures get the gradient alone; sort marks and row markers belong to
  // the screen.
  if (fOutputMode != TQMoutput::Screen) return;
  if (dr == 0 && ACol >= FixedCols() && fKindOfDisplay != kKindWithoutSortMarks) {
    const uint8_t mark = CurrentQMList->GetColumnSortMark(ACol);
    if (mark == 1 || mark == 2) {
      // 6 pixels wide and 5 high, 10 pixels left of the cell's right edge.
      canvas.Brush.Color = kSortMarkColour;
      canvas.Brush.Style = platform::TBrushStyle::bsSolid;
      DrawTriangle(canvas, kSortMarkColour, {rect.Right - 10, rect.Bottom - 5}, 5, 6, mark == 1);
    }
  } else if (dr > 0 && ACol == 0) {
    // Relies on PaintCell having just filled fthis_cell_data for this same cell.
    DrawRowMarkers(canvas, rect);
  }
}

void TQMGvStringGrid::DrawRowMarkers(TCanvas& canvas, const TRect& rect) const {
  // Only the brush is put back at the end; the pen and the font stay as they are set here.
  const platform::TBrush kept = canvas.Brush;
  canvas.Font = FixedFont;
  // The unit of the markers, so that they grow with the heading font. With w at 4, the matched
  // marker spans 0 to 4, the joined one 4 to 8 and the mark 8 to 16. Each keeps its place when the
  // others are absent.
  const int32_t w = std::max(1, canvas.TextExtent(u"i").cx);
  const int32_t top = rect.Top + 1;
  const int32_t bottom = rect.Bottom - 1;
  const auto marker = [&](int32_t from, int32_t to, TColor outline, TColor fill) {
    canvas.Pen.Color = outline;
    canvas.Brush.Color = fill;
    canvas.Brush.Style = platform::TBrushStyle::bsSolid;
    canvas.Rectangle({rect.Left + from, top, rect.Left + to, bottom});
  };
  if (fthis_cell_data.matched) marker(0, w, kMatchedOutline, Standard_Colours(39));
  if (fthis_cell_data.has_joined) marker(w, 2 * w, kJoinedOutline, Standard_Colours(7));
  if (fthis_cell_data.mark == 1 || fthis_cell_data.mark == 2)
    marker(2 * w, 4 * w, kMarkOutline, Standard_Colours(fthis_cell_data.mark == 1 ? 19 : 9));
  canvas.Brush = kept;
}

void TQMGvStringGrid::DrawCellContent(TCanvas& canvas, const TRect& rect, bool highlighted, TGridCellRec& rec,
                                      int32_t ACol, int32_t dr) {
  // The heading and the row number of such a line are drawn as ordinary text.
  const bool conc_line = rec.alignment == kAlignConcordanceLine && dr > 0 && ACol > 0;
  // A concordance line lives in conc_line, so its text may be empty. For other cells empty text
  // ends the drawing, even if there is a prefix or a suffix.
  if (rec.text.empty() && !(conc_line && !rec.conc_line.empty())) return;
  canvas.Font = dr == 0 || ACol == 0 ? FixedFont : Font;
  // A clear brush lets the background painted earlier show between the letters.
  canvas.Brush.Style = platform::TBrushStyle::bsClear;

  if (rec.data_kind == TDataKind::PlotData || rec.data_kind == TDataKind::TimeLine) {
    const TPlotCellLooks looks{.features = RulerAndPlotFeatures,
                               .uniform = Uniform_plot,
                               .division_lines = Options.Has(platform::TGridOption::goVertLine),
                               .lines_per_row = fPreferredLinesPerRow};
    if (rec.data_kind == TDataKind::PlotData)
      DrawDispersionPlot(canvas, rect, rec, looks);
    else
      DrawTimeLinePlot(canvas, rect, rec, looks);
    return;
  }

  // Tested first, so a deleted or joined row keeps its look in the row number column too, and over
  // the special colour.
  if (rec.deleted || rec.joined_elsewhere) {
    rec.font_style = Colours.deleted_font_style;
    rec.text_colour = static_cast<datamodel::TColor>(Colours.deleted_text);
  } else if (dr == 0 || ACol == 0) {
    rec.text_colour = static_cast<datamodel::TColor>(Colours.normal_text);
  } else if (_SpecialColourOrFontWanted) {
    rec.text_colour = static_cast<datamodel::TColor>(Colours.special);
  }

  if (conc_line) {
    DrawConcordanceLine(canvas, rect, highlighted, rec, ACol, dr);
    return;
  }
  // The text is measured in the style it is drawn in.
  if (!highlighted) canvas.Font.Style = FontStyleOfCell(rec.font_style);
  const int32_t m = canvas.TextExtent(u"I").cx;
  const int32_t W = canvas.TextExtent(rec.prefix + rec.text + rec.suffix).cx;
  const std::optional<int32_t> x = OriginX(rec.alignment, rect, W, m, fRightToLeft);
  // Must leave before the clip is pushed, or the push would have no matching pop.
  if (!x) return;
  // Nothing a cell holds is drawn outside it, however long its text.
  canvas.PushClipRect(rect);
  // Headings wrap whenever they are too wide, data cells only on request. A cell 100 wide with m
  // at 5 has 90 for its text, so a width of 91 wraps.
  if ((dr == 0 || rec.wrap_text) && W > rect.Width() - 2 * m)
    DrawWrappedText(canvas, rect, rec, m);
  else
    DrawTextPieces(canvas, rect, highlighted, rec, *x);
  canvas.PopClip();
}

void TQMGvStringGrid::DrawConcordanceLine(TCanvas& canvas, const TRect& rect, bool highlighted, TGridCellRec& rec,
                                          int32_t ACol, int32_t dr) {
  DrawTextForGrid.SetHighlightBackground(Colours.selection_background);
  DrawTextForGrid.fBidi = platform::BiDiModeFromLCID(static_cast<uint32_t>(flanguage.LCID()));
  DrawTextForGrid.HorizontalConcDisplacement = fHorizontalConcDisplacement;
  // A trial run of the real drawing call. The flag is cleared again at once, since the final call
  // uses the same object and must draw.
  const auto fits = [&](const TGridCellRec& candidate) {
    DrawTextForGrid.fjust_measuring = true;
    DrawConcLineOf(canvas, rect, highlighted, candidate);
    DrawTextForGrid.fjust_measuring = false;
    return DrawTextForGrid.text_fits_within_Rect;
  };
  // A cell taller than two lines may show more of the text around the hit.
  const bool tall = rect.Height() > 2 * canvas.TextExtent(u"Ig").cy;
  if (tall && On_SourceFileNeededAndAvailable && On_SourceFileReRead && fits(rec)) {
    for (int32_t attempt = 0; attempt < kMostLongerContextTries; ++attempt) {
      if (!On_SourceFileNeededAndAvailable(*this, ACol, dr)) break;
      TGridCellRec longer = On_SourceFileReRead(*this, ACol, dr);
      // A longer line replaces rec only if it gained characters and still fits, so rec stays the
      // last one that fitted. A reread that brings nothing more ends the loop early.
      if (longer.conc_line.size() <= rec.conc_line.size() || !fits(longer)) break;
      rec = std::move(longer);
    }
  }
  // Comes after the choice of line, so that a longer record cannot replace what the handler
  // changed.
  if (On_DataTweak) On_DataTweak(*this, ACol, dr, fKindOfDisplay, false, rec);
  DrawConcLineOf(canvas, rect, highlighted, rec);
}

TRect TQMGvStringGrid::DrawConcLineOf(TCanvas& canvas, const TRect& rect, bool highlighted, const TGridCellRec& rec) {
  // Measuring and drawing share this call, so both lay the line out with the same arguments.
  return DrawTextForGrid.DrawConcText(rec.conc_line, rec.midpoint, rec.hit_characters, canvas, canvas.Font,
                                      static_cast<uint32_t>(flanguage.LCID()), ConcLineStretches, rect, highlighted,
                                      _PaddingSearchWord, static_cast<uint8_t>(fOutputMode));
}

void TQMGvStringGrid::DrawTextPieces(TCanvas& canvas, const TRect& rect, bool highlighted, const TGridCellRec& rec,
                                     int32_t x) {
  // Text is centred in the first line's height, not the cell's, so it stays at the top of a tall
  // row. With 20 for the line and 16 for the letters it starts 2 pixels down; letters taller than
  // the line start at the top edge.
  const int32_t line = std::min(rect.Height(), SingleLineHeight());
  const int32_t y = rect.Top + std::max(0, (line - canvas.TextExtent(u"Ig").cy) / 2);
  const struct {
    const std::u16string& text;
    TColor colour;
  } pieces[] = {{rec.prefix, Colours.tag}, {rec.text, AsColour(rec.text_colour)}, {rec.suffix, Colours.tag}};
  for (const auto& piece : pieces) {
    if (piece.text.empty()) continue;
    canvas.Font.Color = highlighted ? Colours.normal_text : piece.colour;
    const int32_t width = canvas.TextExtent(piece.text).cx;
    // Right to left, x moves before the drawing, since TextOut takes the left edge. From 195, a
    // prefix 10 wide is drawn at 185 and a text 40 wide at 145.
    if (fRightToLeft) x -= width;
    canvas.TextOut(x, y, piece.text);
    if (!fRightToLeft) x += width;
  }
}

void TQMGvStringGrid::DrawWrappedText(TCanvas& canvas, const TRect& rect, const TGridCellRec& rec, int32_t m) {
  const int32_t line_height = canvas.TextExtent(u"Ig").cy;
  canvas.Font.Color = AsColour(rec.text_colour);
  int32_t y = rect.Top;
  for (const std::u16string& line : WrappedLines(canvas, rec.text, rect.Width() - 2 * m)) {
    // The first line is drawn however low the cell is; later ones only if they fit whole. A cell
    // 50 high with lines of 20 shows two, as a third would end at 60.
    if (y > rect.Top && y + line_height > rect.Bottom) break;
    const int32_t width = canvas.TextExtent(line).cx;
    // Each line is aligned by its own width, and one wider than the cell is held to the left edge.
    // DrawCellContent has already turned away alignments without an origin.
    const int32_t x = std::max(rect.Left, OriginX(rec.alignment, rect, width, m, fRightToLeft).value_or(rect.Left));
    canvas.TextOut(x, y, line);
    y += line_height;
  }
}

}  // namespace qm::views

