// Texts and dialog types of the save-as and columns dialogs' messages.
#include "views/dialog_questions.h"

#include "platform/rt/format.h"
#include "platform/rt/message_dialog.h"
#include "platform/rt/resources.h"

namespace qm::views {

namespace {

using platform::mrNo;
using platform::mrYes;
using platform::TMessageButtons;
using platform::TMessageDlgOptions;
using platform::TMessageKind;

// Puts the dialogs' questions and reports to the user through two helpers, one returning whether
// Yes was chosen and one ignoring the answer. Both build their options in the same place, so
// buttons, help and default answer follow the same rules throughout. The default answer matters
// beyond the keyboard, as a silent run takes it.
constexpr int32_t kSaveAsHelp = 1360;
constexpr int32_t kColumnsHelp = 1320;

TMessageDlgOptions DialogOptions(TMessageKind kind, TMessageButtons buttons, int32_t help_context,
                     platform::TModalResult default_answer) {
  TMessageDlgOptions dialog_options;
  dialog_options.kind = kind;
  dialog_options.buttons = buttons;
  // A help context of 0 means no help, and so no help button.
  dialog_options.help_button = help_context != 0;
  dialog_options.help_context = help_context;
  dialog_options.default_answer = default_answer;
  return dialog_options;
}

bool AskYesNo(std::string_view id, std::u16string text, int32_t help_context, platform::TModalResult default_answer) {
  // Only an explicit Yes counts as consent; whatever else the dialog returns gives false.
  return platform::FormCentredMessageDlg(
             id, std::move(text),
             DialogOptions(TMessageKind::Confirmation, TMessageButtons::YesNo, help_context, default_answer)) == mrYes;
}

void Report(std::string_view id, std::u16string text, TMessageKind kind, int32_t help_context) {
  platform::FormCentredMessageDlg(id, std::move(text),
                                  DialogOptions(kind, TMessageButtons::Ok, help_context, platform::mrOk));
}

// The pattern must hold a single %s, as one value is supplied.
std::u16string Filled(std::u16string_view pattern, const std::u16string& value) {
  return platform::Format(pattern, {value});
}

}  // namespace

bool OKToOverwriteWithBackup(const std::u16string& file_name) {
  return AskYesNo("_QMOKToOverwriteWithBackupX",
                  Filled(u"%s exists already.\rReplace it, keeping the old one as a backup (.BAK)?", file_name),
                  kSaveAsHelp, mrNo);
}

void ProvideAFilenameOrCancel() {
  Report("_QMProvideAFilenameOrCancel", u"Please type a file name, or cancel.", TMessageKind::Warning, kSaveAsHelp);
}

void UnMatchedBracketInX(const std::u16string& formula) {
  Report("_QMUnMatchedBracketInX", Filled(u"The brackets in %s do not match.", formula), TMessageKind::Error,
         kColumnsHelp);
}

bool InsertBrackets(const std::u16string& formula) {
  return AskYesNo("_QMInsertBracketsQ",
                  Filled(u"Formulas are worked out from left to right. Use this instead?\r%s", formula),
                  kColumnsHelp, mrYes);
}

bool OKtoDelete(const std::u16string& what) {
  // The 0 leaves this question without a help button.
  return AskYesNo("_QMOKToDeleteXQ", Filled(u"OK to delete %s?", what), 0, mrNo);
}

void NoColumnSelected() {
  Report("_QMNoColumnSelected", u"Please choose a column first.", TMessageKind::Warning, kColumnsHelp);
}

bool AreYouSureYouWantTo(const std::u16string& action, int32_t help_context) {
  return AskYesNo("_QMAreYouSureYouWantToX", Filled(u"Are you sure you want to do this?\r%s", action),
                  help_context, mrNo);
}

void SavedOK(const std::u16string& file_name) {
  // The wording comes from the resource of the same name, with the file name filled in, instead of
  // a pattern written here.
  Report("_QMXSavedOK", platform::FormatResource("_QMXSavedOK", {file_name}), TMessageKind::Information, 0);
}

bool AskDeleteComputedColumn(const std::u16string& caption) {
  return AskYesNo("_QMDeleteS", platform::FormatResource("_QMDeleteS", {caption}), kColumnsHelp, mrNo);
}

}  // namespace qm::views
