// Scanning of the library's text formats: blank trimming, a substring finder,
// integer and real scanners, and the tag lookup of the XML dialect.
//
// Positions are 0-based; a scanner leaves Pos at the first character it did
// not use.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qm::numeric {

// S without leading and trailing blanks (character 32 only).
std::string TrimBlanks(std::string_view S);

// ASCII lower case, as the formats' tag and keyword matching expects.
std::string LowerCase(std::string_view S);

// The position of the N-th non-overlapping occurrence of Sub in S at or after
// Start, or std::string::npos (also when N < 1 or Sub is empty).
std::size_t NthPos(std::string_view Sub, std::string_view S, std::size_t Start,
                   bool IgnoreCase, int N);

// A decimal integer: blanks skipped (never past the last character), one
// sign, then digits. Accumulates with 32-bit wrap-around; no number gives 0.
int32_t ScanInteger(std::string_view S, std::size_t& Pos);

// Which characters separate the integer and fraction digits in ScanReal.
enum class TDecimalPointMode : int { None = 0, FullStop = 1, Comma = 2, Either = 3 };

// A real number read by the library's state table; text that is not a number
// gives 0, and the result is clamped into -MaxReal .. MaxReal.
double ScanReal(std::string_view S, std::size_t& Pos, bool AllowExp,
                TDecimalPointMode DecPMode);

// The index of the lower-cased Name in Tags (whose entries are lower case);
// the last index when no entry matches, so the last tag is the catch-all.
int FindTagIndex(std::string_view Name, std::span<const std::string_view> Tags);

}  // namespace qm::numeric
