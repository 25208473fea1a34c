// The words of a classified chunk as the word scanner sees them: where each
// word begins and ends, how many of its characters belong to a markup tag,
// whether it holds a digit, and the text marker (a unit's start or end)
// found right after it. Finding them reads only the chunk, so the words of
// a chunk can be found on one thread and counted on another.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/text/char_kinds.h"
#include "textinput/kinds_marks.h"

namespace qm::wordlists {

struct TWordToken {
  int32_t start = -1;  // -1: no word, only a marker
  int32_t end = 0;
  int32_t tag_chars = 0;
  int32_t spaces_in_tag = 0;  // markup spaces inside the word's tag
  bool is_number = false;
  int32_t marker = 0;        // the text marker after the word (or alone), 0 for none
  uint16_t ending_kind = 0;  // the kind of the character that ended the word
};

inline bool StartsWord(uint16_t k) {
  return (k & platform::kCharDefined) && (k & (platform::kCharDigit | platform::kCharAlpha));
}

// A marker that opens or closes a unit (sentence, paragraph, heading,
// section) and so counts in the statistics.
inline bool IsUnitMarker(int32_t marker) {
  return marker >= textinput::kFirstTextMarker && marker <= textinput::kLastTextMarker;
}

// Calls on_token(token) for every word and every marker standing alone in
// characters [from, n) of kinds, in text order, until it returns false.
template <class OnToken>
void ForEachWordToken(const std::vector<uint16_t>& kinds, int32_t from, int32_t n, OnToken&& on_token) {
  using namespace textinput;
  n = std::min(n, static_cast<int32_t>(kinds.size()));
  int32_t i = from;
  while (i < n) {
    TWordToken t;
    for (; i < n; ++i) {
      const uint16_t k = kinds[i];
      // Most characters between words are plain spaces and punctuation.
      if (!(k & (kTextMarkerBit | kMarkupKind)) && !StartsWord(k)) continue;
      if (k & kTextMarkerBit) {
        if (k == kTextMarkerKind) continue;
        t.marker = k & 0x7FF;
        ++i;
        break;
      }
      if (k & kMarkupKind) {
        if (k == kMarkupKind) continue;
        t.start = i++;
        t.tag_chars = 1;
        break;
      }
      if (StartsWord(k)) {
        t.is_number = (k & platform::kCharDigit) != 0;
        t.start = i++;
        break;
      }
    }
    t.end = i;
    if (t.start >= 0) {
      for (; i < n; ++i) {
        const uint16_t k = kinds[i];
        // Most characters of a word are letters.
        constexpr uint16_t kLetter = platform::kCharDefined | platform::kCharAlpha;
        if ((k & (kTextMarkerBit | kMarkupKind | platform::kCharDigit | kLetter)) == kLetter) continue;
        if (k & kTextMarkerBit) break;
        if (k & kMarkupKind) {
          ++(k == kMarkupKind ? t.spaces_in_tag : t.tag_chars);
          continue;
        }
        if (!(k & platform::kCharDefined)) break;
        if (k & platform::kCharDigit)
          t.is_number = true;
        else if (!(k & platform::kCharAlpha) && k != platform::kCharDefined)
          break;
      }
      t.end = i;
      if (i < n) {
        t.ending_kind = kinds[i];
        if (kinds[i] & kTextMarkerBit) t.marker = kinds[i] & 0x7FF;
        ++i;
      }
    }
    if (t.start < 0 && t.marker == 0) continue;
    if (!on_token(t)) return;
  }
}

// The first place from `from` on (within a few thousand characters) where
// characters [0, n) of kinds can be read in two parts, [0, place) and
// [place, n), the two giving together the tokens the whole gives: the
// character before it ends any word it follows and is no marker or
// markup, so the whole's reading stands between two tokens there, and
// where may_part_before(place) allows. 0 when none is found.
template <class MayPartBefore>
int32_t PlaceToPartFrom(const std::vector<uint16_t>& kinds, int32_t from, int32_t n, MayPartBefore&& may_part_before) {
  constexpr int32_t kLookFor = 4096;  // characters; a text without a break as long is no text of words
  n = std::min(n, static_cast<int32_t>(kinds.size()));
  const auto breaks_words = [](uint16_t k) {
    return !(k & (textinput::kTextMarkerBit | textinput::kMarkupKind)) && !StartsWord(k) &&
           k != platform::kCharDefined;
  };
  for (int32_t place = std::max(from, 1); place < std::min(n, from + kLookFor); ++place)
    if (breaks_words(kinds[place - 1]) && may_part_before(place)) return place;
  return 0;
}

// Up to parts - 1 such places, in order, parting characters [0, n) of
// kinds into about equal parts; fewer where no place is found.
template <class MayPartBefore>
std::vector<int32_t> PlacesToPart(const std::vector<uint16_t>& kinds, int32_t n, int32_t parts,
                                  MayPartBefore&& may_part_before) {
  std::vector<int32_t> places;
  for (int32_t k = 1; k < parts; ++k) {
    const int32_t from = static_cast<int32_t>(int64_t{n} * k / parts);
    if (!places.empty() && from <= places.back()) continue;
    if (const int32_t place = PlaceToPartFrom(kinds, from, n, may_part_before); place > 0) places.push_back(place);
  }
  return places;
}

inline std::vector<int32_t> PlacesToPart(const std::vector<uint16_t>& kinds, int32_t n, int32_t parts) {
  return PlacesToPart(kinds, n, parts, [](int32_t) { return true; });
}

}  // namespace qm::wordlists
