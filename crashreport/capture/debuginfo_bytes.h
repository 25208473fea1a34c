// Bounded little-endian reads over a block of debug data. Every reader of
// this library's debug formats takes its counts, sizes and offsets from files
// or module images it does not trust; each read here says whether the bytes
// were there, and nothing is read past the block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>

namespace qm::crashreport {

// Loads an integer (or double) stored little-endian at `offset`; false, and
// `value` untouched, when the block is too short.
template <typename T>
bool LoadLittleEndian(std::span<const uint8_t> bytes, std::size_t offset, T& value) {
  static_assert(std::is_arithmetic_v<T>);
  if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) return false;
  std::memcpy(&value, bytes.data() + offset, sizeof(T));  // the host is little-endian
  return true;
}

// A read position inside a block.
class TByteCursor {
public:
  explicit TByteCursor(std::span<const uint8_t> bytes, std::size_t position = 0)
      : fBytes(bytes), fPosition(position <= bytes.size() ? position : bytes.size()) {}

  template <typename T>
  bool Read(T& value) {
    if (!LoadLittleEndian(fBytes, fPosition, value)) return false;
    fPosition += sizeof(T);
    return true;
  }

  // The next `count` bytes as a view into the block.
  bool ReadBytes(std::size_t count, std::span<const uint8_t>& out) {
    if (count > Remaining()) return false;
    out = fBytes.subspan(fPosition, count);
    fPosition += count;
    return true;
  }

  bool Skip(std::size_t count) {
    if (count > Remaining()) return false;
    fPosition += count;
    return true;
  }

  bool Seek(std::size_t position) {
    if (position > fBytes.size()) return false;
    fPosition = position;
    return true;
  }

  std::size_t Position() const { return fPosition; }
  std::size_t Size() const { return fBytes.size(); }
  std::size_t Remaining() const { return fBytes.size() - fPosition; }
  bool AtEnd() const { return fPosition >= fBytes.size(); }
  std::span<const uint8_t> Bytes() const { return fBytes; }

private:
  std::span<const uint8_t> fBytes;
  std::size_t fPosition;
};

}  // namespace qm::crashreport
