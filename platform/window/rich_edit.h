// TRichEdit: text in paragraphs of runs, each run with its own font name,
// size, style, colour and background. Text is appended at the end in the
// current attributes (SelAttributes); a line feed ends a paragraph. Lines
// are the paragraphs' plain texts. SaveToFile writes the whole text as
// rich text (RTF 1.x); LoadRichText reads such a text in, with the tab
// stops of its paragraphs.
#pragma once

#include <cstdint>
#include <functional>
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

// A piece of a paragraph laid out on a row: x from the row's start.
struct TRichPiece {
  std::u16string Text;
  TTextAttributes Look;
  int32_t X = 0;
  int32_t Width = 0;
};

struct TRichRow {
  std::vector<TRichPiece> Pieces;
  // The tallest piece's; 0 for an empty row.
  int32_t Height = 0;
};

// The paragraph broken into rows of at most width pixels, at blanks, as
// the screen's text view wraps it; a word wider than a row is broken
// between characters. measure gives a text's size in a look. A tab is a
// piece of its own that reaches the next tab stop.
std::vector<TRichRow> WrappedRows(const TRichParagraph& paragraph, int32_t width,
                                  const std::function<TTextSize(const std::u16string&, const TTextAttributes&)>& measure);

class TRichEdit : public TControl {
public:
  TRichEdit();

  // What appended text gets.
  TTextAttributes SelAttributes;
  // Off: a paragraph stays on one row however long, and the box scrolls
  // across.
  bool WordWrap = true;

  // Appends at the end; '\n' (with or without a '\r' before it) ends the
  // paragraph. Other control characters but the tab are dropped.
  void AppendText(const std::u16string& text);
  // The text as a paragraph of its own after what is there.
  void AddLine(const std::u16string& text);
  void Clear();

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

protected:
  void Paint(TCanvas& canvas, const TRect& area) override;

private:
  void AppendToLastParagraph(const std::u16string& text);
  // The control's font in the run's look.
  TFont FontOf(const TTextAttributes& look) const;

  std::vector<TRichParagraph> fParagraphs;
};

}  // namespace qm::platform
