// Unicode normalisation: the precomposed (NFC) form that the text readers ask
// for when a language writes accents as separate combining marks.
#pragma once

#include <string>
#include <string_view>

#include "platform/rt/unit_scan.h"

namespace qm::platform {

// The NFC form of text. The result may be shorter than text (never longer
// for text that was already decomposed); ill-formed UTF-16 (an unpaired
// surrogate) is kept as it stands.
std::u16string FoldStringW(std::u16string_view text);

// Whether every unit of text comes before the first combining mark
// (U+0300): such text is its own NFC form, each character composing with
// nothing, which most words of most texts are found to be without asking
// the normaliser, a call that cost a word read more than its reading.
inline bool BeforeCombiningMarks(std::u16string_view text) {
  return FirstPassing(text.data(), 0, text.size(), [](char16_t c) { return c >= u'\u0300'; }) == text.size();
}

bool IsNFC(std::u16string_view text);

}  // namespace qm::platform
