// TTextStringGridVirtual: parallel texts, one per language, shown line by
// line and interleaved, so grid row r shows line r div N of language
// r mod N (N languages). Column 0 holds line numbers (when shown), column 1
// the line, word-wrapped in the language's typeface, colours and writing
// direction. A line wrapped in "<b>" and "</b>" is a heading line. The
// grid edits the caller's lines in place (cut, trim, join, split, toggle
// heading) and saves them as text or RTF.
//
// Row heights are measured for about a screenful of rows from the top row
// only, and again whenever scrolling leaves the measured range, so a long
// text opens at once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/image.h"
#include "platform/window/draw_grid.h"
#include "views/component_styles.h"
#include "views/text_row_records.h"

namespace qm::views {

class TTextStringGridVirtual : public platform::TDrawGrid {
public:
  TTextStringGridVirtual();

  std::function<void(int32_t percent)> OnLoadProgress;
  // Asked before a non-empty line is cut; the line goes only on true.
  std::function<bool(TTextStringGridVirtual& sender, const std::u16string& line)> OnConfirmCutLine;

  int32_t MinLineHeight = 8;

  // The array is shared with the caller, who keeps its lists alive.
  void SetupTheStrings(TArrayOfStringlistAndColour AStringArray, bool ACol0Visible);
  void ComputeHeightsAndWidths();

  int32_t GetLanguages() const { return static_cast<int32_t>(StringArray.size()); }
  // All defaults without languages.
  TLangFilenameAndColour LanguageFromRow(int32_t ARow) const;
  TTwoIntegers DetailsFromRow(int32_t ARow) const;
  TTwoIntegers ArrayDetailsFromRow() const { return DetailsFromRow(Row()); }
  int32_t ArrayRowFromRow() const { return ArrayDetailsFromRow().rownum; }

  // OK only when the row belongs to that language and its line exists.
  TLineAndOK GetTextOfRowForLanguage(int32_t ARow, int32_t aLangnum) const;
  // Empty, with zero details, when the current row has no line.
  TRowStringRec GetCurrentRowText() const;
  void SetCurrentRowText(const TRowStringRec& Value);

  // Line edits; none while the grid is busy measuring.
  void CutRow(int32_t arraynum, bool DoToAll);
  void TrimRow(int32_t arraynum);
  void JoinRow(int32_t arraynum, bool to_one_below);
  void SplitRow(const TRowStringRec& ARowStringRec, const std::u16string& LeftHalf);
  void ToggleAsHeadingRow(int32_t arraynum);

  void SelectLine(int32_t arraynum, int32_t ARow);
  const std::vector<int32_t>& MySelectedRows() const { return fSelectedRows; }
  void SetRowTo(int32_t arraynum, int32_t ARow);

  // Character positions in the language's text with two-character line
  // breaks: the middle of the current line, and the line holding charnum
  // made current (ten rows shown above it).
  int32_t HighlightedRowMidCharacter(int32_t array_to_search) const;
  void SetHighlightedRowTo(int32_t charnum, int32_t array_to_search);

  TLineAndNumberStrs OneLineOfText(int32_t rownum, bool with_numbers) const;
  static constexpr int32_t kPlainTextFormat = 0;  // UTF-16 text
  static constexpr int32_t kRtfFormat = 3;
  // False for other formats, without strings, while busy, or when the
  // file could not be written.
  bool SavedAsText(const std::string& filename, bool with_numbers, int32_t ASavefmt);

  void SetTheColours(platform::TColor fixed, platform::TColor seltext, platform::TColor selbkg, platform::TColor text,
                     platform::TColor textbk);
  void SetOneColour(int32_t number, platform::TColor seltext, platform::TColor selbkg, platform::TColor text,
                    platform::TColor textbk);
  void SetDefaultColours();
  void SetOneLanguage(int32_t number, const TTextRowLanguage& alang);
  void SetComponentStyle(TGvStyle AStyle);
  bool Col0Visible() const { return fCol0Visible; }
  void SetShowCol0(bool show);

  int32_t TopRowHeightComputed() const { return fTopRowHeightComputed; }
  int32_t BottomRowHeightComputed() const { return fBottomRowHeightComputed; }
  // The row and column where a left-button press fell.
  int32_t drag_row = -1;
  int32_t drag_col = -1;

  // Heading lines: the text inside the tags.
  static bool IsHeadingLine(const std::u16string& line);
  static std::u16string WithoutHeadingTags(const std::u16string& line);

private:
  bool HasStrings() const;
  const std::u16string* LineAt(const TTwoIntegers& at) const;
  std::vector<std::u16string>* ListOf(int32_t arraynum) const;
  // The current line of a language when the current row's line exists.
  std::u16string* CurrentLineOf(int32_t arraynum);
  void DrawTextCell(platform::TCanvas& canvas, int32_t ACol, int32_t ARow, const platform::TRect& Rect,
                    platform::TGridDrawState State);
  int32_t MeasuredHeight(const std::u16string& line, const TTextRowLanguage& language, int32_t width);
  void TopLeftChanged();
  void AfterEdit();

  TArrayOfStringlistAndColour StringArray;
  std::vector<int32_t> fSelectedRows;  // ascending
  platform::TImage fMeasure{1, 1};
  bool fBusy = false;
  bool fCol0Visible = false;
  int32_t fTopRowHeightComputed;
  int32_t fBottomRowHeightComputed = -1;
  int32_t fScreenFulOfRows;
};

}  // namespace qm::views
