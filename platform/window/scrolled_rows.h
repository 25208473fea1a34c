// What a control the program draws answers when its rows scroll on the
// screen, by a bar over its right edge, the wheel and the keys (the grids
// have their own route): a small table longer than its window.
#pragma once

#include <cstdint>

namespace qm::platform {

class TScrolledRows {
public:
  virtual ~TScrolledRows() = default;
  // The row at the top, the rows there are and how many whole rows the
  // control shows at once.
  virtual int32_t TopRow() const = 0;
  virtual int32_t RowCount() const = 0;
  virtual int32_t RowsInView() const = 0;
  // Puts row at the top, as far as the rows below it fill the control.
  virtual void ScrollToRow(int32_t row) = 0;
  // Pixels along the right edge that the screen covers with its bar: what
  // stands at the right edge is drawn short of them.
  int32_t RightEdgeCover = 0;
};

}  // namespace qm::platform
