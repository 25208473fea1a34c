// The table of message numbers refuses a number given twice: the check it
// builds with finds a clash wherever it stands in the list.
#include <array>
#include <cstdint>

#include "platform/services/message_numbers.h"

namespace qm::platform {

static_assert(AllDistinct(std::array<uint32_t, 3>{WM_USER, WM_USER + 1, WM_USER + 2}));
static_assert(!AllDistinct(std::array<uint32_t, 3>{QM_BATCH_PROGRESS, WM_USER, QM_BATCH_PROGRESS}));
static_assert(!AllDistinct(std::array<uint32_t, 3>{WM_USER, QM_ANNOUNCE, QM_ANNOUNCE}));

}  // namespace qm::platform
