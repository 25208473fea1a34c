// The screen module's test fault (see the header).
#include "app/screen/screen_test_fault.h"

#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "app/crash_test_faults.h"

namespace qm::app {

namespace {

// Kept out of line so that the throw has a function of its own in this module.
[[gnu::noinline]] void ThrowFromScreenModuleForCrashTest() {
  throw std::runtime_error("The screen's module failed on purpose for the crash-report test.");
}

}  // namespace

// SetDisplayBackend hands back the backend it replaces; that one is kept for forwarding and put
// back by the destructor.
TScreenModuleTestFault::TScreenModuleTestFault() : fScreen(platform::SetDisplayBackend(this)) {}

TScreenModuleTestFault::~TScreenModuleTestFault() { platform::SetDisplayBackend(fScreen); }

bool TScreenModuleTestFault::Asked() {
  const char* asked = std::getenv(kCrashTestFaultVariable);
  return asked != nullptr && std::string_view(asked) == "throw-in-screen-module";
}

void TScreenModuleTestFault::Pump() { fScreen->Pump(); }

void TScreenModuleTestFault::Wait(std::optional<int64_t> deadline_ms) {
  // The exchange reads and sets the flag in one step, before the throw, so a second wait, even
  // from another thread, goes on to the screen.
  if (!fThrown.exchange(true)) ThrowFromScreenModuleForCrashTest();
  fScreen->Wait(deadline_ms);
}

void TScreenModuleTestFault::Wake() { fScreen->Wake(); }

bool TScreenModuleTestFault::AtRest() { return fScreen->AtRest(); }

}  // namespace qm::app
