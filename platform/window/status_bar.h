// TStatusBar: the bar of panels at the foot of a window. Each panel has a
// text, a width, an alignment, the look's style number, an appearance
// style (1 highlights it) and may act as a button. A click on a panel
// fires OnPanelClick with it. The bar serves the panel-text calls that
// progress reporting makes of any status bar.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/services/status_bar.h"
#include "platform/window/alignment.h"
#include "platform/window/control.h"

namespace qm::platform {

struct TStatusPanel {
  std::u16string Text;
  int32_t Width = 50;
  TAlignment Alignment = TAlignment::taLeftJustify;
  int32_t Style = 0;
  int32_t AppearanceStyle = 0;
  bool IsButton = false;
};

class TStatusBar : public TControl, public TStatusBarPanels {
public:
  TStatusBar();

  // Raises std::out_of_range outside 0 .. PanelCount() - 1.
  TStatusPanel& Panels(int32_t index);
  const TStatusPanel& Panels(int32_t index) const;
  TStatusPanel& AddPanel();
  // Raises std::out_of_range outside 0 .. PanelCount() - 1.
  void DeletePanel(int32_t index);
  void ClearPanels() { fPanels.clear(); }

  int32_t PanelCount() const override { return static_cast<int32_t>(fPanels.size()); }
  std::u16string PanelText(int32_t panel) const override;
  void SetPanelText(int32_t panel, std::u16string_view text) override;

  // The panel under x (in the bar's coordinates), -1 past the last one.
  int32_t PanelAt(int32_t x) const;
  // The user clicks at x: OnClick, then OnPanelClick with the panel there.
  void ClickAt(int32_t x);
  std::function<void(TStatusPanel& Panel, int32_t Index)> OnPanelClick;

protected:
  void Paint(TCanvas& canvas, const TRect& area) override;

private:
  std::vector<TStatusPanel> fPanels;
};

// Told of every change of a panel's text through SetPanelText, on any bar
// (the script driver's transcript); none by default. Installs the observer
// (an empty one removes it) and returns the previous one.
using TPanelTextObserver = std::function<void(const TStatusBar& Bar, int32_t Panel, std::u16string_view Text)>;
TPanelTextObserver SetPanelTextObserver(TPanelTextObserver observer);

}  // namespace qm::platform
