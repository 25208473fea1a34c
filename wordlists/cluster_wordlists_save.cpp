// Saving the cluster word lists, one word-list file per list with rows.
#include "wordlists/cluster_wordlists_save.h"

#include <filesystem>
#include <memory>
#include <string>

#include "datamodel/batch_procedures.h"
#include "datamodel/stats_entry.h"
#include "datamodel/stats_list.h"
#include "platform/rt/resources.h"
#include "platform/rt/stream.h"
#include "platform/rt/utf.h"
#include "wordlists/wordlist.h"
#include "wordlists/wordlist_holder.h"

namespace qm::wordlists {

namespace {

// The saving holder gets its own copy of the rows, so that sorting it for
// the file leaves the cluster list as the caller holds it.
bool CopiedInto(TQMWordList& source, TQMWordList& target) {
  platform::TMemoryStream stream;
  if (!source.SaveToStream(stream)) return false;
  stream.Seek(0);
  target.ClearButNotGridHeadings();
  return target.ReadFromStream(stream);
}

// The batch save puts the word-list extension in place of the last one, so
// the name ends in one of its own that keeps a dotted text name whole.
std::string ClusterFileNameFor(const datamodel::TStatsEntry& row) {
  return std::filesystem::path(platform::Utf16ToUtf8(row.FullFileName())).stem().string() + "_clusters.lst";
}

}  // namespace

bool SaveTempClusterWordlists(T_WholeWordlistHolder& holder, const std::vector<TQMWordList*>& lists) {
  T_WholeWordlistHolder saver(nullptr, nullptr, nullptr, platform::list_type::WordList, false, false, nullptr);
  saver.adding_cluster_wordlist_notes = true;
  holder.BatchSavednames.clear();
  const auto out_of = static_cast<int32_t>(lists.size());
  bool all_saved = true;
  for (int32_t i = 0; i < out_of; ++i) {
    TQMWordList* list = lists[static_cast<std::size_t>(i)];
    if (list == nullptr || list->Count() == 0) continue;
    const datamodel::TStatsEntry* row = holder.Stats().Entry(i);
    datamodel::TQMStatsList& stats = saver.Stats();
    stats.ClearButNotGridHeadings();
    if (row == nullptr || !CopiedInto(*list, saver.Words())) {
      all_saved = false;
      continue;
    }
    saver.Words().DoAlphabeticalAscendingSort();
    stats.Overall_stats = row->DataFormatted();
    stats.Add(std::make_unique<datamodel::TStatsEntry>(stats.Overall_stats, stats, false));
    saver.AddNotes(i + 1, u"", platform::FormatResource("_QMBasedOnNmanyFiles", {static_cast<double>(out_of)}));
    all_saved = saver.BatchSaveToTempDir(ClusterFileNameFor(*row), i + 1, out_of) && all_saved;
  }
  if (datamodel::BatchProcedures.Zip_Too && !saver.BatchSavednames.empty())
    all_saved = saver.BatchZipFromTempDir(u"cluster lists", false, saver.BatchSavednames) && all_saved;
  holder.BatchSavednames = saver.BatchSavednames;
  return all_saved;
}

}  // namespace qm::wordlists
