// TAlignment: where a control sets its text across its width.
#pragma once

#include <cstdint>

namespace qm::platform {

enum class TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };

}  // namespace qm::platform
