// The tree's index of counted records: every key finds its own record
// through the table's growth and a reservation, keys that share bytes stay
// apart, and a cleared index finds nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "wordlists/record_key_index.h"
#include "wordlists/wordlist_tree.h"

namespace qm::wordlists {
namespace {

TEST(RecordKeyIndexTest, EachKeyFindsItsOwnRecordAsTheTableGrows) {
  // Keys that fit in a slot and keys kept beside it, of lengths around
  // the seven bytes a slot holds; the table grown step by step, made large
  // at once first, or made large once half the keys are in.
  constexpr std::size_t kNoReserve = SIZE_MAX;
  for (const std::size_t reserve_after : {kNoReserve, std::size_t{0}, std::size_t{2500}}) {
    for (const std::string prefix : {"w", "word", "a longer word "}) {
      std::deque<TWordlistNodeRec> records(5000);
      TRecordKeyIndex index;
      for (std::size_t i = 0; i < records.size(); ++i) {
        if (i == reserve_after) index.Reserve(records.size());
        index.Insert(prefix + std::to_string(i), &records[i]);
      }
      EXPECT_EQ(index.Count(), records.size());
      for (std::size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(index.Find(prefix + std::to_string(i)), &records[i]) << prefix << i << " reserved after "
                                                                        << reserve_after;
      EXPECT_EQ(index.Find(prefix + "5000"), nullptr);
      EXPECT_EQ(index.Find(prefix), nullptr);
      EXPECT_EQ(index.Find(""), nullptr);
    }
  }
}

TEST(RecordKeyIndexTest, KeysSharingBytesStayApartAndTheFirstRecordStays) {
  TWordlistNodeRec a, b, c, d;
  TRecordKeyIndex index;
  index.Insert(std::string("AB", 2), &a);
  index.Insert(std::string("AB\0C", 4), &b);  // the word AB with the tag C
  index.Insert(std::string("A", 1), &c);
  index.Insert(std::string("AB", 2), &d);
  // Keys whose last bytes are the zeros a slot leaves after a short key.
  index.Insert(std::string("AB\0\0\0\0\0", 7), &d);
  index.Insert(std::string("AB\0\0\0\0\0\0", 8), &c);
  EXPECT_EQ(index.Find(std::string("AB", 2)), &a);
  EXPECT_EQ(index.Find(std::string("AB\0\0\0\0\0", 7)), &d);
  EXPECT_EQ(index.Find(std::string("AB\0\0\0\0\0\0", 8)), &c);
  EXPECT_EQ(index.Find(std::string("AB\0C", 4)), &b);
  EXPECT_EQ(index.Find("A"), &c);
  EXPECT_EQ(index.Count(), 5u);
  index.Clear();
  EXPECT_EQ(index.Find("A"), nullptr);
  EXPECT_EQ(index.Count(), 0u);
}

// Keys that stand in their slot, of every length, differing in one byte
// anywhere (also one above 127): each finds its own record.
TEST(RecordKeyIndexTest, ShortKeysDifferingInAnyOneByteStayApart) {
  std::vector<std::string> keys{""};
  for (std::size_t length = 1; length <= 7; ++length)
    for (std::size_t at = 0; at <= length; ++at)
      for (const char differing : {'b', '\xE9'}) {
        std::string key(length, 'a');
        if (at < length) key[at] = differing;
        if (at < length || differing == 'b') keys.push_back(key);
      }
  std::deque<TWordlistNodeRec> records(keys.size());
  TRecordKeyIndex index;
  for (std::size_t i = 0; i < keys.size(); ++i) index.Insert(keys[i], &records[i]);
  EXPECT_EQ(index.Count(), keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(index.Find(keys[i]), &records[i]) << i;
}

}  // namespace
}  // namespace qm::wordlists
