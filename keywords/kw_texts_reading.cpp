// The text settings of a key-word list's texts; see kw_texts_reading.h.
#include "keywords/kw_texts_reading.h"

#include <algorithm>
#include <string>

#include "keywords/keyword_list.h"
#include "keywords/kw_plot_ahead.h"
#include "platform/text/char_kinds.h"
#include "platform/toolhub/toolhub.h"

namespace qm::keywords {

platform::textsett_rec32 TextSettingsOfTheTexts(const TKeyWordList& kws) {
  if (kws.WordListTextSettings) return *kws.WordListTextSettings;
  platform::textsett_rec32 settings = platform::SharedTextSettings();
  // Settings of no language were never filled: the list came from no word
  // list.
  if (kws.Settings.LCID() != 0) settings.SetLanguageBlock(kws.Settings.LanguageBlock());
  for (int32_t row = 0; row < kws.Count(); ++row) {
    const std::u16string word = kws.WordOfRow(row);
    if (word == kNumbersWord) {
      settings.SetNumbersIncluded(false);
      break;
    }
    if (std::any_of(word.begin(), word.end(),
                    [](char16_t c) { return (platform::CharKindsOf(c) & platform::kCharDigit) != 0; })) {
      settings.SetNumbersIncluded(true);
      break;
    }
  }
  return settings;
}

}  // namespace qm::keywords
