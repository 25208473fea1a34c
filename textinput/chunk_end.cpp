// Where a decoded chunk may end: after a blank outside markup.
#include "textinput/chunk_end.h"

#include <algorithm>

#include "textinput/chunk_text.h"

namespace qm::textinput {

namespace {

template <typename Ch>
class TChunkEndFinder {
public:
  TChunkEndFinder(std::basic_string_view<Ch> text, const TChunkEndRules& rules,
                  const std::vector<std::size_t>& made_blanks)
      : fText(text), fRules(rules), fMadeBlanks(made_blanks) {}

  // After a control character (a line break) where one may end the chunk,
  // so that lines begin where they begin in the text; else after a space.
  std::size_t End() const {
    if (const std::size_t k = EndAfter([](char16_t c) { return c < u' '; })) return k;
    if (fRules.spaces_join_words) return 0;
    return EndAfter([](char16_t c) { return IsBlankUnit(c); });
  }

private:
  static constexpr std::size_t kNone = std::u16string::npos;

  template <typename IsEnd>
  std::size_t EndAfter(IsEnd is_end) const {
    std::size_t k = fText.size();
    while (k > 0) {
      while (k > 0 && !(is_end(At(k - 1)) && !MadeBlank(k - 1))) --k;
      if (k == 0) return 0;
      const std::size_t opening = OpenMarkupOver(k);
      if (opening == kNone) return k;
      k = opening;  // a blank before the markup's opening
    }
    return 0;
  }

  char16_t At(std::size_t i) const { return CodeOf(fText[i]); }
  bool MadeBlank(std::size_t i) const { return std::binary_search(fMadeBlanks.begin(), fMadeBlanks.end(), i); }

  // The place of an opening whose markup may hold the characters on both
  // sides of place k (a tag that closes after k, or of which the chunk does
  // not show whether it closes); kNone when none.
  std::size_t OpenMarkupOver(std::size_t k) const {
    std::size_t earliest = kNone;
    for (const TMarkupOpening& m : fRules.markup) {
      const std::size_t opening = OpeningBefore(m, k);
      if (opening != kNone && MayCloseAfter(m, opening, k)) earliest = std::min(earliest, opening);
    }
    return earliest;
  }

  bool OfMarkup(const TMarkupOpening& m, char16_t c) const {
    return c == m.opening || m.closings.find(c) != std::u16string::npos;
  }

  // The opening nearest before k, when no closing stands between it and k
  // and markup could reach from it to k.
  std::size_t OpeningBefore(const TMarkupOpening& m, std::size_t k) const {
    const std::size_t from = k > fRules.markup_span ? k - fRules.markup_span : 0;
    for (std::size_t i = k; i > from; --i) {
      const char16_t c = At(i - 1);
      if (c == m.opening) return i - 1;
      if (OfMarkup(m, c)) return kNone;
    }
    return kNone;
  }

  // Whether the markup opened at opening may close at k or later: the next
  // of its characters from k on, within its span, is a closing, or the
  // chunk ends before the span does.
  bool MayCloseAfter(const TMarkupOpening& m, std::size_t opening, std::size_t k) const {
    const std::size_t last = opening + fRules.markup_span;
    for (std::size_t i = k; i <= last; ++i) {
      if (i >= fText.size()) return true;
      const char16_t c = At(i);
      if (c == m.opening) return false;
      if (OfMarkup(m, c)) return true;
    }
    return false;
  }

  std::basic_string_view<Ch> fText;
  const TChunkEndRules& fRules;
  const std::vector<std::size_t>& fMadeBlanks;
};

}  // namespace

template <typename Ch>
std::size_t ChunkEndIn(const std::basic_string<Ch>& text, const TChunkEndRules& rules,
                       const std::vector<std::size_t>& made_blanks) {
  return TChunkEndFinder<Ch>(text, rules, made_blanks).End();
}

template <typename Ch>
std::size_t BlanksFrom(const std::basic_string<Ch>& text, std::size_t end, const std::vector<std::size_t>& made_blanks) {
  std::size_t blanks = 0;
  for (std::size_t i = end; i < text.size(); ++i)
    if (IsBlankUnit(CodeOf(text[i]))) ++blanks;
  const auto made = static_cast<std::size_t>(
      made_blanks.end() - std::lower_bound(made_blanks.begin(), made_blanks.end(), end));
  return blanks - made;
}

template std::size_t ChunkEndIn<char>(const std::string&, const TChunkEndRules&, const std::vector<std::size_t>&);
template std::size_t ChunkEndIn<char16_t>(const std::u16string&, const TChunkEndRules&,
                                          const std::vector<std::size_t>&);
template std::size_t BlanksFrom<char>(const std::string&, std::size_t, const std::vector<std::size_t>&);
template std::size_t BlanksFrom<char16_t>(const std::u16string&, std::size_t, const std::vector<std::size_t>&);

}  // namespace qm::textinput
