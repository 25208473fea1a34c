// Cluster and phrase-frame rows of the cluster word lists.
#include "wordlists/cluster_wordlists.h"

#include "datamodel/stored_word.h"
#include "platform/rt/globals.h"
#include "wordlists/wordlist.h"

namespace qm::wordlists {

// Turns the cluster events of an index into word-list rows. BindTo hooks both events to this
// object, which must therefore outlive the index's use of them. A cluster event appends a row and,
// unless phrase frames are switched off, keeps the record together with that row. The closing
// event builds the frames from the records kept and joins their cluster rows under them, so it has
// to come after the clusters.
void TClusterWordlistGatherer::BindTo(TIndexHandler& index) {
  index.fOnClusterAddToWordlist = [this](TIndexHandler& h, const TIndexTypeRec& base, float percent,
                                         const TNeighbourRec& c, int32_t number, int32_t out_of, int32_t file_number,
                                         int32_t n_files) {
    ClusterAddToWordlist(h, base, percent, c, number, out_of, file_number, n_files);
  };
  index.fOnClustersDoneFindPhrases = [this](TIndexHandler& h) { ClustersDoneFindPhrases(h); };
}

datamodel::TQMBaseListObject* TClusterWordlistGatherer::AddRow(TIndexHandler& index, std::size_t list,
                                                              const std::u16string& text, int32_t n_files,
                                                              int32_t f) {
  // A negative text number becomes huge when cast to size_t, so this test refuses it too.
  if (list >= fLists.size() || !fLists[list]) return nullptr;
  const bool unicode = index.IndexSettings.IndexUnicode();
  TWordlist_entry_rec row;
  row.n_files = n_files;
  row.f = f;
  row.w = datamodel::MakeStoredWord(text, unicode, index.CodePage());
  row.prefix = datamodel::MakeStoredWord(u"", unicode, index.CodePage());
  row.suffix = datamodel::MakeStoredWord(u"", unicode, index.CodePage());
  return fLists[list]->Entry(fLists[list]->AddEntry(std::move(row)));
}

void TClusterWordlistGatherer::ClusterAddToWordlist(TIndexHandler& Sender, const TIndexTypeRec& /*base*/,
                                                    float /*percent*/, const TNeighbourRec& NeighboursInfo,
                                                    int32_t /*number*/, int32_t /*out_of*/, int32_t file_number,
                                                    int32_t n_files) {
  platform::MyYieldProcess();
  try {
    const TStringAndBooleanRec text = Sender.TypeRecArrayToString(NeighboursInfo.neighbours);
    if (!text.b || text.s.empty()) return;
    // One # anywhere in the text drops the whole cluster when numbers are omitted.
    if (Sender.IndexSettings.RelationshipSettings().OmitNumbers() && text.s.find(u'#') != std::u16string::npos)
      return;
    // With n_files 1 the row goes to list 0; with n_files 3, file_number 2 picks list 2.
    const std::size_t list = n_files > 1 ? static_cast<std::size_t>(file_number) : 0;
    datamodel::TQMBaseListObject* row = AddRow(Sender, list, text.s, NeighboursInfo.neighbour_n_files, NeighboursInfo.freq);
    if (row && !Sender.IndexSettings.ClusterNoPhraseFrames())
      fClusterTypeRecArrayList.AddANeighbourRec(row, NeighboursInfo);
  } catch (const std::exception&) {
    // A cluster that cannot be added is left out; the others still come.
  }
}

void TClusterWordlistGatherer::ClustersDoneFindPhrases(TIndexHandler& Sender) {
  // The lower of the two minimums counts: 5 and 3 give 3.
  fClusterTypeRecArrayList.min_freq =
      std::min(Sender.IndexSettings.IndexMinTypeFrequency(), Sender.IndexSettings.ClusterMinFrequency());
  auto frames = fClusterTypeRecArrayList.PhraseFrames(
      [this, &Sender](const TNeighbourPatternRec& np) { PhraseFramesAddToWordList(Sender, np); });
  frames->WalkInOrder();
}

void TClusterWordlistGatherer::PhraseFramesAddToWordList(TIndexHandler& Sender, const TNeighbourPatternRec& np) {
  const TStringAndBooleanRec text = Sender.TypeRecArrayToString(np.neighbour_pattern);
  if (!text.b || text.s.empty()) return;
  // A null row also means that list 0 is missing, so this test guards the uses of fLists[0] below.
  if (!AddRow(Sender, 0, text.s, 0, np.frequency)) return;
  // The frame was appended just now, so it is the last row.
  const int32_t frame = fLists[0]->Count() - 1;
  for (datamodel::TQMBaseListObject* entry : np.linked_WL_entries)
    if (entry) fLists[0]->Join(frame, entry);
}

}  // namespace qm::wordlists
