// Words counted elsewhere: a text's words handed to the shards of a
// TWordTally, the tally's records counted into the run's tree, and the
// words of one text among others noted and taken back.
#include "wordlists/wordlist_tree.h"

#include <algorithm>

#include "wordlists/record_key_index.h"

namespace qm::wordlists {

using datamodel::anything;

void TWordlistTree::SplitCountedRecords(std::vector<std::vector<TWordlistNodeRec*>>& by_shard) {
  for (auto& shard : by_shard) shard.clear();
  const auto shards = static_cast<uint64_t>(by_shard.size());
  // Seed keys count only when the text held them.
  for (TWordlistNodeRec& rec : fRecords)
    if (rec.freq > 0) by_shard[TRecordKeyIndex::ShardOf(RecordKey(rec, fKey), shards)].push_back(&rec);
}

void TWordlistTree::CountInCounted(TWordlistNodeRec& rec) {
  TWordlistNodeRec* known = fRecordOfKey.Find(RecordKey(rec, fKey));
  if (known == nullptr && !fIndexHoldsEveryWord) {
    PlaceUnplacedRecords();
    anything probe{&rec};
    if (anything* found = WhereIs(probe)) {
      known = static_cast<TWordlistNodeRec*>(found->this_);
      fRecordOfKey.Insert(RecordKey(*known, fKey), known);
    }
  }
  if (known == nullptr) {
    TWordlistNodeRec& added = fRecords.emplace_back(std::move(rec));
    fUnplacedRecords.push_back(&added);
    fRecordOfKey.Insert(RecordKey(added, fKey), &added);
    return;
  }
  AddCounts(rec, *known);
}

void AddCounts(const TWordlistNodeRec& from, TWordlistNodeRec& to) {
  to.freq += from.freq;
  to.n_texts += from.n_texts;
  if (from.last_text > to.last_text) {
    to.last_text = from.last_text;
    to.last_running = from.last_running;
  }
}

void EndWordsOfText(std::vector<TWordOfText>& words) {
  for (TWordOfText& word : words) word.freq = word.rec->freq - word.freq;
}

void TakeBackWordsOfText(const std::vector<TWordOfText>& words) {
  // The word's last text stays the text taken back: the tree counts only
  // later texts after it, and a word's first sight in each of them is
  // still told by a last text before it.
  for (const TWordOfText& word : words) {
    word.rec->freq -= word.freq;
    --word.rec->n_texts;
  }
}

}  // namespace qm::wordlists
