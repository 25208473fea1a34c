// The ready-made messages, each a request with its own text and answers.
#include "platform/rt/named_messages.h"

#include "platform/rt/resources.h"
#include "platform/rt/tables.h"

namespace qm::platform {

namespace {

std::string_view CaptionOf(TMessageKind kind) {
  switch (kind) {
    case TMessageKind::Error: return "_QMError";
    case TMessageKind::Information: return "_QMInformation";
    default: return "_QMWarning";
  }
}

TModalResult FirstButton(TMessageButtons buttons) {
  return buttons == TMessageButtons::Ok || buttons == TMessageButtons::OkCancel ? mrOk : mrYes;
}

void Tell(const std::u16string& text) { FormCentredMessageDlg(text, TMessageKind::Information, TMessageButtons::Ok); }

}  // namespace

TModalResult FormCentredMessageDlg(const std::u16string& text, TMessageKind kind, TMessageButtons buttons,
                                   TModalResult default_answer) {
  return AskUser({ResourceText(CaptionOf(kind)), text, kind, buttons,
                  default_answer == mrNone ? FirstButton(buttons) : default_answer});
}

TModalResult DoYouWantToSave(const std::u16string& file_name, const std::vector<list_type>& modified) {
  std::u16string lists;
  for (const list_type t : modified) lists += (lists.empty() ? u"" : u", ") + list_type_as_string(t);
  return FormCentredMessageDlg(FormatResource("_QMDoYouWantToSaveXY", {file_name, lists}),
                               TMessageKind::Confirmation, TMessageButtons::YesNoCancel, mrYes);
}

TModalResult StartNewToolInstance() {
  return FormCentredMessageDlg(ResourceText("_QMStartNewToolInstance"), TMessageKind::Confirmation,
                               TMessageButtons::YesNoCancel, mrCancel);
}

TModalResult DoYouWantToOpenBatchFileToSeeIndividualLists(const std::u16string& zip_name) {
  return FormCentredMessageDlg(FormatResource("_QMDoYouWantToOpenBatchFileToSeeIndividualLists", {zip_name}),
                               TMessageKind::Confirmation, TMessageButtons::YesNo, mrYes);
}

TModalResult NoTextsChosenSoUseThese(const std::u16string& file_name, int32_t texts) {
  return FormCentredMessageDlg(FormatResource("_QMNoTextsChosenSoUseTheseXY", {int64_t{texts}, file_name}),
                               TMessageKind::Confirmation, TMessageButtons::YesNo, mrYes);
}

void CantMergeWithSameFile(const std::u16string& file_name) {
  FormCentredMessageDlg(FormatResource("_QMCantMergeWithSameFile", {file_name}), TMessageKind::Warning,
                        TMessageButtons::Ok);
}

void LimitOfKeywordEntriesReached(int32_t obtained, int32_t most_wanted) {
  Tell(FormatResource("_QMLimitOfKeywordEntriesReached", {int64_t{obtained}, int64_t{most_wanted}}));
}

void LimitOfKeywordLinksReached(int32_t hits_limit) {
  Tell(FormatResource("_QMLimitOfKeywordLinksReached", {int64_t{hits_limit}}));
}

void LimitOfConcordanceEntriesReached(int32_t entries_limit) {
  Tell(FormatResource("_QMLimitOfConcordanceEntriesReached", {int64_t{entries_limit}}));
}

void NoKeyWordLinksFound() { Tell(ResourceText("_QMNoKeyWordLinksFound")); }

void NoReferenceCorpus(const std::u16string& file_name) {
  FormCentredMessageDlg(FormatResource("_QMNoReferenceCorpusX", {file_name}), TMessageKind::Warning,
                        TMessageButtons::Ok);
}

void DataPartlyObscured() { Tell(ResourceText("_QMDataPartlyObscured")); }

void WrongToolForFile(const std::u16string& file_name, tool_type tool) {
  FormCentredMessageDlg(FormatResource("_QMWrongToolForFileXY", {file_name, Tool_Name(tool)}),
                        TMessageKind::Warning, TMessageButtons::Ok);
}

}  // namespace qm::platform
