// How the line builder reads a character's kinds word: structure markers
// first (their low bits name a boundary), then markup, word characters,
// punctuation and white space. The walks over a line's kinds that find its
// words and the boundaries between them go with it. Every walk treats an
// index outside the array as a kinds word of 0 (the end of the text).
#pragma once

#include <cstdint>
#include <span>

namespace qm::concordance {

inline constexpr uint16_t kStructureKindBit = 0x8000;
inline constexpr uint16_t kMarkupKindBit = 0x0800;
inline constexpr uint16_t kKeptMarkupKind = 0x0400;
inline constexpr uint16_t kTextMarkerRunKind = 0x8800;

// The kind at position p; 0 outside the line.
inline uint16_t KindAt(std::span<const uint16_t> kinds, int32_t p) {
  return p >= 0 && p < static_cast<int32_t>(kinds.size()) ? kinds[static_cast<std::size_t>(p)] : 0;
}

inline bool IsStructureKind(uint16_t k) { return (k & kStructureKindBit) != 0; }
// Markup: tags, and the tag characters kept with a hit, which belong to the
// hit's word.
inline bool IsMarkupKind(uint16_t k) {
  return !IsStructureKind(k) && ((k & kMarkupKindBit) != 0 || k == kKeptMarkupKind);
}
inline bool IsWordKind(uint16_t k) {
  return !IsStructureKind(k) && !IsMarkupKind(k) && ((k & 0x104) != 0 || k == 0x200);
}
inline bool IsPunctuationKind(uint16_t k) { return (k & 0x010) != 0; }
inline bool IsWhiteKind(uint16_t k) { return (k & 0x068) != 0; }

// The boundary level of a structure marker: sentence 2, paragraph 3,
// heading 4, section 5; 0 for any other.
uint8_t StructureBarrierLevel(uint16_t kind);

// From p leftward over word and markup characters: p ends on the character
// before the word (-1 at the start); markup counts the markup passed; the
// result counts word characters only. A structure marker stops the walk.
int32_t WordLengthLeftward(std::span<const uint16_t> kinds, int32_t& p, int32_t& markup);
// From p rightward over word and markup characters up to a kinds word of 0
// or a structure marker; p ends after the word; markup counts in the length.
int32_t WordLengthRightward(std::span<const uint16_t> kinds, int32_t& p, int32_t& markup);
// From p over characters that are not word characters to the next word
// character: the highest boundary passed (markup ignored). at_end / at_start
// when the text ends first.
uint8_t BarrierRightward(std::span<const uint16_t> kinds, int32_t& p, bool& at_end);
uint8_t BarrierLeftward(std::span<const uint16_t> kinds, int32_t& p, bool& at_start);

}  // namespace qm::concordance
