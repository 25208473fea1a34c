// CentralExceptionHandler: one run of the handler's steps over one
// exception, numbered as HandlerStep reports them.
#include "crashreport/capture/central_handler.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "crashreport/capture/central_rules.h"
#include "crashreport/capture/central_state.h"
#include "crashreport/capture/central_steps.h"
#include "crashreport/capture/central_threads.h"
#include "crashreport/capture/events_modules.h"
#include "crashreport/capture/filters_match.h"
#include "crashreport/capture/intercept_state.h"
#include "crashreport/capture/intercept_thread_state.h"
#include "crashreport/capture/safety_internalerror.h"
#include "crashreport/capture/safety_lasterror.h"
#include "crashreport/capture/safety_objects.h"
#include "crashreport/capture/stack_memory.h"
#include "crashreport/capture/stack_scan.h"
#include "crashreport/capture/sysinfo_modules.h"
#include "crashreport/capture/utils_modules.h"
#include "crashreport/capture/utils_variables.h"
#include "platform/rt/datetime.h"

namespace qm::crashreport {
namespace {

// The call instruction that raised a framework exception lies this many
// bytes before the address the framework gives.
constexpr uintptr_t kFrameworkCallLength = 5;

std::string FileNameOnly(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Every character below a blank other than CR and LF becomes a blank.
std::string BlankControlChars(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32 && c != '\r' && c != '\n')
      c = ' ';
  return text;
}

// Days since 1899-12-30 with "." before the fraction, whatever the locale.
std::string DaysText(double days) {
  char text[40];
  std::snprintf(text, sizeof text, "%.8f", days);
  std::string result(text);
  std::replace(result.begin(), result.end(), ',', '.');
  return result;
}

// A file without any write permission is read-only, also for a user whom
// the system would let write it anyway.
bool IsWritableFile(const std::string& fileName) {
  struct stat facts {};
  return ::stat(fileName.c_str(), &facts) == 0 && (facts.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 &&
         ::access(fileName.c_str(), W_OK) == 0;
}

// Used when no IdentifierHeaderText step is set: the main program's file name, that of the module
// holding the address, and the exception's class name, joined without separators.
std::string DefaultIdentifierHeaderText(const TCentralHandlerCall& call) {
  return FileNameOnly(GetModuleFileNameLong(MainModuleHandle())) +
         FileNameOnly(GetModuleFileNameLong(ModuleHandleOfAddress(call.Addr))) + SafeClassName(call.Obj);
}

// A stopped thread's registers and a copy of its stack words, the buffer
// taken before the thread was stopped.
struct TStoppedStack {
  TCrashThreadInfo thread;
  TCpuContext context;
  std::vector<uint8_t> words;
  // Stays 0 unless the copy succeeded; the loop that makes the rows skips such threads.
  std::size_t size = 0;
};

// Takes one exception through the steps that Run calls in order. Results pass between steps partly
// in members and partly outside the object: the report text, identifier and call stack lie in the
// central state, the dialog choices behind fDialog. A step relies on what earlier ones left there,
// so moving one can make it read values of a previous exception.
class THandlerRun {
public:
  THandlerRun(const TCentralHandlerCall& call, TCentralReportSteps steps, TCentralHandlerServices services)
      : fCall(call),
        fSteps(std::move(steps)),
        fServices(std::move(services)),
        fDialog(DialogStateInUse()),
        fPaused(fServices.ThreadControl ? *fServices.ThreadControl : SignalThreadControl()) {}

  void Run(bool& result);
  void ResumePausedThreads() { fPaused.ResumeAll(); }

private:
  void Start();
  void ChooseOptions();
  void ApplyFilter();
  void NoteUnknownFacts();
  void BuildCallStacks();
  void AddOtherThreadStacks(TCrashStackList& stack);
  void PauseThreads();
  void BuildReport();
  bool FireNotifyEvents();
  void PrepareOutput();
  void Show();
  void ShowInChannel();
  void ShowDialogs();
  void AskAndKeepScreenshot();
  void DeleteLogAtVersionChange();
  void SaveAndSend();
  void Finish();

  void FireAction(TCrashLogAction action, bool& execute);
  // A step that was not supplied counts as the answer false.
  bool Fact(const std::function<bool()>& fact) const { return fact && fact(); }
  // Depends on fShouldSend, so the answer can change when SaveAndSend computes that flag again.
  bool SendsInSeparateThread() const {
    return fShouldSend && Options().CommonSendOptions().Contains(TCommonSendOption::sndSendInSeparatedThread);
  }
  // Computed afresh at each call, because the steps in between can change the options and dialog
  // flags it reads.
  bool ReportShouldBeSentNow() const {
    return ReportShouldBeSent(Options(), *fDialog.DuplicateReport, *fDialog.SendErrorReport);
  }
  bool AnySendModeSet() const {
    return Options().EMailSendMode() != TEmailSendMode::esmNoSend ||
           Options().WebSendMode() != TWebSendMode::wsmNoSend;
  }
  TCrashModuleOptions& Options() const { return CurrentOptions(); }
  TCentralHandlerState& State() const { return CentralHandlerState(); }
  bool Synchronize() const { return fCall.AsynchronousException == TAsynchronousException::aeSynchronize; }

  // A copy, because Start moves Addr back and NoteUnknownFacts clears pointers in it.
  TCentralHandlerCall fCall;
  const TCentralReportSteps fSteps;
  const TCentralHandlerServices fServices;
  const TDialogStateLink fDialog;
  TPausedThreads fPaused;
  std::unique_ptr<TCrashThreadsList> fSnapshot;
  TFilterHandlerType fHandlerType = TFilterHandlerType::fhtCrashLog;
  TFilterActionType fFilterAction = TFilterActionType::fatNone;
  bool fShouldSend = false;
  bool fAskReproduce = false;
};

// The steps in their order. result is set where a step decides it, so that
// a later step that fails leaves it as it was.
void THandlerRun::Run(bool& result) {
  Start();
  ChooseOptions();
  ApplyFilter();
  // A first answer, needed by Finish when a filter ends the run early; SaveAndSend decides again
  // after the dialogs.
  fShouldSend = ReportShouldBeSentNow();
  HandlerStep = 3;
  // True leaves the exception to the program. Other handler types that are not fhtCrashLog also
  // skip the report, but leave result as it was.
  if (fHandlerType == TFilterHandlerType::fhtRTL)
    result = true;
  if (fHandlerType != TFilterHandlerType::fhtCrashLog) {
    Finish();
    return;
  }
  NoteUnknownFacts();
  BuildCallStacks();
  HandlerStep = 5;
  // A synchronized exception gets its identifier and call stacks, but no report, dialog, saving or
  // termination.
  if (!Synchronize()) {
    PauseThreads();
    BuildReport();
    if (FireNotifyEvents()) {
      PrepareOutput();
      Show();
      AskAndKeepScreenshot();
      DeleteLogAtVersionChange();
      SaveAndSend();
    } else {
      result = true;
    }
    // The threads go on before anything is freed or terminated, since a paused one may hold a lock
    // those operations need.
    fPaused.ResumeAll();
    HandlerStep = 17;
    // When sending runs in its own thread the stack is kept; the next run's BuildCallStacks frees
    // it.
    if (!SendsInSeparateThread())
      FreeReportCallStack();
    // The filter's action counts only when termination has not been chosen already. Any action
    // other than fatTerminate and fatNone means restart.
    if (!*fDialog.TerminateApplication && fFilterAction != TFilterActionType::fatNone)
      ForceTerminateOperation(fFilterAction == TFilterActionType::fatTerminate ? TTerminateBtnOperation::tbTerminate
                                                                              : TTerminateBtnOperation::tbRestart);
  }
  if (Options().BehaviourOptions().Contains(TBehaviourOption::boCallRTLExceptionEvent))
    result = true;
  Finish();
}

void THandlerRun::Start() {
  HandlerStep = 1;
  State().HandlerStartTime = platform::Now();
  State().HandledExceptionObject = fCall.Obj;
  // AddOtherThreadStacks and PauseThreads both walk this one snapshot, so a thread started later
  // is neither shown nor paused by them. Without the service it is an empty list, never null.
  fSnapshot = fServices.SnapshotThreads ? fServices.SnapshotThreads() : std::make_unique<TCrashThreadsList>();
  if (fCall.Addr != 0) {
    // Keeps the address as it was given. Only fCall.Addr is moved back, for example from 0x401005
    // to 0x401000, and the module choice, record and call stack then use that value.
    LastHandledAddress = fCall.Addr;
    if (fCall.IsFrameworkException)
      fCall.Addr -= kFrameworkCallLength;
  }
  if (fServices.DropChangedModules)
    fServices.DropChangedModules();
  TCrashExceptionRecord& record = CurrentExceptionRecord();
  // Clears the fields an earlier exception filled; the stack, log text and module list are set
  // again only in BuildReport.
  record = TCrashExceptionRecord{};
  record.ExceptionAddress = fCall.Addr;
  record.ExceptionObject = fCall.Obj;
  record.ExceptionThreadID = fCall.Params.ThreadID;
  State().FocusWindow = fCall.Params.ActiveControlWindow;
}

void THandlerRun::ChooseOptions() {
  HandlerStep = 101;
  const TModuleChoice choice = fServices.ChooseModule ? fServices.ChooseModule(fCall.Addr, fCall.ModuleHandle)
                                                      : TModuleChoice{};
  HandlerStep = 103;
  // When no module options were found, the current options stay in force.
  if (choice.Options != nullptr)
    TakeOverModuleOptions(*choice.Options, choice.Name);
  // Otherwise the text given for an earlier exception could be appended to this report by
  // AskAndKeepScreenshot.
  Options().SetReproduceText("");
  HandlerStep = 104;
  // Must follow the takeover of the module's options, which would otherwise replace these
  // settings.
  if (RunningInIDE()) {
    TExceptionDialogOptions dialogOptions = Options().ExceptionDialogOptions();
    dialogOptions.Exclude(TExceptionDialogOption::edoUseCrashLogLookAndFeel);
    Options().SetExceptionDialogOptions(dialogOptions);
    Options().SetCustomizedTexts(TMessageType::mtMSDialog_ErrorMsgCaption, "The IDE has raised an exception.\r\n ");
    Options().SetCustomizedTexts(TMessageType::mtMSDialog_RestartCaption, "Restart the IDE");
  }
}

void THandlerRun::ApplyFilter() {
  HandlerStep = 2;
  // Show prefers this message to the exception's own whenever it is not empty, so one left from an
  // earlier exception would be displayed.
  State().FilterCustomMessage.clear();
  State().ReportText.clear();
  const std::string message = fSteps.ExceptionMessageText ? fSteps.ExceptionMessageText(fCall.Obj) : std::string();
  // The variables must be set before the filter's message is expanded below. The report text is
  // still empty here; BuildReport sets them again with the finished text.
  SetCustomVariables(fCall.Addr, message, State().ReportText);
  *fDialog.DialogTypeToShow = Options().ExceptionDialogType();
  State().FilterChoseDialog = false;
  // Leaving here keeps the members' defaults: crash log handling and no filter action.
  if (Synchronize() || !Options().ActivateHandle())
    return;
  const TCrashExceptionsFilters& filters = Options().ExceptionsFilters();
  const int index = FindMatchingExceptionFilter(filters, fCall.Obj, fCall.Params.Handled);
  if (index < 0)
    return;
  HandlerStep = 201;
  const TCrashExceptionFilter& filter = *filters.GetItem(index);
  fFilterAction = filter.ActionType;
  fHandlerType = filter.HandlerType;
  *fDialog.DialogTypeToShow = DialogTypeOfFilter(filter.DialogType, Options().ExceptionDialogType());
  // Keeps PrepareOutput from putting the options' dialog type back over the filter's.
  State().FilterChoseDialog = true;
  std::string customMessage = ExpandVariables(filter.ExceptionMessage);
  if (!customMessage.empty())
    State().FilterCustomMessage = std::move(customMessage);
}

// A context or record that holds nothing is no context or record.
void THandlerRun::NoteUnknownFacts() {
  // Only the pointers in this run's copy are cleared, not the structures they point to.
  // BuildReport then puts null into the exception record.
  TExceptNotifyParams& params = fCall.Params;
  if (params.Context != nullptr && params.Context->ContextFlags == 0)
    params.Context = nullptr;
  if (params.ExceptionRecord != nullptr && params.ExceptionRecord->SignalNumber == 0)
    params.ExceptionRecord = nullptr;
}

void THandlerRun::BuildCallStacks() {
  HandlerStep = 4;
  // Frees a stack that an earlier run may have kept for its sending thread.
  FreeReportCallStack();
  const TExceptNotifyParams& params = fCall.Params;
  std::unique_ptr<TCrashStackList> stack;
  // The caller's stack is copied row by row, because rows of other threads are appended and the
  // central state takes ownership of the result.
  if (fCall.CallStack != nullptr) {
    stack = std::make_unique<TCrashStackList>();
    for (int i = 0; i < fCall.CallStack->Count(); ++i)
      stack->Add(std::make_unique<TCrashDebugInfo>(*fCall.CallStack->GetItem(i)));
  } else if (fServices.BuildCallStack) {
    stack = fServices.BuildCallStack(fCall.Addr, params.StackPoint, params.TopOfStack, params.ThreadID);
  }
  // The code below dereferences the stack, so a builder that is absent or gives null leads to an
  // empty list.
  if (!stack)
    stack = std::make_unique<TCrashStackList>();
  const std::string header =
      fSteps.IdentifierHeaderText ? fSteps.IdentifierHeaderText(fCall) : DefaultIdentifierHeaderText(fCall);
  // Taken before the other threads' rows are added, so the identifier does not vary with which
  // threads happened to be running.
  State().ExceptionIdentifier = ExceptionIdentifier(header, *stack);
  AddOtherThreadStacks(*stack);
  State().ReportCallStack = std::move(stack);
}

// The stacks of the threads shown beside the raising one. Each is stopped
// only while its words are copied into a buffer taken beforehand; the rows
// are made from the copies once every thread runs again, so nothing is
// allocated or looked up while a thread that may hold a lock is stopped.
void THandlerRun::AddOtherThreadStacks(TCrashStackList& stack) {
  const uint32_t raising = fCall.Params.ThreadID;
  // The raising thread's caller rows go in first, directly after its own; a negative index means
  // the snapshot does not hold that thread.
  const int raisingIndex = fSnapshot->FindByThreadID(raising);
  if (raisingIndex >= 0 && fServices.AddCallerStack)
    fServices.AddCallerStack(stack, *fSnapshot->GetItem(raisingIndex));

  const bool leak = IsObjectOfClassName(fCall.Obj, "EMemoryLeak");
  std::vector<TStoppedStack> shown;
  for (int i = 0; i < fSnapshot->Count(); ++i) {
    std::optional<TCrashThreadInfo> info = fSnapshot->GetItem(i);
    if (info->ID == raising ||
        !ShowThreadStack(*info, CurrentThreadID(), MainThreadID(), leak, Options().CallStackOptions()))
      continue;
    TStoppedStack& entry = shown.emplace_back();
    entry.thread = std::move(*info);
    entry.words.resize(kMaximumScannedStackBytes);
  }
  if (shown.empty())
    return;
  {
    TThreadControl& control = fServices.ThreadControl ? *fServices.ThreadControl : SignalThreadControl();
    // The end of this block destroys brief and so lets the threads run again. The row-making loop
    // must stay outside it.
    TPausedThreads brief(control);
    // Room is made before the first thread stops, so that Pause need not grow the list while one
    // is stopped.
    brief.Reserve(shown.size());
    for (TStoppedStack& entry : shown) {
      if (!brief.Pause(entry.thread.ID, entry.context))
        continue;
      const uintptr_t from = uintptr_t(entry.context.Rsp);
      const uintptr_t top = entry.thread.TopOfStack;
      // The used stack lies between the stack pointer and the top, which is the higher address.
      // With from 0x7000 and top 0x9000, 0x2000 bytes are copied, or the buffer's size if smaller;
      // a top at or below from would make the unsigned subtraction wrap.
      if (entry.context.Rip == 0 || from == 0 || top <= from)
        continue;
      const std::size_t size = std::min<std::size_t>(top - from, entry.words.size());
      if (ProcessStackMemory().Read(from, entry.words.data(), size))
        entry.size = size;
    }
  }
  for (const TStoppedStack& entry : shown) {
    if (entry.size == 0)
      continue;
    if (fServices.AppendStoppedThreadStack)
      fServices.AppendStoppedThreadStack(stack, entry.thread, entry.words.data(), entry.size,
                                         uintptr_t(entry.context.Rip));
    if (fServices.AddCallerStack)
      fServices.AddCallerStack(stack, entry.thread);
  }
}

void THandlerRun::PauseThreads() {
  const uint32_t self = CurrentThreadID();
  const uint32_t raising = fCall.Params.ThreadID;
  // Sized for every thread in the snapshot, more than will be paused, so that the list need not
  // grow once some are stopped.
  fPaused.Reserve(std::size_t(fSnapshot->Count()));
  for (int i = 0; i < fSnapshot->Count(); ++i) {
    const std::optional<TCrashThreadInfo> info = fSnapshot->GetItem(i);
    // This thread has to carry on with the handler, and the raising thread must be able to run the
    // callbacks given to RunInRaisingThread. The others picked here stay paused until saving and
    // sending are done.
    if (info->ID != self && info->ID != raising && PauseThread(*info, MainThreadID(), Options().BehaviourOptions()))
      fPaused.Pause(info->ID);
  }
}

void THandlerRun::BuildReport() {
  HandlerStep = 6;
  // Handled is the default; a notify handler that clears the flag makes FireNotifyEvents return
  // false, and the run ends without output.
  EventArguments().HandledFlag = true;
  // Done before the modules list is put into the record below.
  if (Options().LogOptions().Contains(TLogOption::loSaveModulesAndProcessesSections) &&
      fServices.RefreshModulesAndProcesses)
    fServices.RefreshModulesAndProcesses();

  HandlerStep = 7;
  TCrashExceptionRecord& record = CurrentExceptionRecord();
  // A borrowed pointer: the central state owns the stack, so the record must not be used for it
  // after FreeReportCallStack.
  record.CallStack = State().ReportCallStack.get();
  record.CurrentModuleOptions = &Options();
  record.Win32ExceptionRecord = fCall.Params.ExceptionRecord;
  record.Win32Context = fCall.Params.Context;
  HandlerStep = 702;
  State().ConsolePrefix = Options().GetExpandedCustomizedText(TMessageType::mtDialog_ErrorMsgCaption) + "\r\n\r\n";
  // Without a builder the text stays empty, as ApplyFilter left it.
  if (fSteps.BuildReportText)
    State().ReportText = fSteps.BuildReportText({&fCall, &Options(), record.CallStack, State().ExceptionIdentifier});
  HandlerStep = 703;
  record.LogText = State().ReportText;
  HandlerStep = 704;
  record.ModulesList = fServices.ModulesList ? fServices.ModulesList() : nullptr;
  // The record becomes the active one only after its text and modules list are in place.
  SetActiveExceptionRecord(&record);
  if (fSteps.CountDuplicateInLog)
    fSteps.CountDuplicateInLog(true);
  HandlerStep = 705;
  ClearLastLibraryError();
  HandlerStep = 706;
  const std::string message = fSteps.ExceptionMessageText ? fSteps.ExceptionMessageText(fCall.Obj) : std::string();
  SetCustomVariables(fCall.Addr, message, State().ReportText);
  if (fSteps.KeepLastHTMLPage)
    fSteps.KeepLastHTMLPage();
}

// False when a handler asked that the exception be left to the program.
bool THandlerRun::FireNotifyEvents() {
  // The window is restored before the notify handlers run.
  if (ShouldRestoreMainWindow(Options(), fCall.RaiserType, Fact(fSteps.CanShowGUIDialogs), ReportShouldBeSentNow()) &&
      fSteps.RestoreMainWindow)
    RunInRaisingThread(fSteps.RestoreMainWindow);
  RunInRaisingThread(fCall.Params.Handled ? CallHandledExceptionNotifyInModules : CallExceptionNotifyInModules);
  HandlerStep = 8;
  return EventArguments().HandledFlag;
}

void THandlerRun::PrepareOutput() {
  if (fSteps.CaptureScreenshot)
    fSteps.CaptureScreenshot();
  if (Options().AutoCrashOperation() != TTerminateBtnOperation::tbNone) {
    std::vector<std::string>& times = State().AutoCrashTimes;
    times.push_back(DaysText(platform::Now()));
    // Only the newest times are kept: with a limit of 3, a fourth entry pushes out the first. A
    // negative limit counts as 0 and leaves the list empty.
    const auto kept = std::size_t(std::max(Options().AutoCrashNumber(), 0));
    if (times.size() > kept)
      times.erase(times.begin(), times.end() - std::ptrdiff_t(kept));
  }
  TCrashStringList& customData = EventArguments().CustomDataList;
  // Emptied before the handlers are asked, so rows supplied for an earlier exception do not reach
  // this report.
  customData.clear();
  RunInRaisingThread(CallCustomDataRequestInModules);
  if (!customData.empty() && Options().ShowOptions().Contains(TShowOption::soCustomData) &&
      fSteps.InsertReportListSection)
    fSteps.InsertReportListSection(7, Options().GetExpandedCustomizedText(TMessageType::mtLog_CustInfoHeader),
                                   customData);
  HandlerStep = 9;
  // Exceptions a handler left to the program do not come this far and are not counted.
  ++*fDialog.ErrorCount;
  HandlerStep = 10;
  State().CurrentExceptionMessage =
      BlankControlChars(fSteps.ExceptionMessageText ? fSteps.ExceptionMessageText(fCall.Obj) : std::string());
  fAskReproduce = false;
  HandlerStep = 11;
  // The options are read again because the notify handlers have run since ApplyFilter and may have
  // changed them.
  if (!State().FilterChoseDialog)
    *fDialog.DialogTypeToShow = Options().ExceptionDialogType();
  if (fSteps.NoteDialogWorkArea)
    fSteps.NoteDialogWorkArea();
}

void THandlerRun::FireAction(TCrashLogAction action, bool& execute) {
  const TCrashExceptionRecord& record = CurrentExceptionRecord();
  // Both calls work on the caller's flag, the module's first, and Show reads the flag as soon as
  // this returns.
  RunInRaisingThread([&] {
    CallModuleExceptionActionNotify(record, action, execute);
    CallExceptionActionNotify(record, action, execute);
  });
}

// Showing decides the user's choices, so the choices' defaults are set
// only when nothing is shown; otherwise a "do not send" the user gave
// would be overwritten.
void THandlerRun::Show() {
  if (*fDialog.DialogTypeToShow == TExceptionDialogType::edtNone) {
    *fDialog.SendErrorReport = AnySendModeSet();
    *fDialog.AttachScreenshot = Options().CommonSendOptions().Contains(TCommonSendOption::sndSendScreenshot);
    // A web request gets a page even when no dialog is wanted, with the filter's message in place
    // of the exception's if there is one.
    if (Fact(fSteps.IsWebServerApplication) && fSteps.ShowWebErrorPage)
      fSteps.ShowWebErrorPage(State().FilterCustomMessage.empty() ? State().CurrentExceptionMessage
                                                                  : State().FilterCustomMessage);
    return;
  }
  HandlerStep = 12;
  // Starts as true so that showing goes ahead unless a handler objects.
  State().SendStepFlag = true;
  ClearLastLibraryError();
  FireAction(TCrashLogAction::atShowingException, State().SendStepFlag);
  *fDialog.SendErrorReport = AnySendModeSet();
  *fDialog.AttachScreenshot = Options().CommonSendOptions().Contains(TCommonSendOption::sndSendScreenshot);
  *fDialog.UserCancelled = false;
  // A refusal skips the display and the atShownException event, but Run still goes on to saving
  // and sending.
  if (!State().SendStepFlag)
    return;
  HandlerStep = 13;
  ShowInChannel();
  HandlerStep = 14;
  FireAction(TCrashLogAction::atShownException, State().SendStepFlag);
}

void THandlerRun::ShowInChannel() {
  switch (OutputChannel(fCall.RaiserType, Fact(fSteps.IsWebServerApplication), Fact(fSteps.IsConsoleApp))) {
  case TOutputChannel::ocWebPage:
    if (fSteps.ShowWebErrorPage)
      fSteps.ShowWebErrorPage(State().ReportText);
    break;
  case TOutputChannel::ocConsole: {
    const std::string text = State().ConsolePrefix + State().ReportText + "\n";
    bool written = false;
    if (fSteps.WriteConsole) {
      written = fSteps.WriteConsole(text);
    } else {
      // The flush belongs to the test: text that only reached the buffer does not count as
      // written.
      written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
    }
    // A failed write is passed on to the atShownException handlers through this flag.
    State().SendStepFlag = written;
    if (!written)
      SetLastLibraryError(TCrashLogErrorCode::eeShowError, "[Console] The report could not be written.");
    break;
  }
  case TOutputChannel::ocDialog:
    ShowDialogs();
    break;
  }
}

void THandlerRun::ShowDialogs() {
  // Must be noted before the loop, which ends only when the dialog type has become edtNone.
  fAskReproduce = *fDialog.DialogTypeToShow == TExceptionDialogType::edtCrashLog;
  *fDialog.ShownAgain = false;
  if (!fSteps.ShowExceptionDialog) {
    // Nothing can show a dialog in this program: the report goes on to
    // saving and sending as if no dialog had been asked for.
    *fDialog.DialogTypeToShow = TExceptionDialogType::edtNone;
    fAskReproduce = false;
    return;
  }
  try {
    bool firstTime = true;
    // The step itself chooses what follows by changing DialogTypeToShow: another type brings up
    // the next dialog with firstTime false, edtNone ends the loop. A step that never sets edtNone
    // would keep it running.
    do {
      if (!firstTime)
        *fDialog.ShownAgain = true;
      fSteps.ShowExceptionDialog(firstTime);
      firstTime = false;
    } while (*fDialog.DialogTypeToShow != TExceptionDialogType::edtNone);
    State().SendStepFlag = true;
  } catch (...) {
    // The failure is recorded and not passed on, so the report can still be saved and sent.
    State().SendStepFlag = false;
    SetLastLibraryErrorFromException(TCrashLogErrorCode::eeShowError, "GUI");
  }
}

void THandlerRun::AskAndKeepScreenshot() {
  if (fAskReproduce && fSteps.AskHowToReproduce)
    fSteps.AskHowToReproduce();
  // Comes after the question, so that the answer just given is what enters the report.
  if (Options().LogOptions().Contains(TLogOption::loAppendReproduceText) && fSteps.InsertReportTextSection)
    fSteps.InsertReportTextSection(7, Options().GetExpandedCustomizedText(TMessageType::mtReproduceDialog_Caption),
                                   Options().ReproduceText());
  // Saving must come before the release below, which happens whether or not the report is sent.
  if (ReportShouldBeSentNow() && fSteps.SaveScreenshot)
    fSteps.SaveScreenshot();
  if (fSteps.ReleaseScreenshot)
    fSteps.ReleaseScreenshot();
}

// The log of an older version of the program goes; a log the user made
// read-only is his to keep.
void THandlerRun::DeleteLogAtVersionChange() {
  HandlerStep = 15;
  // This step precedes SaveAndSend, so the old log is removed before the new report is written.
  if (!Options().LogOptions().Contains(TLogOption::loDeleteLogAtVersionChange) ||
      !fSteps.LastLoggedApplicationVersion)
    return;
  const std::string logged = fSteps.LastLoggedApplicationVersion();
  const std::string current = fServices.ApplicationVersion ? fServices.ApplicationVersion() : std::string();
  // With no logged version there is nothing to compare, and the log is left alone.
  if (logged.empty() || logged == current)
    return;
  const std::string logFile = ExpandVariables(Options().OutputLogFile(""));
  if (IsWritableFile(logFile) && fServices.DeleteFileForced)
    fServices.DeleteFileForced(logFile);
}

void THandlerRun::SaveAndSend() {
  // Decided again now that the dialogs have run and the user may have changed the choice.
  fShouldSend = ReportShouldBeSentNow();
  // Saving comes before sending, so a failure while sending does not cost the log entry.
  if (Options().SaveLogFile() && fSteps.SaveReportToLogFile)
    fSteps.SaveReportToLogFile();
  if (*fDialog.CopyReportToClipboard && fSteps.CopyTextToClipboard)
    fSteps.CopyTextToClipboard(State().ReportText);
  HandlerStep = 16;
  if (fShouldSend && fSteps.DispatchReportSending)
    fSteps.DispatchReportSending();
  // When a separate thread sends, the sending may still be going on here, so the checks are left
  // out.
  if (!SendsInSeparateThread() && fSteps.AfterSendChecks)
    fSteps.AfterSendChecks();
}

void THandlerRun::Finish() {
  HandlerStep = 18;
  // Ending the program here could cut off a separate sending thread, so termination is not applied
  // in that case. The early way out of Run passes this test too.
  if (!Synchronize() && !SendsInSeparateThread() && fSteps.ApplyTerminateOperation)
    fSteps.ApplyTerminateOperation();
}

}  // namespace

bool CentralExceptionHandler(const TCentralHandlerCall& call) {
  bool result = false;
  TThreadRaiseState& raiseState = ThreadRaiseState();
  // Remembered so that a nested call, made while an outer one is still handling, does not clear
  // the outer call's mark.
  const bool wasInside = raiseState.InsideLibraryHandling;
  raiseState.InsideLibraryHandling = true;
  {
    // The inner block destroys the run, with its paused threads and snapshot, while the thread is
    // still marked as inside the library.
    THandlerRun run(call, CentralReportSteps(), CentralHandlerServices());
    try {
      run.Run(result);
    } catch (...) {
      // The internal-error report allocates and writes a file: the paused
      // threads go on first.
      run.ResumePausedThreads();
      // The step number shows where the run failed: an exception from BuildReportText, for
      // example, is reported as 702.
      ReportInternalError(std::to_string(HandlerStep.load()));
    }
  }
  raiseState.InsideLibraryHandling = wasInside;
  return result;
}

void InstallCentralExceptionHandler() { SetCentralExceptionHandler(CentralExceptionHandler); }

}  // namespace qm::crashreport
