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
// Where the first byte of 0x80 or more stands from byte i on (the size
// when none does).
std::size_t FirstNonAsciiFrom(std::string_view bytes, std::size_t i);
// What stands at bytes[i]: the length of the well-formed UTF-8 character
// that begins there (1 for ASCII), 0 when a character cannot begin there,
// or kUnfinishedUTF8 when the bytes end within what may still become one.
inline constexpr std::size_t kUnfinishedUTF8 = static_cast<std::size_t>(-1);
std::size_t WellFormedUTF8At(std::string_view bytes, std::size_t i);
// Decodes UTF-8 into UTF-16 units (appended to text): each well-formed
// character as itself, each byte that begins none (a stray byte, the
// first of a broken or unfinished sequence) as one U+FFFD.
void DecodeUTF8(std::string_view bytes, std::u16string& text);
// Where each unit that DecodeUTF8 makes of bytes begins among them (both
// units of a pair at their character), and after them their end.
std::vector<uint32_t> UTF8UnitOffsets(std::string_view bytes);

// UTF-16 units of bytes (an odd last byte ignored), in either byte order.
std::u16string UnitsOf(std::string_view bytes, bool big_endian);

// How a text's bytes stand for its characters, for finding a character
// again among them: as bytes of a code page (a character below 0x40 is a
// byte of its own in every page, also those of several bytes a
// character), as UTF-8, or as UTF-16 units in either order.
enum class TRawForm : uint8_t { CodePage, UTF8, UTF16LittleEndian, UTF16BigEndian };

// The byte right after the nth occurrence, counted from the end, of the
// character anchor among bytes [text_start, bytes.size()); 0 when they hold
// fewer (n >= 1). An anchor below 33 stands for every blank (a unit below
// 33), as the decoding turns a NUL into a space. The anchor is a character
// of the BMP other than a surrogate, below 0x80 in a code page.
std::size_t AfterAnchorFromEnd(std::string_view bytes, std::size_t text_start, TRawForm form, char16_t anchor,
                               std::size_t n);
// Whether c and the anchor are the same as AfterAnchorFromEnd finds them.
inline bool IsAnchorLike(char16_t c, char16_t anchor) { return anchor <= u' ' ? c <= u' ' : c == anchor; }

// The bytes before an unfinished UTF-8 sequence at the end of bytes (all of
// them when there is none).
std::size_t WholeUTF8Bytes(std::string_view bytes);

}  // namespace qm::textinput
