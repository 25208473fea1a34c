// The mouse buttons the window layer tells controls about.
#pragma once

#include <cstdint>

namespace qm::platform {

enum class TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

}  // namespace qm::platform
