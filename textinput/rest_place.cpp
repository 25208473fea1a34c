// Finding where the reading of a chunk rests.
#include "textinput/rest_place.h"

#include <algorithm>
#include <climits>
#include <iterator>

#include "platform/rt/unit_scan.h"
#include "platform/text/char_kinds.h"
#include "textinput/kinds_marks.h"

namespace qm::textinput {

namespace {

constexpr uint16_t kSeparatorBits =
    platform::kCharSpace | platform::kCharBlank | platform::kCharControl | platform::kCharPunct;

bool IsPlainMarkup(uint16_t k) { return k == kMarkupKind; }
// Markup of any kind a tag stage writes (not a text marker, whose kinds
// carry the markup bit too).
bool HasMarkupBit(uint16_t k) { return (k & kMarkupKind) != 0 && (k & kTextMarkerBit) == 0; }

// A space, blank, control character or punctuation that stands for itself:
// no markup, no marker, no character of a word.
bool IsSeparatorKind(uint16_t k) {
  if ((k & (kMarkupKind | kTextMarkerBit)) != 0) return false;
  if ((k & platform::kCharDefined) && (k & (platform::kCharAlpha | platform::kCharDigit))) return false;
  return (k & kSeparatorBits) != 0;
}

template <typename Ch>
class TRestFinder {
public:
  TRestFinder(const std::basic_string<Ch>& text, const std::vector<uint16_t>& kinds,
              const std::basic_string<Ch>& decoded, const std::vector<std::size_t>& made,
              const TUnrestSpans& unrest, const TRestRules& rules)
      : fText(text), fKinds(kinds), fDecoded(decoded), fMade(made), fUnrest(unrest), fRules(rules) {
    std::sort(fUnrest.begin(), fUnrest.end());
    int32_t reach = 0;
    for (auto& [a, b] : fUnrest) b = reach = std::max(reach, b);
  }

  int32_t End(int32_t nominal, int32_t limit) const {
    nominal = std::min(nominal, limit);
    // After a line break, so that lines begin where they begin in the text,
    // else after a blank: the last such place kept, only line breaks are
    // looked for before it, the chunk looked through once for both.
    int32_t after_blank = 0;
    for (int32_t p = nominal; (p = after_blank > 0 ? LastAfterLineBreak(p) : LastUnmarkedAfterBlank(p)) > 0; --p) {
      if (!RestsAt(p)) continue;
      if (CodeOf(fDecoded[static_cast<std::size_t>(p - 1)]) < u' ') return p;
      after_blank = p;
    }
    if (after_blank > 0) return after_blank;
    for (int32_t p = nominal; p > 0; --p)
      if (RestsAt(p)) return p;
    for (int32_t p = nominal + 1; p <= limit; ++p)
      if (RestsAt(p)) return p;
    return 0;
  }

private:
  // The last place p in (0, to] after a line break (or a blank) as
  // decoded, or 0 when none is: a text without a line break is looked
  // through whole, by its characters alone.
  int32_t LastAfterLineBreak(int32_t to) const {
    const auto below_blank = [](Ch c) { return CodeOf(c) < u' '; };
    return static_cast<int32_t>(
        platform::LastAfterPassing(fDecoded.data(), 0, static_cast<std::size_t>(to), below_blank));
  }
  // Of those places after a blank or a line break, the last that no markup
  // stands at (RestsAt): a text of tags between its words has markup after
  // each blank, and may be looked through whole for none.
  int32_t LastUnmarkedAfterBlank(int32_t to) const {
    const Ch* decoded = fDecoded.data();
    const uint16_t* kinds = fKinds.data();
    return static_cast<int32_t>(
        platform::LastPlace<uint16_t>(0, static_cast<std::size_t>(to), [decoded, kinds](std::size_t p) {
          return (CodeOf(decoded[p - 1]) <= u' ') & ((kinds[p] & (kMarkupKind | kTextMarkerBit)) != kMarkupKind);
        }));
  }

  uint16_t KindAt(int32_t i) const { return fKinds[static_cast<std::size_t>(i)]; }
  char16_t TextAt(int32_t i) const { return CodeOf(fText[static_cast<std::size_t>(i)]); }

  bool RestsAt(int32_t p) const {
    if (HasMarkupBit(KindAt(p))) return false;  // markup that may have begun before p
    int32_t j = p - 1;
    while (j >= 0 && IsPlainMarkup(KindAt(j))) --j;  // tags whole before p
    if (j >= 0 && !IsStaysSeparator(j)) return false;
    if (InUnrest(p)) return false;
    const char16_t anchor = CodeOf(fDecoded[static_cast<std::size_t>(p - 1)]);
    return fRules.anchors.Usable(anchor) &&
           !std::binary_search(fMade.begin(), fMade.end(), static_cast<std::size_t>(p - 1));
  }

  // A separator that no later stage makes a word character: no character
  // allowed inside words, no "." or "," between digits when numbers keep
  // them.
  bool IsStaysSeparator(int32_t i) const {
    if (!IsSeparatorKind(KindAt(i))) return false;
    const char16_t c = TextAt(i);
    if (fRules.allowables.find(c) != std::u16string::npos) return false;
    if (fRules.middle_chars_in_numbers && (c == u'.' || c == u',') && i > 0 &&
        (KindAt(i - 1) & platform::kCharDigit) && (KindAt(i + 1) & platform::kCharDigit))
      return false;
    return true;
  }

  // Whether a span that begins before p reaches past it (the spans, in
  // order of their starts, each reaching as far as any before it does).
  bool InUnrest(int32_t p) const {
    const auto after = std::upper_bound(fUnrest.begin(), fUnrest.end(), std::pair<int32_t, int32_t>(p - 1, INT32_MAX));
    return after != fUnrest.begin() && std::prev(after)->second > p;
  }

  const std::basic_string<Ch>& fText;
  const std::vector<uint16_t>& fKinds;
  const std::basic_string<Ch>& fDecoded;
  const std::vector<std::size_t>& fMade;
  TUnrestSpans fUnrest;
  const TRestRules& fRules;
};

}  // namespace

int32_t ChunkEndAtRest(const TChunkText& chunk, const TChunkText& decoded, const std::vector<std::size_t>& made,
                       const TUnrestSpans& unrest, const TRestRules& rules, int32_t nominal, int32_t limit) {
  limit = std::min(limit, chunk.Count());
  if (limit <= 0) return 0;
  if (chunk.unicode)
    return TRestFinder<char16_t>(chunk.text16, chunk.kinds, decoded.text16, made, unrest, rules).End(nominal, limit);
  return TRestFinder<char>(chunk.text8, chunk.kinds, decoded.text8, made, unrest, rules).End(nominal, limit);
}

}  // namespace qm::textinput
