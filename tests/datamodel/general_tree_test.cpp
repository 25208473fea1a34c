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

// Exercises a balanced tree whose nodes hold untyped record pointers, mostly with words and their
// counts. A caller wraps a record of its own in a node and adds it. For a new key the added-one
// hook swaps the pointer for a heap copy; for a known key the found-match hook gets the stored
// node and raises its count. The deleting hook frees the copies. A deleting function set on the
// tree runs in place of the virtual hook and so takes over its duty to free the record.
struct TWordRec {
  std::string word;
  int frequency = 1;
};

// Compares bytes as unsigned values, as the string's own less-than does, so the tree's order
// agrees with std::map and std::sort, also for the seed keys that begin with bytes above 127.
int CompareWords(const void* a, const void* b) {
  return static_cast<const TWordRec*>(a)->word.compare(static_cast<const TWordRec*>(b)->word);
}

// Counts words the way the tool trees do: the tree keeps its own copy of a
// new record, counts repeats into the stored one and frees the copies.
class TWordCountTree : public TGeneral_Tree {
public:
  TWordCountTree() : TGeneral_Tree(CompareWords) {}
  // Clear has to run here: once the base class destructor is reached, virtual calls no longer
  // arrive at this class's Do_Deleting, and the word copies would leak.
  ~TWordCountTree() override { Clear(); }

  void Do_Found_Match(anything& item) override { ++static_cast<TWordRec*>(item.this_)->frequency; }
  // AddWord passes a record on its own stack, so the tree must store a copy that outlives the
  // call.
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
  // The record returned still belongs to the tree and is gone after Clear.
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

// A fixed seed makes the words the same on each run. Lengths start at 1, so short words repeat
// often and the found-match path is used as well as the insert.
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
  // Indexed by the enumerator's value, so the names must stay in the order of TOrder.
  static const char* const kNames[] = {"Shuffled", "Ascending", "Descending"};
  return kNames[static_cast<int>(info.param)];
}

class GeneralTreeAgainstMap : public ::testing::TestWithParam<TOrder> {};

// Sorted input is the hard case for balance: without rebalancing, the tree would become one long
// chain. The height limit checked follows the known bound for AVL trees, about 1.44 * log2(n + 2).
TEST_P(GeneralTreeAgainstMap, TwoHundredThousandWords) {
  std::vector<std::string> words = RandomWords(200000, 7);
  if (GetParam() == TOrder::Ascending) std::sort(words.begin(), words.end());
  if (GetParam() == TOrder::Descending) std::sort(words.rbegin(), words.rend());

  std::map<std::string, int> oracle;
  int deleted = 0;
  {
    TWordCountTree tree;
    for (const auto& w : words) {
      // Has to be looked up before the next line, because operator[] inserts the word and it would
      // then never appear new.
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
    // The walk resets the modified flag that the inserts had set, and leaves Going at the position
    // of the last record visited.
    EXPECT_FALSE(tree.Modified());
    EXPECT_EQ(tree.Going(), tree.Counter());

    // Whether these words occur depends on the random input, so the map decides what to expect.
    // The probe after the loop holds characters that RandomWords never produces and is certain to
    // be absent.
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
    // This function replaces the class's own Do_Deleting, so it must free the record itself. It
    // runs while the tree is being destroyed, which is why its counter is declared outside the
    // tree's block.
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
  // Without duplicates each word must be new, as the assertion on the next line demands. None can
  // equal a seed, since the generated words consist of the letters a to z and the seeds contain
  // "_8".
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
  // With one word stored, the root is its node. The hook must be given this very node and not the
  // caller's probe, or counts would be added to a record that is thrown away.
  const anything_ptr stored = tree.Root();
  anything_ptr matched = nullptr;
  tree.SetDoFoundMatchFunction([&](anything& item) { matched = &item; });
  EXPECT_FALSE(tree.AddWord("cat"));
  EXPECT_EQ(matched, stored);
  EXPECT_EQ(tree.Counter(), 1);
}

// With nothing to compare by, any later record counts as equal to the first: three adds give one
// node and two matches. The plain tree also stores the pointer as given, so the records remain the
// caller's.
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
  // Clearing counts as a change, while the walk over the empty tree above did not set the flag.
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
  // The failed search is a required first step: it leaves the tree at the place where "c" belongs,
  // below "b", and Add_One_To_Nearest inserts there. Another search or insert in between could
  // move that place.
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
    // The record is freed before the throw, so nothing leaks in the failing call. Clear goes on
    // through all five nodes and passes the exception on afterwards. It must leave the tree empty,
    // or the destructor's own Clear would free the same records twice.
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
  // Null pointers are skipped but still take up a position, so the record after the gap is
  // reported as 3 and not 2.
  tree.TraverseArray({&a, nullptr, &b});
  const std::vector<std::pair<void*, int32_t>> expected = {{&a, 1}, {&b, 3}};
  EXPECT_EQ(seen, expected);
}

TEST(GeneralTree, AddOnePtrAnswersTheNewNodeOrNothingForAKnownKey) {
  TWordCountTree tree;
  TWordRec rec{"cat"};
  anything node;
  node.this_ = &rec;
  const anything_ptr added = tree.Add_OnePtr(node);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(static_cast<const TWordRec*>(added->this_)->word, "cat");
  EXPECT_NE(added->this_, &rec) << "the added-one hook's copy is stored";
  // Null means that the key was already there, not that the call failed: the repeat has still been
  // counted, as the frequency of 2 shows.
  EXPECT_EQ(tree.Add_OnePtr(node), nullptr);
  EXPECT_EQ(tree.Find("cat")->frequency, 2);
  EXPECT_EQ(tree.Counter(), 1);
}

// Words compare whole, but approximately by their first letter only.
class TFirstLetterTree : public TWordCountTree {
public:
  // Must agree with the full order for the search to descend correctly. It does, because words
  // with the same first letter stand next to each other alphabetically.
  int ApproxCompare(const void* a, const void* b) override {
    return static_cast<const TWordRec*>(a)->word[0] - static_cast<const TWordRec*>(b)->word[0];
  }
  bool IsASeed(const void* a) override { return static_cast<const TWordRec*>(a)->word.ends_with("_8z"); }
};

TEST(GeneralTree, ApproximateSearchUsesTheTreesApproximateOrder) {
  TFirstLetterTree tree;
  for (const char* w : {"dog", "bat", "fig", "ant"}) tree.AddWord(w);
  const struct {
    const char* probe;
    const char* exact;   // WhereIs
    const char* approx;  // WhereIsApproxMatch
  } cases[] = {{"bee", nullptr, "bat"}, {"dog", "dog", "dog"}, {"cow", nullptr, nullptr}, {"fog", nullptr, "fig"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.probe);
    TWordRec rec{c.probe};
    anything node;
    node.this_ = &rec;
    const anything_ptr exact = tree.WhereIs(node);
    const anything_ptr approx = tree.WhereIsApproxMatch(node);
    if (c.exact) {
      ASSERT_NE(exact, nullptr);
      EXPECT_EQ(static_cast<const TWordRec*>(exact->this_)->word, c.exact);
    } else {
      EXPECT_EQ(exact, nullptr);
    }
    if (c.approx) {
      ASSERT_NE(approx, nullptr);
      EXPECT_EQ(static_cast<const TWordRec*>(approx->this_)->word, c.approx);
    } else {
      EXPECT_EQ(approx, nullptr);
    }
  }
}

std::vector<std::string> WordsOf(const TTreeArrayOfPointer& records) {
  std::vector<std::string> words;
  for (const void* r : records) words.push_back(static_cast<const TWordRec*>(r)->word);
  return words;
}

// A positive result puts the first record after the second, so subtracting x from y brings the
// higher frequency to the front. Equal frequencies fall back to the word, which leaves no ties
// between different words.
int ByFrequencyThenWord(const void* a, const void* b) {
  const auto* x = static_cast<const TWordRec*>(a);
  const auto* y = static_cast<const TWordRec*>(b);
  if (x->frequency != y->frequency) return y->frequency - x->frequency;
  return x->word.compare(y->word);
}

TEST(GeneralTree, BuiltArrayLeavesOutSeedsAndFilteredNodesAndSortsByAnotherOrder) {
  TFirstLetterTree tree;
  for (const char* w : {"pear", "M_8z", "apple", "fig", "apple", "kiwi", "fig", "apple", "plum", "pear", "pear", "pear"})
    tree.AddWord(w);
  std::vector<std::string> visited;
  // The first function returns true for nodes to leave out, the second is called for each record
  // kept. Seeds are recognised through IsASeed, so "M_8z" is missing from both results without
  // being filtered.
  const int32_t built = tree.BuildPtrArray(
      [](anything& item) { return static_cast<const TWordRec*>(item.this_)->word == "kiwi"; },
      [&](anything& item) { visited.push_back(static_cast<const TWordRec*>(item.this_)->word); });
  const std::vector<std::string> alphabetical = {"apple", "fig", "pear", "plum"};
  EXPECT_EQ(built, 4);
  EXPECT_EQ(WordsOf(tree.BuiltArray()), alphabetical);
  EXPECT_EQ(visited, alphabetical);
  EXPECT_TRUE(tree.FilteredOut());

  tree.SortBuiltArray(ByFrequencyThenWord);
  // The repeats above give pear 4, apple 3, fig 2 and plum 1.
  EXPECT_EQ(WordsOf(tree.BuiltArray()), (std::vector<std::string>{"pear", "apple", "fig", "plum"}));
  tree.SortBuiltArray([](const void* a, const void* b) { return -CompareWords(a, b); });
  EXPECT_EQ(WordsOf(tree.BuiltArray()), (std::vector<std::string>{"plum", "pear", "fig", "apple"}));
  tree.SortBuiltArray();  // by the routine just installed: already in order
  EXPECT_EQ(WordsOf(tree.BuiltArray()), (std::vector<std::string>{"plum", "pear", "fig", "apple"}));

  // Building again replaces the earlier array, and without a filter "kiwi" is back.
  EXPECT_EQ(tree.BuildPtrArray(nullptr, nullptr), 5) << "only the seed is left out";
  tree.Clear();
  // The array holds pointers to records owned by the tree, so it must be emptied along with them
  // or they would dangle.
  EXPECT_TRUE(tree.BuiltArray().empty());
}

TEST(GeneralTree, SortingArraysMatchesAStableSortOnRandomKeys) {
  for (int size : {0, 1, 2, 3, 17, 1000}) {
    SCOPED_TRACE(size);
    TWordCountTree tree;
    for (const std::string& w : RandomWords(size, static_cast<unsigned>(size))) tree.AddWord(w);
    tree.BuildPtrArray(nullptr, nullptr);
    tree.SortBuiltArray(ByFrequencyThenWord);
    // Sorting the array has changed the tree's compare routine, but the expected list is sorted
    // afresh below, so the order in which this walk delivers it does not matter.
    std::vector<std::pair<std::string, int>> expected = tree.InOrder();
    std::sort(expected.begin(), expected.end(),
              [](const auto& a, const auto& b) { return a.second != b.second ? a.second > b.second : a.first < b.first; });
    std::vector<std::pair<std::string, int>> sorted;
    for (const void* r : tree.BuiltArray())
      sorted.emplace_back(static_cast<const TWordRec*>(r)->word, static_cast<const TWordRec*>(r)->frequency);
    EXPECT_EQ(sorted, expected);
  }
}

TEST(GeneralTree, ReorderingWalkVisitsInTheNewOrderWhichStays) {
  TWordCountTree tree;
  for (const char* w : {"b", "c", "a", "c", "b", "c"}) tree.AddWord(w);
  std::vector<std::pair<std::string, int32_t>> visited;
  tree.TraverseReordering(
      [&](anything& item) { visited.emplace_back(static_cast<const TWordRec*>(item.this_)->word, tree.Going()); },
      ByFrequencyThenWord);
  const std::vector<std::pair<std::string, int32_t>> expected = {{"c", 1}, {"b", 2}, {"a", 3}};
  EXPECT_EQ(visited, expected);
  // By word "a" would come first and give a negative result; by frequency the answer is 9 - 1 = 8,
  // which is positive.
  TWordRec rare{"a", 1}, common{"z", 9};
  EXPECT_GT(tree.CompareFunction()(&rare, &common), 0) << "the new order stays the tree's";
}

TEST(GeneralTree, TraverseArrayOfNodesVisitsEachNonNullNode) {
  TGeneral_Tree tree;
  anything first, second;
  std::vector<std::pair<anything*, int32_t>> seen;
  tree.SetDoInOrderFunction([&](anything& item) { seen.emplace_back(&item, tree.Going()); });
  // This overload takes nodes instead of records and hands the hook the same nodes, so their
  // addresses can be compared. A null at the front still uses up position 1.
  tree.TraverseArray(std::vector<anything_ptr>{nullptr, &first, &second});
  const std::vector<std::pair<anything*, int32_t>> expected = {{&first, 2}, {&second, 3}};
  EXPECT_EQ(seen, expected);
}

// CopyFrom leaves the insertion to the function passed in, which adds just the word. A "b" in both
// trees therefore ends with frequency 2, or with 1 if the target was cleared first. Clearing the
// source afterwards does no harm to the target, because AddWord made copies of its own.
TEST(GeneralTree, CopyFromInsertsAnothersRecordsThroughItsHook) {
  const struct {
    bool clear_self, clear_another;
    std::vector<std::pair<std::string, int>> copy;
    int32_t another_left;
  } cases[] = {
      {false, false, {{"a", 1}, {"b", 2}, {"z", 1}}, 2},
      {true, false, {{"a", 1}, {"b", 1}}, 2},
      {false, true, {{"a", 1}, {"b", 2}, {"z", 1}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.clear_self) + std::to_string(c.clear_another));
    TWordCountTree copy;
    copy.AddWord("b");
    copy.AddWord("z");
    TWordCountTree another;
    another.AddWord("a");
    another.AddWord("b");
    copy.CopyFrom(
        another, [&](anything& item) { copy.AddWord(static_cast<const TWordRec*>(item.this_)->word); },
        c.clear_self, c.clear_another);
    EXPECT_EQ(copy.InOrder(), c.copy);
    EXPECT_EQ(another.Counter(), c.another_left);
  }
}

}  // namespace
}  // namespace qm::datamodel
