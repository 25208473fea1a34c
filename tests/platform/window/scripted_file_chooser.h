// A file chooser that answers every dialog from a script and keeps every
// request, installed for the life of a test.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/window/file_chooser.h"

namespace qm::platform::testing {

class TScriptedFileChooser {
public:
  explicit TScriptedFileChooser(TFileDialogAnswer answer)
      : fPrevious(SetFileChooserResponder(std::make_unique<TChooser>(std::move(answer), fRequests))) {}
  ~TScriptedFileChooser() { SetFileChooserResponder(std::move(fPrevious)); }
  const std::vector<TFileDialogRequest>& Requests() const { return fRequests; }

private:
  class TChooser : public TFileChooserResponder {
  public:
    TChooser(TFileDialogAnswer answer, std::vector<TFileDialogRequest>& requests)
        : fAnswer(std::move(answer)), fRequests(requests) {}
    TFileDialogAnswer Answer(const TFileDialogRequest& request) override {
      fRequests.push_back(request);
      return fAnswer;
    }

  private:
    TFileDialogAnswer fAnswer;
    std::vector<TFileDialogRequest>& fRequests;
  };

  std::vector<TFileDialogRequest> fRequests;
  std::unique_ptr<TFileChooserResponder> fPrevious;
};

}  // namespace qm::platform::testing
