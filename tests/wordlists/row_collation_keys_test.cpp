// The rows' collation keys: whatever order the rows come in (the order of
// their words' bytes, which the keys mostly follow, or any other), the
// order of their keys is the sorted one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "wordlists/row_collation_keys.h"

namespace qm::wordlists::testing {
namespace {

// The rows in the order of their keys, the keys made on `threads` threads.
std::vector<uint32_t> OrderOfKeys(const std::vector<std::string>& keys, std::size_t threads) {
  TRowCollationKeys made;
  EXPECT_TRUE(made.Make(keys.size(), threads, [&](std::size_t row, std::string& bytes) {
    bytes += keys[row];
    return true;
  }));
  return made.OrderIfAllDiffer(true);
}

std::vector<uint32_t> SortedOrder(const std::vector<std::string>& keys) {
  std::vector<uint32_t> order(keys.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
  return order;
}

// Keys sharing their first eight bytes, which a comparison of the keys'
// heads cannot tell apart, in order.
std::vector<std::string> KeysInOrder(std::size_t n) {
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < n; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "SAMEHEAD%05zu", i * 2);
    keys.push_back(key);
  }
  return keys;
}

TEST(RowCollationKeysTest, RowsInAnyOrderComeOutInTheOrderOfTheirKeys) {
  struct TCase {
    const char* what;
    std::vector<std::string> keys;
  };
  std::vector<TCase> cases;
  cases.push_back({"in order", KeysInOrder(1000)});
  {
    // As accented words come after every plain word in byte order.
    std::vector<std::string> keys = KeysInOrder(1000);
    for (std::size_t i = 0; i < 40; ++i) keys.push_back(keys[i * 25] + "1");
    cases.push_back({"strays at the end", keys});
  }
  {
    std::vector<std::string> keys = KeysInOrder(1000);
    for (std::size_t i = 0; i + 500 < keys.size(); i += 10) std::swap(keys[i], keys[i + 500]);
    cases.push_back({"one row in ten far from its place", keys});
  }
  {
    std::vector<std::string> keys = KeysInOrder(1000);
    keys.insert(keys.begin(), "ZZZZ");
    cases.push_back({"the last key first", keys});
  }
  {
    std::vector<std::string> keys = KeysInOrder(1000);
    std::reverse(keys.begin(), keys.end());
    cases.push_back({"reversed", keys});
  }
  {
    std::vector<std::string> keys = KeysInOrder(1000);
    std::shuffle(keys.begin(), keys.end(), std::mt19937(7));
    cases.push_back({"shuffled", keys});
  }
  {
    std::vector<std::string> keys = KeysInOrder(1000);
    keys.push_back("");
    keys.push_back("SAMEHEAD");
    cases.push_back({"an empty key and a key that is another's start, last", keys});
  }
  for (const TCase& c : cases) {
    for (std::size_t threads : {1, 3}) EXPECT_EQ(OrderOfKeys(c.keys, threads), SortedOrder(c.keys)) << c.what;
  }
}

TEST(RowCollationKeysTest, RowsWithOneKeyHaveNoOrderOfKeys) {
  std::vector<std::string> keys = KeysInOrder(100);
  keys.push_back(keys[3]);
  EXPECT_TRUE(OrderOfKeys(keys, 1).empty());
}

}  // namespace
}  // namespace qm::wordlists::testing
