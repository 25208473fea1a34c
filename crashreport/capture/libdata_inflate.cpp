// zlib inflation with a bounded output (see libdata_inflate.h).
#include "crashreport/capture/libdata_inflate.h"

#include <zlib.h>

namespace qm::crashreport {
namespace {

// Inflates a zlib stream held in memory, growing the output one chunk at a time up to a fixed
// limit of 256 MiB, or 4096 chunks.
constexpr std::size_t kMaximumInflatedSize = std::size_t(256) << 20;
constexpr std::size_t kChunk = 64 * 1024;

}  // namespace

std::optional<std::vector<uint8_t>> InflateLibraryData(std::span<const uint8_t> compressed) {
  if (compressed.size() > UINT32_MAX) return std::nullopt;
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return std::nullopt;
  std::vector<uint8_t> out;
  stream.next_in = const_cast<Bytef*>(compressed.data());
  stream.avail_in = uInt(compressed.size());
  // Cut data ends with Z_BUF_ERROR, damaged data with Z_DATA_ERROR.
  int status = Z_OK;
  while (status == Z_OK) {
    // Leaving here keeps the status at Z_OK, which the test after the loop rejects like any other
    // unfinished stream.
    if (out.size() >= kMaximumInflatedSize) break;
    const std::size_t done = out.size();
    out.resize(done + kChunk);
    stream.next_out = out.data() + done;
    stream.avail_out = uInt(kChunk);
    status = inflate(&stream, Z_NO_FLUSH);
    // Trims the chunk to what was written, so the next round continues without a gap.
    out.resize(done + (kChunk - stream.avail_out));
  }
  inflateEnd(&stream);
  if (status != Z_STREAM_END) return std::nullopt;
  return out;
}

}  // namespace qm::crashreport
