// Counting into one tree the words another tree counted: a text read alone
// on a worker thread, or a worker's tally of several texts.
#include "wordlists/wordlist_tree.h"

#include <algorithm>
#include <thread>

#include "wordlists/text_reading_pool.h"
#include "wordlists/wordlist_holder.h"

namespace qm::wordlists {

using datamodel::anything;

namespace {

// Keys each thread sorts before the sorted runs are merged.
constexpr std::size_t kKeysPerSortingThread = 8192;

}  // namespace

void TWordlistTree::SortByKey(std::vector<TWordlistNodeRec*>& records) const {
  const auto before = [this](const TWordlistNodeRec* a, const TWordlistNodeRec* b) { return Compare(*a, *b) < 0; };
  const std::size_t threads = static_cast<std::size_t>(
      TTextReadingPool::ThreadsFor(0, static_cast<int32_t>(records.size() / kKeysPerSortingThread)));
  const std::size_t share = (records.size() + threads - 1) / threads;
  const auto begin = [&](std::size_t t) {
    return records.begin() + static_cast<std::ptrdiff_t>(std::min(records.size(), t * share));
  };
  {
    std::vector<std::jthread> sorters;
    for (std::size_t t = 1; t < threads; ++t)
      sorters.emplace_back([&, t] { std::sort(begin(t), begin(t + 1), before); });
    std::sort(begin(0), begin(1), before);
  }
  for (std::size_t t = 1; t < threads; ++t) std::inplace_merge(begin(0), begin(t), begin(t + 1), before);
}

void TWordlistTree::AddCountedWords(TWordlistTree& part) {
  // Both trees in one width, the way a run that switches to UTF-16
  // converts the words it counted before.
  if (part.IsUnicode() && !IsUnicode()) ConvertToUnicode(true);
  if (IsUnicode() && !part.IsUnicode()) part.ConvertToUnicode(true);
  // The part's seed keys count only when a text held them.
  std::vector<TWordlistNodeRec*> new_keys;
  for (TWordlistNodeRec& rec : part.fRecords) {
    if (rec.freq == 0) continue;
    TWordlistNodeRec* known = fRecordOfKey.Find(KeyOf(rec));
    if (known == nullptr && !fRecordsOnly && !fIndexHoldsEveryWord) {
      anything probe{&rec};
      if (anything* found = WhereIs(probe)) {
        known = static_cast<TWordlistNodeRec*>(found->this_);
        fRecordOfKey.Insert(KeyOf(*known), known);
      }
    }
    // The texts of the two trees are different texts: frequencies and
    // numbers of texts add up. Which text a word was last seen in only
    // matters while a text is read.
    if (known != nullptr) {
      known->freq += rec.freq;
      known->n_texts += rec.n_texts;
      continue;
    }
    new_keys.push_back(&rec);
  }
  // New keys go into the tree in key order: each then follows the path
  // the one before it took, whose records are still in the cache, where
  // keys in the order of the texts would each cost a walk through memory.
  // (A tree of records only has no order to keep.)
  if (!fRecordsOnly) SortByKey(new_keys);
  for (TWordlistNodeRec* rec : new_keys) {
    TWordlistNodeRec& added = fRecords.emplace_back(std::move(*rec));
    if (!fRecordsOnly) {
      anything node{&added};
      Add_One_To_Nearest(node);
    }
    fRecordOfKey.Insert(KeyOf(added), &added);
  }
}

}  // namespace qm::wordlists
