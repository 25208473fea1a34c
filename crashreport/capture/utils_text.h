// Small text routines of the crash-report library: searching and replacing,
// padding, flattening control characters, locale-free float texts and
// splitting at a set of separator characters. Texts are 8-bit strings (UTF-8
// bytes on this system); positions given to and returned by PosFrom are
// 1-based, as the callers count them.
#pragma once

#include <bitset>
#include <string>
#include <string_view>
#include <vector>

namespace qm::crashreport {

// A set of 8-bit character codes.
using TCharSet = std::bitset<256>;
TCharSet MakeCharSet(std::string_view characters);

// First 1-based position of pattern at or after start (1-based), comparing
// case-sensitively; 0 when absent.
size_t PosFrom(std::string_view pattern, std::string_view text, size_t start);

// Every non-overlapping occurrence, left to right, case-sensitive. The text
// counts as ending at its first zero character. pattern must not be empty.
std::string ReplaceAll(std::string_view text, std::string_view pattern,
                       std::string_view replacement);
std::string RemoveVSHostSuffix(std::string_view text);

std::string IfThenStr(bool condition, std::string_view text);
std::string ChooseStr(bool condition, std::string_view whenTrue, std::string_view whenFalse);

// Each run of characters below 32 becomes one blank.
std::string FlattenControlChars(std::string_view text);
// Blanks appended until the length reaches width; longer texts unchanged.
std::string PadRightTo(std::string_view text, size_t width);

// Shortest round-trip text of the value with "." as decimal separator,
// whatever the locale.
std::string FloatToStrDot(double value);
// False when the text (blanks around it allowed) is not a number written
// with "." as decimal separator.
bool StrToFloatDot(std::string_view text, double& value);

// The lines of a text, split at CR LF, LF or CR; a final line break adds no
// empty line.
std::vector<std::string> SplitLines(std::string_view text);

// The readable form of a mangled name; the name itself when it does not
// demangle; empty for none.
std::string DemangledName(const char* mangled);

// Blanks and control characters removed from both ends.
std::string Trim(std::string_view text);
// The text between double quotes.
inline std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }
std::string UpperCaseAscii(std::string_view text);
bool SameTextAscii(std::string_view a, std::string_view b);

// Appends the pieces of text that end at each separator. Without
// keepSeparators the text and every piece are trimmed; with it each piece
// ends with its separator and nothing is trimmed. A piece is added when not
// empty or when addEmpty is set; the rest after the last separator only when
// it is not empty.
void SplitByCharSet(std::string_view text, std::vector<std::string>& list,
                    const TCharSet& separators, bool addEmpty, bool keepSeparators);
// Separators at the start are skipped; every piece between separators is
// trimmed and added even when empty; the trimmed rest only when not empty.
void SplitByCharSetTrimmed(const TCharSet& separators, std::string_view text,
                           std::vector<std::string>& list);

}  // namespace qm::crashreport
