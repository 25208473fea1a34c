// Hash tables and hashed lists: lookup of the first equal key, removal with
// renumbering, re-filing under a new key, growth through shared buckets.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "xlswriter/xls_hash_list.h"

namespace qm::xlswriter {
namespace {

// Checks hashed containers that return the first added of several items with equal keys. The list
// tests run with three table sizes and expect the same results whether items share a bucket or lie
// apart. Keys come from a callback such as KeyOf, so the list cannot notice a key changing inside
// an item and has to be told. The later tests use the bare table with integers, where the callback
// decides which items count as equal, and the list of plain strings.
struct TNamed {
  std::string key;
  int value;
};

std::string KeyOf(const TNamed& item) { return item.key; }

// A one-bucket table puts every item in the same bucket, which is where
// order and renumbering show.
class HashedListTest : public ::testing::TestWithParam<uint32_t> {
 protected:
  THashedList<TNamed> fList{GetParam(), KeyOf};

  // Values count up from 0, so in a list that was empty each value equals the item's position and
  // tells two items with the same key apart.
  void AddAll(std::initializer_list<const char*> keys) {
    int value = 0;
    for (const char* key : keys) {
      fList.Add(std::make_unique<TNamed>(TNamed{key, value++}));
    }
  }
};

TEST_P(HashedListTest, FindsTheFirstItemOfAKey) {
  AddAll({"a", "b", "a"});
  EXPECT_EQ(fList.Count(), 3);
  EXPECT_EQ(fList.IndexByKey("a"), 0);
  EXPECT_EQ(fList.ItemByKey("a")->value, 0);
  EXPECT_EQ(fList.IndexByKey("b"), 1);
  EXPECT_EQ(fList.IndexByKey("c"), -1);
  EXPECT_EQ(fList.ItemByKey("c"), nullptr);
  EXPECT_EQ(fList.IndexByKey(""), -1);
}

TEST_P(HashedListTest, RemovingTheFirstLeavesTheOthersOnePositionLower) {
  AddAll({"a", "b", "c", "d"});
  fList.RemoveItemByKey("a");
  ASSERT_EQ(fList.Count(), 3);
  EXPECT_EQ(fList.IndexByKey("a"), -1);
  EXPECT_EQ(fList.IndexByKey("b"), 0);
  EXPECT_EQ(fList.IndexByKey("c"), 1);
  EXPECT_EQ(fList.IndexByKey("d"), 2);
  EXPECT_EQ(fList.GetItem(2)->key, "d");
  // Removing a key that is not there changes nothing and does not throw.
  fList.RemoveItemByKey("absent");
  EXPECT_EQ(fList.Count(), 3);
}

TEST_P(HashedListTest, ItemKeyChangedRefilesTheItem) {
  AddAll({"a", "b"});
  fList.GetItem(0)->key = "z";
  // The key is changed first and the old one passed along: the callback now gives "z", so only the
  // argument still tells under which key the item was filed.
  fList.ItemKeyChanged(0, "a");
  EXPECT_EQ(fList.IndexByKey("a"), -1);
  EXPECT_EQ(fList.IndexByKey("z"), 0);
  EXPECT_EQ(fList.IndexByKey("b"), 1);
}

TEST_P(HashedListTest, KeysDifferingOnlyInLaterBytesAreApart) {
  // The explicit lengths keep the zero bytes; built from a plain literal, these keys would be
  // empty. Comparing only up to the first zero would make them all equal.
  const std::string withZero("\0\x01", 2);
  fList.Add(std::make_unique<TNamed>(TNamed{withZero, 1}));
  fList.Add(std::make_unique<TNamed>(TNamed{std::string("\0\x02", 2), 2}));
  EXPECT_EQ(fList.IndexByKey(withZero), 0);
  EXPECT_EQ(fList.IndexByKey(std::string("\0\x02", 2)), 1);
  EXPECT_EQ(fList.IndexByKey(std::string("\0", 1)), -1);
}

TEST_P(HashedListTest, ManyItemsStayFindable) {
  for (int i = 0; i < 5000; ++i) {
    fList.Add(std::make_unique<TNamed>(TNamed{std::to_string(i), i}));
  }
  // Each remaining item moves down by one, so the renumbering has to reach all 4999 of them. With
  // one bucket they form a single chain; with seven they share buckets by the hundreds.
  fList.RemoveItemByKey("0");
  for (int i = 1; i < 5000; ++i) {
    ASSERT_EQ(fList.IndexByKey(std::to_string(i)), i - 1) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(TableSizes, HashedListTest,
                         ::testing::Values(1u, 7u, 0x1FFFFu));

TEST(HashedListErrorsTest, PositionsOutsideTheListThrow) {
  THashedList<TNamed> list(7, KeyOf);
  EXPECT_THROW(list.GetItem(0), EListError);
  list.Add(std::make_unique<TNamed>(TNamed{"a", 0}));
  // With one item, position 1 equals the count and is the first invalid one.
  EXPECT_THROW(list.GetItem(1), EListError);
  EXPECT_THROW(list.GetItem(-1), EListError);
  EXPECT_THROW(list.ItemKeyChanged(1, "a"), EListError);
}

TEST(HashTableTest, ASizeOfZeroIsRefused) {
  try {
    THashTable<int32_t> table(0, {});
    FAIL() << "no exception";
  } catch (const Exception& error) {
    EXPECT_STREQ(error.what(), "Bad hash table size !");
  }
  EXPECT_THROW(THashedStringList(0), Exception);
}

TEST(HashTableTest, HashIsTheCrcFromItsSeedModuloTheSize) {
  const THashTable<int32_t> table(4095, {});
  // An empty key leaves the seed as it is, so its bucket is 0x0FFFFFFF % 4095 = 15.
  EXPECT_EQ(table.HashOf(""), 0x0FFFFFFFu % 4095);
  EXPECT_LT(table.HashOf("Sheet1"), 4095u);
}

TEST(HashTableTest, LookupSetsFoundAndRemovalAndClearingForget) {
  // The key is the last digit, so 11 and 21 both have the key "1" and differ only as items.
  THashTable<int32_t> table(
      3, [](const int32_t& item) { return std::to_string(item % 10); });
  table.Add(11);
  table.Add(21);
  const int32_t* found = table.ItemByKey("1");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(*found, 11);
  EXPECT_TRUE(table.Found());
  // Removal goes by item and not by key alone, so 21 stays and becomes the first match. The
  // pointer in found is not used from here on.
  table.RemoveItem(11);
  EXPECT_EQ(*table.ItemByKey("1"), 21);
  table.ClearBuckets();
  EXPECT_EQ(table.ItemByKey("1"), nullptr);
  EXPECT_FALSE(table.Found());
}

TEST(HashTableTest, WithoutACallbackEveryKeyIsEmpty) {
  // An empty callback is allowed: each item then has the key "", and looking for "4" finds
  // nothing.
  THashTable<int32_t> table(5, {});
  table.Add(4);
  EXPECT_EQ(*table.ItemByKey(""), 4);
  EXPECT_EQ(table.ItemByKey("4"), nullptr);
}

TEST(HashedStringListTest, KeepsDuplicatesAndFindsTheFirst) {
  THashedStringList list(4095);
  list.Add("Key");
  list.Add("word");
  list.Add("Key");
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.IndexByKey("Key"), 0);
  EXPECT_EQ(list.IndexByKey("key"), -1);
  EXPECT_EQ(list.ItemByKey("word"), "word");
  // An absent key gives an empty string here, so only IndexByKey can tell it from a stored empty
  // one.
  EXPECT_EQ(list.ItemByKey("absent"), "");
  EXPECT_EQ(list.GetString(2), "Key");
  EXPECT_THROW(list.GetString(3), EListError);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.IndexByKey("Key"), -1);
  // Positions start from 0 again after Clear, so no old numbering may remain in the table.
  list.Add("again");
  EXPECT_EQ(list.IndexByKey("again"), 0);
}

}  // namespace
}  // namespace qm::xlswriter
