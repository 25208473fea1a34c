// Layout and texts of a list window's status bar.
#include "views/status_bar_panels.h"

#include <string>

#include "platform/rt/resources.h"

namespace qm::views {

using platform::TAlignment;
using platform::TStatusBar;
using platform::TStatusPanel;

namespace {

// Narrow panels take the bar's button-like look, wide ones the sunken one.
constexpr int32_t kNarrowPanelStyle = 1;
constexpr int32_t kWidePanelStyle = 12;
constexpr int32_t kHighlighted = 1;
constexpr int32_t kPlain = 0;

// One row per panel of kLayout, read by SetupStatusBarPanels.
struct TPanelLayout {
  // Width in quarters of an inch.
  int32_t quarters;
  bool centred_button;
};

// The rows follow the order of TListWindowPanel, so moving a panel in the enum means moving its
// row here. Rows 4 and 5 are the mode buttons; the arrow panels after them start as plain panels
// until ShowStatusBarArrowButtons turns them into buttons.
constexpr TPanelLayout kLayout[kListWindowPanelCount] = {
    {4, false}, {4, false}, {2, false}, {4, false}, {1, true},
    {1, true},  {1, false}, {1, false}, {32, false},
};

std::u16string FirstLetterOf(const char* resource_id) {
  // An empty resource text gives an empty caption, since substr accepts a start equal to the
  // length.
  return platform::ResourceText(resource_id).substr(0, 1);
}

void SetModeButton(TStatusPanel& panel, const char* resource_id, bool lit) {
  panel.Text = FirstLetterOf(resource_id);
  panel.AppearanceStyle = lit ? kHighlighted : kPlain;
}

void SetArrowButton(TStatusPanel& panel, const char16_t* caption, bool show) {
  panel.IsButton = show;
  panel.Text = show ? caption : u"";
}

}  // namespace

void SetupStatusBarPanels(TStatusBar& bar, int32_t ppi) {
  bar.ShowHint = true;
  while (bar.PanelCount() < kListWindowPanelCount) bar.AddPanel();
  for (int32_t i = 0; i < kListWindowPanelCount; ++i) {
    TStatusPanel& panel = bar.Panels(i);
    // Multiplying first keeps the precision: at 96 pixels per inch one quarter is 24 pixels, two
    // are 48 and the message panel's 32 are 768.
    panel.Width = ppi * kLayout[i].quarters / 4;
    panel.IsButton = kLayout[i].centred_button;
    panel.Alignment = kLayout[i].centred_button ? TAlignment::taCenter : TAlignment::taLeftJustify;
    // Both sides round down alike, so a one-quarter panel counts as narrow at every ppi: at 96, 24
    // <= 24 takes the narrow style and 48 the wide one.
    panel.Style = panel.Width <= ppi / 4 ? kNarrowPanelStyle : kWidePanelStyle;
    panel.Text.clear();
  }
  // Written after the loop, which has just emptied each panel's text.
  bar.Panels(pnlTypeInMode).Text = platform::ResourceText("_QMTypeIn");
  bar.Panels(pnlSetMode).Text = platform::ResourceText("_QMSet");
}

void ClearStatusBarPanels(TStatusBar& bar) {
  // Runs over the bar's actual count, so panels beyond the nine are cleared too, and a bar with
  // fewer is handled.
  for (int32_t i = 0; i < bar.PanelCount(); ++i) {
    bar.Panels(i).Text.clear();
    bar.Panels(i).AppearanceStyle = kPlain;
  }
}

void ShowKeyPressModeOnStatusBar(TStatusBar& bar, uint8_t mode, bool highlight) {
  // Testing the higher of the two indexes covers both; a bar not yet set up is left alone. A mode
  // other than 0 or 1 lights neither button.
  if (bar.PanelCount() <= pnlSetMode) return;
  SetModeButton(bar.Panels(pnlTypeInMode), "_QMTypeIn", highlight && mode == 0);
  SetModeButton(bar.Panels(pnlSetMode), "_QMSet", highlight && mode == 1);
}

void ShowStatusBarArrowButtons(TStatusBar& bar, bool show) {
  if (bar.PanelCount() <= pnlNextArrow) return;
  SetArrowButton(bar.Panels(pnlPreviousArrow), u"<", show);
  SetArrowButton(bar.Panels(pnlNextArrow), u">", show);
}

}  // namespace qm::views
