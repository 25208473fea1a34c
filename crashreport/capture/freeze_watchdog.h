// The freeze watchdog: a program whose main thread stops answering raises
// no exception, so a thread of the library asks the main loop, at short
// intervals, to handle an empty request. When the main loop has not
// answered for FreezeTimeout seconds, the main thread is stopped for as
// long as its registers and stack words are copied, let go again, and an
// EFrozenApplication is reported at the instruction it was stopped at,
// through the normal road of every exception. A thread that stays frozen is
// reported again after the next full FreezeTimeout.
//
// The silence is measured on a monotonic clock from the start of the first
// unanswered request, so requests that fail at once do not make a freeze
// of a program that merely has no main window yet.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "crashreport/capture/central_threads.h"
#include "crashreport/capture/intercept_handler.h"

namespace qm::crashreport {

// The exception a freeze is reported as.
class EFrozenApplication : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The program's main loop as the watchdog sees it; the window layer
// installs one.
class TMainLoopProbe {
public:
  enum class TAnswer : uint8_t { paAnswered, paTimedOut, paNoMainWindow };
  virtual ~TMainLoopProbe() = default;
  // Hands the main loop an empty request and waits up to timeout for it to
  // be handled.
  virtual TAnswer Probe(std::chrono::milliseconds timeout) = 0;
};
void SetMainLoopProbe(std::shared_ptr<TMainLoopProbe> probe);

using TFreezeClock = std::chrono::steady_clock;

struct TFreezeWatchdogSettings {
  std::shared_ptr<TMainLoopProbe> Probe;  // null: no main window
  std::chrono::milliseconds ProbeTimeout{50};
  // The wait between looks for a main window; six of them follow an answer.
  std::chrono::milliseconds PollStep{50};
  // Read anew at every request.
  std::function<std::chrono::milliseconds()> FreezeTimeout;
  // The monotonic clock unless a test gives a fake one.
  std::function<TFreezeClock::time_point()> Now = [] { return TFreezeClock::now(); };
  TThreadControl* ThreadControl = nullptr;  // null: the signal control
  uint32_t MainThreadID = 0;
  uintptr_t MainThreadStackTop = 0;
  std::function<std::string()> FreezeMessage;
  // Where the freeze goes; the stack words it names are a copy that lives
  // for the call.
  std::function<void(const TRaisedException& raised)> Report;
};

// The settings of this process: the probe installed at each request, the library's own
// options (FreezeTimeout, the freeze message), the main thread and
// HandleRaisedException.
TFreezeWatchdogSettings ProcessFreezeWatchdogSettings();

// The watchdog thread. Told to terminate, it ends at its next step; it is
// waited for, never killed.
class TFreezeThread {
public:
  explicit TFreezeThread(TFreezeWatchdogSettings settings);
  ~TFreezeThread();
  TFreezeThread(const TFreezeThread&) = delete;
  TFreezeThread& operator=(const TFreezeThread&) = delete;

  void Start();
  void Terminate();
  void WaitFor();

private:
  void Execute();
  // Waits; false when told to terminate meanwhile.
  bool Pause(std::chrono::milliseconds duration);
  bool Terminated();
  void ReportFreeze();

  const TFreezeWatchdogSettings fSettings;
  std::mutex fLock;
  std::condition_variable fTerminateRequested;
  bool fTerminated = false;
  std::thread fThread;
};

// Starts the process's watchdog when the library's options turn it on and
// none runs; stops it and waits for its end.
void StartFreezeWatchdog();
void StopFreezeWatchdog();
bool FreezeWatchdogRunning();

}  // namespace qm::crashreport
