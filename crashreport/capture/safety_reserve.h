// The out-of-memory reserve: address space reserved, without access, when
// the library starts and given back at the start of each exception
// handling, so that the handler finds room even when the program has used
// up all there was; it is reserved again when the handling ends.
#pragma once

#include <cstddef>

namespace qm::crashreport {

inline constexpr std::size_t kOutOfMemoryReserveSize = 5242880;
// What the limits of the process keep free for a report besides: the
// debug information of a large program needs far more than the reserve.
inline constexpr std::size_t kOutOfMemoryAllowanceSize = std::size_t(256) << 20;

// Takes the reserve unless it is held already; false when the memory
// cannot be had.
bool ReserveOutOfMemoryArea();
// Gives the reserve back; nothing happens when it is not held.
void ReleaseOutOfMemoryArea();
bool OutOfMemoryAreaReserved();

}  // namespace qm::crashreport
