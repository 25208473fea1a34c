// The message routines: each names its resource string and its dialog.
#include "views/message_routines.h"

#include "platform/rt/message_dialog.h"
#include "platform/rt/resources.h"

namespace qm::views {

namespace {

using platform::FormatResource;
using platform::mrOk;
using platform::mrYes;
using platform::ResourceText;
using platform::TMessageButtons;
using platform::TMessageDlgOptions;
using platform::TMessageKind;

// Builds and shows message dialogs, and turns the button pressed into a boolean for the routines
// that return one. Each routine picks a resource id, fills in the text where it takes arguments,
// and makes its options through Dialog, Plain or DefaultingToYes; Show then passes all of it to
// FormCentredMessageDlg. The only state kept between calls is the flag of the plot notice, which
// lasts until StartMultipleSourceTextsPlotRun clears it.
constexpr TMessageDlgOptions Dialog(TMessageKind kind, TMessageButtons buttons, int32_t help_context,
                                 bool help_button = true) {
  TMessageDlgOptions dialog_options;
  dialog_options.kind = kind;
  dialog_options.buttons = buttons;
  dialog_options.help_button = help_button;
  dialog_options.help_context = help_context;
  return dialog_options;
}

constexpr TMessageDlgOptions Plain(TMessageKind kind, TMessageButtons buttons) {
  return Dialog(kind, buttons, 0, false);
}

// Confirmations whose affirmative button is the default.
constexpr TMessageDlgOptions DefaultingToYes(TMessageButtons buttons, int32_t help_context, bool help_button) {
  TMessageDlgOptions dialog_options = Dialog(TMessageKind::Confirmation, buttons, help_context, help_button);
  // The default must be a button the dialog has: YesNo gives mrYes and any other set gives mrOk,
  // so a new set passed here needs an OK button. A silent run takes this answer, so callers then
  // go ahead as if the user had agreed.
  dialog_options.default_answer = buttons == TMessageButtons::YesNo ? mrYes : mrOk;
  return dialog_options;
}

// The id goes along even when the text is ready-made, because it identifies the dialog as well as
// the resource.
platform::TModalResult Show(std::string_view id, std::u16string text, const TMessageDlgOptions& dialog_options) {
  return platform::FormCentredMessageDlg(id, std::move(text), dialog_options);
}

// For messages without arguments, where the text is loaded unfilled under the same id.
platform::TModalResult Show(std::string_view id, const TMessageDlgOptions& dialog_options) {
  return Show(id, ResourceText(id), dialog_options);
}

// Shared by both zap questions, so a change moves the help of both.
constexpr int32_t kZapHelp = 1490;
// Shared by the questions about copying results to Excel and about the folders for results.
constexpr int32_t kBatchHelp = 2730;
// Shared by the two warnings about source texts that were not found.
constexpr int32_t kSourceTextsHelp = 3390;

// Set by the first ShowMultipleSourceTextsPlot of a run, and shared by all callers in the process.
bool gMultipleSourceTextsPlotShown = false;

}  // namespace

void ShowCannotWriteTo(const std::u16string& file_name) {
  Show("_QMCannotWriteToX", FormatResource("_QMCannotWriteToX", {file_name}),
       Plain(TMessageKind::Error, TMessageButtons::Cancel));
}

void ShowPleaseCheckSettings() { Show("_QMPleaseCheckSettings", Plain(TMessageKind::Error, TMessageButtons::Ok)); }

void AskMakeAChoiceFor(const std::u16string& what) {
  Show("_QMPleaseMakeAChoiceForX", FormatResource("_QMPleaseMakeAChoiceForX", {what}),
       Dialog(TMessageKind::Error, TMessageButtons::Ok, 2120));
}

// The answer is not read, so the result is the same however the dialog was closed.
bool ShowKWDBSettingsWrong() {
  Show("_QMKWDBSettingsWrongForKWDB", Dialog(TMessageKind::Information, TMessageButtons::Ok, 2270));
  return true;
}

// Only mrYes counts as consent; any other result gives false. The other Yes/No questions here
// follow the same rule.
bool AskOKToDoX(const std::u16string& action, int32_t help_context) {
  return Show("_QMOKToDoXQ", FormatResource("_QMOKToDoXQ", {action}),
              DefaultingToYes(TMessageButtons::YesNo, help_context, true)) == mrYes;
}

bool AskOKToZapNEntries(double count) {
  return Show("_QMOKToZapNmanyEntriesQuery", FormatResource("_QMOKToZapNmanyEntriesQuery", {count}),
              DefaultingToYes(TMessageButtons::YesNo, kZapHelp, false)) == mrYes;
}

bool AskOKToZapRemainingEntries() {
  return Show("_QMOKToZapRemainingEntriesQuery", DefaultingToYes(TMessageButtons::YesNo, kZapHelp, false)) == mrYes;
}

// Built with Dialog rather than DefaultingToYes, so default_answer keeps the value that
// TMessageDlgOptions starts with.
bool AskComputeColumnTotals() {
  return Show("_QMComputeColumnTotalsQ", Dialog(TMessageKind::Confirmation, TMessageButtons::YesNo, 4750)) == mrYes;
}

bool AskEscapePressed() {
  return Show("_QMEscapePressed", DefaultingToYes(TMessageButtons::YesNo, 0, false)) == mrYes;
}

bool AskFinishThisProcessFirst() {
  return Show("_QMFinishThisProcessFirst", DefaultingToYes(TMessageButtons::YesNo, 0, false)) == mrYes;
}

bool AskCopyResultsToExcelToo() {
  return Show("_QMCopyResultsToExcelToo", DefaultingToYes(TMessageButtons::YesNo, kBatchHelp, true)) == mrYes;
}

// An OK/Cancel dialog answers mrOk, never mrYes, so the button set and the comparison must be
// changed together.
bool AskUseFolderForAllResults(const std::u16string& folder) {
  return Show("_QMUseDirForAllResults", FormatResource("_QMUseDirForAllResults", {folder}),
              DefaultingToYes(TMessageButtons::OkCancel, kBatchHelp, true)) == mrOk;
}

bool AskUseTempFolder(const std::u16string& folder) {
  // Two resource strings make up one text, parted by a carriage return; the dialog goes by the id
  // of the first.
  return Show("_QMUseTempDir",
              FormatResource("_QMUseTempDir", {folder}) + u"\r" + ResourceText("_QMOrCancelToChooseNewOne"),
              DefaultingToYes(TMessageButtons::OkCancel, kBatchHelp, true)) == mrOk;
}

bool ShowSearchFailedWithTip(const std::u16string& search_text) {
  std::u16string text = FormatResource("_QMSearchFailedToFindS", {search_text});
  // The tip is added only when the search holds no asterisk: "ab" gets it, "ab*" does not.
  if (search_text.find(u'*') == std::u16string::npos) text += u"\r" + ResourceText("_QMTryAnAsterisk");
  return Show("_QMSearchFailedToFindS", std::move(text),
              Dialog(TMessageKind::Confirmation, TMessageButtons::Ok, kSearchHelp)) == mrOk;
}

bool ShowSearchFailedToFind(const std::u16string& search_text) {
  return Show("_QMSearchFailedToFindS", FormatResource("_QMSearchFailedToFindS", {search_text}),
              Dialog(TMessageKind::Confirmation, TMessageButtons::Ok, kSearchHelp)) == mrOk;
}

bool ShowNoMoreFound(const std::u16string& search_text) {
  return Show("_QMNoMoreSFound", FormatResource("_QMNoMoreSFound", {search_text}),
              Dialog(TMessageKind::Confirmation, TMessageButtons::Ok, kSearchHelp)) == mrOk;
}

bool ShowMultipleSourceTextsPlot() {
  if (gMultipleSourceTextsPlotShown) return true;
  // Set before the dialog opens, so a call made while it is still showing returns true at once
  // instead of opening a second one.
  gMultipleSourceTextsPlotShown = true;
  // Only this first call depends on the button; later calls give true whatever was answered here.
  return Show("_QMMultipleSourceTextsPlot", Dialog(TMessageKind::Information, TMessageButtons::Ok, 2390)) == mrOk;
}

void StartMultipleSourceTextsPlotRun() { gMultipleSourceTextsPlotShown = false; }

// With OK as the only button there is no choice to report, so the result is a fixed false that
// tells the caller to stop.
bool WarnNoneOfNSourceTextsFound(double total) {
  Show("_QMNoneOfNSourceTextsFound", FormatResource("_QMNoneOfNSourceTextsFound", {total}),
       Dialog(TMessageKind::Warning, TMessageButtons::Ok, kSourceTextsHelp));
  return false;
}

bool WarnOnlyNOfNSourceTextsFound(double total, double found) {
  // Zero found goes to the message without a choice, so the Yes/No question below is asked only
  // when there is something to go on with.
  if (found == 0) return WarnNoneOfNSourceTextsFound(total);
  // The text takes found before total, the reverse of the parameters: a call with total 10 and
  // found 3 fills in 3, then 10.
  return Show("_QMOnlyNmanyOfNSourceTextsFound", FormatResource("_QMOnlyNmanyOfNSourceTextsFound", {found, total}),
              Dialog(TMessageKind::Warning, TMessageButtons::YesNo, kSourceTextsHelp)) == mrYes;
}

}  // namespace qm::views
