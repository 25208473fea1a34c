// A word list and a word-list index: the list made from an index's types,
// and the lemma forms of a list handed to the index it is saved with.
#include <algorithm>

#include "platform/lemma/lemma_calls.h"
#include "platform/rt/globals.h"
#include "wordlists/index_handler.h"
#include "wordlists/wordlist.h"
#include "wordlists/wordlist_holder.h"

namespace qm::wordlists {

bool TQMWordList::LoadedIndexData(const TTypesByNumber& DataSource, bool use_unicode,
                                  const TWordClusterSettingsRec& AClusterSettings, uint16_t aCodepage) {
  fClusterSettings = AClusterSettings;
  ClearButNotGridHeadings();
  SetCodepageAndUnicode(use_unicode, aCodepage);
  highest_frequency = 0;
  const bool using_stoplist = fpatrao != nullptr && fpatrao->Using_Stoplist;
  for (const auto& [number, type] : DataSource) {
    platform::MyYieldProcess();
    if (using_stoplist && platform::FoundInTheList(platform::current_tool_var, type.w, platform::kStopList)) continue;
    highest_frequency = std::max(highest_frequency, type.freq);
    AddEntry({type.n_texts, type.freq, datamodel::TStoredWord(type.w), {}, {}});
  }
  return true;
}

void TQMWordList::CopyLemmasToIndex(TIndexHandler& anIndex) {
  for (int32_t row = 0; row < Count(); ++row) {
    if (!HasJoinedEntries(row)) continue;
    // The index only looks the head and its forms up among its types.
    anIndex.AddHeadWordToExtras(Entry(row)->ThisListsMainWordAsWideString(OperatingInUnicode()));
    for (const datamodel::TWord_entry_String_rec& joined : JoinedWordData(row)) anIndex.AddVariantToExtras(joined.wd);
  }
}

}  // namespace qm::wordlists
