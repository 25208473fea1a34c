// Timers on the application's message loop.
#include "platform/window/timer.h"

#include "platform/window/application.h"
#include "platform/services/message_numbers.h"

namespace qm::platform {

namespace {
// Ties one window handle to one timer of the application's message loop. The constructor and both
// setters go through UpdateTimer, which kills the loop's timer and sets it afresh if it should
// run; its WM_TIMER messages come back through WindowProc to OnTimer.
constexpr uintptr_t kTimerId = 1;
}

TTimer::TTimer() : fHandle(RegisterWindow(*this)) { UpdateTimer(); }

TTimer::~TTimer() {
  // Stops the loop's timer while the handle is still registered.
  SetEnabled(false);
  UnregisterWindow(fHandle);
}

void TTimer::SetInterval(int64_t interval_ms) {
  fInterval = interval_ms;
  UpdateTimer();
}

void TTimer::SetEnabled(bool enabled) {
  fEnabled = enabled;
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  TApplication* application = Application();
  // The settings are kept, but an application made later starts nothing until a setter is called
  // again.
  if (application == nullptr) {
    fRunning = false;
    return;
  }
  application->Messages().KillTimer(fHandle, kTimerId);
  fRunning = fEnabled && fInterval > 0 && application->Messages().SetTimer(fHandle, kTimerId, fInterval);
}

void TTimer::WindowProc(TMessage& message) {
  if (message.Msg == WM_TIMER && OnTimer) OnTimer();
}

}  // namespace qm::platform
