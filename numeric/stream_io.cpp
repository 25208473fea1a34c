// Byte-level writers and readers of the stream formats.
#include "numeric/stream_io.h"

#include <algorithm>

#include "numeric/extended.h"

namespace qm::numeric {

bool WriteStreamText(TStream& Stream, std::string_view S) {
  constexpr std::size_t kBlock = 4096;
  for (std::size_t done = 0; done < S.size(); done += kBlock) {
    const std::size_t n = std::min(kBlock, S.size() - done);
    if (!Stream.Write(S.data() + done, n)) return false;
  }
  return true;
}

bool WriteStreamLine(TStream& Stream, std::string_view S) {
  return WriteStreamText(Stream, S) && WriteStreamText(Stream, "\r\n");
}

bool WriteExtended(TStream& Stream, double Value) {
  const TExtendedBytes bytes = DoubleToExtended(Value);
  return Stream.Write(bytes.data(), bytes.size());
}

bool WriteInt32(TStream& Stream, int32_t Value) {
  const uint32_t bits = static_cast<uint32_t>(Value);
  const uint8_t bytes[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                            static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
  return Stream.Write(bytes, sizeof bytes);
}

double ReadExtended(TStream& Stream, bool& Failed) {
  TExtendedBytes bytes{};
  Failed = !Stream.Read(bytes.data(), bytes.size());
  return Failed ? 0.0 : ExtendedToDouble(bytes);
}

int32_t ReadInt32(TStream& Stream, bool& Failed) {
  uint8_t bytes[4] = {};
  Failed = !Stream.Read(bytes, sizeof bytes);
  if (Failed) return 0;
  return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                              (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24));
}

}  // namespace qm::numeric
