// The state every exception dialog shares with the central handler: what to
// show next and what the user chose (send, screenshot, clipboard, cancel,
// terminate). The handler sets its part before the dialogs and reads the
// choices afterwards; a dialog reports its outcome only through this state.
// One set per process: the handler shows one exception's dialogs at a time.
//
// Also here: the report texts the dialogs show and change, which the report
// builder fills before the dialogs.
#pragma once

#include <cstdint>
#include <string>

#include "crashreport/capture/options_enums.h"
#include "crashreport/report/facts_window_system.h"

namespace qm::crashreport {

class TCrashModuleOptions;

// Caption heights in use: the small custom caption or the normal one.
inline constexpr int32_t SM_CYCAPTION = 4;
inline constexpr int32_t SM_CYSMCAPTION = 51;

// How long a dialog may take to appear on screen before it counts as not
// shown. A remote or busy display easily needs a second; a dialog that was
// never seen must not end with an answer the user did not give.
inline constexpr int32_t kVisibilityCheckMs = 2000;
// The auto-close timer's period.
inline constexpr int32_t kAutoCloseTickMs = 1000;

struct TExceptionDialogState {
  TExceptionDialogType DialogTypeToShow = TExceptionDialogType::edtNone;
  bool SendErrorReport = false;
  bool AttachScreenshot = false;
  bool CopyReportToClipboard = false;
  bool UserCancelled = false;  // left with Escape
  bool SendPossible = false;
  bool DuplicateReport = false;
  bool TerminateApplication = false;
  bool DialogFailed = false;  // later dialogs of this exception are skipped
  bool DialogPainted = false;
  bool ShownAgain = false;
  int32_t ErrorCount = 0;
  std::string UserEmail;
  TWindowRect DialogWorkArea;
  TWindowHandle ForegroundBeforeDialog = 0;
  TWindowHandle GuardedDialog = 0;
  bool TopMostMode = false;
  int32_t CaptionMetric = SM_CYCAPTION;
  bool CaptionActive = false;
};

TExceptionDialogState& ExceptionDialogState();

// The report texts the dialogs show: the header sections, the whole report
// (header sections, CR LF, tables) and the copy that is saved and sent, and
// the assembler and CPU sections for their pages.
struct TReportTexts {
  std::string GeneralText;
  std::string AssemblerText;
  std::string CPUText;
  std::string ReportText;
  std::string ReportTextCopy;
};

TReportTexts& CurrentReportTexts();

// The caption and front-most state of a dialog that opens: the small
// caption with the library's own look (never for the MS-style dialog) or
// when a tool window is forced, and top-most when the options ask for it.
void PrepareDialogWindow(const TCrashModuleOptions& options, bool forceToolWindow);

// A send mode is set, the report is new and the options offer sending.
bool ComputeSendPossible(const TCrashModuleOptions& options, bool duplicateReport);
// Either send mode is set.
bool AnySendModeSet(const TCrashModuleOptions& options);

}  // namespace qm::crashreport
