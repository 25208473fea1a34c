// The general tree against std::map: finds, inserts, the in-order walk and
// freeing, on shuffled, ascending and descending input; hooks, seeding and
// the empty and compare-less trees.
#include "datamodel/general_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace qm::datamodel {
namespace {

struct TWordRec {
  std::string word;
  int frequency = 1;
};

int CompareWords(const void* a, const void* b) {
  return static_cast<const TWordRec*>(a)->word.compare(static_cast<const TWordRec*>(b)->word);
}

// Counts words the way the tool trees do: the tree keeps its own copy of a
// new record, counts repeats into the stored one and frees the copies.
class TWordCountTree : public TGeneral_Tree {
public:
  TWordCountTree() : TGeneral_Tree(CompareWords) {}
  ~TWordCountTree() override { Clear(); }

  void Do_Found_Match(anything& item) override { ++static_cast<TWordRec*>(item.this_)->frequency; }
  void Do_Added_One(anything& item) override { item.this_ = new TWordRec(*static_cast<TWordRec*>(item.this_)); }
  void Do_Deleting(anything& item) override {
    delete static_cast<TWordRec*>(item.this_);
    ++deleted;
  }

  bool AddWord(const std::string& w) {
    TWordRec rec{w};
    anything node;
    node.this_ = &rec;
    return Add_One(node);
  }
  const TWordRec* Find(const std::string& w) {
    TWordRec rec{w};
    anything node;
    node.this_ = &rec;
    const anything_ptr found = WhereIs(node);
    return found == nullptr ? nullptr : static_cast<const TWordRec*>(found->this_);
  }
  std::vector<std::pair<std::string, int>> InOrder() {
    std::vector<std::pair<std::string, int>> out;
    Traverse([&](anything& item) {
      const auto* rec = static_cast<const TWordRec*>(item.this_);
      out.emplace_back(rec->word, rec->frequency);
    });
    return out;
  }

  int deleted = 0;
};

std::vector<std::string> RandomWords(int n, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> length(1, 7), letter('a', 'z');
  std::vector<std::string> words(n);
  for (auto& w : words) {
    const int len = length(random);
    for (int i = 0; i < len; ++i) w += static_cast<char>(letter(random));
  }
  return words;
}

enum class TOrder { Shuffled, Ascending, Descending };

std::string OrderName(const ::testing::TestParamInfo<TOrder>& info) {
  static const char* const kNames[] = {"Shuffled", "Ascending", "Descending"};
  return kNames[static_cast<int>(info.param)];
}

class GeneralTreeAgainstMap : public ::testing::TestWithParam<TOrder> {};

TEST_P(GeneralTreeAgainstMap, TwoHundredThousandWords) {
  std::vector<std::string> words = RandomWords(200000, 7);
  if (GetParam() == TOrder::Ascending) std::sort(words.begin(), words.end());
  if (GetParam() == TOrder::Descending) std::sort(words.rbegin(), words.rend());

  std::map<std::string, int> oracle;
  int deleted = 0;
  {
    TWordCountTree tree;
    for (const auto& w : words) {
      const bool is_new = oracle.find(w) == oracle.end();
      ++oracle[w];
      ASSERT_EQ(tree.AddWord(w), is_new) << w;
    }
    ASSERT_EQ(tree.Counter(), static_cast<int32_t>(oracle.size()));
    EXPECT_TRUE(tree.Modified());

    // Balanced whatever the order of arrival.
    EXPECT_LE(tree.Root()->height, 1.45 * std::log2(oracle.size() + 2.0));

    const std::vector<std::pair<std::string, int>> expected(oracle.begin(), oracle.end());
    EXPECT_EQ(tree.InOrder(), expected);
    EXPECT_FALSE(tree.Modified());
    EXPECT_EQ(tree.Going(), tree.Counter());

    for (const std::string w : {"a", "zzzzzzz", "mmm", "q"}) {
      const TWordRec* found = tree.Find(w);
      const auto in_map = oracle.find(w);
      if (in_map == oracle.end()) {
        EXPECT_EQ(found, nullptr) << w;
      } else {
        ASSERT_NE(found, nullptr) << w;
        EXPECT_EQ(found->frequency, in_map->second);
      }
    }
    EXPECT_EQ(tree.Find("0-not-a-word"), nullptr);
    tree.SetDoDeletingFunction([&](anything& item) {
      delete static_cast<TWordRec*>(item.this_);
      ++deleted;
    });
  }
  // The destructor's Clear freed every record (the sanitizers see leaks).
  EXPECT_EQ(deleted, static_cast<int>(oracle.size()));
}

INSTANTIATE_TEST_SUITE_P(Orders, GeneralTreeAgainstMap,
                         ::testing::Values(TOrder::Shuffled, TOrder::Ascending, TOrder::Descending),
                         OrderName);

// The tool trees' seed keys, spread over the key range before any text word.
const std::vector<std::string> kDummySeedKeys = {"M_8z", "F_8z", "S_8z", "C_8z", "U_8z", "\xC3\x80_8z", "}_8z",
                                                 "P_8z", "\xC3\xA0_8z", "J_8z", "T_8z", "m_8z", "f_8z", "s_8z",
                                                 "c_8z", "u_8z", "p_8z", "j_8z", "t_8z"};

class TSeededTree : public TWordCountTree {
public:
  void Seed_Tree() override {
    for (const auto& key : kDummySeedKeys) AddWord(key);
  }
};

TEST(GeneralTree, SeedsAreInPlaceBeforeSortedWordsArrive) {
  TSeededTree tree;
  tree.Seed_Tree();
  ASSERT_EQ(tree.Counter(), 19);

  std::vector<std::string> words = RandomWords(20000, 11);
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  for (const auto& w : words) ASSERT_TRUE(tree.AddWord(w));

  std::vector<std::string> all = words;
  all.insert(all.end(), kDummySeedKeys.begin(), kDummySeedKeys.end());
  std::sort(all.begin(), all.end());
  std::vector<std::string> walked;
  for (const auto& [word, frequency] : tree.InOrder()) walked.push_back(word);
  EXPECT_EQ(walked, all);
  // A seed key met again in a text is counted into the seed.
  EXPECT_FALSE(tree.AddWord("M_8z"));
  EXPECT_EQ(tree.Find("M_8z")->frequency, 2);
}

TEST(GeneralTree, EqualKeyCallsFoundMatchWithTheStoredNode) {
  TWordCountTree tree;
  ASSERT_TRUE(tree.AddWord("cat"));
  const anything_ptr stored = tree.Root();
  anything_ptr matched = nullptr;
  tree.SetDoFoundMatchFunction([&](anything& item) { matched = &item; });
  EXPECT_FALSE(tree.AddWord("cat"));
  EXPECT_EQ(matched, stored);
  EXPECT_EQ(tree.Counter(), 1);
}

TEST(GeneralTree, WithoutCompareRoutineKeepsOneNode) {
  int matches = 0;
  TGeneral_Tree tree;
  tree.SetDoFoundMatchFunction([&](anything&) { ++matches; });
  int records[3] = {1, 2, 3};
  for (int& r : records) {
    anything node;
    node.this_ = &r;
    tree.Add_One(node);
  }
  EXPECT_EQ(tree.Counter(), 1);
  EXPECT_EQ(tree.Root()->this_, &records[0]);
  EXPECT_EQ(matches, 2);
}

TEST(GeneralTree, EmptyAndClearedTreesVisitNothing) {
  TWordCountTree tree;
  EXPECT_TRUE(tree.InOrder().empty());
  EXPECT_FALSE(tree.Modified());

  tree.AddWord("b");
  tree.AddWord("a");
  tree.Clear();
  EXPECT_TRUE(tree.Modified());
  EXPECT_EQ(tree.deleted, 2);
  EXPECT_EQ(tree.Counter(), 0);
  EXPECT_EQ(tree.Root(), nullptr);
  EXPECT_TRUE(tree.InOrder().empty());
}

TEST(GeneralTree, AddToNearestAfterFailedSearchPlacesTheRecordInOrder) {
  TWordCountTree tree;
  for (const char* w : {"d", "b", "f", "a"}) tree.AddWord(w);
  TWordRec rec{"c"};
  anything node;
  node.this_ = &rec;
  ASSERT_EQ(tree.WhereIs(node), nullptr);
  EXPECT_TRUE(tree.Add_One_To_Nearest(node));
  const std::vector<std::pair<std::string, int>> expected = {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}, {"f", 1}};
  EXPECT_EQ(tree.InOrder(), expected);
}

TEST(GeneralTree, FailingDeletingHookStillFreesEveryNode) {
  TWordCountTree tree;
  for (const char* w : {"d", "b", "f", "a", "c"}) tree.AddWord(w);
  int calls = 0;
  tree.SetDoDeletingFunction([&](anything& item) {
    delete static_cast<TWordRec*>(item.this_);
    if (++calls == 2) throw std::runtime_error("hook failed");
  });
  EXPECT_THROW(tree.Clear(), std::runtime_error);
  EXPECT_EQ(calls, 5);
  EXPECT_EQ(tree.Counter(), 0);
  EXPECT_EQ(tree.Root(), nullptr);
}

TEST(GeneralTree, TraverseArrayVisitsNonNullRecordsWithTheirPositions) {
  TGeneral_Tree tree;
  int a = 1, b = 2;
  std::vector<std::pair<void*, int32_t>> seen;
  tree.SetDoInOrderFunction([&](anything& item) { seen.emplace_back(item.this_, tree.Going()); });
  tree.TraverseArray({&a, nullptr, &b});
  const std::vector<std::pair<void*, int32_t>> expected = {{&a, 1}, {&b, 3}};
  EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace qm::datamodel
