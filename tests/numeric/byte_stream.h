// An in-memory stream for the tests, so that they need nothing of the
// runtime layer beyond its stream interface.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/rt/stream.h"

namespace qm::numeric::testing {

// Reading and writing share one position, so a test seeks to 0 before it reads back what it wrote.
class TByteStream final : public qm::platform::TStream {
public:
  TByteStream() = default;
  explicit TByteStream(std::vector<uint8_t> bytes) : fBytes(std::move(bytes)) {}
  explicit TByteStream(const std::string& text) : fBytes(text.begin(), text.end()) {}

  bool Read(void* buffer, std::size_t n) override {
    // A read is all or nothing: with too few bytes left it fails and the position stays. The
    // subtraction relies on fPos never passing the size.
    if (n > fBytes.size() - fPos) return false;
    std::memcpy(buffer, fBytes.data() + fPos, n);
    fPos += n;
    return true;
  }
  bool Write(const void* buffer, std::size_t n) override {
    // Writing replaces bytes in place and grows only past the end: 4 bytes at position 2 of 5 give
    // a size of 6.
    if (fPos + n > fBytes.size()) fBytes.resize(fPos + n);
    std::memcpy(fBytes.data() + fPos, buffer, n);
    fPos += n;
    return true;
  }
  int64_t Position() const override { return static_cast<int64_t>(fPos); }
  bool Seek(int64_t position) override {
    // The end itself is allowed, for appending.
    if (position < 0 || position > Size()) return false;
    fPos = static_cast<std::size_t>(position);
    return true;
  }
  int64_t Size() const override { return static_cast<int64_t>(fBytes.size()); }

  std::vector<uint8_t>& Bytes() { return fBytes; }
  std::string Text() const { return std::string(fBytes.begin(), fBytes.end()); }

private:
  std::vector<uint8_t> fBytes;
  std::size_t fPos = 0;
};

}  // namespace qm::numeric::testing
