// Writing and reading the concordance hand-over; see tell_concord_list.h.
#include "app/tell_concord_list.h"

#include "platform/rt/globals.h"
#include "platform/rt/strings.h"
#include "platform/rt/tables.h"
#include "views/message_routines.h"

namespace qm::app {

using platform::TStream;

TTellConcordList::TTellConcordList(platform::tool_type AcreateTool, platform::tool_type AuseTool)
    : TBaseInterToolList(AcreateTool, AuseTool, &TConcordInfoClass::CreateBlank) {}

void TTellConcordList::AddInfo(const TConcordInfoRec& rec) { Add(std::make_unique<TConcordInfoClass>(rec, *this)); }

void TTellConcordList::SetTellConcordStats(datamodel::TQMStatsList* stats) {
  fTellConcordStats = stats;
  if (fOwnedStats.get() != stats) fOwnedStats.reset();
}

void TTellConcordList::TakeTellConcordStats(std::unique_ptr<datamodel::TQMStatsList> stats) {
  fOwnedStats = std::move(stats);
  fTellConcordStats = fOwnedStats.get();
}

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

bool TTellConcordList::SavedPreliminaries(TStream& Stream) const {
  if (!inclusions.SaveToStream(Stream)) return false;
  if (!inclusions.include_stats) return true;
  return fTellConcordStats != nullptr && fTellConcordStats->SaveToStream(Stream);
}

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
  if (!stats->ReadFromStream(Stream)) return false;
  TakeTellConcordStats(std::move(stats));
  return true;
}

bool TTellConcordList::ReadAnItem(TStream& Stream, int32_t index) {
  TConcordInfoRec rec;
  if (!rec.ReadFixedPart(Stream) ||
      (inclusions.include_context_words && !rec.context_words.ReadFromStream(Stream)) ||
      (inclusions.include_jumps && !rec.jumplist.ReadFromStream(Stream)) || !platform::ReadAString(Stream, rec.word))
    return false;
  Info(index).data = std::move(rec);
  return true;
}

}  // namespace qm::app
