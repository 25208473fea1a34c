// Conversion between 8-bit text in a code page and UTF-16.
//
// The code pages are those the suite meets: the single-byte pages 874 and
// 1250-1258, the double-byte pages 932, 936, 949 and 950, UTF-8 (65001), and
// the OEM page 437. Conversion never fails half-way and never crashes on bad
// input; what it does with text that does not fit is fixed here:
//   - to UTF-16: an invalid or unassigned byte sequence becomes U+FFFD, one per
//     bad sequence, and decoding goes on after it;
//   - to 8-bit: a character the code page cannot hold is written decomposed
//     when the page holds its parts (Vietnamese tone marks), else it becomes
//     one '?' (in UTF-8 an unpaired surrogate becomes U+FFFD, EF BF BD). A
//     surrogate pair always travels as one character.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm::platform {

inline constexpr uint32_t kSystemDefaultCodePage = 1252;
inline constexpr uint32_t kOEMCodePage = 437;
inline constexpr uint32_t kUTF8CodePage = 65001;

bool IsSupportedCodePage(uint32_t codePage);
// True for the supported pages with one byte per character.
bool IsSingleByteCodePage(uint32_t codePage);

// Decodes bytes of codePage into UTF-16; with precomposed the result is in
// NFC, so accents typed as separate marks join their letters. False (and an
// empty result) only when the code page is not supported or the text is
// beyond ICU's reach (more than half a billion characters).
bool MultiByteToWideChar(uint32_t codePage, std::string_view bytes,
                         std::u16string& result, bool precomposed = true);

// Encodes UTF-16 in codePage. With compositeCheck the text is first brought
// to NFC, so a letter and its separate accent map to the precomposed byte when
// the page has one. False (and an empty result) as for MultiByteToWideChar.
bool WideCharToMultiByte(uint32_t codePage, std::u16string_view text,
                         std::string& result, bool compositeCheck = true);

// MultiByteToWideChar without composition that also gives, for every UTF-16
// unit of result, the index of the first byte of the character it came from
// (so a caller can map positions in the decoded text back to bytes).
bool MultiByteToWideCharWithOffsets(uint32_t codePage, std::string_view bytes,
                                    std::u16string& result,
                                    std::vector<int32_t>& offsets);

// Decodes bytes without ICU, a character a byte, when the page allows it:
// a single-byte page by its table, ASCII in UTF-8 as itself. Not brought to
// NFC. False when only ICU can decode them.
bool DecodedByTable(uint32_t codePage, std::string_view bytes, std::u16string& result);

// The character each of the 256 bytes of a single-byte page stands for
// (U+FFFD for a byte the page does not assign); nullptr for the pages of
// more than one byte per character and for unsupported pages.
const std::array<char16_t, 256>* SingleByteCharacters(uint32_t codePage);
// The conversions the later code calls: always give a result. An unsupported
// code page is treated as the system default code page.
std::u16string ConvertedToWideString(uint32_t codePage, std::string_view text);
std::string ConvertedToAnsiString(uint32_t codePage, std::u16string_view text);

}  // namespace qm::platform
