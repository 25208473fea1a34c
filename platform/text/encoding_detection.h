// Guessing how the bytes of a text are encoded, and putting big-endian
// UTF-16 into the machine's order.
#pragma once

#include <span>
#include <string_view>

namespace qm::platform {

// True when bytes look like little-endian UTF-16 text without a mark. The
// test is conservative, so that 8-bit text is not misread: the byte count
// must be even and at least 4, and either at least half of the high bytes
// (odd positions) are zero while at most a tenth of the low bytes are, or the
// text holds the UTF-16 line break 0D 00 0A 00 at an even offset and no zero
// unit. UTF-16 text of other scripts without line breaks is read as 8-bit.
bool IsTextUnicode(std::string_view bytes);
// The same test for big-endian UTF-16 without a mark: the zero bytes of
// Latin letters and the line break 00 0D 00 0A stand the other way round.
bool IsTextReverseUnicode(std::string_view bytes);

// True when bytes begin with the UTF-8 signature EF BB BF.
bool IsUTF8Signature(std::string_view bytes);

// Swaps the two bytes of every unit (text read from a file that began with
// the big-endian mark FE FF).
void StrSwapByteOrder(std::span<char16_t> text);

}  // namespace qm::platform
