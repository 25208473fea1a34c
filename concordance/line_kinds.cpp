// Walks over the kinds words of a concordance line.
#include "concordance/line_kinds.h"

#include <algorithm>

#include "concordance/sort_info.h"

namespace qm::concordance {

namespace {

// Structure is tested first, then markup, because the low bits of both can overlap the punctuation
// bit 0x010: 0x8011 is a paragraph marker and 0x0810 a tag, and neither may count as punctuation.
uint8_t LevelOf(uint16_t k) {
  if (IsStructureKind(k)) return StructureBarrierLevel(k);
  if (IsMarkupKind(k)) return 0;
  return IsPunctuationKind(k) ? static_cast<uint8_t>(Tcollocates_stop_at_type::punctuation) : 0;
}

}  // namespace

uint8_t StructureBarrierLevel(uint16_t kind) {
  // The mask drops both the structure and the markup bit, so 0x8011 and 0x8811 give the same
  // level.
  switch (kind & 0x07FF) {
    case 0x00F: return static_cast<uint8_t>(Tcollocates_stop_at_type::sentence_break);
    case 0x011: return static_cast<uint8_t>(Tcollocates_stop_at_type::paragraph_break);
    case 0x013: return static_cast<uint8_t>(Tcollocates_stop_at_type::heading_break);
    case 0x015: return static_cast<uint8_t>(Tcollocates_stop_at_type::section_break);
    default: return 0;
  }
}

int32_t WordLengthLeftward(std::span<const uint16_t> kinds, int32_t& p, int32_t& markup) {
  int32_t length = 0;
  markup = 0;
  for (; p >= 0; --p) {
    const uint16_t k = KindAt(kinds, p);
    if (IsWordKind(k))
      ++length;
    else if (IsMarkupKind(k))
      ++markup;
    else
      break;
  }
  return length;
}

int32_t WordLengthRightward(std::span<const uint16_t> kinds, int32_t& p, int32_t& markup) {
  int32_t length = 0;
  markup = 0;
  // The loop needs no bound of its own: KindAt gives 0 past the end, which is neither word nor
  // markup.
  for (;; ++p) {
    const uint16_t k = KindAt(kinds, p);
    if (IsWordKind(k)) {
      ++length;
    } else if (IsMarkupKind(k)) {
      ++markup;
      // Unlike the leftward walk, markup adds to the length here, so the result equals the
      // distance p moved.
      ++length;
    } else {
      return length;
    }
  }
}

uint8_t BarrierRightward(std::span<const uint16_t> kinds, int32_t& p, bool& at_end) {
  uint8_t level = 0;
  at_end = false;
  for (;; ++p) {
    const uint16_t k = KindAt(kinds, p);
    if (k == 0) {
      at_end = true;
      return level;
    }
    if (IsWordKind(k)) return level;
    level = std::max(level, LevelOf(k));
  }
}

uint8_t BarrierLeftward(std::span<const uint16_t> kinds, int32_t& p, bool& at_start) {
  uint8_t level = 0;
  at_start = false;
  // A kinds word of 0 does not end this walk, as it does the rightward one; it adds level 0 and
  // the walk goes on until p passes below 0.
  for (; p >= 0; --p) {
    const uint16_t k = KindAt(kinds, p);
    if (IsWordKind(k)) return level;
    level = std::max(level, LevelOf(k));
  }
  at_start = true;
  return level;
}

}  // namespace qm::concordance
