// Words counted elsewhere: a text's words handed to the shards of a
// TWordTally, and the tally's records counted into the run's tree.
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
  // The texts of the two never overlap: a text is counted in one place.
  known->freq += rec.freq;
  known->n_texts += rec.n_texts;
  if (rec.last_text > known->last_text) {
    known->last_text = rec.last_text;
    known->last_running = rec.last_running;
  }
}

}  // namespace qm::wordlists
