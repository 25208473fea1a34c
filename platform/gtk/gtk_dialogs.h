// The desktop's dialogs as the layer's responders: message and question
// boxes as GTK message dialogs with the request's buttons and default, and
// the open, save and folder dialogs through GTK's native file chooser. Each
// runs modal over the program's top window on the layer's own message
// loop, so that posted messages and timers go on meanwhile.
#pragma once

#include <functional>
#include <memory>

#include "platform/rt/messages.h"
#include "platform/window/file_chooser.h"

namespace qm::platform::gtk {

// A dialog stands over the program's windows: windows_up_to_date brings
// them in step with the forms first.
std::unique_ptr<TMessageResponder> MakeMessageDialogResponder(std::function<void()> windows_up_to_date);
std::unique_ptr<TFileChooserResponder> MakeFileChooserResponder(std::function<void()> windows_up_to_date);

}  // namespace qm::platform::gtk
