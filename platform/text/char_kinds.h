// The kind of every character of a text buffer, as the word scanners and the
// line painter read it.
//
// Kind bits (one uint16 per character):
//   0x001 upper, 0x002 lower, 0x004 digit, 0x008 space, 0x010 punct,
//   0x020 control, 0x040 blank, 0x080 hex digit, 0x100 alpha, 0x200 defined.
// Combining marks get 0x200 alone: the word scanner lets such a character
// continue a word but not start one, so words with diacritics do not split.
// Symbols, other numbers (such as fractions), format characters and private
// use characters are punctuation; unassigned code points get 0.
//
// Surrogates: the two units of a valid surrogate pair both get the kinds of
// the character they make together (a supplementary letter is alpha on both
// units, so the word goes on across it). An unpaired surrogate gets 0, as an
// unassigned character does. The per-unit table cannot see pairs and gives
// every surrogate unit 0; only the string routines resolve pairs.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace qm::platform {

inline constexpr uint16_t kCharUpper = 0x001;
inline constexpr uint16_t kCharLower = 0x002;
inline constexpr uint16_t kCharDigit = 0x004;
inline constexpr uint16_t kCharSpace = 0x008;
inline constexpr uint16_t kCharPunct = 0x010;
inline constexpr uint16_t kCharControl = 0x020;
inline constexpr uint16_t kCharBlank = 0x040;
inline constexpr uint16_t kCharHexDigit = 0x080;
inline constexpr uint16_t kCharAlpha = 0x100;
inline constexpr uint16_t kCharDefined = 0x200;

// Writing-direction classes, the second kind of character information (read
// by the line painter to cut a line into runs of one direction).
inline constexpr uint16_t kBidiNotApplicable = 0;
inline constexpr uint16_t kBidiLeftToRight = 1;
inline constexpr uint16_t kBidiRightToLeft = 2;
inline constexpr uint16_t kBidiEuropeanNumber = 3;
inline constexpr uint16_t kBidiEuropeanSeparator = 4;
inline constexpr uint16_t kBidiEuropeanTerminator = 5;
inline constexpr uint16_t kBidiArabicNumber = 6;
inline constexpr uint16_t kBidiCommonSeparator = 7;
inline constexpr uint16_t kBidiBlockSeparator = 8;
inline constexpr uint16_t kBidiSegmentSeparator = 9;
inline constexpr uint16_t kBidiWhiteSpace = 10;
inline constexpr uint16_t kBidiOtherNeutral = 11;

// Which information GetStringTypeExNT2000 gives.
enum class TStringTypeInfo { CType1, CType2 };

// Kind bits of one code point (any value up to 0x10FFFF; surrogate code
// points give 0).
uint16_t CharKindsOfCodePoint(char32_t c);

// Kind bits of one UTF-16 unit, from a table of 65536 entries built once.
uint16_t CharKindsOf(char16_t unit);

// Whether a UTF-16 unit is a letter; a letter or a digit.
inline bool IsAlphaUnit(char16_t unit) { return (CharKindsOf(unit) & kCharAlpha) != 0; }
inline bool IsAlphaOrDigitUnit(char16_t unit) { return (CharKindsOf(unit) & (kCharAlpha | kCharDigit)) != 0; }

uint16_t BidiClassOfCodePoint(char32_t c);

// Fills kinds[i] for every unit of text; kinds must hold text.size() entries
// (entries beyond are left alone). False when kinds is too small.
bool GetStringTypeKinds(std::u16string_view text, std::span<uint16_t> kinds);
// The same for 8-bit text in the code page of lcid: every byte of a
// multi-byte character gets the kinds of that character; a byte that does not
// decode gets 0.
bool GetStringTypeKinds(std::string_view text, uint32_t lcid,
                        std::span<uint16_t> kinds);

// The buffer-wide form the text readers call: count characters at text
// (UTF-16 units when unicode, else bytes) into kinds, kind bits or direction
// classes by info. False when text is null, count negative or kinds smaller
// than count.
bool GetStringTypeExNT2000(bool unicode, uint32_t lcid, TStringTypeInfo info,
                           std::span<uint16_t> kinds, int32_t count,
                           const void* text);

// Zero-width joiner and non-joiner (U+200D, U+200C) are format characters and
// so punctuation by default; in scripts that need them inside words they are
// made 0x200 alone, so that they continue a word.
void SetZeroWidthJoinersToDefined(std::u16string_view text,
                                  std::span<uint16_t> kinds);

}  // namespace qm::platform
