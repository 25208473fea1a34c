// Building a key-words database: each text's key words are counted into the
// tree, and the finished tree becomes the entries.
#include "datamodel/stats_entry.h"
#include "keywords/keyword_list.h"
#include "keywords/kw_database.h"
#include "keywords/kw_database_tree.h"
#include "platform/rt/globals.h"
#include "platform/rt/resources.h"

namespace qm::keywords {
// Text n is row n-1 of the statistics list, so the list starts empty too.
bool TKWDBList::BeganTheDatabase() {
  Clear();
  BaseWords.Clear();
  if (fStatsFileList != nullptr) fStatsFileList->ClearButNotGridHeadings();
  TreeList = std::make_unique<TKWDBTree>(*this);
  UpdateSettingsFromTextbuf(kWholeSettingsTag);
  fSettings.Set_texts_in_database(0);
  return true;
}

// The caller's list keeps its words and its character mode: each word is
// copied as UTF-16.
bool TKWDBList::AddToDatabase(const TKeyWordList& AList) {
  if (!TreeList) TreeList = std::make_unique<TKWDBTree>(*this);
  if (fStatsFileList != nullptr) {
    datamodel::one_text_stats_rec row;
    if (AList.Stats().Count() > 0) row = AList.Stats().Entry(0)->DataFormatted();
    fStatsFileList->Add(std::make_unique<datamodel::TStatsEntry>(row, *fStatsFileList, false));
  }
  const int32_t text_number = fSettings.texts_in_database() + 1;
  for (int32_t i = 0; i < AList.Count(); ++i) {
    if (AList.IsJoinedElsewhere(i)) continue;
    const TKeyWordEntry& entry = *AList.Entry(i);
    if (entry.data.keyness < 0) continue;
    platform::MyYieldProcess();
    TreeList->AddKeyWord(entry.ThisListsMainWordAsWideString(AList.OperatingInUnicode()), text_number,
                         entry.data.freq_text);
  }
  fSettings.Set_texts_in_database(text_number);
  SetModified(true);
  return true;
}

bool TKWDBList::FinishedTheDatabase(int32_t total_texts) {
  if (TreeList) {
    TreeList->TransferToDatabase();
    TreeList.reset();
  }
  const bool made = Count() > 0 && total_texts > 0;
  if (made) ComputeAssociates(total_texts);
  ProgressMessage(platform::FormatResource("_QMXKWsInDatabase", {static_cast<double>(Count())}));
  return made;
}

}  // namespace qm::keywords
