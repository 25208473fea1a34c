// The central handler's decisions that depend only on the options and on
// what is known of the exception: whether the report is sent, whether the
// main window is brought back, where the report is shown, which threads'
// stacks are shown and which threads are paused, the dialog a filter asks
// for, and the exception's identifier.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "crashreport/capture/filters_list.h"
#include "crashreport/capture/intercept_handler.h"
#include "crashreport/capture/lists_threads.h"
#include "crashreport/capture/options_module.h"
#include "crashreport/capture/stack_list.h"

namespace qm::crashreport {

// A send mode is set, the report is new, and the user asked for sending or
// no dialog asks him.
bool ReportShouldBeSent(const TCrashModuleOptions& options, bool duplicateReport, bool sendErrorReport);

bool ShouldRestoreMainWindow(const TCrashModuleOptions& options, TRaiserType raiserType, bool canShowGUIDialogs,
                             bool reportShouldBeSent);

enum class TOutputChannel : uint8_t { ocDialog = 0, ocConsole = 1, ocWebPage = 2 };
TOutputChannel OutputChannel(TRaiserType raiserType, bool isWebServerApplication, bool isConsoleApp);

// A thread of the program's own thread class runs with its wrapper object
// set; every other thread counts as a plain system thread.
bool ThreadEntryIsMain(const TCrashThreadInfo& info, uint32_t mainThreadID);
bool ThreadEntryIsRuntime(const TCrashThreadInfo& info, uint32_t mainThreadID);
bool ThreadEntryIsWindows(const TCrashThreadInfo& info, uint32_t mainThreadID);

bool ShowThreadStack(const TCrashThreadInfo& info, uint32_t callingThreadID, uint32_t mainThreadID,
                     bool exceptionIsMemoryLeak, TCallStackOptions options);
bool PauseThread(const TCrashThreadInfo& info, uint32_t mainThreadID, TBehaviourOptions options);

// The dialog a matching filter shows.
TExceptionDialogType DialogTypeOfFilter(TFilterDialogType filterDialog, TExceptionDialogType configured);

// Four upper-case hexadecimal digits: the CRC-16 of headerText (the
// application, exception module and exception class names) followed, for
// every source-line row of the first row's thread, by its unit, class and
// procedure names and its line offset in decimal. Lines added elsewhere in
// a unit leave it unchanged; moving the raise within its procedure does not.
std::string ExceptionIdentifier(std::string_view headerText, const TCrashStackList& callStack);

}  // namespace qm::crashreport
