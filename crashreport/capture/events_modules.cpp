// Forwarding events to the raising module, and the exports that receive them.
#include "crashreport/capture/events_modules.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "crashreport/capture/intercept_exceptions.h"
#include "crashreport/capture/lists_runtime.h"
#include "crashreport/capture/options_ex.h"
#include "crashreport/capture/safety_debugger.h"
#include "crashreport/capture/safety_memory.h"
#include "crashreport/capture/safety_objects.h"
#include "crashreport/capture/sysinfo_modulelist.h"

namespace qm::crashreport {
namespace {

using TRecord = TCrashExceptionRecord;

// Calls the export of the raising module (or of the given module) when it
// has one.
template <typename TFunction, typename TCall>
void CallModuleExport(const TCrashModuleInfo* module, const char* exportName, TCall call) {
  // A null module, such as a lookup that found nothing, ends the call without effect, as does one
  // that ShouldForwardToModule rejects. The functor is then not run, so the flag or buffer it
  // would pass on keeps its value.
  if (module == nullptr || !ShouldForwardToModule(*module))
    return;
  // RTLD_NOLOAD gives a handle only for a module that is already in the process, so forwarding
  // cannot load a library as a side effect. The handle still counts as a reference, which dlclose
  // gives back.
  void* handle = dlopen(module->Name.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (handle == nullptr)
    return;
  // Only the name is checked here. TFunction must match the real signature of the export, since
  // the cast cannot verify it.
  if (void* entry = dlsym(handle, exportName))
    call(reinterpret_cast<TFunction>(entry));
  dlclose(handle);
}

template <typename TFunction, typename TCall>
void ForwardToRaisingModule(const TRecord& record, const char* exportName, TCall call) {
  CallModuleExport<TFunction>(FindModuleInfoAt(record.ExceptionAddress), exportName, call);
}

// An export's run: the caller's record becomes the current one, in this
// module's terms, until the export returns or a handler throws.
class TForeignModuleEvent {
public:
  // fSaved is filled in the initializer list, before the body overwrites the current record. A
  // null caller gives an empty record, so handlers do not see data left from an earlier exception.
  explicit TForeignModuleEvent(const TRecord* caller) : fSaved(CurrentExceptionRecord()) {
    TRecord& current = CurrentExceptionRecord();
    current = caller ? *caller : TRecord{};
    // These three assignments replace pointers that belong to the caller's module. The object and
    // the options are worked out from the copied values, so each is read before its own field is
    // overwritten.
    current.ExceptionObject = ObjectOfThisModule(current);
    current.ModulesList = RegisteredModules.get();
    current.CurrentModuleOptions = OptionsOfThisModuleFor(current.CurrentModuleOptions);
  }
  ~TForeignModuleEvent() {
    // The substitute is built inside fStorage, so it is ended by an explicit destructor call and
    // must not be deleted.
    if (fSubstitute != nullptr)
      fSubstitute->~EExternal();
    TRecord& current = CurrentExceptionRecord();
    // The options are stored before fSaved is put back, because afterwards the record would name
    // the outer event's options. Options that are null or fail IsValidObject at this point are
    // skipped.
    if (current.CurrentModuleOptions != nullptr && IsValidObject(current.CurrentModuleOptions))
      current.CurrentModuleOptions->StoreSharedData();
    current = fSaved;
  }
  // A copy would end the substitute twice and restore the saved record twice.
  TForeignModuleEvent(const TForeignModuleEvent&) = delete;
  TForeignModuleEvent& operator=(const TForeignModuleEvent&) = delete;

private:
  // The caller's object when its class is this module's; else one made
  // from the caller's operating-system record; else none.
  const void* ObjectOfThisModule(const TRecord& record) {
    const void* object = record.ExceptionObject;
    // The object is validated before its class is read. The address of the class then tells which
    // module the class belongs to, and only this module's own classes are passed through.
    if (IsValidObject(object) &&
        ModuleHandleOfAddress(reinterpret_cast<uintptr_t>(SafeClassOf(object))) == LibraryModuleHandle())
      return object;
    TOsExceptionRecord osRecord;
    // SafeRead copies the record into a local, so an unreadable pointer leads to no object. A
    // SignalNumber of 0 counts as no record.
    if (record.Win32ExceptionRecord != nullptr && SafeRead(record.Win32ExceptionRecord, &osRecord, sizeof osRecord) &&
        osRecord.SignalNumber != 0) {
      fSubstitute = MakeOsException(fStorage, osRecord, false);
      return fSubstitute;
    }
    return nullptr;
  }

  // The module handle links the two copies: the caller's options supply it, and this module's own
  // list is searched for the same handle. With no entry the result is null, and the destructor
  // then stores nothing.
  static TCrashModuleOptions* OptionsOfThisModuleFor(const TCrashModuleOptions* callerOptions) {
    if (callerOptions == nullptr || !IsValidObject(callerOptions))
      return nullptr;
    TCrashModuleInfo* entry = FindModuleInfo(callerOptions->ModuleHandle());
    return entry != nullptr ? entry->ExtraInformation.Options.get() : nullptr;
  }

  TRecord fSaved;
  // Raw bytes with the strictest standard alignment, because an exception object is constructed in
  // them.
  alignas(std::max_align_t) unsigned char fStorage[kOsExceptionStorageSize];
  EExternal* fSubstitute = nullptr;
};

// The length comes from the first byte and not from a terminator, so the bytes 3, 'a', 'b', 'c'
// give "abc". A null buffer gives an empty string.
std::string ShortStringText(const uint8_t* buffer) {
  return buffer ? std::string(reinterpret_cast<const char*>(buffer + 1), buffer[0]) : std::string();
}

// Writes one length byte and at most maxLength characters, so the buffer needs maxLength + 1
// bytes. A text of 300 characters with maxLength 255 is cut to 255; a negative maxLength is
// clamped to 0 and leaves just a zero length byte.
void PutShortString(uint8_t* buffer, const std::string& text, int32_t maxLength) {
  if (buffer == nullptr)
    return;
  const std::size_t length = std::min<std::size_t>(text.size(), std::size_t(std::clamp(maxLength, 0, 255)));
  buffer[0] = uint8_t(length);
  std::memcpy(buffer + 1, text.data(), length);
}

using TFlagExport = void (*)(const TRecord*, bool*);
using TActionExport = void (*)(const TRecord*, uint8_t, bool*);
using TListExport = void (*)(const TRecord*, const TCrashStringList*);
using TPasswordExExport = void (*)(const TRecord*, uint8_t*, int32_t);
using TPasswordExport = void (*)(uint8_t*, int32_t);

// The export receives the address of the flag itself, so the other module's answer is already in
// place when the caller goes on to fire the local handlers.
void ForwardFlag(const char* exportName, bool& flag) {
  const TRecord& record = CurrentExceptionRecord();
  ForwardToRaisingModule<TFlagExport>(record, exportName, [&](TFlagExport call) { call(&record, &flag); });
}

void ForwardList(const char* exportName, const TCrashStringList& list) {
  const TRecord& record = CurrentExceptionRecord();
  ForwardToRaisingModule<TListExport>(record, exportName, [&](TListExport call) { call(&record, &list); });
}

}  // namespace

// Excluding this library's own handle keeps an event from coming back to the copy that sent it.
// The version test matters because records and lists cross the boundary by pointer, so both sides
// must agree on their layout.
bool ShouldForwardToModule(const TCrashModuleInfo& module) {
  return module.Handle != 0 && module.Handle != LibraryModuleHandle() &&
         IsLibraryVersionInRange(module.ExtraInformation.CrashVersion);
}

// The record comes from the caller and need not be the current one. The action travels as a plain
// byte, and Execute stays untouched when nothing is forwarded.
void CallModuleExceptionActionNotify(const TRecord& record, TCrashLogAction action, bool& Execute) {
  ForwardToRaisingModule<TActionExport>(record, "CrashLog_ExceptionActionNotifyEvent",
                                        [&](TActionExport call) { call(&record, uint8_t(action), &Execute); });
}

void CallModuleExceptionErrorNotify(const TRecord& record, TCrashLogAction action, bool& Retry) {
  ForwardToRaisingModule<TActionExport>(record, "CrashLog_ExceptionErrorNotifyEvent",
                                        [&](TActionExport call) { call(&record, uint8_t(action), &Retry); });
}

void CallExceptionNotifyInModules() {
  ForwardFlag("CrashLog_ExceptionNotifyEvent", EventArguments().HandledFlag);
  CallExceptionNotify();
}

void CallHandledExceptionNotifyInModules() {
  ForwardFlag("CrashLog_HandledExceptionNotifyEvent", EventArguments().HandledFlag);
  CallHandledExceptionNotify();
}

void CallCustomDataRequestInModules() {
  ForwardList("CrashLog_CustomDataRequestEventEx", EventArguments().CustomDataList);
  CallCustomDataRequest();
}

void CallAttachedFilesRequestInModules() {
  ForwardList("CrashLog_AttachedFilesRequestEvent", EventArguments().AttachedFilesList);
  CallAttachedFilesRequest();
}

void CallCustomWebFieldsRequestInModules() {
  ForwardList("CrashLog_CustomWebFieldsRequestEvent", EventArguments().WebFieldsList);
  CallCustomWebFieldsRequest();
}

void CallCustomButtonClickInModules() {
  ForwardFlag("CrashLog_CustomButtonClickEvent", EventArguments().CloseDialogFlag);
  CallCustomButtonClick();
}

void CallPasswordRequestInModule(const TCrashModuleInfo& module) {
  std::string& password = EventArguments().PasswordText;
  uint8_t buffer[1 + kPasswordBufferLength];
  // The export gets the present password as its starting value, in the form of a length byte plus
  // characters. The buffer's 256 bytes hold the longest case, 1 + 255.
  PutShortString(buffer, password, kPasswordBufferLength);
  bool asked = false;
  CallModuleExport<TPasswordExExport>(&module, "CrashLog_PasswordRequestEventEx", [&](TPasswordExExport call) {
    call(&CurrentExceptionRecord(), buffer, kPasswordBufferLength);
    asked = true;
  });
  // The export without a record is tried only when the first one was not called, so the module is
  // asked at most once.
  if (!asked)
    CallModuleExport<TPasswordExport>(&module, "CrashLog_PasswordRequestEvent", [&](TPasswordExport call) {
      call(buffer, kPasswordBufferLength);
      asked = true;
    });
  // Copying back only after a real call keeps a password longer than 255 characters from being cut
  // by the trip through the buffer.
  if (asked)
    password = ShortStringText(buffer);
  CallPasswordRequest();
}

}  // namespace qm::crashreport

using qm::crashreport::CurrentExceptionRecord;
using qm::crashreport::EventArguments;
using qm::crashreport::TCrashExceptionRecord;
using qm::crashreport::TCrashLogAction;
using qm::crashreport::TCrashStringList;
using qm::crashreport::TForeignModuleEvent;

namespace {

// Carries a flag in and out around one firing: the caller's value goes into this module's
// argument, the handlers change it there, and the result goes back. With a null flag the handlers
// start from whatever the argument held before.
void ReceiveFlag(const TCrashExceptionRecord* record, bool* flag, bool& argument, void (*fire)()) {
  TForeignModuleEvent event(record);
  if (flag != nullptr)
    argument = *flag;
  fire();
  if (flag != nullptr)
    *flag = argument;
}

// Handlers work on a copy, so the caller's list is not modified. A null list clears the argument,
// which keeps entries of an earlier event out.
void ReceiveList(const TCrashExceptionRecord* record, const TCrashStringList* lines, TCrashStringList& argument,
                 void (*fire)()) {
  TForeignModuleEvent event(record);
  argument = lines ? *lines : TCrashStringList{};
  fire();
}

}  // namespace

extern "C" {

// Other modules find this function by its unmangled name, so the name and the parameters must stay
// in step with the string and function type used for forwarding.
void CrashLog_ExceptionNotifyEvent(const TCrashExceptionRecord* record, bool* Handled) {
  ReceiveFlag(record, Handled, EventArguments().HandledFlag, qm::crashreport::CallExceptionNotify);
}

void CrashLog_HandledExceptionNotifyEvent(const TCrashExceptionRecord* record, bool* Handled) {
  ReceiveFlag(record, Handled, EventArguments().HandledFlag, qm::crashreport::CallHandledExceptionNotify);
}

void CrashLog_ExceptionActionNotifyEvent(const TCrashExceptionRecord* record, uint8_t Action, bool* Execute) {
  TForeignModuleEvent event(record);
  // Without a caller's flag the action starts as allowed; the error event below starts with no
  // retry instead.
  bool execute = Execute ? *Execute : true;
  // The handlers get the current record, which the event object has just adapted, and not the
  // caller's. The cast accepts any byte, as the enumeration is based on uint8_t.
  qm::crashreport::CallExceptionActionNotify(CurrentExceptionRecord(), TCrashLogAction(Action), execute);
  if (Execute != nullptr)
    *Execute = execute;
}

void CrashLog_ExceptionErrorNotifyEvent(const TCrashExceptionRecord* record, uint8_t Action, bool* Retry) {
  TForeignModuleEvent event(record);
  bool retry = Retry ? *Retry : false;
  qm::crashreport::CallExceptionErrorNotify(CurrentExceptionRecord(), TCrashLogAction(Action), retry);
  if (Retry != nullptr)
    *Retry = retry;
}

void CrashLog_CustomDataRequestEventEx(const TCrashExceptionRecord* record, const TCrashStringList* DataFields) {
  ReceiveList(record, DataFields, EventArguments().CustomDataList, qm::crashreport::CallCustomDataRequest);
}

void CrashLog_AttachedFilesRequestEvent(const TCrashExceptionRecord* record, const TCrashStringList* AttachedFiles) {
  ReceiveList(record, AttachedFiles, EventArguments().AttachedFilesList, qm::crashreport::CallAttachedFilesRequest);
}

void CrashLog_CustomWebFieldsRequestEvent(const TCrashExceptionRecord* record, const TCrashStringList* WebFields) {
  ReceiveList(record, WebFields, EventArguments().WebFieldsList, qm::crashreport::CallCustomWebFieldsRequest);
}

void CrashLog_CustomButtonClickEvent(const TCrashExceptionRecord* record, bool* CloseDialog) {
  ReceiveFlag(record, CloseDialog, EventArguments().CloseDialogFlag, qm::crashreport::CallCustomButtonClick);
}

// The same buffer is input and output: the password is read from it, offered to the handlers and
// written back within MaxLength.
void CrashLog_PasswordRequestEventEx(const TCrashExceptionRecord* record, uint8_t* Password, int32_t MaxLength) {
  TForeignModuleEvent event(record);
  EventArguments().PasswordText = qm::crashreport::ShortStringText(Password);
  qm::crashreport::CallPasswordRequest();
  qm::crashreport::PutShortString(Password, EventArguments().PasswordText, MaxLength);
}

// No record is passed here, so none is installed, and the handlers see whatever record is current
// in this module.
void CrashLog_PasswordRequestEvent(uint8_t* Password, int32_t MaxLength) {
  EventArguments().PasswordText = qm::crashreport::ShortStringText(Password);
  qm::crashreport::CallPasswordRequest();
  qm::crashreport::PutShortString(Password, EventArguments().PasswordText, MaxLength);
}

}  // extern "C"
