// The message dialog that every routine of the program's message family
// shows: a dialog type (which gives the caption), a set of buttons with or
// without Help, a help topic and a default button, asked on the runtime's
// one message road (messages.h), so that silent runs take the default.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/rt/messages.h"

namespace qm::platform {

struct TMessageDlgOptions {
  TMessageKind kind = TMessageKind::Information;
  TMessageButtons buttons = TMessageButtons::Ok;
  bool help_button = false;
  int32_t help_context = 0;
  // None: the first button of the set is the default.
  std::optional<TModalResult> default_answer{};
};

// The caption of a dialog of that kind ("Error", "Confirm", ...).
std::u16string MessageKindCaption(TMessageKind kind);

// The answer a dialog with these buttons gives when nobody chooses.
TModalResult DefaultAnswerOf(const TMessageDlgOptions& dialog_options);

// Shows text, made from the resource string resource_id, captioned by the
// dialog type; returns the answer.
TModalResult FormCentredMessageDlg(std::string_view resource_id, std::u16string text,
                                   const TMessageDlgOptions& dialog_options);
// The same with a first text of its own in place of the type's caption.
TModalResult FormCentredMessageDlg(std::u16string first_text, std::string_view resource_id, std::u16string text,
                                   const TMessageDlgOptions& dialog_options);

}  // namespace qm::platform
