// Upper, lower and title case by language (LCID).
//
// Two families, because callers need two different things:
//   - The display forms (UpperCased, LowerCased, TitleCasedString) apply the
//     full rules of the language and may change the length: German "ß" upper-
//     cases to "SS".
//   - The in-place and positional forms (Capitalise, WinUpperCased,
//     WinLowerCased, TitleCase, WideUpperCase) map each character to exactly
//     one character, so a buffer keeps its length and its kinds array stays
//     aligned with it: "ß" stays "ß". A surrogate pair stays a pair.
// Both families follow Turkish and Azerbaijani rules for the dotted and
// dotless i (i <-> İ, ı <-> I) when the LCID is of those languages.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qm::platform {

std::u16string UpperCased(std::u16string_view text, uint32_t lcid);
std::u16string LowerCased(std::u16string_view text, uint32_t lcid);
// Every word with its first letter in title case and the rest lower case.
std::u16string TitleCasedString(std::u16string_view text, uint32_t lcid);

// Length-preserving upper and lower case of text.
std::u16string WinUpperCased(std::u16string_view text, uint32_t lcid);
std::u16string WinLowerCased(std::u16string_view text, uint32_t lcid);
// 8-bit text in the code page of lcid. In a multi-byte code page a character
// whose upper case would need a different number of bytes is left as it is.
std::string WinUpperCased(std::string_view text, uint32_t lcid);

// The word with its first character in title case and the rest in lower
// case, one character for one.
std::u16string TitleCase(std::u16string_view word, uint32_t lcid);

// Upper-cases text in place (the word lists that ignore case keep their words
// this way).
void Capitalise(std::span<char16_t> text, uint32_t lcid);
void Capitalise(std::span<char> text, uint32_t lcid);

// The upper case of one UTF-16 unit in the language, as Capitalise maps
// it; a surrogate half, or a letter whose upper case is outside the basic
// plane, stays as it is.
char16_t UpperCaseOf(char16_t c, uint32_t lcid);

// Upper case without a language: ASCII letters only for 8-bit text, every
// character (one for one) for UTF-16.
std::string Uppercase(std::string_view text);
std::u16string WideUpperCase(std::u16string_view text);

}  // namespace qm::platform
