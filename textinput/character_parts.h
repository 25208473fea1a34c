// Where a chunk may be cut into parts that the per-character stages of
// pre-processing (classifying, the middle characters of words and numbers,
// the punctuation filter, upper-casing) take at once, each on a thread of
// its own, with what one stage after another makes of the whole chunk.
// Those stages read a character's neighbours, and the middle characters
// change the kinds of an allowed character, or of a "." or "," between
// digits, from what stands before it: a part begins where neither the
// character before nor the first one is such a character, so no part reads
// a kind another part writes. A UTF-16 chunk is never cut inside a
// surrogate pair, whose two units are classified and cased together. Once
// the chunk is classified, its kinds tell more places for the late stages
// alone (LateStagesMayPartBefore).
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/text/char_kinds.h"

namespace qm::textinput {

namespace character_parts_detail {

template <class Ch>
bool IsNumberMiddle(Ch c) {
  return c == static_cast<Ch>('.') || c == static_cast<Ch>(',');
}

// Whether the stages may change the kind of c.
template <class Ch>
bool KindMayChange(Ch c, std::basic_string_view<Ch> allowables) {
  return IsNumberMiddle(c) || allowables.find(c) != std::basic_string_view<Ch>::npos;
}

template <class Ch>
bool IsSecondOfPair(Ch c) {
  if constexpr (sizeof(Ch) == 2) return c >= 0xDC00 && c <= 0xDFFF;
  return false;
}

}  // namespace character_parts_detail

// Whether text may be cut before character p (0 < p < size) for those
// stages: neither p nor the character before it has a kind they change,
// and p is no second unit of a surrogate pair.
template <class Ch>
bool StagesMayPartBefore(std::basic_string_view<Ch> text, std::basic_string_view<Ch> allowables, int64_t p) {
  using namespace character_parts_detail;
  const auto at = static_cast<std::size_t>(p);
  return !KindMayChange(text[at - 1], allowables) && !KindMayChange(text[at], allowables) && !IsSecondOfPair(text[at]);
}

// The same for the late stages alone (the middle characters, the
// punctuation filter, upper-casing) of a chunk classified and through the
// stages of the whole chunk, whose kinds are known: a "." or "," before p
// that is no allowed middle character and that no digit follows keeps its
// kind (only one between two digits takes theirs), so it parts the chunk
// as a blank does. In HTML without blanks ("...</a>,<a ...") it is the
// only place between two words: without it a chunk's words were found in
// one part, on one helper.
template <class Ch>
bool LateStagesMayPartBefore(std::basic_string_view<Ch> text, const std::vector<uint16_t>& kinds,
                             std::basic_string_view<Ch> allowables, int64_t p) {
  using namespace character_parts_detail;
  const auto at = static_cast<std::size_t>(p);
  const Ch before = text[at - 1];
  const bool before_stays = IsNumberMiddle(before) && allowables.find(before) == std::basic_string_view<Ch>::npos &&
                            (kinds[at] & platform::kCharDigit) == 0;
  return (before_stays || !KindMayChange(before, allowables)) && !KindMayChange(text[at], allowables) &&
         !IsSecondOfPair(text[at]);
}

// Up to parts - 1 places, in order, cutting text into about equal parts;
// fewer where none is found within a few thousand characters of where a
// part would end. allowables: the allowed middle characters in the text's
// width.
template <class Ch>
std::vector<int32_t> CharacterPartPlaces(std::basic_string_view<Ch> text, std::basic_string_view<Ch> allowables,
                                         int32_t parts) {
  constexpr int64_t kLookFor = 4096;
  const auto n = static_cast<int64_t>(text.size());
  std::vector<int32_t> places;
  for (int32_t k = 1; k < parts; ++k) {
    const int64_t from = std::max<int64_t>(n * k / parts, places.empty() ? 1 : places.back() + 1);
    for (int64_t p = from; p < std::min(n, from + kLookFor); ++p)
      if (StagesMayPartBefore(text, allowables, p)) {
        places.push_back(static_cast<int32_t>(p));
        break;
      }
  }
  return places;
}

}  // namespace qm::textinput
