// The in-memory byte array behind a compound file kept in memory.
#include "platform/storage/lock_bytes.h"

#include <algorithm>
#include <cstring>

namespace qm::platform {

// Moves bytes between a caller's buffer and the one array: a read is cut short at the array's end,
// while a write first grows the array to reach its own.
std::size_t TLockBytes::ReadAt(uint64_t offset, void* buffer, std::size_t count) const {
  if (offset >= fBytes.size() || count == 0) return 0;
  const std::size_t moved = std::min<std::size_t>(count, fBytes.size() - static_cast<std::size_t>(offset));
  std::memcpy(buffer, fBytes.data() + offset, moved);
  return moved;
}

std::size_t TLockBytes::WriteAt(uint64_t offset, const void* buffer, std::size_t count) {
  if (count == 0) return 0;
  const uint64_t end = offset + count;
  // A sum that wraps comes out below offset; untested, it could skip the resize and let the copy
  // land outside the array.
  if (end < offset || end > fBytes.max_size()) return 0;
  if (end > fBytes.size()) fBytes.resize(static_cast<std::size_t>(end));
  std::memcpy(fBytes.data() + offset, buffer, count);
  return count;
}

}  // namespace qm::platform
