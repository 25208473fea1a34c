// The key words' hash of forms; see kw_key_word_forms.h.
#include "keywords/kw_key_word_forms.h"

#include <algorithm>

#include "platform/text/case_mapping.h"
#include "platform/text/char_kinds.h"
#include "platform/text/code_pages.h"
#include "platform/text/languages.h"

namespace qm::keywords {

namespace {

constexpr std::size_t kUnits = 0x10000;

// A word of the text is a run of letters and digits with the allowed
// characters inside it: a key word of such characters can only be a whole
// word.
bool OnlyWordCharacters(std::u16string_view word, std::u16string_view allowables) {
  if (word.empty()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (platform::IsAlphaOrDigitUnit(word[i])) continue;
    const bool inside = i > 0 && i + 1 < word.size();
    if (!inside || allowables.find(word[i]) == std::u16string_view::npos) return false;
  }
  return true;
}

// "#" as the search-word syntax reads it: any number, as a whole word.
bool IsTheNumberWord(const textinput::new_search_word_format_rec& word) {
  constexpr textinput::TMySearchFlags kWholeWord = textinput::kAnchoredStartFlag | textinput::kAnchoredEndFlag;
  return word.search_text == std::u16string(1, textinput::kNumberCode) && (word.flags & kWholeWord) == kWholeWord;
}

}  // namespace

template <class Ch>
TKeyWordForms<Ch>::TKeyWordForms(const std::vector<textinput::new_search_word_format_rec>& words, uint32_t lcid,
                                 std::u16string_view allowables)
    : fLCID(lcid), fCodepage(platform::LCIDToCodePage(lcid)) {
  if constexpr (sizeof(Ch) == 1) {
    fUpper.resize(256);
    for (int b = 0; b < 256; ++b) {
      const char byte = static_cast<char>(b);
      fUpper[static_cast<std::size_t>(b)] = byte;
      const std::u16string wide = platform::ConvertedToWideString(fCodepage, std::string_view(&byte, 1));
      if (wide.size() != 1) continue;
      const std::string upper = platform::ConvertedToAnsiString(fCodepage, std::u16string(1, platform::UpperCaseOf(wide[0], lcid)));
      if (upper.size() == 1) fUpper[static_cast<std::size_t>(b)] = upper[0];
    }
  } else {
    fUpper.assign(kUnits, 0);
  }
  for (std::size_t i = 0; i < words.size(); ++i) {
    TForm form;
    form.number = static_cast<int32_t>(i);
    if (IsTheNumberWord(words[i])) {
      fNumberWords.push_back(form.number);
      continue;
    }
    if (!FormOf(words[i], allowables, form)) {
      fApart.push_back(form.number);
      continue;
    }
    std::basic_string<Ch> key(form.upper.size(), Ch{});
    for (std::size_t e = 0; e < key.size(); ++e) key[e] = Canonical(form.upper[e]);
    fLongest = std::max(fLongest, key.size());
    fForms[std::move(key)].push_back(std::move(form));
  }
}

template <class Ch>
bool TKeyWordForms<Ch>::FormOf(const textinput::new_search_word_format_rec& word, std::u16string_view allowables,
                               TForm& form) const {
  using textinput::lower_copy;
  using textinput::title_copy;
  using textinput::upper_copy;
  const std::u16string* wide[3] = {&word.copies[upper_copy], &word.copies[lower_copy], &word.copies[title_copy]};
  if ((word.flags & textinput::kExactCaseFlag) != 0) return false;
  for (const std::u16string* copy : wide)
    if (copy->size() != wide[0]->size() || !OnlyWordCharacters(*copy, allowables)) return false;
  std::basic_string<Ch>* forms[3] = {&form.upper, &form.lower, &form.title};
  if constexpr (sizeof(Ch) == 1) {
    // The engine's 8-bit copies: a copy whose bytes differ in length from
    // the upper copy's is replaced by it.
    for (int i = 0; i < 3; ++i) *forms[i] = platform::ConvertedToAnsiString(fCodepage, *wide[i]);
    for (int i = 1; i < 3; ++i)
      if (forms[i]->size() != forms[0]->size()) *forms[i] = *forms[0];
    if (form.upper.size() != wide[0]->size()) return false;
  } else {
    for (int i = 0; i < 3; ++i) *forms[i] = *wide[i];
  }
  // Every character the engine takes for the key word's must share its
  // upper case, or the look-up would miss it.
  for (std::size_t e = 0; e < form.upper.size(); ++e) {
    const Ch upper = Canonical(form.upper[e]);
    if (Canonical(form.lower[e]) != upper || Canonical(form.title[e]) != upper) return false;
    if constexpr (sizeof(Ch) == 2)
      if (upper != form.upper[e]) return false;
  }
  return true;
}

template <class Ch>
Ch TKeyWordForms<Ch>::Canonical(Ch c) const {
  const auto unit = static_cast<std::size_t>(static_cast<std::make_unsigned_t<Ch>>(c));
  if constexpr (sizeof(Ch) == 2) {
    if (fUpper[unit] == 0 && c != 0) fUpper[unit] = platform::UpperCaseOf(c, fLCID);
  }
  return fUpper[unit];
}

template <class Ch>
bool TKeyWordForms<Ch>::Matches(const TForm& form, std::basic_string_view<Ch> word) const {
  if (word.size() != form.upper.size()) return false;
  for (std::size_t e = 0; e < word.size(); ++e) {
    const Ch c = word[e];
    if (c == form.upper[e] || c == form.lower[e] || c == form.title[e]) continue;
    // In UTF-16 text a character matches where its upper case is the one
    // wanted (the Greek final sigma, the Turkish dotless i).
    if constexpr (sizeof(Ch) == 2)
      if (c >= 0x80 && Canonical(c) == form.upper[e]) continue;
    return false;
  }
  return true;
}

template class TKeyWordForms<char>;
template class TKeyWordForms<char16_t>;

}  // namespace qm::keywords
