// TKeyWordForms: the key words of a plot in a hash by their upper-case
// form, so that each word of the text is looked up once instead of every
// key word being tried at every place of it.
//
// A key word is sought as the concordance's literal search word seeks it:
// at a word's start, to the word's end, each character in the word's
// upper, lower or title copy (in UTF-16 text also any character whose
// upper case in the language is the upper copy's), markup passed over. A
// key word made of letters and digits, with the characters allowed inside
// words between them, can only be found as one whole word of the text, and
// is looked up here: each character of the word taken to its upper case
// gives the key, and the copies decide among the key words found under it.
// A key word that could be found across a word's end or inside a word
// (symbols, "x/y", "#1"), or whose case copies differ in length, is
// searched apart (SearchedApart) by the search engine, as before.
// The search-word syntax's number alone ("#", a whole word) is the word the
// word lists count every word holding a digit as when numbers are not
// words (NumberWords): each such word of the text is one of its hits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "textinput/search_word_record.h"

namespace qm::keywords {

template <class Ch>
class TKeyWordForms {
public:
  // words[i] is key word i; lcid is the language of the search, allowables
  // the characters the text settings allow inside words.
  TKeyWordForms(const std::vector<textinput::new_search_word_format_rec>& words, uint32_t lcid,
                std::u16string_view allowables);

  // Numbers of the key words the index leaves to the search engine.
  const std::vector<int32_t>& SearchedApart() const { return fApart; }
  // Numbers of the key words that stand for every word holding a digit.
  const std::vector<int32_t>& NumberWords() const { return fNumberWords; }
  // No key word is longer: a longer word needs no look-up.
  std::size_t LongestForm() const { return fLongest; }

  // Calls found(number) for each key word that word (the characters of a
  // word of the text, markup left out) is.
  template <class TFound>
  void ForEachKeyWordOf(std::basic_string_view<Ch> word, TFound found) const {
    if (word.empty() || word.size() > fLongest) return;
    fKey.resize(word.size());
    for (std::size_t i = 0; i < word.size(); ++i) fKey[i] = Canonical(word[i]);
    const auto at = fForms.find(std::basic_string_view<Ch>(fKey));
    if (at == fForms.end()) return;
    for (const TForm& form : at->second)
      if (Matches(form, word)) found(form.number);
  }

private:
  struct TForm {
    int32_t number = 0;
    std::basic_string<Ch> upper, lower, title;
  };
  struct THash {
    using is_transparent = void;
    std::size_t operator()(std::basic_string_view<Ch> s) const { return std::hash<std::basic_string_view<Ch>>{}(s); }
  };

  // The key word's copies in this width, as the search engine makes them;
  // false when the index cannot answer for it.
  bool FormOf(const textinput::new_search_word_format_rec& word, std::u16string_view allowables, TForm& form) const;
  // The upper case that every copy of a character shares.
  Ch Canonical(Ch c) const;
  // Whether the search engine would match word against the key word.
  bool Matches(const TForm& form, std::basic_string_view<Ch> word) const;

  uint32_t fLCID;
  uint32_t fCodepage;
  // Upper cases by character: bytes at once, UTF-16 units as met
  // (0 = not yet known; the upper case of 0 is 0 anyway).
  mutable std::vector<Ch> fUpper;
  std::unordered_map<std::basic_string<Ch>, std::vector<TForm>, THash, std::equal_to<>> fForms;
  std::vector<int32_t> fApart;
  std::vector<int32_t> fNumberWords;
  std::size_t fLongest = 0;
  mutable std::basic_string<Ch> fKey;
};

extern template class TKeyWordForms<char>;
extern template class TKeyWordForms<char16_t>;

}  // namespace qm::keywords
