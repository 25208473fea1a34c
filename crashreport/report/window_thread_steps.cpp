// Running a report's steps on the window thread (see the header).
#include "crashreport/report/window_thread_steps.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "crashreport/capture/events_record.h"
#include "crashreport/capture/intercept_signals.h"
#include "crashreport/capture/intercept_state.h"
#include "crashreport/capture/intercept_thread_state.h"
#include "platform/services/message_numbers.h"
#include "platform/window/application.h"
#include "platform/window/window_handles.h"

namespace qm::crashreport {

namespace {

// How long the window thread may take to begin a step before the report
// goes on with the dialogs' defaults: long enough for a busy loop, short
// enough that a window thread that waits for the reporting thread does
// not freeze the program for good.
constexpr auto kStartCeiling = std::chrono::seconds(60);

}  // namespace

// One step handed over at a time (the reports are serialised); a step that
// was given up before the window thread began it is skipped there.
struct TWindowThreadSteps::TShared {
  std::mutex lock;
  std::condition_variable changed;
  const std::function<void()>* step = nullptr;
  bool begun = false;
  bool done = false;
  uint32_t windowThreadID = CurrentThreadID();

  void RunPending() {
    std::unique_lock guard(lock);
    if (step == nullptr || begun) return;
    begun = true;
    const std::function<void()>* running = step;
    guard.unlock();
    changed.notify_all();
    try {
      (*running)();
    } catch (...) {
      // A failing step must not end the report.
    }
    guard.lock();
    done = true;
    changed.notify_all();
  }
};

class TWindowThreadSteps::TTarget final : public platform::TMessageTarget {
public:
  explicit TTarget(std::shared_ptr<TShared> shared)
      : fShared(std::move(shared)), fHandle(platform::RegisterWindow(*this)) {}
  ~TTarget() override { platform::UnregisterWindow(fHandle); }
  platform::TWindowHandle Handle() const { return fHandle; }

  void WindowProc(platform::TMessage& message) override {
    if (message.Msg == platform::QM_RUN_REPORT_STEP) fShared->RunPending();
  }

private:
  const std::shared_ptr<TShared> fShared;
  const platform::TWindowHandle fHandle;
};

TWindowThreadSteps::TWindowThreadSteps()
    : fShared(std::make_shared<TShared>()), fTarget(std::make_unique<TTarget>(fShared)) {}

TWindowThreadSteps::~TWindowThreadSteps() = default;

bool TWindowThreadSteps::OnWindowThread() const { return CurrentThreadID() == fShared->windowThreadID; }

bool TWindowThreadSteps::Run(const std::function<void()>& step) {
  if (OnWindowThread()) {
    step();
    return true;
  }
  if (RunInFaultedThread(fShared->windowThreadID, step)) return true;
  // The exception's own thread, not waiting in a fault that takes steps: it
  // is frozen, or stopped where its loop cannot run.
  const TCrashExceptionRecord* record = ActiveExceptionRecord();
  if (record != nullptr && record->ExceptionThreadID == fShared->windowThreadID) return false;
  std::unique_lock guard(fShared->lock);
  fShared->step = &step;
  fShared->begun = false;
  fShared->done = false;
  guard.unlock();
  if (!platform::PostMessageW(fTarget->Handle(), platform::QM_RUN_REPORT_STEP, 0, 0)) {
    guard.lock();
    fShared->step = nullptr;
    return false;
  }
  guard.lock();
  const bool begun = fShared->changed.wait_for(guard, kStartCeiling, [&] { return fShared->begun; });
  if (!begun) {
    fShared->step = nullptr;
    return false;
  }
  fShared->changed.wait(guard, [&] { return fShared->done; });
  fShared->step = nullptr;
  return true;
}

}  // namespace qm::crashreport
