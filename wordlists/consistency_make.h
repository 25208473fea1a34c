// Making a detailed-consistency list from saved word-list files.
#pragma once

#include <string>
#include <vector>

#include "wordlists/consistency_list.h"

namespace qm::wordlists {

// Reads each word-list file in turn and gathers its words into list. A file
// that is not a word list of this tool, cannot be read, or differs from the
// first list read in character mode or language is left out and named in
// list.dudfiles. False when no file could be used.
bool MakeDetailedConsistencyList(TDetailedConsistencyList& list, const std::vector<std::string>& files,
                                 bool case_sensitive);

}  // namespace qm::wordlists
