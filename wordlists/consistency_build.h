// Building a detailed-consistency list from word lists: every word of every
// list is gathered with its frequency in each list, then each word found in
// enough lists and often enough becomes a row, and every pair of lists gets
// the number of word types it shares and their Dice coefficient.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "datamodel/stored_word.h"
#include "wordlists/consistency_list.h"

namespace qm::wordlists {

class TQMWordList;

class TDetailedConsistencyTree {
public:
  // Rows and relations go to AList, whose settings are taken from the
  // shared settings and whose list count starts at 0.
  TDetailedConsistencyTree(TDetailedConsistencyList& AList, bool case_sensitive);

  // Adds the next word list under name (without folder). A list whose
  // character mode or primary language differs from the first list's is
  // left out, named in the list's dudfiles, and gives false.
  bool AddWordList(const std::u16string& name, const TQMWordList& words, uint32_t lcid);
  int32_t ListsAdded() const { return static_cast<int32_t>(fAdded.size()); }
  // Makes the rows and the relations of every pair of the lists added.
  // False when no list was added.
  bool MakeRows();

private:
  struct TDetailedCRec {
    datamodel::TStoredWord w;
    int32_t n_files = 0;
    int32_t lemma_count = 0;
    std::vector<int32_t> freqs;
  };
  struct TAddedList {
    std::u16string name;
    int32_t rows = 0;
  };

  TDetailedConsistencyList& fList;
  bool fCaseSensitive;
  bool fUnicode = false;
  uint32_t fFirstLCID = 0;
  std::map<std::u16string, TDetailedCRec> fNodes;
  std::vector<TAddedList> fAdded;
};

}  // namespace qm::wordlists
