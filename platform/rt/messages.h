// Message boxes and the maker's ready-made dialogs, asked through a
// responder so that the program runs headless and tests script answers.
//
// In a silent run (Global_run_without_error_messages) nothing is asked: the
// message text goes into Global_FailureMessage and the default answer comes
// back at once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace qm::platform {

// Answer codes as dialogs return them.
enum TModalResult : int32_t {
  mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4,
  mrIgnore = 5, mrYes = 6, mrNo = 7,
};

enum class TMessageKind : uint8_t { Information, Warning, Error, Confirmation };
enum class TMessageButtons : uint8_t { Ok, OkCancel, YesNo, YesNoCancel, Cancel };

struct TMessageRequest {
  std::u16string caption;
  std::u16string text;
  TMessageKind kind = TMessageKind::Information;
  TMessageButtons buttons = TMessageButtons::Ok;
  TModalResult default_answer = mrOk;
  // A Help button beside the others, opening help_context.
  bool help_button = false;
  int32_t help_context = 0;
  // The resource string the text was made from, so that a scripted answer
  // can pick its question without matching wording; empty when none.
  std::string resource_id{};
  // The box stays above the desktop's other windows, those made or raised
  // after it too.
  bool stay_on_top = false;
};

class TMessageResponder {
public:
  virtual ~TMessageResponder() = default;
  virtual TModalResult Answer(const TMessageRequest& request) = 0;
};

// Installs the responder (nullptr restores the headless default, which
// writes the message to standard error and gives the default answer) and
// returns the previous one.
std::unique_ptr<TMessageResponder> SetMessageResponder(std::unique_ptr<TMessageResponder> responder);

// The one road every message takes.
TModalResult AskUser(const TMessageRequest& request);

// A plain box: caption, text, OK, exclamation icon.
void ShowMessageBox(const std::u16string& caption, const std::u16string& text);
void ShowErrorMessage(const std::u16string& text);

// The ready-made dialogs the Parts name.
// Says what is wrong and where when the reader noted it (read_problem.h).
void FailedToRead(const std::u16string& file_name);
// "Failed to read NAME: WHY" (NAME alone when why is empty), when the
// reason is known without the reader.
void FailedToRead(const std::u16string& file_name, const std::u16string& why);
void FailedToFind(const std::u16string& file_name);
// "Failed to save NAME", and why after a colon when why is given.
void FailedToSave(const std::u16string& file_name, const std::u16string& why = {});
// Yes (mrYes) stops the run; the default answer is No.
TModalResult RefCorpusAndKWMismatch(const std::u16string& text_name, double found, double entries);
void CantComputeKWSIfDifferentLanguages();
void StoppedWhenProcessingX(const std::u16string& what);
// True when the user agrees to save in Unicode; the default is yes.
bool OKtoSaveXInUnicode(const std::u16string& what);

}  // namespace qm::platform
