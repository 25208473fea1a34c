// A growable byte array addressed by offset: the backing of a compound file
// kept in memory. Reads and writes at any offset report the bytes moved, so
// a caller can copy the array to or from a stream in chunks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qm::platform {

class TLockBytes {
 public:
  // Bytes copied to buffer: fewer than count at the end, 0 past it.
  std::size_t ReadAt(uint64_t offset, void* buffer, std::size_t count) const;
  // Writes all count bytes, growing the array (a gap reads as zeros).
  std::size_t WriteAt(uint64_t offset, const void* buffer, std::size_t count);

  uint64_t Size() const { return fBytes.size(); }
  void SetSize(uint64_t size) { fBytes.resize(static_cast<std::size_t>(size)); }
  const std::vector<uint8_t>& Bytes() const { return fBytes; }

 private:
  std::vector<uint8_t> fBytes;
};

}  // namespace qm::platform
