// The desktop's dialogs as the layer's responders: message and question
// boxes as GTK message dialogs with the request's buttons and default, and
// the open, save and folder dialogs through GTK's native file chooser. Each
// runs modal over the program's top window on the layer's own message
// loop, so that posted messages and timers go on meanwhile.
#pragma once

#include <memory>

#include "platform/rt/messages.h"
#include "platform/window/file_chooser.h"

namespace qm::platform::gtk {

std::unique_ptr<TMessageResponder> MakeMessageDialogResponder();
std::unique_ptr<TFileChooserResponder> MakeFileChooserResponder();

}  // namespace qm::platform::gtk
