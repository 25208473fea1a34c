// Lemma and match lists applied from the grid.
#include "app/grid_lemma_match.h"

#include "app/documents.h"
#include "app/grid_views.h"
#include "app/tool_pages.h"
#include "datamodel/base_list.h"
#include "platform/rt/file_checks.h"
#include "platform/rt/files.h"
#include "platform/rt/globals.h"
#include "platform/rt/messages.h"
#include "platform/rt/resources.h"
#include "platform/rt/utf.h"
#include "platform/services/controller_link.h"
#include "platform/toolhub/toolhub.h"
#include "platform/window/file_dialogs.h"
#include "views/message_routines.h"

namespace qm::app {

namespace {

// Applies the lemma and match lists to the list shown in a grid. The Ensure functions load what a
// command needs, or else tell the user what is missing and ask the controller for the settings
// page; the Apply functions go on only when these return true. Match settings are looked up by
// current_tool_var at each call, so a change of tool counts from the next command. Saving lemmas
// runs the other way, from the grid's list to a text file.
constexpr int32_t kLemmaList = 0;
constexpr int32_t kMatchList = 1;
// The action values also index kMatchActionNames, so the two must stay in step: 1 is
// _QMDeleteMatches, 2 is _QMDeleteNonMatches, and 4 lies one past the last name.
constexpr int32_t kDeleteMatches = 1;
constexpr int32_t kDeleteNonMatches = 2;
constexpr int32_t kNoMatchAction = 4;
// The match basis that matches by the settings' template, not by a list.
constexpr int32_t kTemplateBasis = 1;
constexpr int32_t kLemmaSettingsCode = 2790;
constexpr int32_t kMatchSettingsCode = 1330;

// The match actions' names, by action.
constexpr const char* kMatchActionNames[] = {"_QMMatchAndMark", "_QMDeleteMatches", "_QMDeleteNonMatches",
                                             "_QMRemoveMatchMarking"};

bool Loaded(int32_t n) { return platform::Global_stopLemmaMatchLoaded[static_cast<size_t>(n)]; }

// The loader runs only when the flag is unset, so a list already flagged as loaded is not loaded
// again.
bool LoadedOrLoads(int32_t n) { return Loaded(n) || LoadLemmaMatchStopList(ToolWindowList(), n); }

// The user is told what is missing, and where it is chosen.
void SayMissing(const char* dialog, const std::u16string& missing) {
  platform::TMessageRequest request;
  // A message shows its text as it stands: one "&", where the menu doubles it.
  request.text = missing + u" Choose one in Settings, Stop-, Lemma- & Matchlists.";
  request.kind = platform::TMessageKind::Warning;
  request.resource_id = dialog;
  platform::AskUser(request);
}

void NoLemmaList() { SayMissing("NoLemmaList", u"No lemma list could be loaded."); }
void NoMatchTemplate() { SayMissing("NoMatchTemplate", u"No match template is given."); }
void NoMatchList() { SayMissing("NoMatchList", u"No match list could be loaded."); }
void NoMatchListAction() { SayMissing("NoMatchListAction", u"No action is chosen for the match list."); }

// Null both for a grid without a list and for a list of another class, so callers need one check
// for the two.
datamodel::TQMBaseList* BaseList(views::TQMGvStringGrid& grid) {
  return dynamic_cast<datamodel::TQMBaseList*>(grid.CurrentQMList);
}

}  // namespace

void RequestLemmaSettings() { platform::PostRequestToController(kLemmaSettingsCode); }

void RequestMatchSettings() { platform::PostRequestToController(kMatchSettingsCode); }

// By the time this gives false the message has been shown and the settings requested, so a caller
// has only to stop.
bool EnsureLemmaList() {
  if (LoadedOrLoads(kLemmaList)) return true;
  NoLemmaList();
  RequestLemmaSettings();
  return false;
}

void ApplyLemmaList(views::TQMGvStringGrid& grid) {
  datamodel::TQMBaseList* list = BaseList(grid);
  // The list is tested first, so a grid with no usable list neither loads a lemma list nor brings
  // up a message.
  if (list == nullptr || !EnsureLemmaList()) return;
  list->CheckLemmas(false);
  grid.InvalidateGrid();
}

// Only looks: unlike EnsureMatchList it loads nothing and shows no message.
bool MatchListReady() {
  const int32_t tool = static_cast<int32_t>(platform::current_tool_var);
  // A list matched with no action chosen would do nothing unasked.
  if (platform::GetMatchActionWanted(tool) >= kNoMatchAction) return false;
  if (platform::GetMatchBasis(tool) == kTemplateBasis) return !platform::GetMatchFiftyWidechar(tool).empty();
  return Loaded(kMatchList) && platform::GetLemmaMatchStopWanted(tool, kMatchList);
}

bool EnsureMatchList() {
  if (MatchListReady()) return true;
  const int32_t tool = static_cast<int32_t>(platform::current_tool_var);
  if (platform::GetMatchBasis(tool) == kTemplateBasis) {
    if (platform::GetMatchFiftyWidechar(tool).empty()) {
      NoMatchTemplate();
      RequestMatchSettings();
      return false;
    }
  } else if (!LoadedOrLoads(kMatchList)) {
    NoMatchList();
    RequestMatchSettings();
    return false;
  }
  // Tested last, so a missing template or list is reported before a missing action, and one try
  // brings up one message at most.
  if (platform::GetMatchActionWanted(tool) >= kNoMatchAction) {
    NoMatchListAction();
    RequestMatchSettings();
    return false;
  }
  return true;
}

// A snapshot that loads nothing. As TMatchChoice compares by value, a caller can hold two of them
// side by side to see whether the choice has changed.
TMatchChoice CurrentMatchChoice() {
  const int32_t tool = static_cast<int32_t>(platform::current_tool_var);
  return {platform::GetMatchActionWanted(tool), platform::GetMatchBasis(tool), platform::GetMatchFiftyWidechar(tool),
          platform::GetLemmaMatchStopFilename(tool, kMatchList), Loaded(kMatchList)};
}

bool ApplyMatchList(views::TQMGvStringGrid& grid, const std::function<void(const std::u16string&)>& note) {
  datamodel::TQMBaseList* list = BaseList(grid);
  if (list == nullptr || !EnsureMatchList()) return false;
  // Read after EnsureMatchList, which lets no action of 4 or more through; the lookup in
  // kMatchActionNames below relies on that.
  const int32_t action = platform::GetMatchActionWanted(static_cast<int32_t>(platform::current_tool_var));
  const int32_t found = list->CheckMatches();
  // When nothing is found, no note is given and no deletion is offered, though the result is still
  // true. For action 2 a deletion would otherwise take the whole list.
  if (found > 0) {
    if (note)
      note(platform::ResourceText(kMatchActionNames[action]) + u": " +
           platform::FormatResource("_QMNmanyMatchListItemsFound", {int64_t{found}}));
    // Asks for a repaint before the question is put; the call at the end covers the list as Zap
    // leaves it.
    grid.InvalidateGrid();
    // Deleting matches or non-matches: the deleted entries go once agreed.
    // Deleting the matches, the count found is what goes; deleting the
    // non-matches, what goes is the rest of the list, uncounted.
    if ((action == kDeleteMatches && views::AskOKToZapNEntries(found)) ||
        (action == kDeleteNonMatches && views::AskOKToZapRemainingEntries()))
      list->Zap(true);
  }
  grid.InvalidateGrid();
  return true;
}

bool SaveLemmasAsLemmaFile(views::TQMGvStringGrid& grid) {
  datamodel::TQMBaseList* list = BaseList(grid);
  if (list == nullptr) return false;
  // The lines are gathered before the dialog opens, so the user is not asked for a file name when
  // there is nothing to save.
  const std::vector<std::u16string> lines = list->LemmaListFromThisList();
  if (lines.empty()) {
    platform::ShowMessageBox({}, u"The list has no joined forms to save as lemmas.");
    return false;
  }
  platform::TSaveDialog dialog;
  dialog.DefaultExt = "txt";
  dialog.InitialDir = platform::GetUserReadWriteFolder();
  dialog.Filter = platform::ResourceText("_QMSaveLemmasAsLemmaList");
  // Refusing to overwrite ends the save like a cancel; the dialog does not come back for another
  // name.
  if (!dialog.Execute() || !platform::OKToOverwrite(dialog.FileName)) return false;
  std::u16string text;
  // The last line gets its line end too: "a" and "b" become a, CR LF, b, CR LF.
  for (const std::u16string& line : lines) text += line + u"\r\n";
  if (!platform::WriteUTF16TextFile(dialog.FileName, text)) {
    platform::FailedToSave(platform::Utf8ToUtf16(dialog.FileName));
    return false;
  }
  OpenHelpPage(dialog.FileName);
  return true;
}

}  // namespace qm::app
