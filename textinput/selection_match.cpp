// Matching selection criteria and select-within contexts.
#include "textinput/selection_match.h"

#include "platform/text/char_kinds.h"
#include "platform/text/code_pages.h"

namespace qm::textinput {

namespace {

constexpr std::size_t kAnsiStringChars = 80;

std::string AnsiCopy(const std::u16string& s, uint32_t code_page) {
  std::string bytes = platform::ConvertedToAnsiString(code_page, s);
  if (bytes.size() > kAnsiStringChars) bytes.resize(kAnsiStringChars);
  return bytes;
}

bool PatternMatches(const std::u16string& pattern, const TKinds& kinds, std::size_t p, std::size_t count) {
  for (char16_t code : pattern) {
    if (p >= count) return false;
    // A run of digits is taken whole: against "12a", code 27 moves p from 0 to the "2", the step
    // below moves it to the "a", and a following 30 matches there. A second 27 straight after the
    // first would find no digit left.
    if (code == kPatternDigits) {
      if ((kinds[p] & platform::kCharDigit) == 0) return false;
      while (p + 1 < count && (kinds[p + 1] & platform::kCharDigit)) ++p;
    } else if (code == kPatternLetter) {
      if ((kinds[p] & platform::kCharAlpha) == 0) return false;
    }
    ++p;
  }
  return true;
}

}  // namespace

TSelectionStrings<char16_t> WideSelectionStrings(const TSelectionRecord& rec) {
  return {rec.text, rec.follow_up, rec.pattern, rec.test_pattern};
}

// The pattern stays in 16-bit codes, since it is compared with character kinds and not with the
// text's bytes.
TSelectionStrings<char> AnsiSelectionStrings(const TSelectionRecord& rec, uint32_t code_page) {
  return {AnsiCopy(rec.text, code_page), AnsiCopy(rec.follow_up, code_page), rec.pattern, rec.test_pattern};
}

template <typename Ch>
std::size_t FindSelection(const TSelectionStrings<Ch>& sel, const std::basic_string<Ch>& text, const TKinds& kinds,
                          std::size_t from) {
  // Without this test an empty text would be found at once at from.
  if (sel.text.empty()) return kNotFound;
  const std::size_t hit = text.find(sel.text, from);
  if (hit == std::basic_string<Ch>::npos) return kNotFound;
  // The follow-up is sought from the start of the hit, so it may overlap it: text "ab" with
  // follow-up "b" is met by "ab" alone.
  if (!sel.follow_up.empty() && text.find(sel.follow_up, hit) == std::basic_string<Ch>::npos) return kNotFound;
  if (sel.test_pattern && !PatternMatches(sel.pattern, kinds, hit + sel.text.size(), text.size())) return kNotFound;
  return hit;
}

// The template's body is in this file, so other files can link only to the two widths instantiated
// here.
template std::size_t FindSelection<char>(const TSelectionStrings<char>&, const std::string&, const TKinds&,
                                         std::size_t);
template std::size_t FindSelection<char16_t>(const TSelectionStrings<char16_t>&, const std::u16string&,
                                             const TKinds&, std::size_t);

}  // namespace qm::textinput
