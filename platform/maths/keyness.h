// Keyness of a word in a text against a reference corpus, its p value, and
// the 48-byte block of a key word's record that the keyness routine fills.
//
// With a = frequency in the text, b = frequency in the reference, c = tokens
// in the text and d = tokens in the reference, the table is
// (a, b / c - a, d - b). Keyness is signed: negative when a/c < b/d.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/rt/types.h"

namespace qm::platform {

// A frequency pair or a totals pair, (text, reference).
using TInt32Pair = std::array<int32_t, 2>;

// Exchanges the two values in place.
void SwapAround(TInt32Pair& pair);

// The first 48 bytes of a key word's record (the part saved in key-word
// files); the word pointers that follow belong to the key-word list.
struct TKeynessRec {
  int32_t freq_text = 0;                 // offset 0
  int32_t freq_ref = 0;                  // offset 4
  float keyness = 0;                     // offset 8
  int32_t n_files = 0;                   // offset 12: texts; the caller fills it
  double expected_text = 0;              // offset 16: E1 = c(a+b)/N
  double expected_ref = 0;               // offset 24: E2 = d(a+b)/N
  double log_ratio = 0;                  // offset 32: log2((a/c)/(b/d))
  double percent_diff = 0;               // offset 40: 100(a/c - b/d)/(b/d)
};
inline constexpr std::size_t kKeynessRecBytes = 48;

// Little-endian, field by field, at the offsets above.
std::array<uint8_t, kKeynessRecBytes> KeynessRecToBytes(const TKeynessRec& rec);
TKeynessRec KeynessRecFromBytes(std::span<const uint8_t, kKeynessRecBytes> bytes);

// The signed keyness in double precision. 0 when a total is not above 0 or a
// frequency lies outside 0 .. its total.
double KeynessOf(int64_t a, int64_t b, int64_t c, int64_t d, uint8_t procedure);

// The keyness record of a word: frequencies (text, reference), totals
// (text tokens, reference tokens). E1, E2, log ratio and %DIFF replace a
// zero frequency by 0.5 where they would divide by it or take its log (%DIFF
// replaces only b). A table that cannot be formed gives 0 in every computed
// field.
TKeynessRec CalcX2(const TInt32Pair& freqs, const TInt32Pair& totals, uint8_t procedure);

// The upper tail of chi-square with one degree of freedom at |keyness|:
// erfc(sqrt(|k|/2)). Computed directly so that tiny p values keep their
// precision.
double PValueOfKeyness(double keyness);

// A p value as settings descriptions show it: six significant digits,
// exponent form below 0.0001 ("0.05", "1e-06").
std::u16string PValueStr(double p);

}  // namespace qm::platform
