// The central handler's steps against fake collaborators: which report
// steps run for filters, dialogs, events, duplicates and sending, and the
// paused threads that go on when a step fails.
#include "crashreport/capture/central_handler.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>

#include "crashreport/capture/central_state.h"
#include "crashreport/capture/central_steps.h"
#include "crashreport/capture/events_notify.h"
#include "crashreport/capture/intercept_state.h"
#include "crashreport/capture/intercept_thread_state.h"
#include "crashreport/capture/manager_options.h"
#include "crashreport/capture/options_ex.h"
#include "crashreport/capture/startup_library.h"
#include "tests/crashreport/capture/central_test_threads.h"
#include "tests/crashreport/capture/utils_test_folder.h"

namespace qm::crashreport {
namespace {

// Filters find this class by the plain name "ETestFault", without its namespace, so renaming it
// means changing that string in AddFilter and in each test that builds its own filter.
class ETestFault : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Records each thread it is asked to stop or let go; registers are unknown,
// so no stack is copied.
class TFakeThreadControl final : public TThreadControl {
public:
  // Reports success but leaves the registers untouched, so the handler goes on as if the thread
  // had been stopped.
  bool Suspend(uint32_t threadID, TCpuContext&) override {
    suspended.push_back(threadID);
    return true;
  }
  void Resume(uint32_t threadID) override { resumed.push_back(threadID); }
  // Kept in the order of the calls, and a thread stopped twice is listed twice, which the tests on
  // resuming rely on.
  std::vector<uint32_t> suspended, resumed;
};

// The state the handler shares with its dialog and sending steps. It is handed over as pointers in
// RecordingSteps, so what a fake step writes here is seen by the handler, and what the handler
// writes can be checked afterwards.
struct TDialogChoices {
  TExceptionDialogType DialogTypeToShow = TExceptionDialogType::edtNone;
  bool SendErrorReport = false, AttachScreenshot = false, CopyReportToClipboard = false, UserCancelled = false,
       ShownAgain = false, DuplicateReport = false, TerminateApplication = false;
  int32_t ErrorCount = 0;
};

// Runs in a private folder that also holds the library's per-user folder.
class CentralHandlerTest : public testing::TTestFolder {
public:
  void SetUp() override {
    TTestFolder::SetUp();
    ResetLibraryEvents();
    TCentralHandlerServices services;
    // Answers for whatever address it is given, so the made-up address in Handle still leads to
    // the options of this fixture.
    services.ChooseModule = [this](uintptr_t, TModuleHandle) { return TModuleChoice{&options, "central-test"}; };
    services.BuildCallStack = [this](uintptr_t, uintptr_t, uintptr_t, uint32_t) {
      calls.push_back("stack");
      return std::make_unique<TCrashStackList>();
    };
    // The handler sees just the threads a test has put into the threads member; by default there
    // are none to stop.
    services.SnapshotThreads = [this] {
      auto list = std::make_unique<TCrashThreadsList>();
      for (const TCrashThreadInfo& thread : threads)
        list->Add(thread);
      return list;
    };
    services.AppendStoppedThreadStack = [this](TCrashStackList&, const TCrashThreadInfo& thread, const uint8_t*,
                                               std::size_t size, uintptr_t instruction) {
      // With the fake thread control the instruction is never filled in, so a thread is noted here
      // only when it was really stopped and its registers were read.
      if (size > 0 && instruction != 0)
        copiedStacks.push_back(thread.ID);
    };
    services.ThreadControl = &control;
    SetCentralHandlerServices(services);
    ChangeCentralReportSteps([this](TCentralReportSteps& steps) { steps = RecordingSteps(); });
  }

  // The services and steps hold lambdas that use this fixture, and the steps also point into its
  // dialog member. They must be replaced before the fixture is destroyed, or the next exception
  // handled would reach into freed memory. The active record goes for the same reason, since it
  // may refer to the fault member.
  void TearDown() override {
    SetCentralHandlerServices(DefaultCentralHandlerServices());
    ChangeCentralReportSteps([](TCentralReportSteps& steps) { steps = TCentralReportSteps{}; });
    SetActiveExceptionRecord(nullptr);
    ResetLibraryEvents();
    TTestFolder::TearDown();
  }

  // Keeps the pointer and not a copy of the text, so name must outlive the step; the callers pass
  // string literals.
  std::function<void()> Record(const char* name) {
    return [this, name] { calls.push_back(name); };
  }

  TCentralReportSteps RecordingSteps() {
    TCentralReportSteps steps;
    // The pointers are matched by position, and all but the first and last point to bool, so the
    // compiler would not notice two of them changing places. The order has to follow the fields of
    // DialogState.
    steps.DialogState = {&dialog.DialogTypeToShow, &dialog.SendErrorReport,      &dialog.AttachScreenshot,
                         &dialog.CopyReportToClipboard, &dialog.UserCancelled,   &dialog.ShownAgain,
                         &dialog.DuplicateReport,  &dialog.TerminateApplication, &dialog.ErrorCount};
    steps.BuildReportText = [this](const TReportRequest& request) {
      calls.push_back("report");
      // Runs after the step is noted and may throw, which lets a test look at the handler's state
      // in the middle of a report and then make that report fail.
      if (failingReport)
        failingReport();
      return "report of " + request.ExceptionIdentifier;
    };
    steps.CountDuplicateInLog = [this](bool) {
      calls.push_back("duplicate");
      // The step has no result of its own: the answer reaches the handler through the
      // DuplicateReport pointer.
      dialog.DuplicateReport = logHoldsDuplicate;
    };
    steps.RestoreMainWindow = Record("restore");
    steps.CaptureScreenshot = Record("screenshot");
    steps.ShowExceptionDialog = [this](bool) {
      calls.push_back("dialog");
      // Models the user clearing the send choice while the dialog is open. The handler must read
      // the value again after this step and not keep the one it had before.
      if (userDeclinesSending)
        dialog.SendErrorReport = false;
      dialog.DialogTypeToShow = TExceptionDialogType::edtNone;
    };
    steps.AskHowToReproduce = Record("reproduce");
    steps.SaveScreenshot = Record("savepng");
    steps.ReleaseScreenshot = Record("release");
    steps.SaveReportToLogFile = Record("save");
    steps.DispatchReportSending = Record("dispatch");
    steps.AfterSendChecks = Record("aftersend");
    steps.ApplyTerminateOperation = Record("terminate");
    return steps;
  }

  // Calls the handler directly in the test's own thread, without the front door. As the table
  // below shows, true means the exception is left to the program and false that it has been dealt
  // with.
  bool Handle(TAsynchronousException asynchronous = TAsynchronousException::aeNone) {
    TCentralHandlerCall call;
    call.Obj = &fault;
    call.Addr = 0x401234;
    call.Params.ThreadID = CurrentThreadID();
    call.RaiserType = TRaiserType::rtLocal;
    call.AsynchronousException = asynchronous;
    return CentralExceptionHandler(call);
  }

  void AddFilter(TFilterHandlerType handler, TFilterDialogType dialogType) {
    TCrashExceptionFilter filter;
    filter.ExceptionClassName = "ETestFault";
    filter.HandlerType = handler;
    filter.DialogType = dialogType;
    options.ExceptionsFilters().Add(filter);
  }

  TCrashModuleOptions options{"central-test"};
  ETestFault fault{"the test fault"};
  TFakeThreadControl control;
  TDialogChoices dialog;
  std::vector<TCrashThreadInfo> threads;
  std::vector<std::string> calls;
  std::vector<uint32_t> copiedStacks;
  bool logHoldsDuplicate = false;
  bool userDeclinesSending = false;
  std::function<void()> failingReport;
};

using TSteps = std::vector<std::string>;

// The table test calls arrange without checking it, so a case that needs no preparation passes
// this instead of a null pointer.
void Nothing(CentralHandlerTest&) {}

struct TTableCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table must not capture anything. They reach
  // the fixture through the argument, which is why its members are public.
  void (*arrange)(CentralHandlerTest&);
  TAsynchronousException asynchronous;
  bool result;
  TSteps steps;
};

// Without this GoogleTest would print the bytes of the case, including addresses that change from
// run to run.
void PrintTo(const TTableCase& c, std::ostream* os) { *os << c.name; }

class CentralHandlerTable : public CentralHandlerTest, public ::testing::WithParamInterface<TTableCase> {};

TEST_P(CentralHandlerTable, RunsTheStepsTheOptionsAskFor) {
  const TTableCase& c = GetParam();
  c.arrange(*this);
  EXPECT_EQ(Handle(c.asynchronous), c.result);
  EXPECT_EQ(calls, c.steps);
}

// The full course with no sending: "savepng" and "dispatch" are missing, and the cases that send
// add both of them.
const TSteps kShownAndSaved = {"stack",   "report", "duplicate", "restore",   "screenshot",
                               "dialog",  "release", "save",     "aftersend", "terminate"};

INSTANTIATE_TEST_SUITE_P(
    Steps, CentralHandlerTable,
    ::testing::Values(
        TTableCase{"Defaults", Nothing, TAsynchronousException::aeNone, false, kShownAndSaved},
        TTableCase{"FilterPassesToProgram",
                   [](CentralHandlerTest& t) {
                     // Neither a stack nor a report is made: the filter is looked at before
                     // anything is collected. The case after this one runs the same single step
                     // and differs only in its result, false, because there the exception goes no
                     // further.
                     t.AddFilter(TFilterHandlerType::fhtRTL, TFilterDialogType::fdtUnchanged);
                   },
                   TAsynchronousException::aeNone, true, {"terminate"}},
        TTableCase{"FilterSwallows",
                   [](CentralHandlerTest& t) {
                     t.AddFilter(TFilterHandlerType::fhtNone, TFilterDialogType::fdtUnchanged);
                   },
                   TAsynchronousException::aeNone, false, {"terminate"}},
        TTableCase{"FilterHidesDialogButReportIsSavedAndSent",
                   [](CentralHandlerTest& t) {
                     // Hides the dialog alone. The report is still built and saved, and as a send
                     // mode is set and no user can decline, it is sent as well.
                     t.AddFilter(TFilterHandlerType::fhtCrashLog, TFilterDialogType::fdtNone);
                     t.options.SetEMailSendMode(TEmailSendMode::esmSMTPClient);
                   },
                   TAsynchronousException::aeNone, false,
                   {"stack", "report", "duplicate", "restore", "screenshot", "savepng", "release", "save", "dispatch",
                    "aftersend", "terminate"}},
        TTableCase{"FilterChoosesDetailedDialogWhichAsksHowToReproduce",
                   [](CentralHandlerTest& t) {
                     // Only this dialog type brings the "reproduce" step, directly after the
                     // dialog; the default dialog goes straight on to "release".
                     t.AddFilter(TFilterHandlerType::fhtCrashLog, TFilterDialogType::fdtCrashLog);
                   },
                   TAsynchronousException::aeNone, false,
                   {"stack", "report", "duplicate", "restore", "screenshot", "dialog", "reproduce", "release", "save",
                    "aftersend", "terminate"}},
        TTableCase{"NotifyHandlerLeavesExceptionToProgram",
                   [](CentralHandlerTest&) {
                     // The event comes after "restore" and before "screenshot", so clearing
                     // handled cuts off everything from the screenshot to the saving. The
                     // "terminate" step still runs.
                     ExceptionNotify = [](const TCrashExceptionRecord&, bool& handled) { handled = false; };
                   },
                   TAsynchronousException::aeNone, true, {"stack", "report", "duplicate", "restore", "terminate"}},
        TTableCase{"DuplicateIsSavedButNotSent",
                   [](CentralHandlerTest& t) {
                     // The send mode is set, yet "savepng" and "dispatch" stay out because the log
                     // already holds this report. "restore" is missing too, although it runs in
                     // the later case that also has the dialog switched off.
                     t.logHoldsDuplicate = true;
                     t.options.SetEMailSendMode(TEmailSendMode::esmSMTPClient);
                     t.options.SetExceptionDialogType(TExceptionDialogType::edtNone);
                   },
                   TAsynchronousException::aeNone, false,
                   {"stack", "report", "duplicate", "screenshot", "release", "save", "aftersend", "terminate"}},
        TTableCase{"UserDeclinesSending",
                   [](CentralHandlerTest& t) {
                     // Sending is switched on and would take place, but the choice made in the
                     // dialog stops it, which leaves the same steps as the defaults.
                     t.userDeclinesSending = true;
                     t.options.SetEMailSendMode(TEmailSendMode::esmSMTPClient);
                   },
                   TAsynchronousException::aeNone, false, kShownAndSaved},
        TTableCase{"SendingInItsOwnThreadDecidesTheEnd",
                   [](CentralHandlerTest& t) {
                     // The list ends at "dispatch": when sending has its own thread the handler
                     // runs neither "aftersend" nor "terminate" itself.
                     t.options.SetEMailSendMode(TEmailSendMode::esmSMTPClient);
                     t.options.SetExceptionDialogType(TExceptionDialogType::edtNone);
                     t.options.SetCommonSendOptions(t.options.CommonSendOptions() |
                                                    TCommonSendOption::sndSendInSeparatedThread);
                   },
                   TAsynchronousException::aeNone, false,
                   {"stack", "report", "duplicate", "restore", "screenshot", "savepng", "release", "save",
                    "dispatch"}},
        TTableCase{"ShowingVetoedByActionHandler",
                   [](CentralHandlerTest&) {
                     // Only the dialog falls away. The screenshot taken before it is still
                     // released, and the report is still saved.
                     ExceptionActionNotify = [](const TCrashExceptionRecord&, TCrashLogAction action, bool& execute) {
                       if (action == TCrashLogAction::atShowingException)
                         execute = false;
                     };
                   },
                   TAsynchronousException::aeNone, false,
                   {"stack", "report", "duplicate", "restore", "screenshot", "release", "save", "aftersend",
                    "terminate"}},
        TTableCase{"SynchronisedCallGetsOnlyItsStack", Nothing, TAsynchronousException::aeSynchronize, false,
                   {"stack"}},
        TTableCase{"RuntimeEventAskedFor",
                   [](CentralHandlerTest& t) {
                     // The steps are those of the defaults; only the result changes, so that the
                     // program's own exception event is called as well.
                     t.options.SetBehaviourOptions(t.options.BehaviourOptions() |
                                                   TBehaviourOption::boCallRTLExceptionEvent);
                   },
                   TAsynchronousException::aeNone, true, kShownAndSaved}),
    [](const ::testing::TestParamInfo<TTableCase>& info) { return std::string(info.param.name); });

TEST_F(CentralHandlerTest, PublishesRecordAndIdentifierToTheReport) {
  bool notified = false;
  ExceptionNotify = [&](const TCrashExceptionRecord& record, bool&) {
    notified = true;
    EXPECT_EQ(record.ExceptionObject, static_cast<const void*>(&fault));
    EXPECT_EQ(record.ExceptionAddress, 0x401234u);
    EXPECT_EQ(record.ExceptionThreadID, CurrentThreadID());
    // Holds only if the identifier is chosen before the report is built and stays the same until
    // the event runs.
    EXPECT_EQ(record.LogText, "report of " + CentralHandlerState().ExceptionIdentifier);
    ASSERT_NE(record.CurrentModuleOptions, nullptr);
    EXPECT_EQ(record.CurrentModuleOptions->ModuleName(), "central-test");
  };
  Handle();
  EXPECT_TRUE(notified);
  EXPECT_EQ(CentralHandlerState().ExceptionIdentifier.size(), 4u);
  // No fake step touches the count, so it is the handler that raises it through the DialogState
  // pointer.
  EXPECT_EQ(dialog.ErrorCount, 1);
}

TEST_F(CentralHandlerTest, FilterMessageBecomesTheCustomMessage) {
  TCrashExceptionFilter filter;
  filter.ExceptionClassName = "ETestFault";
  filter.ExceptionMessage = "Please save your work";
  options.ExceptionsFilters().Add(filter);
  Handle();
  EXPECT_TRUE(CentralHandlerState().FilterChoseDialog);
  EXPECT_EQ(CentralHandlerState().FilterCustomMessage, "Please save your work");
}

TEST_F(CentralHandlerTest, MainThreadKeepsRunningWhenOptionsSaySo) {
  // Only its address is used, to give the worker a Thread that is not null.
  static const int wrapper = 0;
  TCrashThreadInfo main, worker;
  main.ID = MainThreadID();
  worker.ID = 4242;
  worker.Thread = &wrapper;
  threads = {main, worker};
  // With empty call stack options each paused thread is expected to stop once. The next test keeps
  // the default options and expects two stops for each.
  TCallStackOptions noStacks;
  options.SetCallStackOptions(noStacks);
  options.SetBehaviourOptions({TBehaviourOption::boPauseRuntimeThreads, TBehaviourOption::boDoNotPauseMainThread});
  // The handler runs in a thread of its own, as the front door runs it.
  std::thread([this] { Handle(); }).join();
  EXPECT_EQ(control.suspended, std::vector<uint32_t>{4242});
  EXPECT_EQ(control.resumed, std::vector<uint32_t>{4242});
}

TEST_F(CentralHandlerTest, FailingStepStillResumesEveryStoppedThread) {
  TCrashThreadInfo first, second;
  first.ID = 5001;
  second.ID = 5002;
  threads = {first, second};
  options.SetBehaviourOptions({TBehaviourOption::boPauseWindowsThreads});
  int32_t failedAt = 0;
  failingReport = [&] {
    failedAt = HandlerStep;
    // At this point the two threads have been stopped twice each and let go once: 4 stops against
    // 2 resumes. The first round is over before the report is built, and the second is still in
    // force.
    EXPECT_EQ(control.resumed.size() + 2, control.suspended.size()) << "the pause lasts while the report is built";
    throw std::runtime_error("report text failed");
  };
  EXPECT_FALSE(Handle());
  // The step number is taken inside the report step, so 702 also shows that the report was
  // reached; without it failedAt would still be 0.
  EXPECT_EQ(failedAt, 702);
  std::vector<uint32_t> suspended = control.suspended, resumed = control.resumed;
  // Sorted because the order in which the threads are stopped or let go does not matter here, only
  // that each stop has its resume.
  std::sort(suspended.begin(), suspended.end());
  std::sort(resumed.begin(), resumed.end());
  EXPECT_EQ(suspended, (std::vector<uint32_t>{5001, 5001, 5002, 5002}));
  EXPECT_EQ(resumed, suspended);
  // A failed step must not leave the thread marked as being inside the library.
  EXPECT_FALSE(ThreadRaiseState().InsideLibraryHandling);
}

TEST_F(CentralHandlerTest, FilterActionEndsTheProgramAfterTheReport) {
  StartCrashLogLibrary();
  TCrashExceptionFilter filter;
  filter.ExceptionClassName = "ETestFault";
  // The action does not restart anything by itself. It sets TerminateApplication and stores the
  // restart as the forced operation, which the "terminate" step would carry out; here that step
  // only notes its name, so the test process survives.
  filter.ActionType = TFilterActionType::fatRestart;
  options.ExceptionsFilters().Add(filter);
  Handle();
  EXPECT_TRUE(dialog.TerminateApplication);
  EXPECT_EQ(CurrentOptions().ForcedTerminateBtnOperation(), TTerminateBtnOperation::tbRestart);
  StopCrashLogLibrary();
}

TEST_F(CentralHandlerTest, FrontDoorRunsItAndEventsReachTheRaisingThread) {
  // Puts back the real services in place of those from SetUp, while the recording steps stay,
  // apart from the report step replaced below.
  SetCentralHandlerServices(DefaultCentralHandlerServices());
  StartCrashLogLibrary();
  InstallCentralExceptionHandler();
  uint32_t reportThread = 0, notifyThread = 0;
  ChangeCentralReportSteps([&](TCentralReportSteps& steps) {
    steps.BuildReportText = [&](const TReportRequest&) {
      reportThread = CurrentThreadID();
      return std::string("report");
    };
  });
  ExceptionNotify = [&](const TCrashExceptionRecord&, bool&) { notifyThread = CurrentThreadID(); };
  TRaisedException raised;
  raised.Obj = &fault;
  // A real code address inside this program, because the default services have to find a module
  // for it and no longer accept any address.
  raised.Addr = reinterpret_cast<uintptr_t>(&CentralExceptionHandler);
  raised.RaiserType = TRaiserType::rtLocal;
  EXPECT_FALSE(HandleRaisedException(raised));
  // Comes first because a report that was never built would leave 0, which also differs from the
  // current thread and would let the next check pass.
  EXPECT_NE(reportThread, 0u);
  EXPECT_NE(reportThread, CurrentThreadID()) << "the report is built in the handling thread";
  EXPECT_EQ(notifyThread, CurrentThreadID()) << "events run in the raising thread";
  EXPECT_EQ(ActiveExceptionRecord(), nullptr);
  // TearDown does not remove the handler, so it is taken out here, before the library it works
  // with is stopped.
  SetCentralExceptionHandler(nullptr);
  StopCrashLogLibrary();
}

TEST_F(CentralHandlerTest, LogOfAnotherVersionIsDeletedUnlessReadOnly) {
  struct TCase {
    const char* name;
    const char* logged;
    std::filesystem::perms mode;
    bool deleted;
  };
  const TCase cases[] = {
      {"older version", "0.9", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, true},
      {"same version", "1.0", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, false},
      {"no report logged", "", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, false},
      {"read-only log", "0.9", std::filesystem::perms::owner_read, false},
  };
  const std::string logFile = Path("central-test.clf");
  options.SetOutputPath(logFile);
  options.SetLogOptions(options.LogOptions() | TLogOption::loDeleteLogAtVersionChange);
  // Starts from the services SetUp installed and changes only two, so the fake module choice and
  // thread control stay in place.
  TCentralHandlerServices services = CentralHandlerServices();
  services.ApplicationVersion = [] { return "1.0"; };
  // On POSIX systems a read-only file can be removed if its folder is writable, so this fake would
  // delete the read-only log too. That the log survives is therefore the handler's own decision.
  services.DeleteFileForced = [](const std::string& fileName) { return std::filesystem::remove(fileName); };
  SetCentralHandlerServices(services);
  for (const TCase& c : cases) {
    // Written again in each round, since the round with the older version deletes it.
    WriteFile(logFile, "earlier reports");
    std::filesystem::permissions(logFile, c.mode);
    ChangeCentralReportSteps([&](TCentralReportSteps& steps) {
      steps.LastLoggedApplicationVersion = [&] { return std::string(c.logged); };
    });
    Handle();
    EXPECT_EQ(!std::filesystem::exists(logFile), c.deleted) << c.name;
    // The rights are given back so that a read-only log does not outlast its round.
    if (std::filesystem::exists(logFile))
      std::filesystem::permissions(logFile, std::filesystem::perms::owner_all);
  }
}

TEST_F(CentralHandlerTest, RealThreadsArePausedDuringTheReportAndGoOnAfterAFailure) {
  testing::TCountingThread first, second;
  for (const testing::TCountingThread* worker : {&first, &second}) {
    TCrashThreadInfo info;
    info.ID = worker->ID();
    info.TopOfStack = worker->Top();
    threads.push_back(info);
  }
  TCentralHandlerServices services = CentralHandlerServices();
  // With no control given, the handler stops the workers itself. It then has real registers and
  // the stack top set above, which is what lets the stack service note their IDs.
  services.ThreadControl = nullptr;  // the real signal
  SetCentralHandlerServices(services);
  options.SetBehaviourOptions({TBehaviourOption::boPauseWindowsThreads});
  // Looks at the workers while the report is being built and then fails that step, so the checks
  // after Handle show that they run again even though the report was never finished.
  failingReport = [&] {
    for (const testing::TCountingThread* worker : {&first, &second})
      EXPECT_TRUE(worker->StandsStill()) << "thread " << worker->ID() << " still runs";
    throw std::runtime_error("report text failed");
  };
  EXPECT_FALSE(Handle());
  EXPECT_TRUE(first.Runs());
  EXPECT_TRUE(second.Runs());
  std::sort(copiedStacks.begin(), copiedStacks.end());
  std::vector<uint32_t> expected{first.ID(), second.ID()};
  // Thread IDs come from the system in no fixed order, so both lists are sorted. Each worker must
  // appear exactly once.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(copiedStacks, expected) << "the stacks of shown threads are copied while they are stopped";
}

}  // namespace
}  // namespace qm::crashreport
