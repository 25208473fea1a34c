// TScreenDisplay: where the program's windows go, chosen once at start-up.
// On the screen when $DISPLAY or $WAYLAND_DISPLAY names one, unless
// QM_PLATFORM=headless; headless otherwise, and also when the screen named
// cannot be opened (said on standard error). On the screen the forms become
// GTK windows, messages, file and print dialogs the desktop's, the
// clipboard the desktop's, the desktop's size, work area, monitors and
// resolution the layer's screen, and crash reports' screenshots are read
// from the screen.
// Everything goes back to headless when the object goes.
#pragma once

#include <memory>

#include "platform/rt/messages.h"
#include "platform/window/desktop_pictures.h"
#include "platform/window/file_chooser.h"
#include "platform/window/keyboard_layout.h"
#include "platform/window/screen_choice.h"

namespace qm::platform {

namespace gtk {
class TGtkBackend;
class TGtkPrinting;
}

class TScreenDisplay {
public:
  TScreenDisplay();
  ~TScreenDisplay();
  TScreenDisplay(const TScreenDisplay&) = delete;
  TScreenDisplay& operator=(const TScreenDisplay&) = delete;

  bool OnScreen() const { return fBackend != nullptr; }

private:
  std::unique_ptr<gtk::TGtkBackend> fBackend;
  std::unique_ptr<gtk::TGtkPrinting> fPrinting;
  std::unique_ptr<TMessageResponder> fHeadlessMessages;
  std::unique_ptr<TFileChooserResponder> fHeadlessChooser;
  std::shared_ptr<TDesktopPictures> fHeadlessPictures;
  TKeyboardLayoutSwitcher fHeadlessKeyboard;
};

}  // namespace qm::platform
