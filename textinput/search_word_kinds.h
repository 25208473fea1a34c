// How the buffer search reads a character's kinds: the same word characters
// as the word scanner, so that a hit anchored at a word edge lies where the
// word list sees a word edge.
#pragma once

#include <cstdint>

#include "platform/text/char_kinds.h"
#include "textinput/kinds_marks.h"

namespace qm::textinput {

inline bool IsTextMarkerKind(uint16_t k) { return (k & kTextMarkerBit) != 0; }

// Markup to pass over when tags are skipped; a sentence end stays text.
inline bool IsSkippableMarkupKind(uint16_t k) { return (k & kMarkupKind) != 0 && k != kSentenceEndKind; }

inline bool IsSkippablePunctuationKind(uint16_t k) {
  return (k & platform::kCharPunct) != 0 && (k & (platform::kCharAlpha | platform::kCharDigit)) == 0 &&
         (k & kMarkupKind) == 0;
}

// A letter or digit, or a kept tag: what a word may begin with.
inline bool StartsWordKind(uint16_t k) {
  if (IsTextMarkerKind(k)) return false;
  if (k & kMarkupKind) return k != kMarkupKind;
  return (k & platform::kCharDefined) && (k & (platform::kCharAlpha | platform::kCharDigit));
}

// What a word goes on over: the above, markup inside the word, and the
// characters allowed inside words (0x200 alone).
inline bool ContinuesWordKind(uint16_t k) {
  if (IsTextMarkerKind(k)) return false;
  return (k & kMarkupKind) || k == platform::kCharDefined || StartsWordKind(k);
}

}  // namespace qm::textinput
