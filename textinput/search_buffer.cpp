// Matching a search text against a classified buffer.
#include "textinput/search_buffer.h"

#include <algorithm>
#include <unordered_set>

#include "platform/text/case_mapping.h"
#include "textinput/search_word_kinds.h"
#include "textinput/search_word_record.h"

namespace qm::textinput {
namespace {

// Elements that may take runs of several lengths. With more than one of them
// a search text could try each combination of lengths again and again, so
// the places already found not to match are remembered.
template <typename Ch>
bool IsRunCode(Ch c) {
  return c == static_cast<Ch>(kAnyStringCode) || c == static_cast<Ch>(kNumberCode) ||
         c == static_cast<Ch>(kWordRunCode);
}

// A backtracking matcher: MatchFrom places one element, MatchElementAt tries the ends ElementSpan
// offers and calls MatchFrom for the next element, so the recursion goes no deeper than the search
// text is long. It keeps references to wanted and options, which must outlive it.
template <typename Ch>
class TPatternMatcher {
public:
  // The length is the least of the three copies' sizes, so an element index below it is valid in
  // each copy.
  TPatternMatcher(std::basic_string_view<Ch> text, std::span<const uint16_t> kinds, const TWantedText<Ch>& wanted,
                  const TBufferSearchOptions& options)
      : fText(text), fKinds(kinds), fWanted(wanted), fOptions(options),
        fLength(static_cast<int32_t>(std::min({wanted.upper.size(), wanted.lower.size(), wanted.title.size()}))),
        fMemoising(std::count_if(wanted.upper.begin(), wanted.upper.end(), IsRunCode<Ch>) > 1),
        fSeeksMarkup(std::find_if(wanted.upper.begin(), wanted.upper.end(), [](Ch c) {
                       return c == static_cast<Ch>(kTagStartCode) || c == static_cast<Ch>(kTagEndCode);
                     }) != wanted.upper.end()) {}

  // True with the end of the hit and the characters passed over inside it
  // when the search text matches from position p.
  bool MatchAt(int32_t p, int32_t& end, int32_t& skipped) {
    if (fLength == 0) return false;
    // An anchored start is refused only when word characters stand on both sides of p; a search
    // text that begins with a separator may follow a word directly.
    if (fWanted.anchored_start && ContinuesWordKind(KindBefore(p)) && ContinuesWordKind(Kind(p))) return false;
    fStart = p;
    // Remembered failures hold for one start only, because the length limits are measured from
    // fStart.
    if (fMemoising) fFailed.clear();
    skipped = 0;
    end = MatchFrom(0, p, skipped);
    // Refuses both -1 and an empty match, such as a lone kWordRunCode that took no characters.
    return end > p;
  }

private:
  // Places outside the array have kind 0, so callers may ask about either side of the text without
  // checking.
  uint16_t Kind(int32_t q) const {
    return q >= 0 && static_cast<std::size_t>(q) < fKinds.size() ? fKinds[static_cast<std::size_t>(q)] : 0;
  }
  // The kinds of the nearest character before q, or from q on, that is not
  // markup being passed over: markup between words does not join them.
  uint16_t KindBefore(int32_t q) const {
    while (--q >= 0)
      if (!PassedOverMarkup(Kind(q))) return Kind(q);
    return 0;
  }
  uint16_t KindFrom(int32_t q) const {
    for (; InText(q); ++q)
      if (!PassedOverMarkup(Kind(q))) return Kind(q);
    return 0;
  }
  bool PassedOverMarkup(uint16_t k) const { return fOptions.skip_tags && IsSkippableMarkupKind(k); }

  char16_t Code(std::size_t element) const { return static_cast<char16_t>(fWanted.upper[element]); }
  bool InText(int32_t q) const { return q < static_cast<int32_t>(fText.size()); }

  bool CharMatches(std::size_t element, int32_t q) const {
    const Ch c = fText[static_cast<std::size_t>(q)];
    // Skipped markup cannot match a typed character, unless the search text holds a tag code and
    // so must be able to match the markup itself.
    if (!fSeeksMarkup && PassedOverMarkup(Kind(q))) return false;
    if (c == fWanted.upper[element] || c == fWanted.lower[element] || c == fWanted.title[element]) return true;
    // Folding applies to UTF-16 only and leaves codes below 0x80 to the three case copies.
    if constexpr (sizeof(Ch) == sizeof(char16_t))
      return fOptions.fold_lcid && c >= 0x80 && platform::UpperCaseOf(c, *fOptions.fold_lcid) == fWanted.upper[element];
    return false;
  }

  bool Skippable(int32_t q) const {
    const uint16_t k = Kind(q);
    return PassedOverMarkup(k) || (fOptions.skip_punctuation && IsSkippablePunctuationKind(k));
  }

  // Returns q itself when the first character does not belong or limit is 0, so an empty run shows
  // as an end equal to q.
  int32_t RunEnd(int32_t q, bool (*belongs)(uint16_t), int32_t limit) const {
    int32_t e = q;
    while (InText(e) && e - q < limit && belongs(Kind(e))) ++e;
    return e;
  }

  // Ends at which element may finish when it starts at q, longest first;
  // shortest is the least end.
  bool ElementSpan(std::size_t element, int32_t q, int32_t& longest, int32_t& shortest) const {
    if (!InText(q)) return false;
    const uint16_t k = Kind(q);
    // What is left of the longest hit: 32700 characters after the start, a run may take 67 more.
    const int32_t room = kMaxHitCharacters - (q - fStart);
    switch (Code(element)) {
      case kAnyCharCode:
        if ((k & platform::kCharControl) || fText[static_cast<std::size_t>(q)] == 0) return false;
        longest = shortest = q + 1;
        return true;
      case kLetterCode:
        if (!(k & platform::kCharAlpha)) return false;
        longest = shortest = q + 1;
        return true;
      case kNumberCode:
        longest = RunEnd(q, [](uint16_t kind) { return (kind & platform::kCharDigit) != 0 && !IsTextMarkerKind(kind); },
                         std::min(room, kMaxWordCharacters));
        shortest = q + 1;
        return longest > q;
      case kWordRunCode:
        longest = RunEnd(q, ContinuesWordKind, std::min(room, kMaxWordCharacters));
        // The least end is q, so the run may take nothing and the next element is then tried at
        // the same place.
        shortest = q;
        return true;
      case kAnyWordCode:
        // The character before must not continue a word, else the tail of a longer word would pass
        // as a whole one.
        if (!StartsWordKind(k) || ContinuesWordKind(KindBefore(q))) return false;
        longest = shortest = RunEnd(q, ContinuesWordKind, room);
        return true;
      case kAnyStringCode:
        longest = RunEnd(q, [](uint16_t kind) { return !(kind & platform::kCharControl) && kind != 0; },
                         std::min(room, kMaxAnyStringCharacters));
        shortest = q + 1;
        return longest > q;
      default:
        if (!CharMatches(element, q)) return false;
        longest = shortest = q + 1;
        return true;
    }
  }

  // The end of a match of the elements from element on, starting at q; -1
  // when there is none. skipped grows by what is passed over on the way.
  int32_t MatchFrom(std::size_t element, int32_t q, int32_t& skipped) {
    // A refused end returns -1 like any other mismatch, so an earlier run can still be tried at a
    // shorter length.
    if (element == static_cast<std::size_t>(fLength)) return EndAllowed(q) ? q : -1;
    // The element is tried before a character is passed over, so punctuation the search text asks
    // for is matched, not skipped. For "ab" on "a-b" with punctuation skipped, b fails at the
    // hyphen, matches one further on, and skipped becomes 1.
    for (int32_t passed = 0;; ++passed) {
      if (q - fStart > kMaxHitCharacters) return -1;
      const int32_t end = MatchElementAt(element, q, skipped);
      if (end >= 0) {
        skipped += passed;
        return end;
      }
      // The first element passes over nothing, which keeps the start of a hit on a matched
      // character.
      if (element == 0 || !InText(q) || !Skippable(q)) return -1;
      ++q;
    }
  }

  int32_t MatchElementAt(std::size_t element, int32_t q, int32_t& skipped) {
    // The element fills the high 32 bits and the place the low 32, so no two pairs share a key.
    const uint64_t key = (static_cast<uint64_t>(element) << 32) | static_cast<uint32_t>(q);
    if (fMemoising && fFailed.contains(key)) return -1;
    int32_t longest = 0, shortest = 0;
    if (ElementSpan(element, q, longest, shortest)) {
      // Longest first, giving back one character at a time: kNumberCode followed by "3" on "123"
      // takes all three digits, fails, then takes "12" and matches.
      for (int32_t e = longest; e >= shortest; --e) {
        int32_t inner = 0;
        const int32_t end = MatchFrom(element + 1, e, inner);
        if (end >= 0) {
          skipped += inner;
          return end;
        }
      }
    }
    // Recorded only after all the ends have failed, so a later path to the same element and place
    // can stop at once.
    if (fMemoising) fFailed.insert(key);
    return -1;
  }

  bool EndAllowed(int32_t end) const {
    if (end - fStart > kMaxHitCharacters) return false;
    // As at the start, the end is refused only when the characters on both sides continue a word,
    // looking past skipped markup.
    return !fWanted.anchored_end || !ContinuesWordKind(KindBefore(end)) || !ContinuesWordKind(KindFrom(end));
  }

  std::basic_string_view<Ch> fText;
  std::span<const uint16_t> fKinds;
  const TWantedText<Ch>& fWanted;
  const TBufferSearchOptions& fOptions;
  int32_t fLength;
  bool fMemoising;
  // A search text with marked tag ends is after the tags themselves.
  bool fSeeksMarkup;
  int32_t fStart = 0;
  std::unordered_set<uint64_t> fFailed;
};

template <typename Ch>
bool FindWanted(std::basic_string_view<Ch> text, std::span<const uint16_t> kinds, int32_t from,
                const TWantedText<Ch>& wanted, const TBufferSearchOptions& options, TBufferScan& scan,
                TBufferHit& hit) {
  // Cut to the shorter of the two, so kinds can be indexed at each p below.
  const int32_t n = static_cast<int32_t>(std::min(text.size(), kinds.size()));
  TPatternMatcher<Ch> matcher(text.substr(0, static_cast<std::size_t>(n)), kinds, wanted, options);
  for (int32_t p = std::max(from, 0); p < n; ++p) {
    int32_t end = 0, skipped = 0;
    if (!matcher.MatchAt(p, end, skipped)) continue;
    // Counting stops at the hit's first character, and must come before scan.in_word is read. A
    // resumed search goes on from scan.counted_to.
    CountBufferUpTo(kinds, p, options, scan);
    const bool inside_earlier_word = scan.in_word && ContinuesWordKind(kinds[static_cast<std::size_t>(p)]);
    hit.position = p;
    hit.hit_characters = end - p;
    hit.exact_hit_len = end - p - skipped;
    hit.in_heading = scan.in_heading;
    hit.stats = scan.stats;
    // A hit inside a word already counted takes that word off its own copy only: with 5 words
    // counted the hit reports 4, while scan keeps 5 for the next search.
    hit.stats.Words() -= inside_earlier_word ? 1 : 0;
    for (int unit = 1; unit <= kUnitKinds; ++unit) {
      // Taken from the corrected word count: 12 words at the hit and 9 at the unit's start give
      // position 3.
      hit.stats.UnitWordPosition(unit) =
          hit.stats.Words() - scan.unit_start_words[static_cast<std::size_t>(unit)];
      hit.stats.UnitLength(unit) = 0;
    }
    return true;
  }
  // Without a hit the rest is still counted, so scan covers the whole chunk.
  CountBufferUpTo(kinds, n, options, scan);
  return false;
}

}  // namespace

// The 8-bit form; fold_lcid has no effect here, as only the case copies are compared.
bool NewFindWantedInBuffer(std::string_view text, std::span<const uint16_t> kinds, int32_t from,
                           const TWantedText<char>& wanted, const TBufferSearchOptions& options, TBufferScan& scan,
                           TBufferHit& hit) {
  return FindWanted(text, kinds, from, wanted, options, scan, hit);
}

bool NewFindWantedInBuffer(std::u16string_view text, std::span<const uint16_t> kinds, int32_t from,
                           const TWantedText<char16_t>& wanted, const TBufferSearchOptions& options,
                           TBufferScan& scan, TBufferHit& hit) {
  return FindWanted(text, kinds, from, wanted, options, scan, hit);
}

}  // namespace qm::textinput
