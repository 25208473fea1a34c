// The statistics list and the texts on disk: which still exist, renaming
// folders or files, and handing the texts to a set of chosen texts.
#include <set>

#include "datamodel/stats_list.h"
#include "platform/rt/files.h"
#include "platform/rt/globals.h"
#include "platform/rt/utf.h"
#include "platform/text/case_mapping.h"
#include "platform/text/word_search.h"

namespace qm::datamodel {

using namespace qm::platform;

namespace {

// Replaces the first match of search (given also upper-cased) in text,
// ignoring case; true when there was one.
bool ReplacedFirstMatch(std::u16string& text, const std::u16string& search, const std::u16string& uppered_search,
                        const std::u16string& replace, uint32_t lcid) {
  const int32_t position = CaseInsensitiveUpperedPos(uppered_search, text, lcid);
  if (position <= 0) return false;
  text.replace(static_cast<std::size_t>(position - 1), search.size(), replace);
  return true;
}

}  // namespace

int32_t TQMStatsList::FilesStillExisting() {
  // A folder that is gone makes every text in it missing without a look
  // at each; a single missing text says nothing about its neighbours.
  std::set<std::u16string> missing_folders;
  int32_t found = 0;
  for (int32_t i = 0; i < Count(); ++i) {
    MyYieldProcess();
    TStatsEntry* entry = Entry(i);
    if (!entry) continue;
    const std::u16string folder = entry->FolderName();
    bool exists = false;
    if (!missing_folders.contains(folder)) {
      exists = DriveAndFileExist(Utf16ToUtf8(entry->FullFileName()));
      if (!exists && !folder.empty() && !DriveAndFolderExist(Utf16ToUtf8(folder))) missing_folders.insert(folder);
    }
    entry->fdata.exists = exists;
    if (exists) ++found;
  }
  return found;
}

int32_t TQMStatsList::DoAFilenameSearchAndReplace(const std::u16string& search, const std::u16string& replace,
                                                  bool within_path_only) {
  if (search.empty()) return 0;
  const std::u16string uppered = WinUpperCased(search, LCID());
  int32_t changed = 0;
  if (within_path_only) {
    const int32_t folders = static_cast<int32_t>(folderlist.size());
    for (int32_t i = 0; i < folders; ++i) {
      ProgressPercent(static_cast<int32_t>(static_cast<int64_t>(i) * 100 / folders));
      MyYieldProcess();
      if (ReplacedFirstMatch(folderlist[static_cast<std::size_t>(i)], search, uppered, replace, LCID())) ++changed;
    }
    return changed;
  }
  for (int32_t i = 0; i < Count(); ++i) {
    MyYieldProcess();
    if (TStatsEntry* entry = Entry(i); entry && ReplacedFirstMatch(entry->fdata.filename, search, uppered, replace, LCID()))
      ++changed;
  }
  return changed;
}

bool TQMStatsList::BuildQMFileDetails(const TAddChosenTextIfNotInAlready& AddIfNotInAlready) const {
  if (!AddIfNotInAlready) return false;
  bool all_added = true;
  for (int32_t i = 0; i < Count() && all_added; ++i) {
    MyYieldProcess();
    if (const TStatsEntry* entry = Entry(i)) {
      const TChosenTextDetails details = entry->DataAsChosenFileRec();
      all_added = AddIfNotInAlready(details, details.folder);
    }
  }
  return all_added;
}

}  // namespace qm::datamodel
