// The status bar of a list window: nine panels for the progress of the
// current step and of the whole job, a cleared panel, the short and the
// long progress messages, the two key-press mode buttons and the two arrow
// buttons that step through plots.
#pragma once

#include <cstdint>

#include "platform/services/status_bar.h"
#include "platform/window/status_bar.h"

namespace qm::views {

// The panels by what they show.
enum TListWindowPanel : int32_t {
  pnlStepProgress = 0,
  pnlOverallProgress = 1,
  pnlCleared = 2,
  pnlShortMessage = 3,
  pnlTypeInMode = 4,
  pnlSetMode = 5,
  pnlPreviousArrow = 6,
  pnlNextArrow = 7,
  pnlLongMessage = 8,
  kListWindowPanelCount = 9,
};

// Hints on; panels added until there are nine; the first nine laid out for
// a screen of ppi pixels per inch (panels beyond them are left alone).
void SetupStatusBarPanels(platform::TStatusBar& bar, int32_t ppi);
// Every panel's text emptied and its appearance back to plain.
void ClearStatusBarPanels(platform::TStatusBar& bar);
// The two mode buttons show the first letter of their mode's name; with
// highlight, the button of mode (0 type-in, 1 set categories) is lit.
void ShowKeyPressModeOnStatusBar(platform::TStatusBar& bar, uint8_t mode, bool highlight);
// The arrow panels become "<" and ">" buttons, or plain empty panels.
void ShowStatusBarArrowButtons(platform::TStatusBar& bar, bool show);

// Sets panel n's text; see platform/services/status_bar.h.
using platform::SetStatusBarPanelText;

}  // namespace qm::views
