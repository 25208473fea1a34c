// Message dialogs of the message family, on the runtime's message road.
#include "platform/rt/message_dialog.h"

#include <utility>

#include "platform/rt/resources.h"

namespace qm::platform {

std::u16string MessageKindCaption(TMessageKind kind) {
  switch (kind) {
    case TMessageKind::Warning: return ResourceText("_QMWarning");
    case TMessageKind::Error: return ResourceText("_QMError");
    case TMessageKind::Confirmation: return ResourceText("_QMConfirm");
    case TMessageKind::Information: break;
  }
  return ResourceText("_QMInformation");
}

TModalResult DefaultAnswerOf(const TMessageDlgSpec& dialog_spec) {
  if (dialog_spec.default_answer) return *dialog_spec.default_answer;
  switch (dialog_spec.buttons) {
    case TMessageButtons::Ok:
    case TMessageButtons::OkCancel: return mrOk;
    case TMessageButtons::YesNo:
    case TMessageButtons::YesNoCancel: return mrYes;
    case TMessageButtons::Cancel: break;
  }
  return mrCancel;
}

TModalResult FormCentredMessageDlg(std::string_view resource_id, std::u16string text,
                                   const TMessageDlgSpec& dialog_spec) {
  return FormCentredMessageDlg(MessageKindCaption(dialog_spec.kind), resource_id, std::move(text), dialog_spec);
}

TModalResult FormCentredMessageDlg(std::u16string first_text, std::string_view resource_id, std::u16string text,
                                   const TMessageDlgSpec& dialog_spec) {
  TMessageRequest request;
  request.caption = std::move(first_text);
  request.text = std::move(text);
  request.kind = dialog_spec.kind;
  request.buttons = dialog_spec.buttons;
  request.default_answer = DefaultAnswerOf(dialog_spec);
  request.help_button = dialog_spec.help_button;
  request.help_context = dialog_spec.help_context;
  request.resource_id = resource_id;
  return AskUser(request);
}

}  // namespace qm::platform
