// Tag wildcards.
#include "textinput/tag_wildcards.h"

#include "platform/text/char_kinds.h"
#include "textinput/chunk_text.h"

namespace qm::textinput {

// Rewrites the wildcards of a tag as control codes one for one, so positions in the tag stay
// valid, and matches such codes against text of either character width.
std::u16string TagWildcardConverted(std::u16string_view tag) {
  std::u16string converted(tag);
  for (char16_t& c : converted) {
    const std::size_t at = tag_wildcards_converters.find(c);
    if (at != std::u16string_view::npos) c = static_cast<char16_t>(kWildcardDigits + at);
  }
  return converted;
}

template <typename Ch>
int32_t MatchTagWildcards(std::u16string_view elements, const std::basic_string<Ch>& text, const TKinds& kinds,
                          int32_t p) {
  const int32_t n = static_cast<int32_t>(text.size());
  for (char16_t element : elements) {
    if (p >= n) return -1;
    // The whole digit run is taken and none given back: on "125", code 27 moves p from 0 to 3.
    if (element == kWildcardDigits) {
      if ((kinds[static_cast<std::size_t>(p)] & platform::kCharDigit) == 0) return -1;
      while (p < n && (kinds[static_cast<std::size_t>(p)] & platform::kCharDigit)) ++p;
      continue;
    }
    if (!IsTagWildcardCode(element) && CodeOf(text[static_cast<std::size_t>(p)]) != element) return -1;
    ++p;
  }
  return p;
}

// The template's body is in this file, so other files can link only these two widths.
template int32_t MatchTagWildcards<char>(std::u16string_view, const std::string&, const TKinds&, int32_t);
template int32_t MatchTagWildcards<char16_t>(std::u16string_view, const std::u16string&, const TKinds&, int32_t);

}  // namespace qm::textinput
