// Sending in the calling thread or in a sending thread (see
// dispatch_thread.h).
#include "crashreport/report/dispatch_thread.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "crashreport/capture/central_state.h"
#include "crashreport/capture/central_steps.h"
#include "crashreport/capture/events_notify.h"
#include "crashreport/capture/hook_threads.h"
#include "crashreport/capture/intercept_state.h"
#include "crashreport/capture/safety_hooks.h"
#include "crashreport/capture/safety_internalerror.h"
#include "crashreport/report/dispatch_postsend.h"
#include "crashreport/report/dispatch_services.h"
#include "crashreport/report/email_client.h"
#include "crashreport/report/email_spawner.h"
#include "crashreport/report/webapp_detect.h"

namespace qm::crashreport {

namespace {

// One sending thread; the flag tells the registry it may be joined.
struct TSendThread {
  std::thread Thread;
  std::atomic<bool> Finished{false};
};

void RunStep(const std::function<void()>& step, const char* name) {
  if (!step) return;
  try {
    step();
  } catch (...) {
    ReportInternalError(name);
  }
}

void Execute(const TSendThreadSteps& steps, std::atomic<bool>& finished) {
  {
    std::lock_guard<THandlerLock> hold(HandlerLock());
    RunStep(steps.SendReport, "Send");
    RunStep(steps.AfterSendChecks, "AfterSend");
    RunStep(steps.FreeReportCallStack, "FreeCallStack");
    RunStep(steps.ApplyTerminateOperation, "Terminate");
  }
  finished = true;
}

// Every sending thread not joined yet. Joins them all when the process
// ends, so that none is cut off.
class TSendThreads {
public:
  ~TSendThreads() { JoinAll(); }

  void Start(TSendThreadSteps steps) {
    std::lock_guard<std::mutex> hold(fLock);
    JoinFinished();
    auto thread = std::make_unique<TSendThread>();
    std::atomic<bool>& finished = thread->Finished;
    const TLibraryThreadStart own;
    thread->Thread = std::thread([steps = std::move(steps), &finished] { Execute(steps, finished); });
    fThreads.push_back(std::move(thread));
  }

  void JoinAll() {
    std::vector<std::unique_ptr<TSendThread>> threads;
    {
      std::lock_guard<std::mutex> hold(fLock);
      threads.swap(fThreads);
    }
    // A step that ends the process from a sending thread cannot wait for
    // its own thread.
    for (auto& thread : threads) {
      if (thread->Thread.get_id() == std::this_thread::get_id()) thread->Thread.detach();
      else thread->Thread.join();
    }
  }

private:
  void JoinFinished() {
    std::erase_if(fThreads, [](std::unique_ptr<TSendThread>& thread) {
      if (!thread->Finished) return false;
      thread->Thread.join();
      return true;
    });
  }

  std::mutex fLock;
  std::vector<std::unique_ptr<TSendThread>> fThreads;
};

TSendThreads& SendThreads() {
  static TSendThreads threads;
  return threads;
}

// What a sending thread takes with it of the exception being handled, so
// that another exception handled before it gets HandlerLock cannot change
// what it sends. Objects of the raising thread (the exception object, its
// records) are not taken: they do not outlive the handling.
class TSendingContext {
public:
  TSendingContext() : fOptions(std::make_unique<TCrashModuleOptions>("")) {
    fOptions->Assign(&CurrentOptions());
    fModuleName = CurrentOptions().ModuleName();
    fRecord = CurrentExceptionRecord();
    fRecord.ExceptionObject = nullptr;
    fRecord.Win32ExceptionRecord = nullptr;
    fRecord.Win32Context = nullptr;
    fJob = CurrentSendingJob(CurrentOptions());
  }

  // Puts the exception's options and record back in place; the call stack
  // only while it is still the report's.
  void Restore() {
    TakeOverModuleOptions(*fOptions, fModuleName);
    TCrashExceptionRecord& record = CurrentExceptionRecord();
    TCrashStackList* callStack = CentralHandlerState().ReportCallStack.get();
    record = fRecord;
    record.CurrentModuleOptions = &CurrentOptions();
    if (record.CallStack != callStack) record.CallStack = nullptr;
    fJob.Options = &CurrentOptions();
  }

  const TSendingJob& Job() const { return fJob; }

private:
  std::unique_ptr<TCrashModuleOptions> fOptions;
  std::string fModuleName;
  TCrashExceptionRecord fRecord;
  TSendingJob fJob;
};

void SendCurrentReport() {
  SendReportByConfiguredModes(CurrentSendingJob(CurrentOptions()), DefaultSendingServices());
}

}  // namespace

void StartSendThread(TSendThreadSteps Steps) { SendThreads().Start(std::move(Steps)); }

void WaitForSendThreads() { SendThreads().JoinAll(); }

void DispatchReportSending() {
  const bool separateThread =
      CurrentOptions().CommonSendOptions().Contains(TCommonSendOption::sndSendInSeparatedThread);
  TSendThreadSteps postSend{nullptr, AfterSendChecks, FreeReportCallStack, ApplyTerminateOperation};
  if (separateThread && !HandleInRaisingThread) {
    auto context = std::make_shared<TSendingContext>();
    postSend.SendReport = [context] {
      context->Restore();
      SendReportByConfiguredModes(context->Job(), DefaultSendingServices());
    };
    StartSendThread(std::move(postSend));
    return;
  }
  SendCurrentReport();
  if (!separateThread) return;
  postSend.AfterSendChecks();
  postSend.FreeReportCallStack();
  postSend.ApplyTerminateOperation();
}

void InstallSendingSteps() {
  // The library's own bug report goes to its support address through the
  // person's e-mail program.
  SafetyHooks().MailFileToSupport = [](const std::string& path, const std::string& subject) {
    TPosixSpawner spawner;
    return SendMailClientMessageFileList(spawner, kLibrarySupportAddress, subject, subject, path);
  };
  ChangeCentralReportSteps([](TCentralReportSteps& steps) {
    steps.DispatchReportSending = DispatchReportSending;
    steps.AfterSendChecks = AfterSendChecks;
    steps.ApplyTerminateOperation = ApplyTerminateOperation;
    steps.IsWebServerApplication = IsWebServerApplication;
    steps.CanShowGUIDialogs = CanShowGUIDialogs;
  });
}

}  // namespace qm::crashreport
