// The mouse buttons the window layer tells controls about, and what a
// control the program draws answers when it follows the mouse itself, when
// it is the frame of a form that draws its own, or when its rows scroll on
// the screen by the wheel, a bar over its right edge and the keys (the
// grids have their own routes): a small table longer than its window.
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

// What a press of the left button does on a form that draws its own frame
// (TBorderStyle::bsNone): what the control makes of it (wpClient), nothing
// (a fixed frame, the window's background), the window moves with the
// pointer (its caption; a double click there is the control's), or it is
// sized from an edge or a corner.
enum class TWindowPart : uint8_t {
  wpClient,
  wpNothing,
  wpCaption,
  wpLeft,
  wpTop,
  wpRight,
  wpBottom,
  wpTopLeft,
  wpTopRight,
  wpBottomLeft,
  wpBottomRight
};

// A control the program draws that stands for part of its window's frame.
// x and y are from the control's top left.
class TWindowFramePart {
public:
  virtual ~TWindowFramePart() = default;
  virtual TWindowPart PartAt(int32_t x, int32_t y) const = 0;
};

// Where a control's rows stand: the row at its top, the rows there are,
// and how many whole rows it shows at once.
struct TRowsInView {
  int32_t top = 0, count = 0, shown = 0;
};

class TScrolledRows {
public:
  virtual ~TScrolledRows() = default;
  virtual TRowsInView RowsInView() const = 0;
  // Puts row at the top, as far as the rows below it fill the control.
  virtual void ScrollToRow(int32_t row) = 0;
  // Pixels along the right edge that the screen covers with its bar: what
  // stands at the right edge is drawn short of them.
  int32_t RightEdgeCover = 0;
};

}  // namespace qm::platform
