// The central handler's state, its library variables and the forced end of
// the program.
#include "crashreport/capture/central_state.h"

#include "crashreport/capture/events_notify.h"
#include "crashreport/capture/intercept_state.h"
#include "crashreport/capture/manager_options.h"
#include "crashreport/capture/options_ex.h"
#include "crashreport/capture/sysinfo_modulelist.h"
#include "crashreport/capture/sysinfo_modules.h"
#include "crashreport/capture/utils_variables.h"

namespace qm::crashreport {

// Keeps the process-wide state of the exception being handled, mostly in function-local statics
// created at first use and handed out by reference or pointer. Taking over a module's options
// replaces the whole current object, and later changes, such as a forced termination, go to that
// copy and not to the module. The dialog flags live either with the report side or here, so code
// reaches them through DialogStateInUse.
std::atomic<int32_t> HandlerStep{0};

namespace {

std::unique_ptr<TCrashModuleOptions>& CurrentOptionsHolder() {
  // Plain options: changing them publishes nothing and starts no watchdog.
  static std::unique_ptr<TCrashModuleOptions> options = std::make_unique<TCrashModuleOptions>("");
  return options;
}

struct TOwnDialogState {
  TExceptionDialogType DialogTypeToShow = TExceptionDialogType::edtNone;
  bool SendErrorReport = false, AttachScreenshot = false, CopyReportToClipboard = false, UserCancelled = false,
       ShownAgain = false, DuplicateReport = false, TerminateApplication = false;
  int32_t ErrorCount = 0;
};

void PublishModuleVariables(const std::string& prefix, const TCrashModuleInfo* module) {
  if (module == nullptr)
    return;
  // Only the file name is published: "/opt/app/libx.so" becomes "libx.so", and a name without a
  // slash is used whole.
  const std::size_t slash = module->Name.find_last_of('/');
  SetLibraryVariable(prefix + "Name", slash == std::string::npos ? module->Name : module->Name.substr(slash + 1));
  SetLibraryVariable(prefix + "Desc", module->Description);
  SetLibraryVariable(prefix + "Ver", module->Version);
}

}  // namespace

TCrashModuleOptions& CurrentOptions() { return *CurrentOptionsHolder(); }

// The copy is finished before the swap, so source may be the current options themselves, and a
// failing copy leaves them in place. The swap destroys the old object: references taken from
// CurrentOptions before this call must not be used after it.
void TakeOverModuleOptions(const TCrashModuleOptions& source, const std::string& moduleName) {
  auto options = std::make_unique<TCrashModuleOptions>(moduleName);
  options->Assign(&source);
  CurrentOptionsHolder() = std::move(options);
}

TCentralHandlerState& CentralHandlerState() {
  static TCentralHandlerState state;
  return state;
}

TDialogStateLink DialogStateInUse() {
  const TDialogStateLink lent = CentralReportSteps().DialogState;
  // A link lacking even one pointer is ignored as a whole, so the flags are never split between
  // two states.
  if (lent.Complete())
    return lent;
  static TOwnDialogState own;
  return {&own.DialogTypeToShow, &own.SendErrorReport, &own.AttachScreenshot, &own.CopyReportToClipboard,
          &own.UserCancelled,    &own.ShownAgain,      &own.DuplicateReport,  &own.TerminateApplication,
          &own.ErrorCount};
}

void FreeReportCallStack() {
  TCrashExceptionRecord& record = CurrentExceptionRecord();
  // The record holds a plain pointer, so it is cleared before the stack is freed; a record
  // pointing to another stack is left untouched.
  if (record.CallStack == CentralHandlerState().ReportCallStack.get())
    record.CallStack = nullptr;
  CentralHandlerState().ReportCallStack.reset();
}

void SetCustomVariables(uintptr_t exceptionAddress, const std::string& exceptionMessage,
                        const std::string& reportText) {
  PublishModuleVariables("_MainModule", FindModuleInfo(MainModuleHandle()));
  if (exceptionAddress != 0)
    PublishModuleVariables("_ExceptModule", FindModuleInfoAt(exceptionAddress));
  SetLibraryVariable("_ExceptMsg", exceptionMessage);
  SetLibraryVariable("_BugReport", reportText);
  SetLibraryVariable("_LineBreak", "\r\n");
}

void ForceTerminateOperation(TTerminateBtnOperation value) {
  if (!LibraryActive)
    return;
  *DialogStateInUse().TerminateApplication = true;
  // The termination flag above is set in both cases; only the options that receive the operation
  // differ.
  if (ActiveExceptionRecord() != nullptr)
    CurrentOptions().SetForcedTerminateBtnOperation(value);
  else
    CurrentCrashLogOptions().SetForcedTerminateBtnOperation(value);
}

}  // namespace qm::crashreport
