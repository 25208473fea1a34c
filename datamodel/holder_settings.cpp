// The holder's link to the shared settings during a run: re-reading them,
// logging, re-checking the tags, how the texts were handled, default
// columns, unusable texts and the language of the lists.
#include "datamodel/quillmark_holder.h"

#include <algorithm>
#include <cstdint>

#include "datamodel/heading_sets.h"
#include "platform/rt/files.h"
#include "platform/rt/globals.h"
#include "platform/rt/log.h"
#include "platform/rt/messages.h"
#include "platform/rt/resources.h"
#include "platform/rt/utf.h"
#include "platform/text/case_mapping.h"
#include "platform/toolhub/toolhub.h"

namespace qm::datamodel {

using namespace qm::platform;

namespace {

// The menu tag whose settings change also reloads the tags.
constexpr int32_t kTagsSettingsTag = 233;
// Default column visibility covers columns 2..20.
constexpr int32_t kLastDefaultColumn = 20;

// The log switch is written only when it changes: holders made for texts
// read on worker threads would otherwise write it while those threads read
// it (a run reads on workers only while no log is kept).
void SetKeepingLog(bool on) {
  if (keeping_log != on) keeping_log = on;
}

}  // namespace

void TQuillmarkholder::UpdateSettingsFromTextbuf(int32_t ATag) {
  SetKeepingLog(GetLogging());
  if (keeping_log) SetLogFilename(GetLogFilename());
  if (ATag == kTagsSettingsTag) ReCheckTags();
  GetPlotSettings(plot_settings);
  GetTextSettings(ftextsettings);
  GetDefaultColoursAndTypefaces(fcolours);
}

void TQuillmarkholder::CheckWhetherLogging() {
  const std::string name = GetLogFilename();
  SetLogFilename(name);
  SetKeepingLog(GetLogging() && !name.empty() && DriveAndFileExist(name));
}

void TQuillmarkholder::ReCheckTags() {
  CheckWhetherLogging();
  if (!TagHandlers) return;
  TagHandlers->LoadCurrentTextMarkers();
  if (GetTagsExcludeModified()) TagHandlers->ReloadExcludeTags(GetTagsExcludeWanted());
  if (GetTagModified()) TagHandlers->ReloadKeepTags(GetTagsWanted());
  if (GetTagTranslateModified()) TagHandlers->ReloadTranslationTags(GetTagsTranslateWanted());
}

void TQuillmarkholder::UpdateAllFileHandledInfo(const TFileHandledFormats& thisfile, bool first_file) {
  if (first_file) {
    mixed_text_formats = false;
    AllFileHandledInfo = thisfile;
  } else if (thisfile != AllFileHandledInfo) {
    mixed_text_formats = true;
  }
}

void TQuillmarkholder::ApplyDefaultColumns(TGridHeaderList& list) const {
  const int32_t n = std::min(kLastDefaultColumn, list.Count() - 1);
  if (n < 2) return;
  const TDefaultColumns columns = GetDefaultColumns(static_cast<int32_t>(current_tool_var));
  for (int32_t i = 2; i <= n; ++i) list.SetVisible(i, columns[static_cast<std::size_t>(i)] != 0);
}

void TQuillmarkholder::ApplyStandardColumns(TGridHeaderList& list) const {
  if (list.custom_list_read) return;
  TPrinterInfoRec printer;
  GetPrinterInfo(printer);
  const int64_t units_per_inch = printer.UnitsPerInch();
  if (units_per_inch > 0 && list.Count() > 1) {
    const int64_t pixels =
        int64_t{GetBaseHeadingsWidth(static_cast<int32_t>(current_tool_var))} * kPixelsPerInch / units_per_inch;
    list.SetColumnWidth(1, static_cast<int16_t>(std::clamp<int64_t>(pixels, 1, INT16_MAX)));
  }
  ApplyDefaultColumns(list);
}

void TQuillmarkholder::DudTextFile(const TChosenTextDetails& D) const {
  FailedToRead(Utf8ToUtf16(D.folder + "/" + D.short_name));
}

int32_t TQuillmarkholder::Capitalised(std::u16string& word) const {
  Capitalise(std::span<char16_t>(word), static_cast<uint32_t>(ftextsettings.LCID()));
  return static_cast<int32_t>(word.size());
}

int32_t TQuillmarkholder::Capitalised(std::string& word) const {
  Capitalise(std::span<char>(word), static_cast<uint32_t>(ftextsettings.LCID()));
  return static_cast<int32_t>(word.size());
}

void TQuillmarkholder::SetTextSettings_Language(const fixed_lang_details_rec32& ALanguage) {
  ftextsettings.SetLanguageBlock(ALanguage);
  SetQMBaseListsLCIDToTextSettingsLCID();
}

void TQuillmarkholder::SetQMBaseListsLCIDToTextSettingsLCID() {
  for (int32_t i = 0; i < fQMBaseLists.Count(); ++i)
    if (TQMBaseDataClass* list = fQMBaseLists.Items(i)) list->SetLCID(static_cast<uint32_t>(ftextsettings.LCID()));
}

namespace {

// One selection criterion as the description shows it.
std::u16string TSelectTextFile_RecWToString(const TSelectTextFile_RecW& rec) { return rec.Text(); }

// "<caption>: " and the 28 criteria of a kind, each followed by "," but the
// last, which is followed by a space.
std::u16string CriteriaText(const char* caption, void (*get)(int, TSelectTextFile_RecW&)) {
  std::u16string text = ResourceText(caption) + u": ";
  for (int i = 1; i <= 28; ++i) {
    TSelectTextFile_RecW rec;
    get(i, rec);
    text += TSelectTextFile_RecWToString(rec) + u",";
  }
  text.back() = u' ';
  return text;
}

}  // namespace

std::u16string TQuillmarkholder::SelectingOrCuttingTextFiles() {
  std::u16string text = u" ";
  if (GetTextSelectingAtAll()) text += CriteriaText("_QMOnlyIf", GetTextSelectAtAllString);
  if (GetTextSelectingWithin()) text += CriteriaText("_QMParts", GetTextSelectWithinContext);
  return text;
}

bool TQuillmarkholder::SetProgressShowProc(TShowProgressNOutOfandMessageProc AShowProgressNOutOfandMessageProc) {
  ShowProgressNOutOfandMessageProc = std::move(AShowProgressNOutOfandMessageProc);
  return true;
}

}  // namespace qm::datamodel
