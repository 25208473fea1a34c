// The exception the drawing layer raises when an output file or a drawing
// surface cannot be made.
#pragma once

#include <stdexcept>

namespace qm::platform {

class EDrawingError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

}  // namespace qm::platform
