// The steps after sending (see dispatch_postsend.h).
#include "crashreport/report/dispatch_postsend.h"

#include "crashreport/capture/central_state.h"
#include "crashreport/capture/sysinfo_modules.h"
#include "crashreport/capture/utils_modules.h"
#include "crashreport/capture/utils_text.h"
#include "crashreport/report/facts_process_end.h"
#include "crashreport/report/reportfiles_names.h"

namespace qm::crashreport {

namespace {
// The report times are in days, so a limit in minutes is divided by this; 15 minutes are about
// 0.0104 days.
constexpr double kMinutesPerDay = 1440.0;
}

bool AutoCrashRuleApplies(const std::vector<std::string>& Times, TTerminateBtnOperation Operation,
                          int32_t AutoCrashNumber, int32_t AutoCrashMinutes) {
  if (Operation == TTerminateBtnOperation::tbNone || AutoCrashNumber <= 0) return false;
  // AutoCrashNumber is positive here, so a matching size also guarantees that front and back
  // exist.
  if (Times.size() != size_t(AutoCrashNumber)) return false;
  double first = 0, last = 0;
  if (!StrToFloatDot(Times.front(), first) || !StrToFloatDot(Times.back(), last)) return false;
  // Times 100.50, 100.505 and 100.51 span 0.01 days, or 14.4 minutes: the rule holds for a limit
  // of 15 minutes but not for 10.
  return last - first <= AutoCrashMinutes / kMinutesPerDay;
}

void AfterSendChecks() {
  TCrashModuleOptions& options = CurrentOptions();
  // Done before the development environment check, so the screenshot goes there too.
  const std::string screenshot = ScreenshotFileName(options);
  if (!screenshot.empty()) DeleteFileForced(screenshot);
  if (RunningInIDE()) return;
  if (AutoCrashRuleApplies(CentralHandlerState().AutoCrashTimes, options.AutoCrashOperation(),
                           options.AutoCrashNumber(), options.AutoCrashMinutes()))
    ForceTerminateOperation(options.AutoCrashOperation());
}

void ApplyTerminateOperation() {
  const bool* requested = DialogStateInUse().TerminateApplication;
  if (requested == nullptr || !*requested) return;
  // The request alone decides that the process ends; the option only chooses between restarting
  // and plain ending.
  TerminateOrRestartProcess(CurrentOptions().TerminateBtnOperation() == TTerminateBtnOperation::tbRestart);
}

}  // namespace qm::crashreport
