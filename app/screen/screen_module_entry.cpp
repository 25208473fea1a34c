// The entry points of the screen's module (see app/screen_module.h): the
// GTK backend's display, made and ended for the program that loaded it.
#include <memory>

#include "app/screen_module.h"
#include "platform/gtk/screen_display.h"

extern "C" void* qm_open_screen_display() {
  auto display = std::make_unique<qm::platform::TScreenDisplay>();
  return display->OnScreen() ? display.release() : nullptr;
}

extern "C" void qm_close_screen_display(void* display) {
  delete static_cast<qm::platform::TScreenDisplay*>(display);
}
