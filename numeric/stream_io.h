// The stream primitives of the binary and XML stream formats: text written
// one byte per character, and the little-endian extended reals of the element
// streams. Their 32-bit integers use the runtime's ReadInt32/WriteInt32.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rt/stream.h"

namespace qm::numeric {

using qm::platform::TStream;

// Writes S byte for byte. Returns false when the stream took fewer bytes.
bool WriteStreamText(TStream& Stream, std::string_view S);
// WriteStreamText followed by CR LF.
bool WriteStreamLine(TStream& Stream, std::string_view S);

bool WriteExtended(TStream& Stream, double Value);
// Failed becomes true, and the result is meaningless, when the stream cannot
// deliver all 10 bytes.
double ReadExtended(TStream& Stream, bool& Failed);

}  // namespace qm::numeric
