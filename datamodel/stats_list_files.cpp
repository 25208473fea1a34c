// The statistics list and the texts on disk: which still exist, renaming
// folders or files, and handing the texts to a set of chosen texts.
#include <algorithm>
#include <set>

#include "datamodel/stats_list.h"
#include "platform/rt/files.h"
#include "platform/rt/format.h"
#include "platform/rt/globals.h"
#include "platform/rt/utf.h"
#include "platform/text/case_mapping.h"
#include "platform/text/code_pages.h"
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

// Whole numbers: counts and sizes; the rest are ratios, means and
// deviations, shown with two decimals.
bool IsAWholeNumber(int key) {
  return (key >= stats_textsize && key <= stats_types) || key == stats_standardised_ttr_basis ||
         key == stats_sentences || key == stats_paragraphs || key == stats_headings || key == stats_sections ||
         key >= stats_numbers_removed;
}

// name: the text's full name, which the record keeps apart from its folder.
void AddStatsLines(std::vector<std::u16string>& lines, const one_text_stats_rec& rec, const std::u16string& name,
                   int32_t file_number, const std::vector<std::u16string>& headings) {
  const int keys = std::min<int>(kStatsSortKeys, static_cast<int>(headings.size()));
  for (int key = 0; key < keys; ++key) {
    const std::u16string& heading = headings[static_cast<std::size_t>(key)];
    if (heading.empty()) continue;
    MyYieldProcess();
    const std::u16string label = u"\t" + Format(u"%s:", {heading}) + u"\t";
    if (key == stats_filename) {
      lines.push_back(u"***************");
      if (file_number > 0) lines.push_back(u"\t" + Format(u"***** FILE %d", {int64_t{file_number}}));
      lines.push_back(label + name);
      lines.push_back(u"***************");
      continue;
    }
    const double value = DataFromSort(rec, static_cast<stats_sort_system>(key)).n;
    lines.push_back(label + Format(IsAWholeNumber(key) ? u"%0.n" : u"%3.2n", {value}));
  }
}

}  // namespace

bool TQMStatsList::SaveToTextFile(const std::string& filename, const std::vector<std::u16string>& headings) {
  std::vector<std::u16string> lines;
  if (Count() != 1) AddStatsLines(lines, Overall_stats, Overall_stats.filename, 0, headings);
  for (int32_t i = 0; i < Count(); ++i)
    if (const TStatsEntry* entry = Entry(i))
      AddStatsLines(lines, entry->fdata, FullFileName(i), Count() > 1 ? i + 1 : 0, headings);
  if (lines.empty()) return false;
  std::u16string text;
  for (const std::u16string& line : lines) text += line + u"\r\n";
  return Write8BitTextFile(filename, ConvertedToAnsiString(kSystemDefaultCodePage, text));
}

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
