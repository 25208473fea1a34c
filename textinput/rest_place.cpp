// Finding where the reading of a chunk rests.
#include "textinput/rest_place.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>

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

// The last place p in (from, to] whose character before it is below bound,
// or from when none is: eight bytes of text are looked at at once, since a
// text without a line break is looked through whole.
template <typename Ch>
int32_t LastAfterUnitBelow(const std::basic_string<Ch>& text, int32_t from, int32_t to, char16_t bound) {
  constexpr std::size_t kPerWord = 8 / sizeof(Ch);
  constexpr uint64_t kLanes = sizeof(Ch) == 1 ? 0x0101010101010101ULL : 0x0001000100010001ULL;
  constexpr uint64_t kHighs = sizeof(Ch) == 1 ? 0x8080808080808080ULL : 0x8000800080008000ULL;
  const uint64_t below = kLanes * bound;
  int32_t p = to;
  while (p > from) {
    if (p - from > static_cast<int32_t>(kPerWord)) {
      uint64_t v = 0;
      std::memcpy(&v, text.data() + (p - static_cast<int32_t>(kPerWord)), 8);
      // A lane below bound (and below the high bit) leaves its high bit set.
      if (((v - below) & ~v & kHighs) == 0) {
        p -= static_cast<int32_t>(kPerWord);
        continue;
      }
    }
    if (CodeOf(text[static_cast<std::size_t>(p - 1)]) < bound) return p;
    --p;
  }
  return from;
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
    // After a line break, so that lines begin where they begin in the text.
    for (int32_t p = nominal; (p = LastAfterUnitBelow(fDecoded, 0, p, u' ')) > 0; --p)
      if (RestsAt(p)) return p;
    for (int32_t p = nominal; (p = LastAfterUnitBelow(fDecoded, 0, p, u' ' + 1)) > 0; --p)
      if (RestsAt(p)) return p;
    for (int32_t p = nominal; p > 0; --p)
      if (RestsAt(p)) return p;
    for (int32_t p = nominal + 1; p <= limit; ++p)
      if (RestsAt(p)) return p;
    return 0;
  }

private:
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
