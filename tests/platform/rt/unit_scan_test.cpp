// Looking through units a block at a time: the place found is the one a
// look at each unit in turn finds, wherever it stands against the blocks,
// the near places looked at first and the range's ends.
#include "platform/rt/unit_scan.h"

#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qm::platform {
namespace {

// Units of either width, three blocks and some long, all of them 'a' but
// the places marked 'x'.
template <class Unit>
std::basic_string<Unit> Marked(std::size_t length, const std::vector<std::size_t>& marks) {
  std::basic_string<Unit> units(length, static_cast<Unit>('a'));
  for (const std::size_t m : marks) units[m] = static_cast<Unit>('x');
  return units;
}

template <class Unit>
void ExpectEveryPlaceFoundAsOneByOne() {
  const auto is_x = [](Unit u) { return u == static_cast<Unit>('x'); };
  const std::size_t length = 3 * kScanBlock<Unit> + 7;
  // One mark, two marks a block apart or side by side, and none.
  std::vector<std::vector<std::size_t>> markings = {{}};
  for (std::size_t m = 0; m < length; ++m) {
    markings.push_back({m});
    if (m + kScanBlock<Unit> < length) markings.push_back({m, m + kScanBlock<Unit>});
    if (m + 1 < length) markings.push_back({m, m + 1});
  }
  for (const std::vector<std::size_t>& marks : markings) {
    const std::basic_string<Unit> units = Marked<Unit>(length, marks);
    for (std::size_t from = 0; from <= length; from += 5)
      for (const std::size_t to : {from, from + 1, from + kScanBlock<Unit>, from + 2 * kScanBlock<Unit> + 3, length}) {
        if (to > length) continue;
        std::size_t first = from;
        while (first < to && !is_x(units[first])) ++first;
        std::size_t last = to;
        while (last > from && !is_x(units[last - 1])) --last;
        EXPECT_EQ(FirstPassing(units.data(), from, to, is_x), first) << from << " to " << to;
        EXPECT_EQ(LastAfterPassing(units.data(), from, to, is_x), last) << from << " to " << to;
      }
  }
}

TEST(UnitScan, FindsThePlaceAUnitByUnitLookFinds) {
  ExpectEveryPlaceFoundAsOneByOne<char>();
  ExpectEveryPlaceFoundAsOneByOne<char16_t>();
}

// A test of a place may read words beside the place's own.
TEST(UnitScan, APlaceTestedByItsNeighboursIsFoundAsOneByOne) {
  std::u16string text(200, u'a');
  std::vector<uint16_t> kinds(text.size() + 1, 1);
  text[30] = text[100] = text[170] = u' ';
  kinds[101] = 0;
  const auto rests = [&](std::size_t p) { return (text[p - 1] == u' ') & (kinds[p] == 1); };
  EXPECT_EQ(LastPlace<uint16_t>(0, text.size(), rests), 171U);
  EXPECT_EQ(LastPlace<uint16_t>(0, 170, rests), 31U);
  EXPECT_EQ(LastPlace<uint16_t>(0, 30, rests), 0U);
  EXPECT_EQ(FirstPlace<uint16_t>(1, text.size(), rests), 31U);
  EXPECT_EQ(FirstPlace<uint16_t>(32, text.size(), rests), 171U);
}

}  // namespace
}  // namespace qm::platform
