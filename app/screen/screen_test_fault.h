// A test hook, not a feature: with QM_INTERNAL_CRASH_TEST_FAULT set to
// throw-in-screen-module (app/crash_test_faults.h) the screen's module
// throws, once, from its own code while the main loop waits for the
// screen. The end-to-end tests thus see an exception made in a module that
// was loaded after the crash-report library started.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "platform/window/display_backend.h"

namespace qm::app {

// While it lives, the loops wait through it: its first wait throws, every
// other call is the screen's.
class TScreenModuleTestFault final : public platform::TDisplayBackend {
 public:
  TScreenModuleTestFault();
  ~TScreenModuleTestFault() override;
  TScreenModuleTestFault(const TScreenModuleTestFault&) = delete;
  TScreenModuleTestFault& operator=(const TScreenModuleTestFault&) = delete;

  // True when the test variable asks for this fault.
  static bool Asked();

  void Pump() override;
  void Wait(std::optional<int64_t> deadline_ms) override;
  void Wake() override;
  bool AtRest() override;

 private:
  platform::TDisplayBackend* const fScreen;
  std::atomic<bool> fThrown{false};
};

}  // namespace qm::app
