// Facts about the raw bytes of a text before they are decoded: byte-order
// marks, the start of an HTML page, well-formed UTF-8, and where a chunk may
// end without cutting a character in two.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm::textinput {

enum class TByteOrderMark : uint8_t { None, LittleEndian, BigEndian };

TByteOrderMark ByteOrderMarkOf(std::string_view bytes);
// Nothing but a UTF-16 byte-order mark or the UTF-8 signature: a text with
// no character, as empty as a file of no bytes.
bool IsOnlyAByteOrderMark(std::string_view bytes);

// At least 6 characters, "<" + "html" in any case + ">".
bool IsHtmlStart(std::u16string_view text);
bool IsHtmlStart(std::string_view bytes);

// Length of the UTF-8 sequence a lead byte starts; 0 for a byte that cannot
// start one.
std::size_t UTF8SequenceLength(uint8_t lead);
// Well-formed UTF-8 with no overlong form, surrogate or value past U+10FFFF.
bool IsValidUTF8(std::string_view bytes);
// UTF-8 text without a signature: some bytes above 127, all well formed. An
// 8-bit code-page text practically never passes. When may_be_cut, an
// unfinished sequence at the very end (a sample cut from longer text) is
// not held against it.
bool LooksLikeUnsignedUTF8(std::string_view bytes, bool may_be_cut);

// UTF-16 units of bytes (an odd last byte ignored), in either byte order.
std::u16string UnitsOf(std::string_view bytes, bool big_endian);

// The byte right after the nth blank unit (a unit below 33: a UTF-16 unit
// in UTF-16 text, a byte otherwise) of bytes from text_start on, counted
// from the end, n >= 1; 0 when they hold fewer. A blank never stands
// inside a character of UTF-8 or of a page of two bytes a character, so
// the bytes before it decode on their own.
std::size_t AfterBlankFromEnd(std::string_view bytes, std::size_t text_start, bool utf16, bool big_endian,
                              std::size_t n);

// The bytes before an unfinished UTF-8 sequence at the end of bytes (all of
// them when there is none).
std::size_t WholeUTF8Bytes(std::string_view bytes);

}  // namespace qm::textinput
