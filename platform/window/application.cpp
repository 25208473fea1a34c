// The application object, its place as the yield routine, and the message
// calls that go through it.
#include "platform/window/application.h"

#include <stdexcept>

#include "platform/rt/queued_messages.h"

namespace qm::platform {

namespace {
TApplication* gApplication = nullptr;
}  // namespace

TApplication::TApplication(TClock& clock) : fMessages(clock) {
  if (gApplication != nullptr) throw std::logic_error("there is an application object already");
  gApplication = this;
  fMessages.OnIdle = [this] {
    // A copy: the start-up idle handler replaces itself.
    const std::function<void()> idle = OnIdle;
    if (idle) idle();
  };
  fPreviousYield = SetYieldHook([this] { ProcessMessages(); });
  SetStepQueuedHook([this] { fMessages.Wake(); });
}

TApplication::~TApplication() {
  DestroyComponents();
  SetYieldHook(std::move(fPreviousYield));
  SetStepQueuedHook(nullptr);
  gApplication = nullptr;
}

void TApplication::Run() {
  // Showing activates the form, whose handlers may yield and so handle
  // queued messages before the loop below starts.
  if (fMainForm != nullptr && !fMainForm->Visible) RunAsLoopStep([this] { fMainForm->Show(); });
  fMessages.Run();
}

TApplication* Application() { return gApplication; }

bool PostMessageW(TWindowHandle window, uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  return gApplication != nullptr && gApplication->Messages().Post(window, msg, wparam, lparam);
}

intptr_t SendMessage(TWindowHandle window, uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  return TMessageLoop::Send(window, msg, wparam, lparam);
}

}  // namespace qm::platform
