// One element or header value of the binary element streams: an extended
// real for the double containers, an int32 for the integer ones.
#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "numeric/stream_io.h"

namespace qm::numeric {

template <class TElem>
constexpr int64_t kStreamElemSize = std::is_integral_v<TElem> ? 4 : 10;

template <class TElem>
bool WriteStreamElem(TStream& Stream, TElem Value) {
  if constexpr (std::is_integral_v<TElem>) return platform::WriteInt32(Stream, Value);
  else return WriteExtended(Stream, Value);
}

template <class TElem>
bool ReadStreamElem(TStream& Stream, TElem& Value) {
  if constexpr (std::is_integral_v<TElem>) {
    return platform::ReadInt32(Stream, Value);
  } else {
    bool failed = false;
    Value = ReadExtended(Stream, failed);
    return !failed;
  }
}

// A header index; false when the stored value is not an integer from 1 up.
template <class TElem>
bool ReadStreamIndex(TStream& Stream, int32_t& Index) {
  TElem value{};
  if (!ReadStreamElem(Stream, value)) return false;
  const double d = static_cast<double>(value);
  if (!(d >= 1.0 && d <= 2147483647.0) || d != std::trunc(d)) return false;
  Index = static_cast<int32_t>(d);
  return true;
}

}  // namespace qm::numeric
