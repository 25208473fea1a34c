// TRichEdit: text in paragraphs of runs, each run with its own font name,
// size, style, colour and background. Text is appended at the end in the
// current attributes (SelAttributes); a line feed ends a paragraph. Lines
// are the paragraphs' plain texts. SaveToFile writes the whole text as
// rich text (RTF 1.x); LoadRichText reads such a text in, with the tab
// stops of its paragraphs. A selection, drawn in a look of its own over
// the runs', is kept in sight: the view scrolls to it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/control.h"

namespace qm::platform {

// Bits that may be combined.
using TFontStyles = uint8_t;
inline constexpr TFontStyles fsBold = 0x01;
inline constexpr TFontStyles fsItalic = 0x02;
inline constexpr TFontStyles fsUnderline = 0x04;
inline constexpr TFontStyles fsStrikeOut = 0x08;

struct TTextAttributes {
  // Empty: the system's sans-serif face.
  std::u16string Name;
  int32_t Size = 10;  // points
  TFontStyles Style = 0;
  TColor Color = clWindowText;
  // clNone: the page shows through.
  TColor BackColor = clNone;
  bool operator==(const TTextAttributes&) const = default;
};

struct TRichRun {
  std::u16string Text;
  TTextAttributes Attributes;
  bool operator==(const TRichRun&) const = default;
};

struct TRichParagraph {
  std::vector<TRichRun> Runs;
  // Where a tab goes, in pixels from the paragraph's start, ascending;
  // past the last (and without any) a tab goes to the next multiple of
  // eight blanks.
  std::vector<int32_t> TabStops{};
  std::u16string Text() const;
  bool operator==(const TRichParagraph&) const = default;
};

class TRichEdit : public TControl {
public:
  TRichEdit();

  // What appended text gets.
  TTextAttributes SelAttributes;
  // Off: a paragraph stays on one row however long, and the box scrolls
  // across.
  bool WordWrap = true;
  // Each row ends at the right edge, for a language read right to left;
  // wrapped rows only, an unwrapped row has no right edge.
  bool RightAligned = false;

  // Appends at the end; '\n' (with or without a '\r' before it) ends the
  // paragraph. Other control characters but the tab are dropped.
  void AppendText(std::u16string_view text);
  // The text as a paragraph of its own after what is there.
  void AddLine(const std::u16string& text);
  // Also drops the selection and scrolls back to the top.
  void Clear();
  // The text of `other`, its looks and paragraphs, in place of this one's
  // (as Clear, the selection dropped), in one change: a text filled
  // elsewhere a piece at a time is laid out once. `other` is left empty.
  void TakeTextOf(TRichEdit& other);

  // The paragraphs; the last one is still being written and is not a
  // line while it is empty.
  const std::vector<TRichParagraph>& Paragraphs() const { return fParagraphs; }
  int LineCount() const;
  // Raises std::out_of_range outside 0 .. LineCount() - 1.
  std::u16string Lines(int index) const;
  // The lines joined by line feeds.
  std::u16string Text() const override;
  void SetText(std::u16string text) override;

  // The text as RTF: a font table and a colour table of what the runs
  // use, each run with its font, size, style and colours, \par after
  // each finished paragraph, characters beyond ASCII as \u escapes.
  std::string RichText() const;
  // False when the file could not be written; an older file stays.
  bool SaveToFile(const std::string& path) const;
  // The text becomes the rich text's paragraphs, with their fonts, sizes,
  // styles, colours and tab stops.
  void LoadRichText(std::string_view rtf);

  // What the selection is drawn in over the runs' own looks: its colours,
  // each clNone to leave the run's.
  TColor SelectionColor = clNone;
  TColor SelectionBackColor = clHighlight;
  // The selection: length characters of Text() from start, a line feed
  // counting one. Selecting scrolls the view the least way that brings the
  // selection a quarter of the view's height clear of its top and bottom
  // (no further up than the text's start), as a find in a text does.
  void Select(int32_t start, int32_t length);
  int32_t SelStart() const { return fSelStart; }
  int32_t SelLength() const { return fSelLength; }
  // Counts the changes of the text and of the selection: a screen brings
  // its view in step when one has moved on, and scrolls again to a
  // selection chosen again.
  uint64_t TextVersion() const { return fTextVersion; }
  uint64_t SelectVersion() const { return fSelectVersion; }

  // A screen shows a long text a step at a time, the person's clicks and
  // keys answered meanwhile, and says how far it has got: done characters
  // of Text()'s total. Told while some of the text is still to show, and
  // once more when it all shows (done == total).
  std::function<void(int64_t done, int64_t total)> OnShowProgress;
  // The screen's report (OnShowProgress follows).
  void Showing(int64_t done, int64_t total);
  // While set, the screen shows no more of the text, nor works at it.
  bool ShowingPaused = false;
  // While the screen is still showing the text: the text becomes what it
  // shows so far (the selection kept within it), which then shows whole.
  void StopShowing();
  // The text is the one of that version cut by StopShowing: the length
  // of it kept, which the screen has shown; none otherwise.
  std::optional<int64_t> KeptOf(uint64_t version) const;

protected:
  void Paint(TCanvas& canvas, const TRect& area) override;

private:
  void AppendToLastParagraph(std::u16string_view text);
  // The control's font in the run's look.
  TFont FontOf(const TTextAttributes& look) const;
  void TextChanged();
  // Scrolls so that the selection lies in the middle half of a view of
  // that height, the text laid out in rows as measure sizes them.
  void ScrollToSelection(int32_t view_height, int32_t row_width, int32_t empty_row,
                         const std::function<TTextSize(const std::u16string&, const TTextAttributes&)>& measure);

  std::vector<TRichParagraph> fParagraphs;
  int32_t fSelStart = 0;
  int32_t fSelLength = 0;
  uint64_t fTextVersion = 0;
  uint64_t fSelectVersion = 0;
  // What the screen last said it shows of the text.
  int64_t fShown = 0;
  bool fShowingUnderway = false;
  // The version StopShowing cut, and how much of it was kept.
  uint64_t fCutVersion = 0;
  int64_t fKept = -1;
  // How far the painting is scrolled down, in pixels, and whether the
  // selection is still to be brought into view (once the size is known).
  int32_t fScrollTop = 0;
  bool fScrollPending = false;
};

}  // namespace qm::platform
