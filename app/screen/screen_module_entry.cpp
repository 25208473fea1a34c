// The entry points of the screen's module (see app/screen_module.h): the
// GTK backend's display, made and ended for the program that loaded it.
#include <memory>

#include "app/screen/screen_test_fault.h"
#include "app/screen_module.h"
#include "platform/gtk/screen_display.h"

namespace {

struct TModuleDisplay {
  qm::platform::TScreenDisplay Display;
  // Goes before the display, whose backend it stands in front of.
  std::unique_ptr<qm::app::TScreenModuleTestFault> TestFault;
};

}  // namespace

extern "C" void* qm_open_screen_display() {
  auto display = std::make_unique<TModuleDisplay>();
  if (!display->Display.OnScreen()) return nullptr;
  if (qm::app::TScreenModuleTestFault::Asked()) display->TestFault = std::make_unique<qm::app::TScreenModuleTestFault>();
  return display.release();
}

extern "C" void qm_close_screen_display(void* display) {
  delete static_cast<TModuleDisplay*>(display);
}
