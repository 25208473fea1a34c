// Joining the rows of a cluster word list: each cluster is joined under the
// longer (or shorter) clusters that contain it word for word.
#pragma once

namespace qm::wordlists {

class TQMWordList;

// With small_to_large a cluster goes under a longer one containing it,
// otherwise the longer one goes under the shorter. Containment is tested on
// whole words, so IN THE is not found inside WITHIN THE END. A join that
// the list refuses (a row already joined elsewhere) is passed over.
void JoinClusters(TQMWordList& list, bool small_to_large);

}  // namespace qm::wordlists
