// The ready-made messages, each a request with its own text and answers.
#include "platform/rt/named_messages.h"

#include <optional>
#include <utility>

#include "platform/rt/message_dialog.h"
#include "platform/rt/resources.h"
#include "platform/rt/tables.h"

namespace qm::platform {

namespace {

// Builds the text of each list-window message from resource strings and sends it through
// FormCentredMessageDlg, which takes the caption from the kind. A resource name travels with the
// request as its id, so a responder can recognise the message without reading its wording.
// Questions pass their default answer explicitly; notices leave it empty, which with a lone OK
// button becomes mrOk. Information notices go through Tell, warnings call AskNamed directly.
TModalResult AskNamed(std::string_view id, std::u16string text, TMessageKind kind, TMessageButtons buttons,
                      std::optional<TModalResult> default_answer = {}) {
  TMessageDlgOptions dialog_options;
  dialog_options.kind = kind;
  dialog_options.buttons = buttons;
  dialog_options.default_answer = default_answer;
  return FormCentredMessageDlg(id, std::move(text), dialog_options);
}

// The answer is dropped, since a box with only OK offers no choice to report.
void Tell(std::string_view id, std::u16string text) {
  AskNamed(id, std::move(text), TMessageKind::Information, TMessageButtons::Ok);
}

}  // namespace

TModalResult DoYouWantToSave(const std::u16string& file_name, const std::vector<list_type>& modified) {
  std::u16string lists;
  // The separator goes before each name except the first, so two names give "A, B" and an empty
  // vector gives an empty string.
  for (const list_type t : modified) lists += (lists.empty() ? u"" : u", ") + list_type_as_string(t);
  return AskNamed("_QMDoYouWantToSaveXY", FormatResource("_QMDoYouWantToSaveXY", {file_name, lists}),
             TMessageKind::Confirmation, TMessageButtons::YesNoCancel, mrYes);
}

TModalResult StartNewToolInstance() {
  // mrCancel has to be named here: left empty, the default for YesNoCancel would be mrYes, and a
  // silent run would answer Yes.
  return AskNamed("_QMStartNewToolInstance", ResourceText("_QMStartNewToolInstance"), TMessageKind::Confirmation,
             TMessageButtons::YesNoCancel, mrCancel);
}

TModalResult DoYouWantToOpenBatchFileToSeeIndividualLists(const std::u16string& zip_name) {
  return AskNamed("_QMDoYouWantToOpenBatchFileToSeeIndividualLists",
             FormatResource("_QMDoYouWantToOpenBatchFileToSeeIndividualLists", {zip_name}), TMessageKind::Confirmation,
             TMessageButtons::YesNo, mrYes);
}

// Only a count of exactly 1 takes the singular string, which receives just the file name. Other
// counts, 0 included, take the plural one, whose arguments are the count first and then the name.
TModalResult NoTextsChosenSoUseThese(const std::u16string& file_name, int32_t texts) {
  // Answered by one name however many texts there are.
  std::u16string text = texts == 1 ? FormatResource("_QMNoTextsChosenSoUseTheOneX", {file_name})
                                   : FormatResource("_QMNoTextsChosenSoUseTheseXY", {int64_t{texts}, file_name});
  return AskNamed("_QMNoTextsChosenSoUseTheseXY", std::move(text), TMessageKind::Confirmation, TMessageButtons::YesNo,
                  mrYes);
}

void CantMergeWithSameFile(const std::u16string& file_name) {
  AskNamed("_QMCantMergeWithSameFile", FormatResource("_QMCantMergeWithSameFile", {file_name}), TMessageKind::Warning,
      TMessageButtons::Ok);
}

void LimitOfKeywordEntriesReached(int32_t obtained, int32_t most_wanted) {
  // The arguments go in by position, the number obtained before the number wanted, so the resource
  // string has to use them in that order.
  Tell("_QMLimitOfKeywordEntriesReached",
       FormatResource("_QMLimitOfKeywordEntriesReached", {int64_t{obtained}, int64_t{most_wanted}}));
}

void LimitOfKeywordLinksReached(int32_t hits_limit) {
  Tell("_QMLimitOfKeywordLinksReached", FormatResource("_QMLimitOfKeywordLinksReached", {int64_t{hits_limit}}));
}

void LimitOfConcordanceEntriesReached(int32_t entries_limit) {
  Tell("_QMLimitOfConcordanceEntriesReached",
       FormatResource("_QMLimitOfConcordanceEntriesReached", {int64_t{entries_limit}}));
}

void NoKeyWordLinksFound() { Tell("_QMNoKeyWordLinksFound", ResourceText("_QMNoKeyWordLinksFound")); }

void NoReferenceCorpus(const std::u16string& file_name, const std::u16string& word_list_saved) {
  std::u16string text = file_name.empty() ? ResourceText("_QMNoReferenceCorpusSet")
                                          : FormatResource("_QMNoReferenceCorpusX", {file_name});
  // The two texts are joined with nothing between them, so any space or line break has to come
  // from the resource string for the saved word list.
  if (!word_list_saved.empty()) text = FormatResource("_QMTextWordListSavedX", {word_list_saved}) + text;
  // The id is the same whether the corpus is missing or was never set, so a responder matching on
  // it handles both cases under one name.
  AskNamed("_QMNoReferenceCorpusX", std::move(text), TMessageKind::Warning, TMessageButtons::Ok);
}

void DataPartlyObscured() { Tell("_QMDataPartlyObscured", ResourceText("_QMDataPartlyObscured")); }

void WrongToolForFile(const std::u16string& file_name, tool_type tool) {
  // The tool appears in the text under the name Tool_Name gives it, as the second argument after
  // the file name.
  AskNamed("_QMWrongToolForFileXY", FormatResource("_QMWrongToolForFileXY", {file_name, Tool_Name(tool)}),
      TMessageKind::Warning, TMessageButtons::Ok);
}

}  // namespace qm::platform
