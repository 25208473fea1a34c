// The first part of every report: the version stamp and seven numbered
// sections on the application, the exception, the user, the active
// controls, the computer, the operating system and the network. Each item
// is written when its show option is set; a hidden item keeps its number.
// Items are never reordered: the log file and the handler read some of them
// back by number.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "crashreport/capture/options_module.h"
#include "crashreport/report/report_application.h"
#include "crashreport/report/report_exception_texts.h"
#include "crashreport/report/report_system_facts.h"
#include "platform/rt/datetime.h"

namespace qm::crashreport {

inline constexpr const char* kReportVersionStamp = "CrashLog 6.1.03";

// The handler's state for the exception being reported.
struct TReportHeaderInput {
  platform::TDateTime ExceptionTime = 0;  // local; when its handling began
  platform::TDateTime StartTime = 0;      // local; when the library started
  uintptr_t ExceptionAddress = 0;
  std::string ExceptionID;  // four hexadecimal digits
  TExceptionFacts Exception;
  TApplicationFacts Application;
  std::string UserEmail;
  // The program shows windows: it is neither a console program nor a web
  // server. The active-controls items are written only then.
  bool GUIApplication = true;
  std::string ForegroundWindowClass, ForegroundWindowText;
  std::string ActiveControlClass, ActiveControlText;  // of the focused control
  // Told the step reached (702200 after the network facts, 702233 at the
  // end), for internal-error reports; may be empty.
  std::function<void(int32_t)> SetHandlerStep;
};

// The version stamp, an empty line and the seven sections, lines ending
// with CR LF.
std::string BuildReportHeaderSections(const TReportHeaderInput& Input, const TSystemFacts& Facts,
                                      const TCrashModuleOptions& Options);

}  // namespace qm::crashreport
