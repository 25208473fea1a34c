// The main loop's exception handler and the freeze watchdog's probe.
#include "app/crash_main_loop.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

#include "app/crash_handlers.h"
#include "app/crash_report_settings.h"
#include "app/crash_test_faults.h"
#include "crashreport/capture/freeze_watchdog.h"
#include "crashreport/capture/intercept_terminate.h"
#include "crashreport/capture/manager_exception_manager.h"
#include "crashreport/capture/safety_objects.h"
#include "platform/rt/messages.h"
#include "platform/rt/utf.h"
#include "platform/services/message_numbers.h"
#include "platform/window/application.h"
#include "platform/window/message_loop.h"

namespace qm::app {

namespace {

// A window of its own that the watchdog posts empty requests to: the loop
// answers one by handling it.
class TMainLoopProbe final : public crashreport::TMainLoopProbe, public platform::TMessageTarget {
 public:
  // Registers the window whose messages arrive in WindowProc; the destructor gives up the same
  // handle. The asking thread in Probe and the loop in WindowProc meet in fAsked and fHandled,
  // both guarded by fLock.
  TMainLoopProbe() : fHandle(platform::RegisterWindow(*this)) {}
  ~TMainLoopProbe() override { platform::UnregisterWindow(fHandle); }

  TAnswer Probe(std::chrono::milliseconds timeout) override {
    std::unique_lock lock(fLock);
    const platform::TApplication* application = platform::Application();
    if (application == nullptr || application->MainForm() == nullptr) return TAnswer::paNoMainWindow;
    // The number tells an answer from a late one: if 3 timed out and is answered while 4 is
    // awaited, fHandled becomes 3, 3 >= 4 fails and the wait goes on.
    const uintptr_t request = ++fAsked;
    if (!platform::PostMessageW(fHandle, platform::QM_LOOP_PROBE, request, 0)) return TAnswer::paNoMainWindow;
    // The lock has been held since before the post, so WindowProc can record no answer until
    // wait_for gives it up.
    return fAnswered.wait_for(lock, timeout, [&] { return fHandled >= request; }) ? TAnswer::paAnswered
                                                                                   : TAnswer::paTimedOut;
  }

  void WindowProc(platform::TMessage& message) override {
    if (message.Msg != platform::QM_LOOP_PROBE) return;
    {
      std::lock_guard lock(fLock);
      // Requests that timed out are answered late; the newest counts.
      fHandled = std::max(fHandled, message.WParam);
    }
    fAnswered.notify_all();
  }

 private:
  const platform::TWindowHandle fHandle;
  std::mutex fLock;
  std::condition_variable fAnswered;
  uintptr_t fAsked = 0;
  uintptr_t fHandled = 0;
};

// The pointer must be the address of a std::exception, which a cast from void cannot check. An
// empty what() is replaced by the class name, so the user does not get a blank message.
std::u16string MessageOf(const void* exception) {
  const std::string text = static_cast<const std::exception*>(exception)->what();
  return platform::Utf8ToUtf16(text.empty() ? crashreport::SafeClassName(exception) : text);
}

}  // namespace

bool HandleMainLoopException() {
  // Null outside a catch block, so this must run while the exception is being handled. Both
  // pointers live to the end of the function, and an object they hold outlives the raw pointer.
  const std::exception_ptr current = std::current_exception();
  std::exception_ptr substitute;
  const void* exception = crashreport::CurrentExceptionObject(current, substitute);
  if (exception == nullptr || crashreport::IsObjectOfClassName(exception, crashreport::kAbortClassName)) return true;
  if (crashreport::HandleCaughtException(current, crashreport::TRaiserType::rtLocal))
    platform::ShowErrorMessage(MessageOf(exception));
  return true;
}

void JoinCrashReportsToMainLoop() {
  // Comes before the settings because their folder line may replace this choice; the other way
  // round it would be overwritten.
  ChooseCrashReportFolder();
  LoadCrashReportSettings();
  platform::SetLoopExceptionHandler(HandleMainLoopException);
  crashreport::SetMainLoopProbe(std::make_shared<TMainLoopProbe>());
  // Comes last, when the loop's handler and the probe are in place to notice the fault.
  InjectCrashTestFaultWhenAsked();
}

void LeaveCrashReportsFromMainLoop() {
  crashreport::SetMainLoopProbe(nullptr);
  platform::SetLoopExceptionHandler(nullptr);
}

}  // namespace qm::app
