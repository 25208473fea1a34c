// The callback through which cairo writes PNG, SVG and PDF bytes into one
// of the runtime's streams.
#pragma once

#include <cairo.h>

namespace qm::platform {

// closure is the TStream* to write to.
cairo_status_t WriteCairoBytesToStream(void* closure, const unsigned char* data, unsigned int length);

}  // namespace qm::platform
