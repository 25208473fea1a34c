// The rich edit's paragraphs, lines and file.
#include "platform/window/rich_edit.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "platform/rt/files.h"
#include "platform/window/rich_rows.h"
#include "platform/window/rtf_reader.h"
#include "platform/window/rtf_writer.h"
#include "platform/window/widget_painting.h"

namespace qm::platform {

// Holds a text as paragraphs of runs that grows at its end, and lays it out again from the runs at
// each paint. Changes of the text go through fParagraphs and raise fTextVersion; replacing the
// whole text also drops the selection and the scroll. The vector keeps at least one paragraph,
// since back() is used without a check, and a last paragraph without runs is not yet a line.
// Offsets of the selection count Text()'s characters, one for the line feed between paragraphs.
// Selecting merely marks a scroll as due; the next paint, which can measure text, carries it out
// before drawing the rows in view.
std::u16string TRichParagraph::Text() const {
  std::u16string text;
  for (const TRichRun& run : Runs) text += run.Text;
  return text;
}

TRichEdit::TRichEdit() : fParagraphs(1) { Color = clWindow; }

void TRichEdit::AppendToLastParagraph(std::u16string_view text) {
  const auto dropped = [](char16_t c) { return c < u' ' && c != u'\t'; };
  // all_of holds for an empty text too. Neither that nor the lone '\r' of a "\r\n" may leave a run
  // behind, because LineCount() and AddLine() tell an unwritten paragraph by its having no runs.
  if (std::all_of(text.begin(), text.end(), dropped)) return;
  std::vector<TRichRun>& runs = fParagraphs.back().Runs;
  if (runs.empty() || runs.back().Attributes != SelAttributes) runs.push_back({u"", SelAttributes});
  // Taken a stretch at a time between the characters dropped: a text of a
  // megabyte is appended a word and a space at a time.
  std::u16string& kept = runs.back().Text;
  for (auto from = text.begin(); from != text.end();) {
    const auto to = std::find_if(from, text.end(), dropped);
    kept.append(from, to);
    // Steps over the dropped character, but not past the end: "ab\rcd" is appended as "ab", then
    // "cd".
    from = to == text.end() ? to : to + 1;
  }
}

void TRichEdit::AppendText(std::u16string_view text) {
  ++fTextVersion;
  size_t start = 0;
  // Each line feed closes the last paragraph by opening another, so "a\n" leaves an empty one
  // behind "a" and the next append starts there. Selection and scroll stay as they are.
  for (size_t end = text.find(u'\n'); end != std::u16string_view::npos; end = text.find(u'\n', start)) {
    AppendToLastParagraph(text.substr(start, end - start));
    fParagraphs.emplace_back();
    start = end + 1;
  }
  AppendToLastParagraph(text.substr(start));
}

void TRichEdit::AddLine(const std::u16string& text) {
  // An unfinished line is closed first; an empty last paragraph is used as it is. With "a" there,
  // adding "b" leaves "a", "b" and an empty paragraph: two lines.
  if (!fParagraphs.back().Runs.empty()) fParagraphs.emplace_back();
  AppendText(text);
  fParagraphs.emplace_back();
  ++fTextVersion;
}

void TRichEdit::Clear() {
  fParagraphs.assign(1, TRichParagraph());
  TextChanged();
}

void TRichEdit::TakeTextOf(TRichEdit& other) {
  // The exchange gives the other edit one empty paragraph; a vector merely moved from could be
  // left with none, and its LineCount() would then call back() on nothing.
  fParagraphs = std::exchange(other.fParagraphs, std::vector<TRichParagraph>(1));
  other.TextChanged();
  TextChanged();
}

int TRichEdit::LineCount() const {
  const auto count = static_cast<int>(fParagraphs.size());
  // Just the last paragraph is tested, so blank lines further up count: "a", "" and "" make two
  // lines.
  return fParagraphs.back().Runs.empty() ? count - 1 : count;
}

std::u16string TRichEdit::Lines(int index) const {
  if (index < 0 || index >= LineCount()) throw std::out_of_range("line " + std::to_string(index) + " out of range");
  return fParagraphs[static_cast<size_t>(index)].Text();
}

std::u16string TRichEdit::Text() const {
  std::u16string text;
  for (int i = 0; i < LineCount(); ++i) {
    if (i > 0) text += u'\n';
    text += Lines(i);
  }
  return text;
}

void TRichEdit::SetText(std::u16string text) {
  Clear();
  AppendText(text);
}

std::string TRichEdit::RichText() const {
  std::vector<TRichParagraph> lines(fParagraphs.begin(), fParagraphs.begin() + LineCount());
  // The last line is finished when an empty paragraph was opened after it.
  return RtfOfParagraphs(lines, LineCount() < static_cast<int>(fParagraphs.size()));
}

bool TRichEdit::SaveToFile(const std::string& path) const { return Write8BitTextFile(path, RichText()); }

void TRichEdit::LoadRichText(std::string_view rtf) {
  // The reader returns no paragraphs for an RTF without text; the one added next keeps back()
  // valid.
  fParagraphs = ParagraphsOfRtf(rtf);
  // The last line is finished: the paragraph after it is still empty.
  fParagraphs.emplace_back();
  TextChanged();
}

// For changes that replace the whole text. Offsets into the old text mean nothing in the new one,
// so a scroll still due to the old selection is called off as well.
void TRichEdit::TextChanged() {
  ++fTextVersion;
  fSelStart = fSelLength = 0;
  fScrollTop = 0;
  fScrollPending = false;
}

void TRichEdit::Showing(int64_t done, int64_t total) {
  const bool underway = done < total;
  // A text that showed at once was never said to be under way.
  if (!underway && !fShowingUnderway) return;
  fShowingUnderway = underway;
  fShown = done;
  // Called after the state is stored, so a handler that calls StopShowing() finds the present
  // figures.
  if (OnShowProgress) OnShowProgress(done, total);
}

void TRichEdit::StopShowing() {
  if (!fShowingUnderway) return;
  // Cut where the screen stands: within the line it had reached, that
  // line kept even when none of it shows yet (the line feed before it
  // does), the lines after it dropped.
  int64_t left = fShown;
  const int lines = LineCount();
  // With "abc\ndef" and 5 characters shown, the first line takes 3 and its line feed 1, which
  // leaves 1: the second line is cut to "d". With 4 shown it stays as an empty line, with 3 it
  // goes.
  for (int i = 0; i < lines; ++i) {
    TRichParagraph& paragraph = fParagraphs[static_cast<size_t>(i)];
    const auto length = static_cast<int64_t>(paragraph.Text().size());
    if (left > length) {
      left -= length + 1;
      continue;
    }
    std::vector<TRichRun>& runs = paragraph.Runs;
    size_t run = 0;
    // A count that ends just at a run's end stops on that run, which stays whole while the runs
    // after it go.
    for (; run < runs.size() && left > static_cast<int64_t>(runs[run].Text.size()); ++run)
      left -= static_cast<int64_t>(runs[run].Text.size());
    if (run < runs.size()) {
      runs[run].Text.resize(static_cast<size_t>(left));
      runs.resize(run + 1);
    } else {
      // Reached for a blank line, which has no runs. The empty run makes it count as a line though
      // it is now last; otherwise Text() would lose the line feed before it.
      runs.push_back({u"", SelAttributes});
    }
    fParagraphs.resize(static_cast<size_t>(i) + 1);
    break;
  }
  // Takes the version before the cut, then raises it: a cut at version 7 leaves the text at 8, and
  // KeptOf(7) answers until another change makes it 9.
  fCutVersion = fTextVersion++;
  fKept = static_cast<int64_t>(Text().size());
  const auto kept = static_cast<int32_t>(fKept);
  // The start is limited first, as the length depends on it: with 7 characters kept, a selection
  // of 4 from 5 becomes 2 from 5.
  fSelStart = std::min(fSelStart, kept);
  fSelLength = std::min(fSelLength, kept - fSelStart);
  Showing(fKept, fKept);
}

std::optional<int64_t> TRichEdit::KeptOf(uint64_t version) const {
  if (fKept < 0 || version != fCutVersion || fTextVersion != fCutVersion + 1) return std::nullopt;
  return fKept;
}

void TRichEdit::Select(int32_t start, int32_t length) {
  const auto size = static_cast<int32_t>(Text().size());
  fSelStart = std::clamp(start, 0, size);
  // Measured from the limited start, so the selection ends within the text: 5 characters from 8 in
  // a text of 10 become 2.
  fSelLength = std::clamp(length, 0, size - fSelStart);
  ++fSelectVersion;
  fScrollPending = true;
}

namespace {

// A row laid out at y (from the text's top) in a paragraph that starts at
// the character offset given.
struct TPlacedRow {
  // Points into the rows of the paragraph being walked, which are gone once the walk moves on;
  // visit must not keep it.
  const TRichRow* row;
  int32_t offset;
  int32_t y;
  int32_t height;
};

// The rows of the paragraphs, from the first, each with its place, until
// visit returns false.
void WalkRows(const std::vector<TRichParagraph>& paragraphs, int count, int32_t width, int32_t empty_row,
              const std::function<TTextSize(const std::u16string&, const TTextAttributes&)>& measure,
              const std::function<bool(const TPlacedRow&)>& visit) {
  int32_t y = 0, offset = 0;
  for (int i = 0; i < count; ++i) {
    const TRichParagraph& paragraph = paragraphs[static_cast<size_t>(i)];
    for (const TRichRow& row : WrappedRows(paragraph, width, measure)) {
      // A blank row, or one of tabs alone, has no height of its own and would otherwise take no
      // room.
      const int32_t height = row.Height > 0 ? row.Height : empty_row;
      // Stopping here spares the layout of the paragraphs below.
      if (!visit({&row, offset + row.Start, y, height})) return;
      y += height;
    }
    // One more for the line feed, as in Text(): after "abc" the next paragraph starts at 4.
    offset += static_cast<int32_t>(paragraph.Text().size()) + 1;
  }
}

int32_t LengthOf(const TRichRow& row) {
  int32_t length = 0;
  for (const TRichPiece& piece : row.Pieces) length += static_cast<int32_t>(piece.Text.size());
  return length;
}

}  // namespace

void TRichEdit::ScrollToSelection(int32_t view_height, int32_t row_width, int32_t empty_row,
                                  const std::function<TTextSize(const std::u16string&, const TTextAttributes&)>& measure) {
  int32_t top = -1, bottom = -1;
  WalkRows(fParagraphs, LineCount(), row_width, empty_row, measure, [&](const TPlacedRow& placed) {
    // An empty row counts as one character, its line feed, so a selection starting on a blank line
    // is found.
    const int32_t end = placed.offset + std::max(1, LengthOf(*placed.row));
    // The selection's start, or a line feed just before it, is on this row.
    if (top < 0 && fSelStart < end) top = placed.y;
    if (top >= 0) bottom = placed.y + placed.height;
    return top < 0 || end < fSelStart + fSelLength;
  });
  // No row matches when the selection starts after the last character of a last line that has
  // text; the scroll then stays.
  if (top < 0) return;
  const int32_t margin = view_height / 4;
  // In a view 400 high the margin is 100: a bottom at 1000 scrolls an unscrolled view to 700. The
  // top is tested second so that it wins when the selection is too tall for both.
  if (bottom > fScrollTop + view_height - margin) fScrollTop = bottom - (view_height - margin);
  if (top < fScrollTop + margin) fScrollTop = top - margin;
  fScrollTop = std::max(0, fScrollTop);
}

void TRichEdit::Paint(TCanvas& canvas, const TRect& area) {
  PaintBox(canvas, area, Color);
  const TRect inside{area.Left + kTextMargin, area.Top + kTextMargin, area.Right - kTextMargin,
                     area.Bottom - kTextMargin};
  const auto measure = [&](const std::u16string& text, const TTextAttributes& look) {
    canvas.Font = FontOf(look);
    return canvas.TextExtent(text);
  };
  canvas.Font = Font;
  const int32_t empty_row = canvas.TextExtent(u"Xg").cy;
  // Unwrapped: wider than any row, with room to add a word's width.
  const int32_t width = WordWrap ? inside.Width() : 1 << 28;
  // Done once for each Select(); later paints leave the scroll alone.
  if (std::exchange(fScrollPending, false)) ScrollToSelection(inside.Height(), width, empty_row, measure);
  const int32_t selection_end = fSelStart + fSelLength;
  canvas.PushClipRect(inside);
  WalkRows(fParagraphs, LineCount(), width, empty_row, measure, [&](const TPlacedRow& placed) {
    const int32_t top = inside.Top + placed.y - fScrollTop;
    if (top >= inside.Bottom) return false;
    // Rows above the view are still walked, since the places of those below add up from them.
    if (top + placed.height <= inside.Top) return true;
    int32_t offset = placed.offset;
    const int32_t row_width = placed.row->Pieces.empty()
                                  ? 0
                                  : placed.row->Pieces.back().X + placed.row->Pieces.back().Width;
    const int32_t left = inside.Left + (RightAligned && WordWrap ? std::max(0, width - row_width) : 0);
    for (const TRichPiece& piece : placed.row->Pieces) {
      const int32_t length = static_cast<int32_t>(piece.Text.size());
      // The characters of the piece inside the selection, from first to last.
      const int32_t first = std::clamp(fSelStart - offset, 0, length);
      const int32_t last = std::clamp(selection_end - offset, 0, length);
      offset += length;
      // An unwrapped row, or a long word's, may reach far past the view.
      if (left + piece.X >= inside.Right) break;
      if (left + int64_t{piece.X} + piece.Width <= inside.Left) continue;
      TTextAttributes look = piece.Look;
      const auto paint = [&](int32_t from, int32_t to, const TTextAttributes& part_look) {
        if (from >= to) return;
        const std::u16string before = piece.Text.substr(0, static_cast<size_t>(from));
        const std::u16string part = piece.Text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
        // Measured in the piece's own look; the selected look differs from it in colours alone, so
        // the parts meet without gaps.
        const int32_t x = left + piece.X + (from > 0 ? measure(before, piece.Look).cx : 0);
        // A tab is as wide as the layout made it to reach its stop, and gets a background but no
        // glyph.
        const int32_t part_width = part == u"\t" ? piece.Width : measure(part, piece.Look).cx;
        if (part_look.BackColor != clNone) {
          canvas.Brush.Color = ColorToRGB(part_look.BackColor);
          canvas.FillRect({x, top, x + part_width, top + placed.row->Height});
        }
        if (part != u"\t") PaintText(canvas, x, top, part, FontOf(part_look));
      };
      TTextAttributes selected = look;
      if (SelectionColor != clNone) selected.Color = SelectionColor;
      if (SelectionBackColor != clNone) selected.BackColor = SelectionBackColor;
      paint(0, first, look);
      paint(first, last, selected);
      paint(std::max(first, last), length, look);
    }
    return true;
  });
  canvas.PopClip();
}

TFont TRichEdit::FontOf(const TTextAttributes& look) const {
  // What a look does not carry is taken from the control's font.
  TFont font = Font;
  font.Name = look.Name;
  font.Size = look.Size;
  font.Color = look.Color;
  font.Style = static_cast<TFontStyle>(look.Style);
  return font;
}

}  // namespace qm::platform
