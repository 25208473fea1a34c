// The counted string forms of the suite's saved files (all little-endian):
//   counted UTF-16 string: int32 count of UTF-16 code units, then the units;
//   short string: one length byte (0-255), then that many code-page-1252 bytes;
//   counted word: int32 count of characters, then the characters, bytes when
//   the list is 8-bit and UTF-16 units when it is Unicode.
// Readers refuse a negative count or one larger than the bytes left before
// allocating, and never hand back a half-read string.
#pragma once

#include <string>

#include "platform/rt/stream.h"

namespace qm::platform {

bool WriteAString(TStream& s, const std::u16string& text);
bool ReadAString(TStream& s, std::u16string& text);

// Writes at most 255 characters; longer text is cut at 255 (never inside a
// surrogate pair, since the short form is 8-bit).
bool WriteShortString(TStream& s, const std::string& text1252);
bool ReadShortString(TStream& s, std::string& text1252);

// A list word is held as raw characters: 8-bit bytes or UTF-16 units. Both
// widths travel in a std::u16string-free way so lists of either width share
// one code path: 8-bit words in std::string, UTF-16 words in std::u16string.
bool WriteUnknownLengthPointer(TStream& s, const std::string& word8);
bool WriteUnknownLengthPointer(TStream& s, const std::u16string& word16);
bool ReadUnknownLengthPointer(TStream& s, bool unicode, std::string& word8,
                              std::u16string& word16);
bool WriteKnownLengthPointer(TStream& s, const void* characters, bool unicode,
                             int32_t count);

}  // namespace qm::platform
