// The options stream: the compact stored form of a module's options, found
// in each module's embedded library data, in the shared options area and in
// options files. It carries no version of its own: the reader takes its
// layout from OptionsStreamVersion, which whoever supplies a stream sets
// first (the embedded-data reader from the data's version word, the shared
// area to kLibraryVersion). Layouts from version 6000 on are the current
// one; older layouts (401 to 5xx) are read and converted.
//
// Integers are little-endian, Booleans and enumerations one byte, sets their
// stored width. A string is a signed 32-bit length and that many bytes, each
// XORed with kOptionsStringKey; a length of 0 or less is an empty text, and
// a length beyond the end of the stream is refused.
#pragma once

#include <cstdint>
#include <string>

#include "platform/rt/stream.h"

namespace qm::crashreport {

// The library's own release, "6.1.03".
inline constexpr uint16_t kLibraryVersion = 6103;
inline constexpr uint8_t kOptionsStringKey = 0x7B;

uint16_t OptionsStreamVersion();
void SetOptionsStreamVersion(uint16_t version);

// A text whose only CR LF ends it is written without that CR LF.
bool WriteOptionsString(platform::TStream& stream, const std::string& text);
// False (text untouched) on a short stream or a length beyond its end.
bool ReadOptionsString(platform::TStream& stream, std::string& text);

// The first version whose stream holds the customized text of that ordinal.
uint16_t FirstVersionWithText(int ordinal);
bool StreamHasText(int ordinal, uint16_t version);

}  // namespace qm::crashreport
