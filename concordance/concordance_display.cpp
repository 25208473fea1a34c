// The concordance list in the grid: each line built for display with the
// words of its sort levels and the highlighted word marked, and the other
// columns of a line.
#include <cmath>

#include "concordance/conc_holder.h"
#include "concordance/concordance_list.h"
#include "concordance/grid_cells.h"
#include "platform/rt/format.h"
#include "platform/toolhub/toolhub.h"

namespace qm::concordance {

namespace {

// Turns a row of the list into what the grid or a text export shows. DisplayLine collects what has
// to stand out in a line and lets BuildDisplayLine combine it with the text and the display
// options. DrawgridDataRec starts from the base list's cell and fills in the column's own content,
// sending numbers through ShowNumber and the line column through DisplayLine. Both leave traces in
// the list, such as the last record and the last display line, so they are not pure look-ups.
constexpr uint8_t kLastWordSort = 10;

}  // namespace

// A row without a line gives an empty display line, which callers can use without a test.
TDisplayLine TConcordanceList::DisplayLine(int32_t row, bool textOnly) {
  const TConcordanceEntry* line = Line(row);
  if (line == nullptr) return {};
  TLineEmphasis emphasis;
  for (std::size_t level = 0; level < emphasis.sort_positions.size(); ++level) {
    const auto at = static_cast<int>(level);
    const uint8_t type = fSettings.SortType(at);
    // Sort types above 10 do not stand for a word in the line, so such a level keeps its default
    // and marks nothing.
    if (fSettings.SortLevelInUse(at) && type <= kLastWordSort) emphasis.sort_positions[level] = SortSpanFromSort(type);
  }
  if (HighlightRec.active) {
    emphasis.highlight_active = true;
    // Has to run before the next statement, which copies the position set this call refreshes in
    // the line.
    CountHighlightMatches(*line);
    emphasis.highlight_positions = line->Highlight_span_pos_set;
  }
  emphasis.colour_words_of_hidden_tags = fpatrao != nullptr && fpatrao->DataHasColourTags;

  TDisplayLine d = BuildDisplayLine(line->LineText(), line->fData, fSettings.DisplayOptions(), fSettings.HideOptions(),
                                    fSettings.GetBool(kAlignHitsOffset), fFattest_hit, tag_string_only, emphasis);
  if (textOnly) {
    // Markers go in before the centring, because they lengthen the text; added afterwards they
    // would push the hit off its column.
    InsertTextMarkers(d, line->fData, platform::GetConc_Context_W_TXT_Marker(), platform::GetConc_SW_TXT_Marker());
    CentreTextLine(d, fSettings.CharactersForTextOnly());
  }
  return d;
}

// A position in a unit and the position in the text are per cents, coloured
// like a per-cent column and keeping the count they were taken from.
void TConcordanceList::ShowNumber(datamodel::drawgrid_data_rec& rec, float value) const {
  // The cell is set up first since the colour below is chosen from rec.value, rounded to a whole
  // number: 12.5 takes the colour for 13.
  SetNumericCell(rec, value);
  if ((rec.is_percentage || ShowAsPercent) && platform::GetShouldColourPercentages())
    rec.text_colour = platform::GetAPercentageColour(std::llround(rec.value));
  rec.as_percent = ShowAsPercent;
  // Ordinary numbers keep the text they have; per cents get theirs again without losing the count,
  // which goes into raw_value.
  if (!ShowAsPercent) return;
  rec.text = platform::FormattedWithDecimals(value, rec.decimals, false);
  rec.raw_value = raw_single;
}

datamodel::drawgrid_data_rec TConcordanceList::DrawgridDataRec(int32_t ACol, int32_t& ARow,
                                                               datamodel::grid_alternatives aGridKind, bool textOnly) {
  datamodel::drawgrid_data_rec rec = TQMBaseList::DrawgridDataRec(ACol, ARow, aGridKind, textOnly);
  // Past this test ARow is a valid row, which the record and line look-ups below rely on.
  if (!rec.in_data || rec.fixed_cell || ARow < 0 || ARow >= Count()) return rec;
  last_ConcordEntryRec = ConcordData(ARow);
  const int32_t c = rec.cell_column;
  if (rec.is_numeric) {
    ShowNumber(rec, NumericalData(c, ARow));
    return rec;
  }
  rec.data_kind = datamodel::TDataKind::Text;
  const TConcordanceEntry* line = Line(ARow);
  switch (c) {
    case kLineColumn:
      // Kept whole because the cell takes only the text, while the display line also holds the
      // marking.
      fLastDisplayLine = DisplayLine(ARow, textOnly);
      rec.text = fLastDisplayLine.text;
      break;
    case kTagContextColumn:
    case kFilenameColumn:
      // With hits aligned by offset the file-name cell gets no text here; the tag context is not
      // affected.
      if (c == kFilenameColumn && fSettings.GetBool(kAlignHitsOffset)) break;
      rec.text = line->GetAWordAsString(ARow, c, OperatingInUnicode());
      break;
    case kDateColumn:
      rec.data_kind = datamodel::TDataKind::Date;
      rec.julian_date = line->fData.textfile_date;
      break;
    default:
      // Besides the category this covers the computed columns, 16 and up; other columns keep the
      // text from the base cell.
      if (c == kCategoryColumn || c > kPercentColumn) rec.text = GetACategoryString(ARow, c);
      break;
  }
  return rec;
}

}  // namespace qm::concordance
