// The library-wide code page and list separator, and the conversions between
// 8-bit text, UTF-16 and the byte strings that BIFF8 records hold.
//
// Every conversion of 8-bit text goes through the library code page. Byte
// strings travel in std::string (one byte per char); UTF-16LE byte strings
// carry two bytes per unit, low byte first.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qm::xlswriter {

// The library-wide settings, set by every spreadsheet facade. A code page of
// 0 (the initial value) means the system ANSI code page; a page the platform
// does not know is read the same way.
int32_t XLSCodePage();
void SetXLSCodePage(int32_t ACodePage);
// The character that separates the ranges of a range list; initially 0.
char XLSListSeparator();
void SetXLSListSeparator(char ASeparator);

// Cell positions of the format: rows 0..65,535, columns 0..255.
bool IsValidRow(int32_t R);
bool IsValidColumn(int32_t C);

// 8-bit text as UTF-16, character for character.
std::u16string AnsiToWide(std::string_view S);
// S converted into Buffer: at most Buffer.size() - 1 units, then a
// terminating zero; nothing at all for an empty buffer. A surrogate pair is
// never cut in half.
void AnsiToWideBuffer(std::string_view S, std::span<char16_t> Buffer);
// UTF-16 as 8-bit text; a character the code page lacks becomes '?'.
std::string WideToAnsi(std::u16string_view W);

// The UTF-16LE bytes of the converted text, and back.
std::string AnsiToUTF16Bytes(std::string_view S);
std::string UTF16BytesToAnsi(std::string_view Bytes);

// UTF-16LE bytes as UTF-16 (an odd last byte is dropped), and back.
std::u16string BytesToWide(std::string_view Bytes);
std::string WideToBytes(std::u16string_view W);

// An 8-bit BIFF string widened byte for byte: every byte followed by a zero.
std::string CompressedToUTF16Bytes(std::string_view S);
// True when every high byte of the UTF-16LE units in Bytes is zero.
bool HasOnlyLowBytes(std::string_view Bytes);

// An option byte and the characters of S as a BIFF8 record holds them: 0 and
// one byte per character when every converted character is below U+0100,
// else 1 and the UTF-16LE bytes. The compressed bytes are the low bytes of
// the converted characters, not the bytes of S: a BIFF8 reader takes a
// compressed byte b as U+00b whatever the code page.
std::string AnsiToBiffString(std::string_view S);
// When S starts with the option byte 1, Result := the rest read as UTF-16LE;
// otherwise Result is left as it was.
void BiffBytesToWide(std::string_view S, std::u16string& Result);

// S with every occurrence of Old replaced by New, case-sensitive, left to
// right, without overlaps; an empty Old leaves S as it is.
std::u16string WideReplaceAll(std::u16string_view S, std::u16string_view Old,
                              std::u16string_view New);
// Lower case by the user's locale, one character for one.
std::u16string WideLowerCase(std::u16string_view W);
// Every non-zero character upper-cased by the user's locale's 8-bit rules.
std::string AnsiUpperCaseEach(std::string_view S);

}  // namespace qm::xlswriter
