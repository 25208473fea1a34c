// The installed file-chooser responder; the headless one cancels.
#include "platform/window/file_chooser.h"

#include <utility>

namespace qm::platform {

namespace {

// Routes each file dialog request to one replaceable responder, held in a function's static and
// starting as a headless one that answers with no files chosen and the request's filter unchanged.
class THeadlessFileChooser final : public TFileChooserResponder {
public:
  TFileDialogAnswer Answer(const TFileDialogRequest& request) override {
    TFileDialogAnswer cancelled;
    cancelled.filter_index = request.filter_index;
    return cancelled;
  }
};

std::unique_ptr<TFileChooserResponder>& Responder() {
  static std::unique_ptr<TFileChooserResponder> responder = std::make_unique<THeadlessFileChooser>();
  return responder;
}

}  // namespace

// Null puts the headless responder back, so ChooseFiles always has one to call. The caller gets
// the previous one to own or restore.
std::unique_ptr<TFileChooserResponder> SetFileChooserResponder(std::unique_ptr<TFileChooserResponder> responder) {
  if (!responder) responder = std::make_unique<THeadlessFileChooser>();
  return std::exchange(Responder(), std::move(responder));
}

TFileDialogAnswer ChooseFiles(const TFileDialogRequest& request) { return Responder()->Answer(request); }

}  // namespace qm::platform
