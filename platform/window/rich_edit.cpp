// The rich edit's paragraphs, lines and file.
#include "platform/window/rich_edit.h"

#include <stdexcept>

#include "platform/rt/files.h"
#include "platform/window/rtf_writer.h"
#include "platform/window/widget_painting.h"

namespace qm::platform {

std::u16string TRichParagraph::Text() const {
  std::u16string text;
  for (const TRichRun& run : Runs) text += run.Text;
  return text;
}

TRichEdit::TRichEdit() : fParagraphs(1) { Color = clWindow; }

void TRichEdit::AppendToLastParagraph(const std::u16string& text) {
  std::u16string kept;
  for (char16_t c : text)
    if (c >= u' ' || c == u'\t') kept += c;
  if (kept.empty()) return;
  std::vector<TRichRun>& runs = fParagraphs.back().Runs;
  if (!runs.empty() && runs.back().Attributes == SelAttributes)
    runs.back().Text += kept;
  else
    runs.push_back({kept, SelAttributes});
}

void TRichEdit::AppendText(const std::u16string& text) {
  size_t start = 0;
  for (size_t end = text.find(u'\n'); end != std::u16string::npos; end = text.find(u'\n', start)) {
    AppendToLastParagraph(text.substr(start, end - start));
    fParagraphs.emplace_back();
    start = end + 1;
  }
  AppendToLastParagraph(text.substr(start));
}

void TRichEdit::AddLine(const std::u16string& text) {
  if (!fParagraphs.back().Runs.empty()) fParagraphs.emplace_back();
  AppendText(text);
  fParagraphs.emplace_back();
}

void TRichEdit::Clear() { fParagraphs.assign(1, TRichParagraph()); }

int TRichEdit::LineCount() const {
  const auto count = static_cast<int>(fParagraphs.size());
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

void TRichEdit::Paint(TCanvas& canvas, const TRect& area) {
  PaintBox(canvas, area, Color);
  int32_t top = area.Top + kTextMargin;
  for (int i = 0; i < LineCount() && top < area.Bottom; ++i) {
    int32_t left = area.Left + kTextMargin;
    int32_t line_height = 0;
    for (const TRichRun& run : fParagraphs[static_cast<size_t>(i)].Runs) {
      TFont font = Font;
      font.Name = run.Attributes.Name;
      font.Size = run.Attributes.Size;
      font.Color = run.Attributes.Color;
      canvas.Font = font;
      const TTextSize size = canvas.TextExtent(run.Text);
      if (run.Attributes.BackColor != clNone) {
        canvas.Brush.Color = ColorToRGB(run.Attributes.BackColor);
        canvas.FillRect({left, top, left + size.cx, top + size.cy});
      }
      PaintText(canvas, left, top, run.Text, font);
      left += size.cx;
      line_height = std::max(line_height, size.cy);
    }
    top += line_height > 0 ? line_height : canvas.TextExtent(u"Xg").cy;
  }
}

}  // namespace qm::platform
