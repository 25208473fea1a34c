// The library's events across the modules of one process. Each module that
// carries the library exports entry points through which another module's
// copy fires its handlers (the exported functions below); the firing side
// forwards an event to the module in which the exception was raised, when
// that module carries a compatible copy, and then fires its own handlers.
//
// While an export runs, the calling module's record is the current one,
// with this module's module list, this module's options for the same
// module, and an exception object this module can inspect.
#pragma once

#include <cstdint>

#include "crashreport/capture/events_notify.h"

namespace qm::crashreport {

struct TCrashModuleInfo;

// Whether an event may be forwarded to the module: not this library's own,
// and built with a library version in the compatible range.
bool ShouldForwardToModule(const TCrashModuleInfo& module);

// Forwarding alone (the report side pairs the action and error events
// with the local ones itself).
void CallModuleExceptionActionNotify(const TCrashExceptionRecord& record, TCrashLogAction action, bool& Execute);
void CallModuleExceptionErrorNotify(const TCrashExceptionRecord& record, TCrashLogAction action, bool& Retry);

// Forward first, then fire locally.
void CallExceptionNotifyInModules();
void CallHandledExceptionNotifyInModules();
void CallCustomDataRequestInModules();
void CallAttachedFilesRequestInModules();
void CallCustomWebFieldsRequestInModules();
void CallCustomButtonClickInModules();

// The password of a module's protected debug data: the module's own
// handlers are asked first, then this module's.
void CallPasswordRequestInModule(const TCrashModuleInfo& module);

// A short-string buffer: one length byte, then up to 255 characters.
inline constexpr int32_t kPasswordBufferLength = 255;

}  // namespace qm::crashreport

// The exported entry points, called by another module's copy of the
// library by name.
extern "C" {
void CrashLog_ExceptionNotifyEvent(const qm::crashreport::TCrashExceptionRecord* record, bool* Handled);
void CrashLog_HandledExceptionNotifyEvent(const qm::crashreport::TCrashExceptionRecord* record, bool* Handled);
void CrashLog_ExceptionActionNotifyEvent(const qm::crashreport::TCrashExceptionRecord* record, uint8_t Action,
                                         bool* Execute);
void CrashLog_ExceptionErrorNotifyEvent(const qm::crashreport::TCrashExceptionRecord* record, uint8_t Action,
                                        bool* Retry);
void CrashLog_CustomDataRequestEventEx(const qm::crashreport::TCrashExceptionRecord* record,
                                       const qm::crashreport::TCrashStringList* DataFields);
void CrashLog_AttachedFilesRequestEvent(const qm::crashreport::TCrashExceptionRecord* record,
                                        const qm::crashreport::TCrashStringList* AttachedFiles);
void CrashLog_CustomWebFieldsRequestEvent(const qm::crashreport::TCrashExceptionRecord* record,
                                          const qm::crashreport::TCrashStringList* WebFields);
void CrashLog_CustomButtonClickEvent(const qm::crashreport::TCrashExceptionRecord* record, bool* CloseDialog);
void CrashLog_PasswordRequestEventEx(const qm::crashreport::TCrashExceptionRecord* record, uint8_t* Password,
                                     int32_t MaxLength);
void CrashLog_PasswordRequestEvent(uint8_t* Password, int32_t MaxLength);
}
