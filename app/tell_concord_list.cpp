// Writing and reading the concordance hand-over, and the texts a hand-over
// names with the places of their instances; see tell_concord_list.h.
#include "app/tell_concord_list.h"

#include <algorithm>

#include "app/app_error.h"
#include "datamodel/progress.h"
#include "datamodel/stats_entry.h"
#include "platform/rt/globals.h"
#include "platform/rt/strings.h"
#include "platform/rt/tables.h"
#include "platform/toolhub/toolhub.h"
#include "views/message_routines.h"

namespace qm::app {

using platform::TStream;

// Carries the words to be concordanced through a hand-over file and turns what was read into a set
// of texts. The save and read overrides mirror each other part by part, with the inclusions record
// going first because its flags decide which later parts exist. The statistics list links the two
// halves: it is lent, taken over or read from the stream, and the jumps' file numbers are then
// looked up in it to find the texts.
TTellConcordList::TTellConcordList(platform::tool_type AcreateTool, platform::tool_type AuseTool)
    : TBaseInterToolList(AcreateTool, AuseTool, &TConcordInfoClass::CreateBlank) {}

void TTellConcordList::AddInfo(const TConcordInfoRec& rec) { Add(std::make_unique<TConcordInfoClass>(rec, *this)); }

// Lending the list that is already owned keeps the ownership; any other pointer, nullptr included,
// frees the owned one.
void TTellConcordList::SetTellConcordStats(datamodel::TQMStatsList* stats) {
  fTellConcordStats = stats;
  if (fOwnedStats.get() != stats) fOwnedStats.reset();
}

void TTellConcordList::TakeTellConcordStats(std::unique_ptr<datamodel::TQMStatsList> stats) {
  fOwnedStats = std::move(stats);
  fTellConcordStats = fOwnedStats.get();
}

// With 5 texts, 5 found gives 5 without a question; 3 found asks, and gives 3 or 0. An empty
// statistics list fails the existing > 0 test and so ends in the warning with a total of 0.
int32_t TTellConcordList::CheckWhetherAllFilesExist() {
  if (fTellConcordStats == nullptr) return -1;
  const int32_t total = fTellConcordStats->Count();
  const int32_t existing = fTellConcordStats->FilesStillExisting();
  if (existing == total && existing > 0) return existing;
  if (existing == 0) {
    views::WarnNoneOfNSourceTextsFound(total);
    return 0;
  }
  return views::WarnOnlyNOfNSourceTextsFound(total, existing) ? existing : 0;
}

std::string TTellConcordList::TempFilename() const { return textinput::HandOverFileName(fCreateTool, fUseTool); }

// Asking for statistics when none are set makes the save fail, rather than writing a file whose
// flag promises a part that is not there.
bool TTellConcordList::SavedPreliminaries(TStream& Stream) const {
  if (!inclusions.SaveToStream(Stream)) return false;
  if (!inclusions.include_stats) return true;
  return fTellConcordStats != nullptr && fTellConcordStats->SaveToStream(Stream);
}

// The order of the parts must match ReadAnItem, as nothing in between marks where one ends. The
// chain stops at the first failed write.
bool TTellConcordList::SavedAnItem(TStream& Stream, int32_t index) const {
  const TConcordInfoRec& rec = Info(index).data;
  return rec.SaveFixedPart(Stream) &&
         (!inclusions.include_context_words || rec.context_words.SaveToStream(Stream)) &&
         (!inclusions.include_jumps || rec.jumplist.SaveToStream(Stream)) && platform::WriteAString(Stream, rec.word);
}

bool TTellConcordList::ReadPreliminaries(TStream& Stream) {
  if (!inclusions.ReadFromStream(Stream)) return false;
  if (!inclusions.include_stats) return true;
  auto stats = std::make_unique<datamodel::TQMStatsList>(datamodel::EntriesClassOf<datamodel::TStatsEntry>(),
                                                         platform::CurrentSignature(platform::current_tool_var));
  // Read into a local list first: on failure it is freed and the statistics held before stay,
  // though inclusions has already been overwritten.
  if (!stats->ReadFromStream(Stream)) return false;
  TakeTellConcordStats(std::move(stats));
  return true;
}

bool TTellConcordList::ReadAnItem(TStream& Stream, int32_t index) {
  // Filled apart from the list, so a failed read leaves the item at index as it was. That item
  // must already exist.
  TConcordInfoRec rec;
  if (!rec.ReadFixedPart(Stream) ||
      (inclusions.include_context_words && !rec.context_words.ReadFromStream(Stream)) ||
      (inclusions.include_jumps && !rec.jumplist.ReadFromStream(Stream)) || !platform::ReadAString(Stream, rec.word))
    return false;
  Info(index).data = std::move(rec);
  return true;
}

// ---- The receiving side: the texts a hand-over names ----------------------

namespace {

constexpr int32_t kJumpsPerProgress = 256;

textinput::TChosenFile_BaseRec ChosenRecOf(const datamodel::TChosenTextDetails& d) {
  // The folder is not carried in this record; it goes to AddIfNotInAlready as a separate argument.
  textinput::TChosenFile_BaseRec rec;
  rec.folder_index = -1;
  rec.size = d.size;
  rec.textual_date = d.textual_date;
  rec.short_name = d.short_name;
  return rec;
}

}  // namespace

std::unique_ptr<textinput::TQMFileDetails> TTellConcordList::NewRequestFiles() const {
  return std::make_unique<textinput::TQMFileDetails>(
      platform::GetRestrictTo3LetterExtensions(), platform::current_tool_var,
      [](textinput::TSharedChosenFilesClass&) { throw EAppError(u"Text filename handling error"); });
}

// Needs statistics to be set; both callers return early without them.
void TTellConcordList::AddJumps(textinput::TQMFileDetails& files, const TConcordJumpToList& jumps, int32_t& counted,
                                int32_t total) const {
  for (int32_t j = 0; j < jumps.Count(); ++j) {
    platform::MyYieldProcess();
    // With 1000 jumps in total, the 256th shows 25 percent and the 512th shows 51. The max keeps
    // the divisor from being zero.
    if (++counted % kJumpsPerProgress == 0) datamodel::GlobalProgress().ThisPercent(counted * 100 / std::max(1, total));
    const TConcordJumpTo& jump = jumps.Items(j);
    // File number 1 is entry 0. A number of 0 or one beyond the count finds no entry, and the jump
    // is passed over though still counted for progress.
    const int32_t text = jump.file_number - 1;
    const datamodel::TStatsEntry* entry =
        text >= 0 && text < fTellConcordStats->Count() ? fTellConcordStats->Entry(text) : nullptr;
    if (entry == nullptr) continue;
    const datamodel::TChosenTextDetails d = entry->DataAsChosenFileRec();
    files.AddIfNotInAlready(ChosenRecOf(d), d.folder);
    // Looked up after the add, so the index is found whether the text has just joined or was there
    // from an earlier jump.
    const int32_t index = files.FileIndex(d.size, d.folder, d.short_name);
    if (index >= 0) files.Files()[index].data.jump_list->AddOne(static_cast<int32_t>(jump.byte_position));
  }
}

std::unique_ptr<textinput::TQMFileDetails> TTellConcordList::OtherToolRequestFiles() const {
  std::unique_ptr<textinput::TQMFileDetails> files = NewRequestFiles();
  if (fTellConcordStats == nullptr) return files;
  int32_t total = 0;
  for (int32_t i = 0; i < Count(); ++i) total += Info(i).data.jumplist.Count();
  // One jump anywhere in the list switches to the jumps' texts alone; texts of the statistics that
  // no jump names then stay out.
  if (total == 0) {
    fTellConcordStats->BuildQMFileDetails([&files](const datamodel::TChosenTextDetails& d, const std::string& folder) {
      files->AddIfNotInAlready(ChosenRecOf(d), folder);
      return true;
    });
    return files;
  }
  int32_t counted = 0;
  for (int32_t i = 0; i < Count(); ++i) AddJumps(*files, Info(i).data.jumplist, counted, total);
  // Sorted once at the end, because several words can add positions to the same text.
  files->Files().SortTheJumps();
  return files;
}

std::unique_ptr<textinput::TQMFileDetails> TTellConcordList::SubSetOfOtherToolRequestFiles(
    const TConcordJumpToList& jumps) const {
  std::unique_ptr<textinput::TQMFileDetails> files = NewRequestFiles();
  if (fTellConcordStats == nullptr) return files;
  int32_t counted = 0;
  // An empty jump list gives an empty set here, not all the texts as in OtherToolRequestFiles.
  AddJumps(*files, jumps, counted, jumps.Count());
  files->Files().SortTheJumps();
  return files;
}

}  // namespace qm::app
