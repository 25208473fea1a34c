// Word comparison and part-word tests in both character widths.
#include "datamodel/word_routines.h"

#include <algorithm>
#include <string_view>

#include "platform/text/collation.h"

namespace qm::datamodel {

namespace {

// Holds the one set of part-word rules for both character widths. The two ComparePos functions
// turn away null words and then call it with views of their own width, while whole words go to the
// platform's collation.
template <class TChar>
int PartWordTest(std::basic_string_view<TChar> word, std::basic_string_view<TChar> base, bool at_start,
                 bool at_end, bool is_number) {
  // Tested first, so base and both position flags are ignored: "b2b" gives 0 whatever the base.
  if (is_number)
    return std::any_of(word.begin(), word.end(), [](TChar c) { return c >= '0' && c <= '9'; }) ? 0 : 1;
  // With both flags set only the start counts: "walking" matches base "walk".
  if (at_start) return word.starts_with(base) ? 0 : 1;
  if (!at_end) return word.find(base) != std::basic_string_view<TChar>::npos ? 0 : 1;
  return word.ends_with(base) ? 0 : 1;
}

}  // namespace

int CompareWideWords(uint32_t lcid, const TStoredWord& a, const TStoredWord& b) {
  return platform::ComparePWidechar(a.Wide(), b.Wide(), lcid);
}

int CompareAnsiWords(uint32_t lcid, const TStoredWord& a, const TStoredWord& b) {
  return platform::CompareStringA(lcid, platform::my_default_sort, a.Ansi(), b.Ansi());
}

int ComparePosWide(const TStoredWord& word, const TStoredWord& base, bool at_start, bool at_end,
                   bool is_number) {
  // This precedes the digit test, so a null base gives 1 even for "b2b" with is_number set.
  if (word.IsNull() || base.IsNull()) return 1;
  return PartWordTest<char16_t>(word.Wide(), base.Wide(), at_start, at_end, is_number);
}

int ComparePosAnsi(const TStoredWord& word, const TStoredWord& base, bool at_start, bool at_end,
                   bool is_number) {
  if (word.IsNull() || base.IsNull()) return 1;
  return PartWordTest<char>(word.Ansi(), base.Ansi(), at_start, at_end, is_number);
}

}  // namespace qm::datamodel
