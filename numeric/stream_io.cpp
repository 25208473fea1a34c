// Byte-level writers and readers of the stream formats.
#include "numeric/stream_io.h"

#include <algorithm>

#include "numeric/extended.h"

namespace qm::numeric {

// Moves text and 10-byte reals to and from a stream, reporting failure through flags. Text goes
// out in blocks, so 10000 bytes become 4096, 4096 and 1808; blocks written before a failure stay
// in the stream, and empty text succeeds without a write.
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

double ReadExtended(TStream& Stream, bool& Failed) {
  TExtendedBytes bytes{};
  Failed = !Stream.Read(bytes.data(), bytes.size());
  // A short read must not be decoded.
  return Failed ? 0.0 : ExtendedToDouble(bytes);
}

}  // namespace qm::numeric
