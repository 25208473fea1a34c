// Saving the cluster word lists an index's clusters filled: each list that
// has rows becomes a word-list file of its own in the batch folder, named
// after the text its statistics row describes, and the files are zipped
// when the batch asks for archives.
#pragma once

#include <vector>

namespace qm::wordlists {

class T_WholeWordlistHolder;
class TQMWordList;

// Saves list i (number i + 1 of lists.size()) as "<text of holder's
// statistics row i>_clusters" with the word-list extension in the batch
// folder (a number is added when the name is taken), through a word-list
// holder of its own that carries a copy of the list sorted alphabetically
// (rows joined under frames stay joined), one statistics row copied from
// holder's row i, and the cluster settings in its notes. Empty lists are
// passed over. holder.BatchSavednames becomes the files saved. False when
// a list with rows has no statistics row to name it or could not be saved
// (the other lists are still saved), or when the archive could not be made.
bool SaveTempClusterWordlists(T_WholeWordlistHolder& holder, const std::vector<TQMWordList*>& lists);

}  // namespace qm::wordlists
