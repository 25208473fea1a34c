// Where a dialog goes to stand beside another window without covering
// it: on the side with more room in the work area, pulled inside it;
// when it does not fit on that side it goes above or below instead.
#pragma once

#include <cstdint>

#include "platform/ui/graphics.h"

namespace qm::views {

struct TFormPlace {
  int32_t Left = 0;
  int32_t Top = 0;
  bool operator==(const TFormPlace&) const = default;
};

// other: the window's bounds; work_area: the desktop's work area (its
// Right and Bottom edges count); width, height: the dialog's size.
TFormPlace PlaceBeside(const platform::TRect& other, const platform::TRect& work_area, int32_t width,
                       int32_t height);

}  // namespace qm::views
