// The tests of colour-category conditions and how a pair's two results
// combine.
#include "datamodel/colour_categories.h"

#include <algorithm>
#include <compare>
#include <cstdlib>
#include <vector>

#include "platform/text/char_kinds.h"
#include "platform/text/collation.h"
#include "platform/text/word_search.h"

namespace qm::datamodel {

namespace {

// Decides whether an entry's value meets a condition, whether two results make a pair hold, which
// words round a neighbour word are searched, and how two colours blend. The functions keep no
// state and work on what is handed in. For the near tests the caller first cuts the entry's text
// to the neighbour span and stores it as the actual text, so the test itself is a plain search.
// Number comparisons are partially ordered: a NaN makes each order test false.
std::partial_ordering ValueOrder(const TColourCategoryRec& rec) {
  if (rec.data_numerical) return rec.n_actual <=> rec.n_seek_low;
  return platform::StrComp(rec.s_actual, rec.s_seek_low) <=> 0;
}

bool Between(const TColourCategoryRec& rec) {
  // Bounds given the wrong way round, such as 5 to 3, are met by no number.
  if (rec.data_numerical) return rec.n_seek_low <= rec.n_actual && rec.n_actual <= rec.n_seek_high;
  return platform::StrComp(rec.s_seek_low, rec.s_actual) <= 0 && platform::StrComp(rec.s_actual, rec.s_seek_high) <= 0;
}

// Letters and digits make words; combining marks continue them.
std::vector<bool> WordCharacters(std::u16string_view text) {
  std::vector<uint16_t> kinds(text.size());
  platform::GetStringTypeKinds(text, kinds);
  std::vector<bool> in_word(text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
    in_word[i] = (kinds[i] & (platform::kCharAlpha | platform::kCharDigit)) != 0 || kinds[i] == platform::kCharDefined;
  return in_word;
}

}  // namespace

bool ConditionMet(const TColourCategoryRec& rec, uint32_t lcid) {
  const std::u16string_view actual = rec.s_actual;
  switch (rec.how) {
    case cc_contains:
    case cc_near_both_sides:
    case cc_near_left_side:
    case cc_near_right_side:
      return platform::WordSearchPos(actual, rec.s_seek_low, rec.seek_low_flags, lcid) != platform::npos;
    case cc_ends_with:
      // This test and the next compare code units exactly, without the locale or the search flags.
      return actual.ends_with(rec.s_seek_low);
    case cc_begins_with:
      return actual.starts_with(rec.s_seek_low);
    case cc_greater:
      return ValueOrder(rec) > 0;
    case cc_less:
      return ValueOrder(rec) < 0;
    case cc_greater_or_equal:
      return ValueOrder(rec) >= 0;
    case cc_less_or_equal:
      return ValueOrder(rec) <= 0;
    case cc_equal:
      return ValueOrder(rec) == 0;
    case cc_between:
      return Between(rec);
    case cc_length_equal:
      return static_cast<float>(platform::MyWordLength(actual)) == rec.n_seek_low;
    case cc_length_greater:
      return static_cast<float>(platform::MyWordLength(actual)) > rec.n_seek_low;
    case cc_length_less:
      return static_cast<float>(platform::MyWordLength(actual)) < rec.n_seek_low;
    default:
      return false;
  }
}

bool PairConditionMet(const TColourCategoryRecArray& pair, const std::array<bool, 2>& results) {
  using enum TColourCatLinkType;
  const TColourCategoryRec& first = pair[cct_FIRST];
  const TColourCategoryRec& second = pair[cct_SECOND];
  bool first_met = false;
  if (first.InUse()) {
    first_met = results[cct_FIRST];
    // The first record's link settles the early exits; past them, the second record's link decides
    // how its own result is used.
    if (first_met && (first.link_type == ccl_or || !second.InUse())) return true;
    if (!first_met && (first.link_type == ccl_and || first.link_type == ccl_but_not)) return false;
  }
  if (!second.InUse()) return false;
  if (results[cct_SECOND]) {
    if (second.link_type == ccl_but_not) return false;
    return second.link_type == ccl_or || first_met;
  }
  // Reached when the second test failed, which satisfies just a "but not" link whose first test
  // held.
  return second.link_type == ccl_but_not && first_met;
}

std::u16string NeighbourSpanText(uint8_t how, std::u16string_view text, std::u16string_view neighbour_word,
                                 uint8_t flags, int32_t midpoint, int32_t word_span, uint32_t lcid) {
  const std::vector<std::size_t> positions = platform::WordSearchPositions(text, neighbour_word, flags, lcid);
  if (positions.empty()) return {};
  std::size_t p = positions.front();
  for (std::size_t candidate : positions)
    if (std::llabs(static_cast<long long>(candidate) - midpoint) < std::llabs(static_cast<long long>(p) - midpoint))
      p = candidate;

  const std::vector<bool> in_word = WordCharacters(text);
  std::size_t start = p;
  for (int32_t k = 0; k < word_span; ++k) {
    // A trial position moves ahead and is copied to start once a whole word is crossed, so
    // punctuation before the text's first word stays out of the span. In "THE CAT SAT", with SAT
    // at 8 and a span of 1, i goes to 7, then to 4.
    std::size_t i = start;
    while (i > 0 && !in_word[i - 1]) --i;
    if (i == 0) break;
    while (i > 0 && in_word[i - 1]) --i;
    start = i;
  }
  // Counting to the right begins after the neighbour word; the clamp keeps the slice within the
  // text.
  std::size_t end = std::min(p + neighbour_word.size(), text.size());
  for (int32_t k = 0; k < word_span; ++k) {
    std::size_t i = end;
    while (i < text.size() && !in_word[i]) ++i;
    if (i == text.size()) break;
    while (i < text.size() && in_word[i]) ++i;
    end = i;
  }
  switch (how) {
    case cc_near_left_side:
      // The left part stops just before the neighbour word: the example above yields "CAT " with
      // its trailing space.
      return std::u16string(text.substr(start, p - start));
    case cc_near_right_side:
      return std::u16string(text.substr(p, end - p));
    default:
      return std::u16string(text.substr(start, end - start));
  }
}

TColor MixedCategoryColour(TColor first, TColor second) {
  // Halves round down and bits above the low 24 are dropped: 0x0000FF with 0xFF0000 gives
  // 0x7F007F.
  TColor mixed = 0;
  for (int shift = 0; shift < 24; shift += 8)
    mixed |= ((((first >> shift) & 0xFF) + ((second >> shift) & 0xFF)) / 2) << shift;
  return mixed;
}

}  // namespace qm::datamodel
