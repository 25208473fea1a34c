// The stream primitives of the binary and XML stream formats: text written
// one byte per character, and the little-endian extended reals and 32-bit
// integers of the element streams. The runtime layer has readers of the same
// names for its own use; call these qualified (numeric::ReadInt32) where both
// are visible.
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
bool WriteInt32(TStream& Stream, int32_t Value);
// Failed becomes true, and the result is meaningless, when the stream cannot
// deliver all 10 (or 4) bytes.
double ReadExtended(TStream& Stream, bool& Failed);
int32_t ReadInt32(TStream& Stream, bool& Failed);

}  // namespace qm::numeric
