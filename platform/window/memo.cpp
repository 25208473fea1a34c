// Memos: the lines beside the text, line breaks and word wrap.
#include "platform/window/memo.h"

#include "platform/window/widget_painting.h"

namespace qm::platform {

// Holds the text twice, as the edit's string and as Lines, and copies each change of one to the
// other. A change of Lines stores the joined text, and TextStored sets Lines from the edit's text.
// fCopyingText is set during either copy, so the echo from the other side stops there instead of
// going round. Paint works from Lines, through WrapLine when WordWrap is on.
TMemo::TMemo() {
  Lines.OnChange = [this] {
    if (fCopyingText) return;
    fCopyingText = true;
    StoreText(Lines.Text());
    fCopyingText = false;
  };
}

bool TMemo::AcceptsCharacter(char16_t key) const { return key == u'\n' || TCustomEdit::AcceptsCharacter(key); }

void TMemo::DoKeyPress(char16_t& key) {
  // Turns Enter into the line feed that AcceptsCharacter lets in.
  if (key == u'\r') key = u'\n';
  TCustomEdit::DoKeyPress(key);
}

void TMemo::TextStored() {
  if (fCopyingText) return;
  fCopyingText = true;
  Lines.SetText(Text());
  fCopyingText = false;
}

void TMemo::Paint(TCanvas& canvas, const TRect& area) {
  PaintBox(canvas, area, Color);
  const TRect inside{area.Left + kTextMargin, area.Top + kTextMargin, area.Right - kTextMargin,
                     area.Bottom - kTextMargin};
  canvas.Font = Font;
  std::vector<std::u16string> rows;
  for (int i = 0; i < Lines.Count(); ++i) {
    if (!WordWrap) {
      rows.push_back(Lines[i]);
      continue;
    }
    for (std::u16string& row : WrapLine(Lines[i], inside.Width(), [&](const std::u16string& text) {
           return canvas.TextExtent(text).cx;
         }))
      rows.push_back(std::move(row));
  }
  PaintLines(canvas, inside, rows, Font, Alignment);
}

std::vector<std::u16string> WrapLine(const std::u16string& line, int32_t width,
                                     const std::function<int32_t(const std::u16string&)>& measure) {
  std::vector<std::u16string> rows;
  std::u16string rest = line;
  // Each turn cuts off at least one character, so this ends even when width is zero or negative.
  while (measure(rest) > width) {
    // The longest start that fits, at least one character.
    size_t fits = 1;
    while (fits < rest.size() && measure(rest.substr(0, fits + 1)) <= width) ++fits;
    // The search includes the character just past the part that fits: at one unit a character and
    // width 5, "hello world" has its space at 5 and gives "hello" and "world".
    const size_t space = rest.rfind(u' ', fits);
    // Cutting at a space at index 0 would only make an empty row.
    const size_t cut = space != std::u16string::npos && space > 0 ? space : fits;
    std::u16string row = rest.substr(0, cut);
    row.erase(row.find_last_not_of(u' ') + 1);
    rows.push_back(std::move(row));
    const size_t next = rest.find_first_not_of(u' ', cut);
    // Only spaces are left, and they get no row.
    if (next == std::u16string::npos) return rows;
    rest = rest.substr(next);
  }
  rows.push_back(rest);
  return rows;
}

}  // namespace qm::platform
