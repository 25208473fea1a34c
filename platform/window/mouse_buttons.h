// The mouse buttons the window layer tells controls about, and what a
// control the program draws answers when it follows the mouse itself (the
// grids have their own route).
#pragma once

#include <cstdint>

#include "platform/window/keys.h"

namespace qm::platform {

enum class TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

// x and y are from the control's top left.
class TMouseTarget {
public:
  virtual ~TMouseTarget() = default;
  virtual void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) = 0;
  virtual void MouseMove(TShiftState shift, int32_t x, int32_t y) = 0;
  virtual void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) = 0;
};

}  // namespace qm::platform
