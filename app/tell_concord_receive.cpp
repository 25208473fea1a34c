// The receiving side of the hand-over to the concordance tool: the texts a
// hand-over file names, with the places of their instances, as a
// chosen-texts set.
#include <algorithm>

#include "app/app_error.h"
#include "app/tell_concord_list.h"
#include "datamodel/progress.h"
#include "datamodel/stats_entry.h"
#include "platform/rt/globals.h"
#include "platform/toolhub/toolhub.h"

namespace qm::app {

namespace {

// Builds the set of texts to search from a hand-over that has been read. Each request starts from
// an empty set made by NewRequestFiles; AddJumps then resolves jumps through the statistics,
// adding texts and byte positions, and the positions are sorted last. Without statistics the set
// is returned empty.
constexpr int32_t kJumpsPerProgress = 256;

textinput::TChosenFile_BaseRec ChosenRecOf(const datamodel::TChosenTextDetails& d) {
  textinput::TChosenFile_BaseRec rec;
  rec.folder_index = -1;
  rec.size = d.size;
  rec.textual_date = d.textual_date;
  rec.short_name = d.short_name;
  return rec;
}

}  // namespace

// The handler throws instead of returning, so a refused name ends the whole request and the partly
// built set is freed on the way out.
std::unique_ptr<textinput::TQMFileDetails> TTellConcordList::NewRequestFiles() const {
  return std::make_unique<textinput::TQMFileDetails>(
      platform::GetRestrictTo3LetterExtensions(), platform::current_tool_var,
      [](textinput::TSharedChosenFilesClass&) { throw EAppError(u"Text filename handling error"); });
}

void TTellConcordList::AddJumps(textinput::TQMFileDetails& files, const TConcordJumpToList& jumps, int32_t& counted,
                                int32_t total) const {
  for (int32_t j = 0; j < jumps.Count(); ++j) {
    // Yields once per jump, so messages get through during a long list.
    platform::MyYieldProcess();
    if (++counted % kJumpsPerProgress == 0) datamodel::GlobalProgress().ThisPercent(counted * 100 / std::max(1, total));
    const TConcordJumpTo& jump = jumps.Items(j);
    // For example, with 3 texts, file numbers 1 to 3 give entries 0 to 2, while 0 and 4 are
    // skipped.
    const int32_t text = jump.file_number - 1;
    const datamodel::TStatsEntry* entry =
        text >= 0 && text < fTellConcordStats->Count() ? fTellConcordStats->Entry(text) : nullptr;
    if (entry == nullptr) continue;
    const datamodel::TChosenTextDetails d = entry->DataAsChosenFileRec();
    // A text named by many jumps joins once; size, folder and short name together find it again
    // for each position.
    files.AddIfNotInAlready(ChosenRecOf(d), d.folder);
    const int32_t index = files.FileIndex(d.size, d.folder, d.short_name);
    if (index >= 0) files.Files()[index].data.jump_list->AddOne(static_cast<int32_t>(jump.byte_position));
  }
}

std::unique_ptr<textinput::TQMFileDetails> TTellConcordList::OtherToolRequestFiles() const {
  std::unique_ptr<textinput::TQMFileDetails> files = NewRequestFiles();
  if (fTellConcordStats == nullptr) return files;
  int32_t total = 0;
  // Counted beforehand for two uses: choosing between all texts and the jumps' texts, and as the
  // whole that progress is measured against.
  for (int32_t i = 0; i < Count(); ++i) total += Info(i).data.jumplist.Count();
  if (total == 0) {
    fTellConcordStats->BuildQMFileDetails([&files](const datamodel::TChosenTextDetails& d, const std::string& folder) {
      files->AddIfNotInAlready(ChosenRecOf(d), folder);
      return true;
    });
    return files;
  }
  // Shared by all the items' calls, so progress runs on from word to word instead of restarting.
  int32_t counted = 0;
  for (int32_t i = 0; i < Count(); ++i) AddJumps(*files, Info(i).data.jumplist, counted, total);
  files->Files().SortTheJumps();
  return files;
}

std::unique_ptr<textinput::TQMFileDetails> TTellConcordList::SubSetOfOtherToolRequestFiles(
    const TConcordJumpToList& jumps) const {
  std::unique_ptr<textinput::TQMFileDetails> files = NewRequestFiles();
  if (fTellConcordStats == nullptr) return files;
  int32_t counted = 0;
  // This list's own count is the total, so progress covers it alone.
  AddJumps(*files, jumps, counted, jumps.Count());
  files->Files().SortTheJumps();
  return files;
}

}  // namespace qm::app
