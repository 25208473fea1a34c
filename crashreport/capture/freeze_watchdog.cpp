// The freeze watchdog's loop, its report of a freeze, and the process's one
// watchdog.
#include "crashreport/capture/freeze_watchdog.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "crashreport/capture/hook_threads.h"
#include "crashreport/capture/intercept_thread_state.h"
#include "crashreport/capture/lists_modules.h"
#include "crashreport/capture/lists_runtime.h"
#include "crashreport/capture/manager_options.h"
#include "crashreport/capture/options_ex.h"
#include "crashreport/capture/stack_memory.h"
#include "crashreport/capture/stack_scan.h"
#include "crashreport/capture/utils_modules.h"

namespace qm::crashreport {
namespace {

// Watches the main loop from a thread of its own: Execute probes it repeatedly, and once the
// probes have gone unanswered for the freeze timeout, ReportFreeze copies the main thread's
// registers and stack and hands them to the Report callback. StartFreezeWatchdog builds a
// TFreezeThread from the process settings; StopFreezeWatchdog takes it out and joins it. One lock
// guards the installed probe, which may be replaced while the watchdog runs, and another guards
// the watchdog pointer. Each TFreezeThread has its own lock for the terminate flag.
constexpr int kPollStepsAfterAnswer = 6;
constexpr std::chrono::seconds kTimeoutWithoutOptions{60};

std::mutex gProbeLock;
std::shared_ptr<TMainLoopProbe> gProbe;

std::mutex gWatchdogLock;
// Declared after gProbe, so at static destruction it goes first and joins its thread while the
// probe and its lock still exist.
std::unique_ptr<TFreezeThread> gWatchdog;

std::shared_ptr<TMainLoopProbe> InstalledProbe() {
  std::lock_guard lock(gProbeLock);
  // The copy keeps the probe alive if SetMainLoopProbe replaces it meanwhile, and lets the caller
  // wait for an answer without holding the lock.
  return gProbe;
}

// The probe installed at the time of each request: the program's main loop
// exists only some time after the library has started its watchdog, and
// goes before the library stops it.
class TInstalledProbe final : public TMainLoopProbe {
public:
  TAnswer Probe(std::chrono::milliseconds timeout) override {
    const std::shared_ptr<TMainLoopProbe> probe = InstalledProbe();
    return probe ? probe->Probe(timeout) : TAnswer::paNoMainWindow;
  }
};

std::chrono::milliseconds FreezeTimeoutOfOptions() {
  try {
    // A negative option counts as 0, and with 0 the first unanswered probe is already a freeze.
    return std::chrono::seconds(std::max(CurrentCrashLogOptions().FreezeTimeout(), 0));
  } catch (const ECrashLogAssertion&) {
    return kTimeoutWithoutOptions;
  }
}

std::string FreezeMessageOfOptions() {
  try {
    return CurrentCrashLogOptions().GetExpandedCustomizedText(TMessageType::mtException_AntiFreeze);
  } catch (const ECrashLogAssertion&) {
    return "The application seems to be frozen.";
  }
}

uintptr_t MainThreadStackTopOfRegister() {
  if (!KnownThreads)
    return 0;
  const int index = KnownThreads->FindByThreadID(MainThreadID());
  const std::optional<TCrashThreadInfo> main = KnownThreads->GetItem(index);
  // A top of 0 fails the comparison with Rsp in ReportFreeze, so a main thread missing from the
  // register gets no report.
  return main ? main->TopOfStack : 0;
}

// Sets QuickModuleRegistration for a scope.
class TQuickRegistration {
public:
  TQuickRegistration() : fBefore(QuickModuleRegistration.exchange(true)) {}
  ~TQuickRegistration() { QuickModuleRegistration = fBefore; }
  TQuickRegistration(const TQuickRegistration&) = delete;
  TQuickRegistration& operator=(const TQuickRegistration&) = delete;

private:
  bool fBefore;
};

bool FreezeActivateOfOptions() {
  try {
    return CurrentCrashLogOptions().FreezeActivate();
  } catch (const ECrashLogAssertion&) {
    return false;
  }
}

}  // namespace

void SetMainLoopProbe(std::shared_ptr<TMainLoopProbe> probe) {
  std::lock_guard lock(gProbeLock);
  gProbe = std::move(probe);
}

TFreezeWatchdogSettings ProcessFreezeWatchdogSettings() {
  TFreezeWatchdogSettings settings;
  settings.Probe = std::make_shared<TInstalledProbe>();
  settings.FreezeTimeout = FreezeTimeoutOfOptions;
  // The thread ID and stack top are taken once, here, so the main thread has to be registered by
  // now; the timeout and message are functions and read the options at each call.
  settings.MainThreadID = MainThreadID();
  settings.MainThreadStackTop = MainThreadStackTopOfRegister();
  settings.FreezeMessage = FreezeMessageOfOptions;
  settings.Report = [](const TRaisedException& raised) { HandleRaisedException(raised); };
  return settings;
}

TFreezeThread::TFreezeThread(TFreezeWatchdogSettings settings) : fSettings(std::move(settings)) {}

TFreezeThread::~TFreezeThread() {
  Terminate();
  // A std::thread destroyed while joinable ends the process, so the join has to come before the
  // members go.
  WaitFor();
}

void TFreezeThread::Start() {
  const TLibraryThreadStart own;
  // Meant for one call per object: assigning over a joinable thread calls std::terminate, and
  // fTerminated is not set back.
  fThread = std::thread([this] { Execute(); });
}

void TFreezeThread::Terminate() {
  {
    // Setting the flag under fLock keeps Pause from missing the wake-up between testing the flag
    // and starting to wait.
    std::lock_guard lock(fLock);
    fTerminated = true;
  }
  fTerminateRequested.notify_all();
}

void TFreezeThread::WaitFor() {
  if (fThread.joinable())
    fThread.join();
}

bool TFreezeThread::Terminated() {
  std::lock_guard lock(fLock);
  return fTerminated;
}

bool TFreezeThread::Pause(std::chrono::milliseconds duration) {
  std::unique_lock lock(fLock);
  return !fTerminateRequested.wait_for(lock, duration, [this] { return fTerminated; });
}

void TFreezeThread::Execute() {
  using TAnswer = TMainLoopProbe::TAnswer;
  std::optional<TFreezeClock::time_point> silentSince;
  while (!Terminated()) {
    const TFreezeClock::time_point asked = fSettings.Now();
    const TAnswer answer =
        fSettings.Probe ? fSettings.Probe->Probe(fSettings.ProbeTimeout) : TAnswer::paNoMainWindow;
    if (answer != TAnswer::paTimedOut) {
      silentSince.reset();
      // With the default settings this waits 6 * 50 = 300 ms after an answer and 50 ms without a
      // window. The result is not needed, since the loop condition tests the flag.
      Pause(answer == TAnswer::paAnswered ? fSettings.PollStep * kPollStepsAfterAnswer : fSettings.PollStep);
      continue;
    }
    // The wait of the first unanswered probe counts towards the silence. No pause follows a
    // timeout, as the probe has waited already: at 50 ms each, 60 s of silence takes about 1200
    // probes.
    if (!silentSince)
      silentSince = asked;
    const auto timeout = fSettings.FreezeTimeout ? fSettings.FreezeTimeout() : FreezeTimeoutOfOptions();
    if (fSettings.Now() - *silentSince < timeout || Terminated())
      continue;
    ReportFreeze();
    silentSince.reset();
  }
}

// The main thread is stopped only while its registers and stack words are
// copied into a buffer taken beforehand: the report allocates, reads debug
// data and may show a dialog, and a stopped main thread holding the
// allocator's or a file's lock would make it wait for ever.
void TFreezeThread::ReportFreeze() {
  std::vector<uint8_t> words(kMaximumScannedStackBytes);
  TCpuContext context;
  std::size_t size = 0;
  TThreadControl& control = fSettings.ThreadControl ? *fSettings.ThreadControl : SignalThreadControl();
  TThreadRaiseState& state = ThreadRaiseState();
  state.InsideLibraryHandling = true;
  {
    TPausedThreads mainThread(control);
    mainThread.Reserve(1);
    if (mainThread.Pause(fSettings.MainThreadID, context) && context.Rip != 0 && context.Rsp != 0 &&
        fSettings.MainThreadStackTop > context.Rsp) {
      // Copies from Rsp upwards, so a stack larger than the buffer loses its outermost callers,
      // not the innermost. With Rsp 0x7000 and a top of 0x7800, 0x800 bytes are wanted.
      const std::size_t wanted = std::min<std::size_t>(fSettings.MainThreadStackTop - context.Rsp, words.size());
      if (ProcessStackMemory().Read(uintptr_t(context.Rsp), words.data(), wanted))
        size = wanted;
    }
  }
  if (size != 0 && fSettings.Report) {
    const EFrozenApplication frozen(fSettings.FreezeMessage ? fSettings.FreezeMessage() : std::string());
    TRaisedException raised;
    raised.Obj = &frozen;
    raised.Addr = uintptr_t(context.Rip);
    raised.StackPoint = reinterpret_cast<uintptr_t>(words.data());
    // The bounds lie in the copy while Context keeps the original Rsp: the word from address a
    // stands at StackPoint + (a - Rsp).
    raised.TopOfStack = raised.StackPoint + size;
    raised.Context = &context;
    raised.RaiserType = TRaiserType::rtLocal;
    raised.ModuleHandle = LibraryModuleHandle();
    raised.ReportedThreadID = fSettings.MainThreadID;
    try {
      fSettings.Report(raised);
    } catch (...) {
      // A failed report does not stop the watching.
    }
  }
  state.InsideLibraryHandling = false;
}

void StartFreezeWatchdog() {
  const TQuickRegistration quick;
  std::lock_guard lock(gWatchdogLock);
  if (RunningInIDE() || gWatchdog || !FreezeActivateOfOptions())
    return;
  gWatchdog = std::make_unique<TFreezeThread>(ProcessFreezeWatchdogSettings());
  gWatchdog->Start();
}

void StopFreezeWatchdog() {
  std::unique_ptr<TFreezeThread> watchdog;
  {
    std::lock_guard lock(gWatchdogLock);
    // Taken out under the lock but joined outside it, since a running report can take long and
    // would block other callers. FreezeWatchdogRunning is therefore false before the thread has
    // ended.
    watchdog = std::move(gWatchdog);
  }
  if (!watchdog)
    return;
  watchdog->Terminate();
  watchdog->WaitFor();
}

bool FreezeWatchdogRunning() {
  std::lock_guard lock(gWatchdogLock);
  return gWatchdog != nullptr;
}

}  // namespace qm::crashreport
