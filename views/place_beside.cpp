// Placing a dialog beside another window.
#include "views/place_beside.h"

#include <algorithm>

namespace qm::views {

TFormPlace PlaceBeside(const platform::TRect& other, const platform::TRect& work_area, int32_t width,
                       int32_t height) {
  const int32_t L = other.Left, T = other.Top, W = other.Width(), H = other.Height();
  const int32_t WR = work_area.Right, WB = work_area.Bottom;
  TFormPlace place;
  bool fits = false;
  // A tie goes right: with L 300, W 400 and WR 1000 both sides have 300. A width of 350 then gives
  // Left 650, which would cover the other window, so fits stays false and Top has to move instead.
  if (WR - (L + W) < L) {
    const int32_t left = L - width;
    place.Left = std::max(0, left);
    fits = left >= 0;
  } else {
    place.Left = std::min(WR - width, L + W);
    fits = WR - width >= L + W;
  }
  if (fits) place.Top = T;
  else if (WB - (T + H) < T) place.Top = std::max(0, T - height);
  else place.Top = std::min(WB - height, T + H);
  return place;
}

}  // namespace qm::views
