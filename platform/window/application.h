// TApplication: the program's one application object. It owns the forms
// made through CreateForm (the first becomes the main form) and the message
// loop, and while it exists the runtime's yield routine (MyYieldProcess)
// handles the queued messages.
//
// PostMessageW and SendMessage reach any window of this process through it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "platform/rt/globals.h"
#include "platform/window/clock.h"
#include "platform/window/component.h"
#include "platform/window/form.h"
#include "platform/window/message_loop.h"

namespace qm::platform {

class TApplication : public TComponent {
public:
  // Raises std::logic_error while another application object exists. The
  // clock must outlive the application.
  explicit TApplication(TClock& clock = SystemClock());
  // Destroys the forms first, then gives the yield routine back.
  ~TApplication() override;

  std::u16string Title;

  // The first form made through CreateForm; nullptr before.
  TForm* MainForm() const { return fMainForm; }

  // Makes a T owned by the application; OnCreate runs once it is complete.
  template <class T, class... Args>
  T& CreateForm(Args&&... args) {
    T& form = Create<T>(std::forward<Args>(args)...);
    if (fMainForm == nullptr) fMainForm = &form;
    if (form.OnCreate) form.OnCreate();
    return form;
  }

  void ProcessMessages() { fMessages.ProcessMessages(); }
  // Shows the main form and handles messages until Terminate.
  void Run();
  void Terminate() { fMessages.Terminate(); }
  bool Terminated() const { return fMessages.Terminated(); }

  // Called once each time the queue has been emptied; it may replace itself.
  std::function<void()> OnIdle;

  TMessageLoop& Messages() { return fMessages; }

private:
  TMessageLoop fMessages;
  TForm* fMainForm = nullptr;
  TYieldHook fPreviousYield;
};

// The application object; nullptr while there is none.
TApplication* Application();

// Queues the message for the window; false when there is no application
// or the window is not one of this process's.
bool PostMessageW(TWindowHandle window, uint32_t msg, uintptr_t wparam, intptr_t lparam);
// The window's answer; 0 when the window is not one of this process's.
intptr_t SendMessage(TWindowHandle window, uint32_t msg, uintptr_t wparam, intptr_t lparam);

}  // namespace qm::platform
