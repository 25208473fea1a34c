// What the central handler is lent by others. The report side (report
// text, log file, dialogs, screenshot, sending) lives in a higher library
// that this one never calls: it installs its steps in TCentralReportSteps,
// each as soon as it exists, and an empty step is skipped. The diagnosis
// side (module choice, call stacks, threads) is in TCentralHandlerServices,
// which starts with this library's own answers; tests replace either.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "crashreport/capture/central_threads.h"
#include "crashreport/capture/events_notify.h"
#include "crashreport/capture/intercept_handler.h"
#include "crashreport/capture/lists_modules.h"
#include "crashreport/capture/lists_threads.h"
#include "crashreport/capture/options_module.h"
#include "crashreport/capture/stack_list.h"

namespace qm::crashreport {

// The dialog state the handler shares with the dialogs. The report side
// points these at its own state; until then the handler uses a state of
// its own.
struct TDialogStateLink {
  TExceptionDialogType* DialogTypeToShow = nullptr;
  bool* SendErrorReport = nullptr;
  bool* AttachScreenshot = nullptr;
  bool* CopyReportToClipboard = nullptr;
  bool* UserCancelled = nullptr;
  bool* ShownAgain = nullptr;
  bool* DuplicateReport = nullptr;
  bool* TerminateApplication = nullptr;
  int32_t* ErrorCount = nullptr;

  bool Complete() const;
};

// What the report text is built from.
struct TReportRequest {
  const TCentralHandlerCall* Call = nullptr;  // Addr already moved to the raising call
  const TCrashModuleOptions* Options = nullptr;
  const TCrashStackList* CallStack = nullptr;
  std::string ExceptionIdentifier;
};

struct TCentralReportSteps {
  TDialogStateLink DialogState;

  // The application, exception module and exception class names as the
  // report shows them, run together: the start of the identifier's text.
  std::function<std::string(const TCentralHandlerCall& call)> IdentifierHeaderText;
  // The exception's message as the report shows it.
  std::function<std::string(const void* Obj)> ExceptionMessageText;
  // The whole report text.
  std::function<std::string(const TReportRequest& request)> BuildReportText;
  // Compares the report with the log, sets DuplicateReport and, when
  // count is set, counts a duplicate.
  std::function<void(bool count)> CountDuplicateInLog;
  std::function<void()> RestoreMainWindow;
  std::function<void()> CaptureScreenshot;
  std::function<void(int32_t section, const std::string& caption, const TCrashStringList& list)>
      InsertReportListSection;
  std::function<void(int32_t section, const std::string& caption, const std::string& text)>
      InsertReportTextSection;
  // Notes the work area of the monitor the user looks at, for the dialog.
  std::function<void()> NoteDialogWorkArea;
  std::function<void(bool firstTime)> ShowExceptionDialog;
  std::function<void(const std::string& text)> ShowWebErrorPage;
  std::function<void()> AskHowToReproduce;
  // Saves the captured screenshot where the attachments are taken from.
  std::function<void()> SaveScreenshot;
  std::function<void()> ReleaseScreenshot;
  // The application version of the log's last report; empty when none.
  std::function<std::string()> LastLoggedApplicationVersion;
  std::function<void()> SaveReportToLogFile;
  std::function<void(const std::string& text)> CopyTextToClipboard;
  std::function<void()> DispatchReportSending;
  std::function<void()> AfterSendChecks;
  std::function<void()> ApplyTerminateOperation;
  // Keeps the last web page sent, for the attachments of a CGI program.
  std::function<void()> KeepLastHTMLPage;

  // Facts about the program; empty means no.
  std::function<bool()> IsConsoleApp;
  std::function<bool()> IsWebServerApplication;
  std::function<bool()> CanShowGUIDialogs;
  // Writes to the standard output; false on an output error. Empty: the
  // process's standard output.
  std::function<bool(const std::string& text)> WriteConsole;
};

// The table is changed under a lock; the handler works on a copy taken at
// the start of each exception.
void ChangeCentralReportSteps(const std::function<void(TCentralReportSteps& steps)>& change);
TCentralReportSteps CentralReportSteps();

// The module whose options govern a report.
struct TModuleChoice {
  const TCrashModuleOptions* Options = nullptr;  // null: keep the current options
  std::string Name;
};

struct TCentralHandlerServices {
  // The module holding Addr when it carries debug data, else the module of
  // ModuleHandle, else the fall-back module; with boUseMainModuleOptions,
  // the fall-back module when it carries debug data.
  std::function<TModuleChoice(uintptr_t Addr, TModuleHandle ModuleHandle)> ChooseModule;
  std::function<std::unique_ptr<TCrashStackList>(uintptr_t Addr, uintptr_t StackPoint, uintptr_t TopOfStack,
                                                 uint32_t ThreadID)>
      BuildCallStack;
  // Rows of another thread's stack, from a copy of its words taken while
  // it was stopped and seen at the copy's own addresses.
  std::function<void(TCrashStackList& list, const TCrashThreadInfo& thread, const uint8_t* words, std::size_t size,
                     uintptr_t instruction)>
      AppendStoppedThreadStack;
  // The rows of the copy of the stack of the thread that started thread.
  std::function<void(TCrashStackList& list, const TCrashThreadInfo& thread)> AddCallerStack;
  // A snapshot of the known threads.
  std::function<std::unique_ptr<TCrashThreadsList>()> SnapshotThreads;
  std::function<void()> DropChangedModules;
  std::function<void()> RefreshModulesAndProcesses;
  std::function<TCrashModulesList*()> ModulesList;
  std::function<std::string()> ApplicationVersion;
  std::function<bool(const std::string& fileName)> DeleteFileForced;
  TThreadControl* ThreadControl = nullptr;  // null: the signal control
};

TCentralHandlerServices DefaultCentralHandlerServices();
void SetCentralHandlerServices(TCentralHandlerServices services);
TCentralHandlerServices CentralHandlerServices();

}  // namespace qm::crashreport
