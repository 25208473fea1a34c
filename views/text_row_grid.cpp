// The text row grid: which line a row shows, measuring and drawing rows,
// colours, selection and character positions.
#include "views/text_row_grid.h"

#include <algorithm>
#include <climits>

#include "platform/rt/format.h"
#include "platform/text/languages.h"
#include "platform/window/application.h"
#include "views/word_wrapped.h"

namespace qm::views {
namespace {

// Shows several parallel texts in one two-column grid, interleaved line by line. DetailsFromRow
// turns a grid row into a line number and a text number, and LineAt fetches that line or null;
// drawing, measuring and character positions all rest on this pair. ComputeHeightsAndWidths
// measures a stretch of rows and records its ends, and TopLeftChanged calls it again once the view
// leaves that stretch. Window messages are handled between measured rows, so fBusy is held
// meanwhile to keep out drawing and a second measuring. The lines stay in the caller's lists and
// are changed there.
constexpr std::u16string_view kHeadingOpen = u"<b>";
constexpr std::u16string_view kHeadingClose = u"</b>";
constexpr int32_t kTextMargin = 5;
constexpr int32_t kNumberMargin = 2;
// Equals the two kTextMargin margins that DrawTextCell takes off before wrapping, so change them
// together. Measuring with more room than drawing has would leave rows too low for their last
// wrapped line.
constexpr int32_t kWrapAllowance = 10;
constexpr int32_t kProgressEvery = 16;
// Matches the carriage return and line feed that SavedAsText puts after each line.
constexpr int32_t kLineBreakCharacters = 2;

std::u16string LineNumberText(int32_t rownum) { return platform::FormattedWithDecimals(rownum + 1, 0); }

// Handlers of other events can run in here, which is why the caller must hold fBusy around it.
void YieldToMessages() {
  if (platform::TApplication* application = platform::Application()) application->ProcessMessages();
}

}  // namespace

// With INT_MAX as the measured top, the first TopLeftChanged finds its rows unmeasured and
// measures them. With INT_MAX as the screenful, a measuring before that event runs to the last
// row.
TTextStringGridVirtual::TTextStringGridVirtual()
    : fTopRowHeightComputed(INT_MAX), fScreenFulOfRows(INT_MAX) {
  SetColCount(2);
  SetRowCount(0);
  SetFixedCols(0);
  SetFixedRows(0);
  // A line is picked whole, number and text together.
  Options = Options | platform::TGridOption::goRowSelect;
  OnDrawCell = [this](platform::TCanvas& canvas, int32_t col, int32_t row, const platform::TRect& rect,
                      platform::TGridDrawState state) { DrawTextCell(canvas, col, row, rect, state); };
  OnTopLeftChanged = [this] { TopLeftChanged(); };
  // Other buttons leave the cell of the last left press in place.
  OnMouseDown = [this](platform::TMouseButton button, platform::TShiftState, int32_t x, int32_t y) {
    if (button != platform::TMouseButton::mbLeft) return;
    const platform::TGridCoord cell = MouseToCell(x, y);
    drag_col = cell.X;
    drag_row = cell.Y;
  };
}

// The bare pair of tags, 3 + 4 = 7 characters, already counts as a heading with empty text. The
// size test also keeps the length computed in WithoutHeadingTags from going below zero.
bool TTextStringGridVirtual::IsHeadingLine(const std::u16string& line) {
  return line.size() >= kHeadingOpen.size() + kHeadingClose.size() && line.starts_with(kHeadingOpen) &&
         line.ends_with(kHeadingClose);
}

std::u16string TTextStringGridVirtual::WithoutHeadingTags(const std::u16string& line) {
  if (!IsHeadingLine(line)) return line;
  return line.substr(kHeadingOpen.size(), line.size() - kHeadingOpen.size() - kHeadingClose.size());
}

void TTextStringGridVirtual::SetupTheStrings(TArrayOfStringlistAndColour AStringArray, bool ACol0Visible) {
  StringArray = std::move(AStringArray);
  // Must be set before measuring, which gives column 0 its width from this flag.
  fCol0Visible = ACol0Visible;
  ComputeHeightsAndWidths();
}

// Judged by the first text alone. True also means there is at least one language, so callers may
// divide by the number of languages and read StringArray[0].
bool TTextStringGridVirtual::HasStrings() const {
  return !StringArray.empty() && StringArray[0].Stringlist != nullptr && !StringArray[0].Stringlist->empty();
}

// Null for a number out of range as well as for a text that was given no list. The list can be
// changed even through a const grid, since the grid holds only a pointer to it.
std::vector<std::u16string>* TTextStringGridVirtual::ListOf(int32_t arraynum) const {
  if (arraynum < 0 || arraynum >= GetLanguages()) return nullptr;
  return StringArray[arraynum].Stringlist;
}

TTwoIntegers TTextStringGridVirtual::DetailsFromRow(int32_t ARow) const {
  const int32_t n = GetLanguages();
  if (n == 0 || ARow < 0) return {};
  return {ARow / n, ARow % n};
}

TLangFilenameAndColour TTextStringGridVirtual::LanguageFromRow(int32_t ARow) const {
  if (GetLanguages() == 0) return {};
  return StringArray[DetailsFromRow(ARow).arraynum].lang_and_colour;
}

// Null is a normal answer: texts may differ in length, and the rows past the end of a shorter one
// have no line. The pointer holds only until the list is next changed in size.
const std::u16string* TTextStringGridVirtual::LineAt(const TTwoIntegers& at) const {
  const std::vector<std::u16string>* list = ListOf(at.arraynum);
  if (list == nullptr || at.rownum < 0 || at.rownum >= static_cast<int32_t>(list->size())) return nullptr;
  return &(*list)[at.rownum];
}

TLineAndOK TTextStringGridVirtual::GetTextOfRowForLanguage(int32_t ARow, int32_t aLangnum) const {
  const TTwoIntegers at = DetailsFromRow(ARow);
  if (ARow < 0 || at.arraynum != aLangnum) return {};
  const std::u16string* line = LineAt(at);
  if (line == nullptr) return {};
  return {true, *line};
}

TRowStringRec TTextStringGridVirtual::GetCurrentRowText() const {
  const TTwoIntegers at = ArrayDetailsFromRow();
  const std::u16string* line = LineAt(at);
  if (line == nullptr) return {};
  return {*line, at};
}

// Writes to the place named in the record, not to the current row, so text fetched by
// GetCurrentRowText can be put back after the selection has moved. A place that no longer exists
// is ignored.
void TTextStringGridVirtual::SetCurrentRowText(const TRowStringRec& Value) {
  const std::u16string* line = LineAt(Value.details);
  if (line == nullptr) return;
  (*ListOf(Value.details.arraynum))[Value.details.rownum] = Value.line;
  AfterEdit();
}

void TTextStringGridVirtual::ComputeHeightsAndWidths() {
  if (!HasStrings() || fBusy) return;
  // Set before the grid is resized and cleared only after the last row, because YieldToMessages
  // may bring paint or scroll events in between.
  fBusy = true;
  const int32_t n = GetLanguages();
  std::size_t most_lines = 0;
  for (const TStringlistAndColour_rec& text : StringArray) {
    if (text.Stringlist != nullptr) most_lines = std::max(most_lines, text.Stringlist->size());
  }
  // The longest text sets the count: texts of 3 and 5 lines give 5 x 2 = 10 rows, and the shorter
  // one has no line behind its last two.
  SetRowCount(static_cast<int32_t>(most_lines) * n);
  platform::TCanvas& canvas = fMeasure.Canvas();
  const TTextRowLanguage& first = StringArray[0].lang_and_colour.Language;
  canvas.Font.Name = first.FaceName;
  if (first.PointSize > 0) canvas.Font.Size = first.PointSize;
  // Sized for the highest line number, in the first language's typeface, with a space on either
  // side. A hidden column gets width 0.
  const int32_t number_width =
      fCol0Visible ? canvas.TextExtent(u" " + LineNumberText(static_cast<int32_t>(most_lines) - 1) + u" ").cx : 0;
  SetColWidths(0, number_width);
  SetColWidths(1, std::max(0, Width() - number_width));
  const int32_t text_width = ColWidths(1) - number_width - kWrapAllowance;

  const int32_t first_row = TopRow();
  int32_t row = first_row;
  // Added in 64 bits because fScreenFulOfRows may still be INT_MAX, which would overflow with any
  // top row above 0.
  const int64_t last_row = std::min<int64_t>(static_cast<int64_t>(first_row) + fScreenFulOfRows, RowCount() - 1);
  for (; row <= last_row; ++row) {
    const std::u16string* line = LineAt(DetailsFromRow(row));
    const int32_t height = line == nullptr ? MinLineHeight
                                           : std::max(MinLineHeight, MeasuredHeight(*line, LanguageFromRow(row).Language,
                                                                                    text_width));
    SetRowHeights(row, height);
    YieldToMessages();
    // Reported on every 16th row as a share of the whole grid: row 48 of 200 gives 24.
    if (OnLoadProgress && row % kProgressEvery == 0) OnLoadProgress(row * 100 / RowCount());
  }
  fTopRowHeightComputed = first_row;
  // The loop leaves row one past the last measured row.
  fBottomRowHeightComputed = row - 1;
  fBusy = false;
}

int32_t TTextStringGridVirtual::MeasuredHeight(const std::u16string& line, const TTextRowLanguage& language,
                                               int32_t width) {
  platform::TCanvas& canvas = fMeasure.Canvas();
  canvas.Font.Name = language.FaceName;
  if (language.PointSize > 0) canvas.Font.Size = language.PointSize;
  const std::vector<std::u16string> lines = WrappedLines(canvas, WithoutHeadingTags(line), std::max(1, width));
  int32_t height = 0;
  // An empty line is measured as a space so that it keeps the height of a text line; DrawTextCell
  // steps down by the same rule.
  for (const std::u16string& wrapped : lines) height += canvas.TextExtent(wrapped.empty() ? u" " : wrapped).cy;
  return height;
}

void TTextStringGridVirtual::TopLeftChanged() {
  // No measured row is lower than MinLineHeight, so this is the most rows that can fit: a height
  // of 400 with a minimum of 8 gives 50.
  if (MinLineHeight > 0) fScreenFulOfRows = std::max(1, Height() / MinLineHeight);
  const int32_t last_visible = TopRow() + VisibleRowCount() - 1;
  // Measures only when a visible row lies outside the recorded stretch, so small moves within it
  // cost nothing.
  if (TopRow() < fTopRowHeightComputed || last_visible > fBottomRowHeightComputed) ComputeHeightsAndWidths();
}

void TTextStringGridVirtual::AfterEdit() {
  ComputeHeightsAndWidths();
  InvalidateGrid();
}

void TTextStringGridVirtual::DrawTextCell(platform::TCanvas& canvas, int32_t ACol, int32_t ARow,
                                          const platform::TRect& Rect, platform::TGridDrawState State) {
  // Paint events arrive while rows are being measured; the cell is then left undrawn.
  if (!HasStrings() || fBusy) return;
  const TTwoIntegers at = DetailsFromRow(ARow);
  const TLangFilenameAndColour& language = StringArray[at.arraynum].lang_and_colour;
  if (StringArray[at.arraynum].Stringlist == nullptr || language.Language.PointSize <= 0) return;
  const std::u16string* line = LineAt(at);
  const bool selected = State.gdSelected || State.gdFocused;
  canvas.Brush.Color = selected ? language.SelectedBackground : language.TextBackground;
  canvas.Brush.Style = platform::TBrushStyle::bsSolid;
  // Filled before the missing line is tested, so rows past the end of a shorter text still get
  // their background.
  canvas.FillRect(Rect);
  if (line == nullptr) return;
  canvas.Font.Color = selected ? language.SelectedText : language.Text;
  if (canvas.Font.Name != language.Language.FaceName) canvas.Font.Name = language.Language.FaceName;
  if (canvas.Font.Size != language.Language.PointSize) canvas.Font.Size = language.Language.PointSize;
  if (ACol == 0) {
    const std::u16string number = LineNumberText(at.rownum);
    // Right-aligned: with the right edge at 50 and a number 18 wide, the text starts at 50 - 2 -
    // 18 = 30.
    canvas.TextOut(Rect.Right - kNumberMargin - canvas.TextExtent(number).cx, Rect.Top, number);
    return;
  }
  int32_t y = Rect.Top;
  for (const std::u16string& wrapped :
       WrappedLines(canvas, WithoutHeadingTags(*line), std::max(1, Rect.Width() - 2 * kTextMargin))) {
    // Each wrapped line is placed by its own width when the language runs right to left, so all of
    // them end at the right margin.
    const int32_t x = language.RightToLeft ? Rect.Right - kTextMargin - canvas.TextExtent(wrapped).cx
                                           : Rect.Left + kTextMargin;
    canvas.TextOut(x, y, wrapped);
    y += canvas.TextExtent(wrapped.empty() ? u" " : wrapped).cy;
  }
}

void TTextStringGridVirtual::SelectLine(int32_t arraynum, int32_t ARow) {
  const int32_t row = ARow * GetLanguages() + arraynum;
  // The binary search relies on the ascending order and keeps it; a row already present is not
  // added again. Adding 5 to 2, 7 gives 2, 5, 7.
  const auto place = std::lower_bound(fSelectedRows.begin(), fSelectedRows.end(), row);
  if (place == fSelectedRows.end() || *place != row) fSelectedRows.insert(place, row);
}

void TTextStringGridVirtual::SetRowTo(int32_t arraynum, int32_t ARow) { SetRow(ARow * GetLanguages() + arraynum); }

int32_t TTextStringGridVirtual::HighlightedRowMidCharacter(int32_t array_to_search) const {
  int32_t position = 0;
  // Steps through the rows of one language only. The step is at least 1, as 0 would never end the
  // loop when there are no languages.
  for (int32_t row = array_to_search; row <= Row(); row += std::max(1, GetLanguages())) {
    const TLineAndOK line = GetTextOfRowForLanguage(row, array_to_search);
    if (!line.OK) continue;
    const int32_t length = static_cast<int32_t>(line.line.size()) + kLineBreakCharacters;
    position += length;
    // Takes back half of the current line: after a line of 10 characters, a current line of 20
    // gives 12 + 22 - 11 = 23.
    if (row == Row()) position -= length / 2;
  }
  return position;
}

// Counted in characters, as HighlightedRowMidCharacter counts, so that a
// position read from one finds the same line in the other.
void TTextStringGridVirtual::SetHighlightedRowTo(int32_t charnum, int32_t array_to_search) {
  const int32_t n = GetLanguages();
  if (n == 0) return;
  int32_t position = 0;
  for (int32_t row = array_to_search; row < RowCount(); row += n) {
    const TLineAndOK line = GetTextOfRowForLanguage(row, array_to_search);
    if (!line.OK) continue;
    position += static_cast<int32_t>(line.line.size()) + kLineBreakCharacters;
    // A position equal to the running total belongs to the next line. With lines of 10 and 20
    // characters, 23 is not below 12 but is below 34, so the second line is chosen. Past the end
    // of the text nothing moves.
    if (position > charnum) {
      SetTopRow(std::max(0, row - 10));
      SetRow(row);
      return;
    }
  }
}

void TTextStringGridVirtual::SetTheColours(platform::TColor fixed, platform::TColor seltext, platform::TColor selbkg,
                                           platform::TColor text, platform::TColor textbk) {
  FixedColor = fixed;
  Color = textbk;
  for (int32_t i = 0; i < GetLanguages(); ++i) SetOneColour(i, seltext, selbkg, text, textbk);
}

void TTextStringGridVirtual::SetOneColour(int32_t number, platform::TColor seltext, platform::TColor selbkg,
                                          platform::TColor text, platform::TColor textbk) {
  if (number < 0 || number >= GetLanguages()) return;
  TLangFilenameAndColour& colours = StringArray[number].lang_and_colour;
  colours.SelectedText = seltext;
  colours.SelectedBackground = selbkg;
  colours.Text = text;
  colours.TextBackground = textbk;
  InvalidateGrid();
}

void TTextStringGridVirtual::SetDefaultColours() {
  FixedColor = 0xC0C0C0;
  SetOneColour(0, platform::clWhite, platform::clBlack, platform::clBlack, platform::clWhite);
}

void TTextStringGridVirtual::SetOneLanguage(int32_t number, const TTextRowLanguage& alang) {
  if (number < 0 || number >= GetLanguages()) return;
  TLangFilenameAndColour& language = StringArray[number].lang_and_colour;
  language.Language = alang;
  // Writing direction always follows the new language's LCID, replacing what the caller's array
  // had set. Row heights stay as they are until the next measuring.
  language.RightToLeft = platform::BiDiModeFromLCID(alang.LCID) == 1;
  InvalidateGrid();
}

void TTextStringGridVirtual::SetComponentStyle(TGvStyle AStyle) {
  Color = StyleBackgroundColour(AStyle);
  FixedColor = StyleGradientFromColour(AStyle);
  InvalidateGrid();
}

void TTextStringGridVirtual::SetShowCol0(bool show) {
  // An unchanged setting returns early and saves a measuring of the rows.
  if (show == fCol0Visible) return;
  fCol0Visible = show;
  ComputeHeightsAndWidths();
}

}  // namespace qm::views
