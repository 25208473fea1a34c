// The description of the exception being handled that every library event
// receives, and the codes of the output actions that the action and error
// events are told about.
#pragma once

#include <cstdint>
#include <string>

#include "crashreport/capture/intercept_os_records.h"

namespace qm::crashreport {

class TCrashModulesList;
class TCrashStackList;
class TCrashModuleOptions;

struct TCrashExceptionRecord {
  const void* ExceptionObject = nullptr;  // a polymorphic exception object
  uintptr_t ExceptionAddress = 0;
  uint32_t ExceptionThreadID = 0;  // for a freeze report, the main thread
  const TOsExceptionRecord* Win32ExceptionRecord = nullptr;  // none for a throw
  const TCpuContext* Win32Context = nullptr;                 // none when unknown
  std::string LogText;                                       // once built
  TCrashModulesList* ModulesList = nullptr;
  TCrashStackList* CallStack = nullptr;
  // The options that govern this report; handlers may change them.
  TCrashModuleOptions* CurrentModuleOptions = nullptr;
};

enum class TCrashLogAction : uint8_t {
  atShowingException = 0,
  atShownException = 1,
  atSavingLogFile = 2,
  atSavedLogFile = 3,  // also: saving failed
  atSendingEmail = 4,
  atSentEmail = 5,  // also: e-mail sending failed
  atSendingWebMessage = 6,
  atSentWebMessage = 7,  // also: web sending failed
  atTerminatingApplication = 8,
};

}  // namespace qm::crashreport
