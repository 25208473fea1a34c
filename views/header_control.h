// THeaderControl: the row of column headings above a small table. The user
// clicks a section to sort by it and drags its right edge to resize it;
// each section may leave its drawing to the owner.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/window/control.h"
#include "platform/window/mouse_buttons.h"

namespace qm::views {

enum class THeaderSectionStyle : uint8_t { hsText, hsOwnerDraw };

struct THeaderSection {
  std::u16string Text;
  int32_t Width = 50;
  THeaderSectionStyle Style = THeaderSectionStyle::hsText;
};

class THeaderControl : public platform::TControl, public platform::TMouseTarget {
public:
  // How near a section's right edge a press takes hold of the edge.
  static constexpr int32_t kEdgeGrip = 3;

  std::vector<THeaderSection> Sections;

  std::function<void(THeaderControl& header, int32_t section)> OnSectionClick;
  std::function<void(THeaderControl& header, int32_t section)> OnSectionResize;
  std::function<void(THeaderControl& header, int32_t section, const platform::TRect& rect, platform::TCanvas& canvas)>
      OnDrawSection;

  // A click on section i (ignored outside the sections).
  void ClickSection(int32_t i);
  // The user dragged section i's right edge: its width becomes width (at
  // least 0), then OnSectionResize.
  void ResizeSection(int32_t i, int32_t width);
  // The rectangle of section i in the header's own coordinates.
  platform::TRect SectionRect(int32_t i) const;

  // The left button let go over the section it was pressed on clicks it;
  // pressed on a section's right edge, it drags that edge.
  void MouseDown(platform::TMouseButton button, platform::TShiftState shift, int32_t x, int32_t y) override;
  void MouseMove(platform::TShiftState shift, int32_t x, int32_t y) override;
  void MouseUp(platform::TMouseButton button, platform::TShiftState shift, int32_t x, int32_t y) override;

protected:
  // Owner-drawn sections through OnDrawSection, the others as their text on
  // the control's colour.
  void Paint(platform::TCanvas& canvas, const platform::TRect& area) override;

private:
  bool HasSection(int32_t i) const { return i >= 0 && i < static_cast<int32_t>(Sections.size()); }
  // The section under x; -1 beside them all.
  int32_t SectionAt(int32_t x) const;

  int32_t fPressed = -1;
  int32_t fDragged = -1;
};

}  // namespace qm::views
