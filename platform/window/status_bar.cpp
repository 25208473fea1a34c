// Status bars: panels, the panel-text service and panel clicks.
#include "platform/window/status_bar.h"

#include <algorithm>
#include <stdexcept>

#include "platform/window/widget_painting.h"

namespace qm::platform {

TStatusBar::TStatusBar() : TStatusBarPanels(0) {}

TStatusPanel& TStatusBar::Panels(int32_t index) {
  // The const overload does the index check for both. Casting const away is sound because this
  // object is not const here.
  return const_cast<TStatusPanel&>(static_cast<const TStatusBar&>(*this).Panels(index));
}

const TStatusPanel& TStatusBar::Panels(int32_t index) const {
  if (index < 0 || index >= PanelCount())
    throw std::out_of_range("panel index " + std::to_string(index) + " out of range");
  return fPanels[static_cast<size_t>(index)];
}

TStatusPanel& TStatusBar::AddPanel() { return fPanels.emplace_back(); }

void TStatusBar::DeletePanel(int32_t index) {
  Panels(index);  // checks the index
  fPanels.erase(fPanels.begin() + index);
}

// A missing panel reads as empty text, where Panels would throw.
std::u16string TStatusBar::PanelText(int32_t panel) const {
  return panel >= 0 && panel < PanelCount() ? fPanels[static_cast<size_t>(panel)].Text : std::u16string();
}

namespace {
// One observer serves all status bars. The function-local static is built on first use, so it is
// ready whenever it is asked for.
TPanelTextObserver& PanelTextObserver() {
  static TPanelTextObserver observer;
  return observer;
}
}  // namespace

TPanelTextObserver SetPanelTextObserver(TPanelTextObserver observer) {
  // After the swap the parameter holds the former observer, which is returned so that the caller
  // can put it back later.
  PanelTextObserver().swap(observer);
  return observer;
}

void TStatusBar::SetPanelText(int32_t panel, std::u16string_view text) {
  // An unknown panel is ignored, and so is an unchanged text, so the observer hears only of real
  // changes.
  if (panel < 0 || panel >= PanelCount() || fPanels[static_cast<size_t>(panel)].Text == text) return;
  fPanels[static_cast<size_t>(panel)].Text = text;
  // The observer is called through a copy, so it may replace itself during the call. The new text
  // is already stored by then.
  if (const TPanelTextObserver observer = PanelTextObserver()) observer(*this, panel, text);
}

// Adds up the panel widths from the left. With widths 50 and 70, x = 49 is panel 0, x = 50 is
// panel 1, and x = 120 is past the last one and gives -1.
int32_t TStatusBar::PanelAt(int32_t x) const {
  int32_t right = 0;
  for (int32_t i = 0; i < PanelCount(); ++i) {
    right += fPanels[static_cast<size_t>(i)].Width;
    if (x >= 0 && x < right) return i;
  }
  return -1;
}

void TStatusBar::ClickAt(int32_t x) {
  if (!Enabled) return;
  Click();
  // The panel is looked up after Click, so a handler that changes the panels there is taken into
  // account.
  const int32_t index = PanelAt(x);
  if (index >= 0 && OnPanelClick) OnPanelClick(fPanels[static_cast<size_t>(index)], index);
}

void TStatusBar::Paint(TCanvas& canvas, const TRect& area) {
  TControl::Paint(canvas, area);
  int32_t left = area.Left;
  for (const TStatusPanel& panel : fPanels) {
    TFont font = Font;
    if (panel.AppearanceStyle == 1) font.Color = clHighlightText;
    // The font must be on the canvas before the text is measured, or the width would be that of
    // another font.
    canvas.Font = font;
    const int32_t text_width = canvas.TextExtent(panel.Text).cx;
    // A panel narrower than its text widens to show it, as on the screen.
    const int32_t width = std::max(panel.Width, text_width + 2 * kTextMargin);
    const TRect box{left, area.Top, std::min(left + width, area.Right), area.Bottom};
    // Panels are cut at the bar's right edge; once one has no room left, those after it have none
    // either.
    if (box.IsEmpty()) break;
    PaintBox(canvas, box, panel.AppearanceStyle == 1 ? clHighlight : Color);
    int32_t x = box.Left + kTextMargin;
    if (panel.Alignment == TAlignment::taRightJustify) x = box.Right - kTextMargin - text_width;
    // A text 40 wide in a box 100 wide starts 30 from its left edge.
    if (panel.Alignment == TAlignment::taCenter) x = box.Left + (box.Width() - text_width) / 2;
    PaintText(canvas, x, box.Top + kTextMargin, panel.Text, font);
    // The next panel starts where this one was really drawn to end, so a widened panel pushes the
    // later ones right.
    left = box.Right;
  }
}

}  // namespace qm::platform
