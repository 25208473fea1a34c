// The quicksort of a word list's frequency-order records against a stable
// sort, by the frequency order and by another comparison, with its
// progress.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "wordlists/freq_list.h"

namespace qm::wordlists {
namespace {

// Rows run from 0 to n - 1 without repeats, so no two records are equal even when their
// frequencies are. The fixed seed makes a failing list come back the same on the next run.
TFreqlist RandomRecords(int n, unsigned seed, int distinct_frequencies) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> freq(0, distinct_frequencies - 1);
  TFreqlist list;
  for (int r = 0; r < n; ++r) list.items.push_back({r, freq(random)});
  std::shuffle(list.items.begin(), list.items.end(), random);
  return list;
}

TEST(FreqList, SortsAsAStableSortOfTheSameOrder) {
  // The subtraction cannot overflow here, because rows stay between 0 and 4999.
  const TFreqCompare by_row_descending = [](const TFreqRec& a, const TFreqRec& b) { return b.row - a.row; };
  const struct {
    const char* name;
    TFreqCompare compare;
  } orders[] = {{"frequency", FrequencyDescendingThenRow}, {"row descending", by_row_descending}};
  for (const auto& order : orders) {
    // Sizes 0 to 3 reach the ends of the recursion, where a partition has nothing or almost
    // nothing to split; 5000 gives it real depth.
    for (int n : {0, 1, 2, 3, 10, 5000}) {
      // With 1 distinct frequency the frequency order is decided by rows alone; with 1000, mostly
      // by frequency.
      for (int distinct : {1, 3, 1000}) {
        SCOPED_TRACE(std::string(order.name) + " " + std::to_string(n) + " " + std::to_string(distinct));
        TFreqlist list = RandomRecords(n, static_cast<unsigned>(n + distinct), distinct);
        std::vector<TFreqRec> expected = list.items;
        // Both orders are total over unique rows, so exactly one result is right and a quicksort,
        // which is not stable by nature, can be held to it record by record.
        std::stable_sort(expected.begin(), expected.end(),
                         [&](const TFreqRec& a, const TFreqRec& b) { return order.compare(a, b) < 0; });
        list.FreqSort(order.compare);
        EXPECT_EQ(list.items, expected);
      }
    }
  }
}

TEST(FreqList, FrequencyOrderPutsTheCommonestFirstThenRows) {
  TFreqlist list;
  // Rows 0 and 2 tie at frequency 5, so the lower row must come first between them.
  list.items = {{0, 5}, {1, 9}, {2, 5}, {3, 1}};
  list.FreqSort(FrequencyDescendingThenRow);
  EXPECT_EQ(list.items, (std::vector<TFreqRec>{{1, 9}, {0, 5}, {2, 5}, {3, 1}}));
}

TEST(FreqList, ProgressIsToldInPercentsOfTheWholeList) {
  TFreqlist list = RandomRecords(20000, 7, 20000);
  std::vector<int32_t> told;
  list.FreqSort(FrequencyDescendingThenRow, [&](int32_t percent) { told.push_back(percent); });
  ASSERT_FALSE(told.empty());
  // Only the range is checked, not that the percentages rise or that 100 is reached.
  for (int32_t percent : told) {
    EXPECT_GE(percent, 0);
    EXPECT_LE(percent, 100);
  }
  EXPECT_TRUE(std::is_sorted(list.items.begin(), list.items.end(),
                             [](const TFreqRec& a, const TFreqRec& b) { return FrequencyDescendingThenRow(a, b) < 0; }));
}

}  // namespace
}  // namespace qm::wordlists
