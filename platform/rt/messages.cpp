// Message routing: silent runs record the text and answer by default;
// otherwise the installed responder answers.
#include "platform/rt/messages.h"

#include <cstdio>
#include <utility>

#include "platform/rt/globals.h"
#include "platform/rt/read_problem.h"
#include "platform/rt/resources.h"
#include "platform/rt/utf.h"

namespace qm::platform {

namespace {

// No screen: the message goes to standard error and the default stands.
class THeadlessResponder final : public TMessageResponder {
public:
  TModalResult Answer(const TMessageRequest& request) override {
    // Converted to UTF-8 because stderr takes bytes, and written with fputs so that a percent sign
    // in the text is printed as it stands.
    const std::string line = Utf16ToUtf8(request.caption) + ": " + Utf16ToUtf8(request.text) + "\n";
    std::fputs(line.c_str(), stderr);
    return request.default_answer;
  }
};

// The responder is created on the first call, so a message sent while other globals are still
// being built already finds one. It is never null, since SetMessageResponder puts a headless one
// in place of nullptr.
std::unique_ptr<TMessageResponder>& Responder() {
  static std::unique_ptr<TMessageResponder> responder = std::make_unique<THeadlessResponder>();
  return responder;
}

TModalResult Ask(std::string_view caption_id, std::u16string text, TMessageKind kind, TMessageButtons buttons,
                 TModalResult default_answer) {
  // The values fill TMessageRequest in the order its fields are declared, so reordering those
  // fields breaks this call. The fields after default_answer keep their defaults, which leaves
  // resource_id empty for these messages.
  return AskUser({ResourceText(caption_id), std::move(text), kind, buttons, default_answer});
}

}  // namespace

std::unique_ptr<TMessageResponder> SetMessageResponder(std::unique_ptr<TMessageResponder> responder) {
  if (!responder) responder = std::make_unique<THeadlessResponder>();
  // Ownership of the old responder passes to the caller, who can keep it and install it again
  // later; dropping the result destroys it.
  return std::exchange(Responder(), std::move(responder));
}

// The order of the tests matters: a worker thread leaves before the silent-run branch, so it
// neither writes Global_FailureMessage nor reaches the responder, and the caller sees only the
// default answer.
TModalResult AskUser(const TMessageRequest& request) {
  // Only the main thread talks to the user: work a worker thread could
  // not finish is done again on the main thread, which then asks.
  if (OnWorkerThread()) return request.default_answer;
  if (Global_run_without_error_messages) {
    // Each message overwrites the one before, so after several failures only the last text
    // remains; the caption is not kept.
    Global_FailureMessage = request.text;
    return request.default_answer;
  }
  return Responder()->Answer(request);
}

void ShowMessageBox(const std::u16string& caption, const std::u16string& text) {
  AskUser({caption, text, TMessageKind::Warning, TMessageButtons::Ok, mrOk});
}

void ShowErrorMessage(const std::u16string& text) {
  Ask("_QMError", text, TMessageKind::Error, TMessageButtons::Ok, mrOk);
}

void FailedToRead(const std::u16string& file_name) { FailedToRead(file_name, TakeReadProblem()); }

void FailedToRead(const std::u16string& file_name, const std::u16string& why) {
  // The colon is added only with a reason: an empty why ends the message after the file name,
  // while "no header" adds ": no header".
  Ask("_QMError", FormatResource("_QMFailedToReadX", {file_name}) + (why.empty() ? u"" : u": " + why),
      TMessageKind::Error, TMessageButtons::Ok, mrOk);
}

void FailedToFind(const std::u16string& file_name) {
  Ask("_QMError", FormatResource("_QMCouldnTFindFileS", {file_name}), TMessageKind::Error, TMessageButtons::Ok,
      mrOk);
}

void FailedToSave(const std::u16string& file_name, const std::u16string& why) {
  Ask("_QMError", FormatResource("_QMFailedToSaveX", {file_name}) + (why.empty() ? u"" : u": " + why),
      TMessageKind::Error, TMessageButtons::Ok, mrOk);
}

TModalResult RefCorpusAndKWMismatch(const std::u16string& text_name, double found, double entries) {
  // The caption is chosen by its own id, apart from the kind, so this question is headed as a
  // warning although its kind is Confirmation.
  return Ask("_QMWarning", FormatResource("_QMRefCorpusAndKWMismatch", {text_name, found, entries}),
             TMessageKind::Confirmation, TMessageButtons::YesNo, mrNo);
}

void CantComputeKWSIfDifferentLanguages() {
  Ask("_QMError", ResourceText("_QMCanNtComputeKeyW"), TMessageKind::Error, TMessageButtons::Ok, mrOk);
}

void StoppedWhenProcessingX(const std::u16string& what) {
  Ask("_QMWarning", FormatResource("_QMStoppedWhenProcessingX", {what}), TMessageKind::Warning,
      TMessageButtons::Ok, mrOk);
}

bool OKtoSaveXInUnicode(const std::u16string& what) {
  // Only mrYes counts as agreement; whatever else a responder returns, mrCancel or mrNone
  // included, gives false.
  return Ask("_QMWarning", FormatResource("_QMOKToSaveXInUnicode", {what}), TMessageKind::Confirmation,
             TMessageButtons::YesNo, mrYes) == mrYes;
}

}  // namespace qm::platform
