// Cairo output into streams.
#include "platform/ui/cairo_stream_writer.h"

#include "platform/rt/stream.h"

namespace qm::platform {

// Hands cairo's output bytes to the stream behind closure and reports a failed write as cairo's
// write error.
cairo_status_t WriteCairoBytesToStream(void* closure, const unsigned char* data, unsigned int length) {
  auto* stream = static_cast<TStream*>(closure);
  return stream->Write(data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace qm::platform
