// The dialogs of a scripted run: messages and file dialogs take their
// answer from the answers file, else from the dialog before (a person,
// when there is a screen) or, without a screen, the default: the message's
// default button, a save dialog's proposed name in the output folder, a
// cancelled open dialog. Every question and answer goes to the transcript.
#pragma once

#include <memory>
#include <string>

#include "platform/rt/messages.h"
#include "platform/window/file_chooser.h"
#include "platform/window/script_answers.h"
#include "platform/window/script_transcript.h"

namespace qm::platform {

// How many dialogs the person is answering on the screen now; while any
// is, the script waits.
class TDialogsOnScreen {
public:
  bool Any() const { return fShown > 0; }

  // One dialog shown to the person for the guard's life.
  class TShown {
  public:
    explicit TShown(TDialogsOnScreen& dialogs) : fDialogs(dialogs) { ++fDialogs.fShown; }
    ~TShown() { --fDialogs.fShown; }
    TShown(const TShown&) = delete;
    TShown& operator=(const TShown&) = delete;

  private:
    TDialogsOnScreen& fDialogs;
  };

private:
  int fShown = 0;
};

class TScriptMessageResponder : public TMessageResponder {
public:
  TScriptMessageResponder(TScriptAnswers& answers, TScriptTranscript& transcript, TDialogsOnScreen& on_screen,
                          std::unique_ptr<TMessageResponder> previous);
  TModalResult Answer(const TMessageRequest& request) override;
  std::unique_ptr<TMessageResponder> TakePrevious() { return std::move(fPrevious); }

private:
  TScriptAnswers& fAnswers;
  TScriptTranscript& fTranscript;
  TDialogsOnScreen& fOnScreen;
  std::unique_ptr<TMessageResponder> fPrevious;
};

class TScriptFileChooser : public TFileChooserResponder {
public:
  // out_folder: where a save dialog without an answer saves; empty: such a
  // dialog is cancelled.
  TScriptFileChooser(TScriptAnswers& answers, TScriptTranscript& transcript, TDialogsOnScreen& on_screen,
                     std::string out_folder, std::unique_ptr<TFileChooserResponder> previous);
  TFileDialogAnswer Answer(const TFileDialogRequest& request) override;
  std::unique_ptr<TFileChooserResponder> TakePrevious() { return std::move(fPrevious); }

private:
  TFileDialogAnswer DefaultAnswer(const TFileDialogRequest& request);

  TScriptAnswers& fAnswers;
  TScriptTranscript& fTranscript;
  TDialogsOnScreen& fOnScreen;
  std::string fOutFolder;
  std::unique_ptr<TFileChooserResponder> fPrevious;
};

// The answer's modal result (ok, cancel, yes, no, abort, retry, ignore);
// mrNone for any other text.
TModalResult ModalResultOfAnswer(const std::string& answer);
std::string AnswerOfModalResult(TModalResult result);
// The file's full name: relative ones inside folder (the working folder
// when folder is empty); always absolute.
std::string InFolder(const std::string& folder, const std::string& file);

}  // namespace qm::platform
