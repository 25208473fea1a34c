// The inflate loop over zlib.
#include "crashreport/report/zip_inflate.h"

#include <zlib.h>

#include <climits>

namespace qm::crashreport {
namespace {

[[noreturn]] void Fail(int code) { throw EZLibError(zError(code)); }

// Ends the stream however the inflation left it.
class TInflateStream {
 public:
  TInflateStream() {
    const int result = inflateInit(&fStream);
    if (result < 0) Fail(result);
  }
  TInflateStream(const TInflateStream&) = delete;
  TInflateStream& operator=(const TInflateStream&) = delete;
  // Also runs when Fail throws in the middle of the loop, so zlib's state is released then too.
  ~TInflateStream() { inflateEnd(&fStream); }
  z_stream* operator->() { return &fStream; }
  z_stream* Get() { return &fStream; }

 private:
  z_stream fStream{};
};

}  // namespace

void InflateBuffer(const void* InBuf, int32_t InBytes, std::vector<uint8_t>& OutBuf) {
  // Cleared first and filled only by the move at the end, so a failure on the way leaves it empty.
  OutBuf.clear();
  if (InBytes < 0 || (InBuf == nullptr && InBytes > 0)) Fail(Z_STREAM_ERROR);
  // 300 bytes give a step of 512, 256 stay 256, and 0 gives 0, which is why 256 is put in its
  // place below.
  const std::size_t step = (static_cast<std::size_t>(InBytes) + 255) / 256 * 256;
  std::vector<uint8_t> output(step == 0 ? 256 : step);
  TInflateStream stream;
  stream->next_in = static_cast<Bytef*>(const_cast<void*>(InBuf));
  stream->avail_in = static_cast<uInt>(InBytes);
  stream->next_out = output.data();
  stream->avail_out = static_cast<uInt>(output.size());
  int result;
  // Z_OK means progress without the end of the stream. With cut input the next call can make no
  // progress and returns Z_BUF_ERROR, which leaves the loop and is thrown.
  while ((result = inflate(stream.Get(), Z_NO_FLUSH)) == Z_OK) {
    if (stream->avail_out != 0) continue;
    const std::size_t done = stream->total_out;
    if (output.size() + step > static_cast<std::size_t>(INT32_MAX)) Fail(Z_MEM_ERROR);
    output.resize(output.size() + (step == 0 ? 256 : step));
    // Resizing may move the block, so the output pointer is set again from the number of bytes
    // done.
    stream->next_out = output.data() + done;
    stream->avail_out = static_cast<uInt>(output.size() - done);
  }
  if (result != Z_STREAM_END) Fail(result);
  output.resize(stream->total_out);
  OutBuf = std::move(output);
}

}  // namespace qm::crashreport
