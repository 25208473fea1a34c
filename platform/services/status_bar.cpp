// Status-bar panel texts.
#include "platform/services/status_bar.h"

namespace qm::platform {

namespace {
// Keeps the panel texts in a vector and checks every number against PanelCount, so a panel outside
// the bar is never touched.
constexpr uint8_t kPanelNumberBits = 0x7F;
}

std::u16string TStatusBarPanels::PanelText(int32_t panel) const {
  return panel >= 0 && panel < PanelCount() ? fTexts[panel] : std::u16string();
}

void TStatusBarPanels::SetPanelText(int32_t panel, std::u16string_view text) {
  if (panel >= 0 && panel < PanelCount()) fTexts[panel] = text;
}

void SetStatusBarPanelText(TStatusBarPanels* bar, std::u16string_view text, uint8_t panel) {
  if (bar == nullptr) throw EAssertionFailed("status bar not assigned");
  // The top bit is dropped before the range check: 0x82 writes panel 2.
  bar->SetPanelText(panel & kPanelNumberBits, text);
}

}  // namespace qm::platform
