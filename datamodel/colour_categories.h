// Colour categorising: pairs of conditions on an entry's columns, joined by
// "and", "or" or "but not", and the colour given to entries that meet a
// pair. The list runs the pairs over its entries (ColourCategorise); the
// colour-categories dialog keeps recent pairs in TColourCategoryRecsHolder.
//
// Text conditions compare the entry's text with the sought text, both
// upper-cased unless the condition is case-sensitive (the dialog stores
// the sought text that way); numeric ones compare numbers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "datamodel/colours.h"
#include "platform/rt/stream.h"

namespace qm::datamodel {

enum class TColourCatLinkType : uint8_t { ccl_and = 0, ccl_or = 1, ccl_but_not = 2, ccl_spare = 3 };

// The tests of a condition (field how); 0 marks a record not in use.
enum TColourCatTest : uint8_t {
  cc_not_in_use = 0,
  cc_contains = 1,          // the word search finds the sought text
  cc_near_both_sides = 2,   // ... within word_span words round the neighbour word
  cc_near_left_side = 3,    // ... in the words left of it
  cc_near_right_side = 4,   // ... in the neighbour word and the words right of it
  cc_ends_with = 5,
  cc_begins_with = 6,
  cc_greater = 7,
  cc_less = 8,
  cc_greater_or_equal = 9,
  cc_less_or_equal = 10,
  cc_equal = 11,
  cc_between = 12,          // both bounds included
  cc_length_equal = 13,     // word length compared with n_seek_low
  cc_length_greater = 14,
  cc_length_less = 15,
};

// Search flag: compare case-sensitively.
inline constexpr uint8_t kCategoryCaseSensitive = 0x04;

// One condition. The comment on each field gives its offset in the
// record's 100-byte stored image; bytes without a field are zeros.
struct TColourCategoryRec {
  static constexpr std::size_t kImageSize = 100;

  int32_t data_column = 0;      // 0
  TColor colour = 0;            // 4: read from a pair's first record
  int32_t found = 0;            // 8: entries that met the pair (first record)
  int32_t word_span = 0;        // 12
  float n_seek_low = 0;         // 16: number sought, lower bound or length
  float n_seek_high = 0;        // 20: upper bound of cc_between
  float n_actual = 0;           // 24: the entry's value during a run
  float found_percent = 0;      // 28: found * 100 / entries (first record)
  uint8_t how = cc_not_in_use;  // 32
  uint8_t seek_low_flags = 0;   // 40
  uint8_t neighbour_flags = 0;  // 41
  uint8_t seek_high_flags = 0;  // 42
  bool data_numerical = false;  // 44: numeric tests use the numbers
  TColourCatLinkType link_type = TColourCatLinkType::ccl_and;  // 49
  std::u16string s_seek_low;
  std::u16string s_seek_high;
  std::u16string neighbour_word;
  std::u16string s_actual;  // the entry's text during a run

  bool InUse() const { return how != cc_not_in_use; }
  bool operator==(const TColourCategoryRec&) const = default;
};

enum TColourConditionTests { cct_FIRST = 0, cct_SECOND = 1 };
using TColourCategoryRecArray = std::array<TColourCategoryRec, 2>;
using TColourCategoryRecArrayArray = std::vector<TColourCategoryRecArray>;

struct TConditionsMetRec {
  int32_t num = 0;  // the pair's index
  TColor colour = 0;
};

// Whether rec's test holds for the entry values in n_actual and s_actual.
bool ConditionMet(const TColourCategoryRec& rec, uint32_t lcid);
// Whether a pair is met, given each record's test result (ignored for a
// record not in use).
bool PairConditionMet(const TColourCategoryRecArray& pair, const std::array<bool, 2>& results);
// The part of text round the occurrence of neighbour_word nearest to
// midpoint (the first on ties): word_span words (runs of letters or
// digits) either side for cc_near_both_sides, the words left of it for
// cc_near_left_side, the word and the words right of it for
// cc_near_right_side. Empty when the word does not occur.
std::u16string NeighbourSpanText(uint8_t how, std::u16string_view text, std::u16string_view neighbour_word,
                                 uint8_t flags, int32_t midpoint, int32_t word_span, uint32_t lcid);
// first and second mixed half and half, channel by channel.
TColor MixedCategoryColour(TColor first, TColor second);

// A copy of one condition pair, as the dialog keeps it.
class TColourCategoryRecsHolder {
public:
  explicit TColourCategoryRecsHolder(const TColourCategoryRecArray& e = {}) : data(e) {}

  // int32 2, then per record its 100-byte image, the sought text, the
  // upper bound and the neighbour word as counted strings. False when a
  // write fell short.
  bool SaveToStream(platform::TStream& s) const;
  // Both records are zeroed first; at most two are read, and a short read
  // or a negative count gives false with the records read so far.
  bool LoadFromStream(platform::TStream& s);

  TColourCategoryRecArray data;
};

}  // namespace qm::datamodel
