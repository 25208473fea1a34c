// Counting into the run's tree the words of a text that a tree of its own
// read on a worker thread.
#include "wordlists/wordlist_tree.h"

#include "wordlists/wordlist_holder.h"

namespace qm::wordlists {

using datamodel::anything;

void TWordlistTree::MergeTextWords(TWordlistTree& text_tree) {
  if (text_tree.IsUnicode() && !IsUnicode()) ConvertToUnicode(true);
  const int32_t n = Clearables.file_number;
  const int32_t running = WLH.WordlistSettings.running_words;
  // The text tree's records lie in the order their keys first came; its
  // seed keys come first and count only when the text held them.
  for (TWordlistNodeRec& rec : text_tree.fRecords) {
    if (rec.freq == 0) continue;
    TWordlistNodeRec* known = fRecordOfKey.Find(KeyOf(rec));
    if (known == nullptr && (!fIndexHoldsEveryWord || text_tree.IsUnicode() != IsUnicode())) {
      anything probe{&rec};
      if (anything* found = WhereIs(probe)) {
        known = static_cast<TWordlistNodeRec*>(found->this_);
        fRecordOfKey.Insert(KeyOf(*known), known);
      }
    }
    if (known != nullptr) {
      known->freq += rec.freq;
      if (known->last_text < n) ++known->n_texts;
      known->last_text = n;
      known->last_running = running;
      continue;
    }
    TWordlistNodeRec& added = fRecords.emplace_back(std::move(rec));
    added.n_texts = 1;
    added.last_text = n;
    added.last_running = running;
    anything node{&added};
    Add_One_To_Nearest(node);
    fRecordOfKey.Insert(KeyOf(added), &added);
  }
}

}  // namespace qm::wordlists
