// The receiver of an index's cluster events for a word-list holder: each
// cluster found often enough becomes a row of a cluster word list (one per
// text when clusters are counted per text, else one), and once all clusters
// are in, the phrase frames they share become rows of the first list with
// their clusters joined under them.
#pragma once

#include <cstdint>
#include <vector>

#include "wordlists/index_handler.h"
#include "wordlists/phrase_frame_patterns.h"

namespace qm::wordlists {

class TQMWordList;

class TClusterWordlistGatherer {
public:
  // lists: the cluster word lists, not owned; list 0 also takes the frames.
  explicit TClusterWordlistGatherer(std::vector<TQMWordList*> lists) : fLists(std::move(lists)) {}

  // Binds the index's two cluster events to this receiver.
  void BindTo(TIndexHandler& index);

  void ClusterAddToWordlist(TIndexHandler& Sender, const TIndexTypeRec& base, float percent,
                            const TNeighbourRec& NeighboursInfo, int32_t number, int32_t out_of, int32_t file_number,
                            int32_t n_files);
  void ClustersDoneFindPhrases(TIndexHandler& Sender);
  void PhraseFramesAddToWordList(TIndexHandler& Sender, const TNeighbourPatternRec& np);

  TNeighbourRecList fClusterTypeRecArrayList;

private:
  // Appends a row for text in the index's character mode; nullptr when the
  // list number is outside the lists.
  datamodel::TQMBaseListObject* AddRow(TIndexHandler& index, std::size_t list, const std::u16string& text,
                                       int32_t n_files, int32_t f);

  std::vector<TQMWordList*> fLists;
};

}  // namespace qm::wordlists
