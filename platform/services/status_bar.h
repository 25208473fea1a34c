// The texts of a status bar's panels, as progress reporting writes them.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qm::platform {

// A broken precondition of a service call, carrying the text to show.
class EAssertionFailed : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// The panel texts alone; the window layer's status bar serves the same
// calls with panels of its own.
class TStatusBarPanels {
 public:
  explicit TStatusBarPanels(int32_t panel_count) : fTexts(panel_count > 0 ? panel_count : 0) {}
  virtual ~TStatusBarPanels() = default;
  virtual int32_t PanelCount() const { return static_cast<int32_t>(fTexts.size()); }
  // Empty for a panel the bar does not have.
  virtual std::u16string PanelText(int32_t panel) const;
  // Changes nothing for a panel the bar does not have.
  virtual void SetPanelText(int32_t panel, std::u16string_view text);

 private:
  std::vector<std::u16string> fTexts;
};

// Sets panel (panel and 0x7F) when the bar has it, else changes nothing.
// Throws EAssertionFailed "status bar not assigned" for no bar.
void SetStatusBarPanelText(TStatusBarPanels* bar, std::u16string_view text, uint8_t panel);

}  // namespace qm::platform
