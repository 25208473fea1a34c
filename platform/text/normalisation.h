// Unicode normalisation: the precomposed (NFC) form that the text readers ask
// for when a language writes accents as separate combining marks.
#pragma once

#include <string>
#include <string_view>

namespace qm::platform {

// The NFC form of text. The result may be shorter than text (never longer
// for text that was already decomposed); ill-formed UTF-16 (an unpaired
// surrogate) is kept as it stands.
std::u16string FoldStringW(std::u16string_view text);

bool IsNFC(std::u16string_view text);

}  // namespace qm::platform
