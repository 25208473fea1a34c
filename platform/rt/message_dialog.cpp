// Message dialogs of the message family, on the runtime's message road.
#include "platform/rt/message_dialog.h"

#include <utility>

#include "platform/rt/resources.h"

namespace qm::platform {

// Turns a set of dialog options into one TMessageRequest and passes it to AskUser. The overload
// without a first text looks up the caption for the kind and calls the other overload, which fills
// the request, so both take the same path. The default answer is settled before asking, because
// AskUser may return it without showing anything.
std::u16string MessageKindCaption(TMessageKind kind) {
  switch (kind) {
    case TMessageKind::Warning: return ResourceText("_QMWarning");
    case TMessageKind::Error: return ResourceText("_QMError");
    case TMessageKind::Confirmation: return ResourceText("_QMConfirm");
    case TMessageKind::Information: break;
  }
  return ResourceText("_QMInformation");
}

TModalResult DefaultAnswerOf(const TMessageDlgOptions& dialog_options) {
  // An explicit answer is used as given, without being compared with the buttons; the switch only
  // serves callers that left it empty.
  if (dialog_options.default_answer) return *dialog_options.default_answer;
  switch (dialog_options.buttons) {
    case TMessageButtons::Ok:
    case TMessageButtons::OkCancel: return mrOk;
    case TMessageButtons::YesNo:
    case TMessageButtons::YesNoCancel: return mrYes;
    case TMessageButtons::Cancel: break;
  }
  return mrCancel;
}

TModalResult FormCentredMessageDlg(std::string_view resource_id, std::u16string text,
                                   const TMessageDlgOptions& dialog_options) {
  return FormCentredMessageDlg(MessageKindCaption(dialog_options.kind), resource_id, std::move(text), dialog_options);
}

TModalResult FormCentredMessageDlg(std::u16string first_text, std::string_view resource_id, std::u16string text,
                                   const TMessageDlgOptions& dialog_options) {
  TMessageRequest request;
  request.caption = std::move(first_text);
  request.text = std::move(text);
  request.kind = dialog_options.kind;
  request.buttons = dialog_options.buttons;
  // The request holds a plain answer, not an optional one: YesNo with no default given is stored
  // as mrYes.
  request.default_answer = DefaultAnswerOf(dialog_options);
  request.help_button = dialog_options.help_button;
  request.help_context = dialog_options.help_context;
  request.resource_id = resource_id;
  return AskUser(request);
}

}  // namespace qm::platform
