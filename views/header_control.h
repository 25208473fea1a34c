// THeaderControl: the row of column headings above a small table. The user
// clicks a section to sort by it and drags its edge to resize it; each
// section may leave its drawing to the owner.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/window/control.h"

namespace qm::views {

enum class THeaderSectionStyle : uint8_t { hsText, hsOwnerDraw };

struct THeaderSection {
  std::u16string Text;
  int32_t Width = 50;
  THeaderSectionStyle Style = THeaderSectionStyle::hsText;
};

class THeaderControl : public platform::TControl {
public:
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

protected:
  // Owner-drawn sections through OnDrawSection, the others as their text on
  // the control's colour.
  void Paint(platform::TCanvas& canvas, const platform::TRect& area) override;

private:
  bool HasSection(int32_t i) const { return i >= 0 && i < static_cast<int32_t>(Sections.size()); }
};

}  // namespace qm::views
