// The state of the exception the central handler works on, which the
// report side reads: the step in progress (quoted by internal-error
// reports), the options that govern the report (CurrentOptions), the
// filter's choices, the identifier, the message and the call stack, and
// what is kept from one exception to the next (the auto-crash times).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "crashreport/capture/central_steps.h"
#include "crashreport/capture/options_module.h"
#include "crashreport/capture/stack_list.h"

namespace qm::crashreport {

// The number of the handler's step in progress.
extern std::atomic<int32_t> HandlerStep;

// The options of the exception being handled. Taken over from the chosen
// module at the start of each exception, under that module's name and
// handle; handlers and dialogs may change them during the report.
TCrashModuleOptions& CurrentOptions();
void TakeOverModuleOptions(const TCrashModuleOptions& source, const std::string& moduleName);

struct TCentralHandlerState {
  const void* HandledExceptionObject = nullptr;
  double HandlerStartTime = 0;  // days since 1899-12-30
  bool FilterChoseDialog = false;
  std::string FilterCustomMessage;
  std::string CurrentExceptionMessage;
  std::string ExceptionIdentifier;  // four hexadecimal digits
  std::string ReportText;
  std::string ConsolePrefix;
  // The window that had the keyboard focus when the exception was caught.
  uintptr_t FocusWindow = 0;
  // The var Execute argument of the action events; after showing, whether
  // showing succeeded.
  bool SendStepFlag = false;
  // The times reports were made (days, "." as separator), for the
  // auto-crash rule; at most AutoCrashNumber are kept.
  std::vector<std::string> AutoCrashTimes;
  // The report's call stack; the sending side frees it when it sends in a
  // thread of its own.
  std::unique_ptr<TCrashStackList> ReportCallStack;
};
TCentralHandlerState& CentralHandlerState();

// The dialog state in use: the report side's when it lent one, else the
// handler's own.
TDialogStateLink DialogStateInUse();

// Frees the report's call stack and forgets it in the exception record.
void FreeReportCallStack();

// Publishes the library's variables for the texts of this report:
// "_MainModuleName", "_MainModuleDesc", "_MainModuleVer", the same three
// "_Except..." ones of the module holding the raise address (a module that
// is not found leaves its three as they were), "_ExceptMsg", "_BugReport"
// and "_LineBreak".
void SetCustomVariables(uintptr_t exceptionAddress, const std::string& exceptionMessage,
                        const std::string& reportText);

// Makes the program end (tbTerminate) or restart (tbRestart) after the
// report: on CurrentOptions while an exception is handled, else on the
// library's own options.
void ForceTerminateOperation(TTerminateBtnOperation value);

}  // namespace qm::crashreport
