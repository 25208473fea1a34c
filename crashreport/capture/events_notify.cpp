// Firing the library's events in their order.
#include "crashreport/capture/events_notify.h"

#include <algorithm>

namespace qm::crashreport {

// Holds the handlers of the library's events and calls them. The argument-less firing functions
// take the current record and the matching field of the shared arguments, so callers must fill
// both beforehand and read the result from the same field; the action and error events get theirs
// as parameters. All of them go through Fire, which walks a copy of the registered handler objects
// and then calls the global variable. The registration list has a lock, while the variables, the
// record and the arguments have none.
TExceptionNotifyEvent ExceptionNotify;
TExceptionNotifyEvent HandledExceptionNotify;
TExceptionActionNotifyEvent ExceptionActionNotify;
TExceptionErrorNotifyEvent ExceptionErrorNotify;
TPasswordRequestEvent PasswordRequest;
TStringListRequestEvent CustomDataRequest;
TStringListRequestEvent AttachedFilesRequest;
TStringListRequestEvent CustomWebFieldsRequest;
TCustomButtonClickEvent CustomButtonClick;

namespace {

// Handler objects from the last registered to the first, then the global
// handler variable.
template <typename TEvent, typename... TArguments>
void Fire(TEvent TCrashLogHandler::*member, const TEvent& global, TArguments&&... arguments) {
  // The lock is released once the copy is made, so a handler may itself add or remove handlers
  // without a deadlock; the change counts from the next firing. With A and then B registered, the
  // order is B, A, global.
  const std::vector<TCrashLogHandler*> handlers = CrashLogList().Snapshot();
  for (auto it = handlers.rbegin(); it != handlers.rend(); ++it)
    if ((*it)->*member)
      ((*it)->*member)(arguments...);
  if (global)
    global(arguments...);
}

}  // namespace

void TCrashLogList::Add(TCrashLogHandler* handler) {
  std::lock_guard lock(fLock);
  // Null is dropped here, which is why Fire can dereference without a test. Duplicates are kept,
  // and such an object is called once per entry.
  if (handler != nullptr)
    fItems.push_back(handler);
}

void TCrashLogList::Remove(TCrashLogHandler* handler) {
  std::lock_guard lock(fLock);
  // Takes out every entry of the handler, so one call undoes repeated additions. An unknown
  // handler changes nothing.
  fItems.erase(std::remove(fItems.begin(), fItems.end(), handler), fItems.end());
}

void TCrashLogList::Clear() {
  std::lock_guard lock(fLock);
  fItems.clear();
}

std::vector<TCrashLogHandler*> TCrashLogList::Snapshot() const {
  std::lock_guard lock(fLock);
  return fItems;
}

TCrashLogList& CrashLogList() {
  static TCrashLogList list;
  return list;
}

TCrashExceptionRecord& CurrentExceptionRecord() {
  // A single record for all threads, created on first use.
  static TCrashExceptionRecord record;
  return record;
}

TEventArguments& EventArguments() {
  static TEventArguments arguments;
  return arguments;
}

void ResetLibraryEvents() {
  ExceptionNotify = nullptr;
  HandledExceptionNotify = nullptr;
  ExceptionActionNotify = nullptr;
  ExceptionErrorNotify = nullptr;
  PasswordRequest = nullptr;
  CustomDataRequest = nullptr;
  AttachedFilesRequest = nullptr;
  CustomWebFieldsRequest = nullptr;
  CustomButtonClick = nullptr;
  CrashLogList().Clear();
  CurrentExceptionRecord() = TCrashExceptionRecord{};
  // Restores the defaults of the structure, so HandledFlag returns to true and not to false.
  EventArguments() = TEventArguments{};
}

void CallExceptionNotify() {
  Fire(&TCrashLogHandler::OnExceptionNotify, ExceptionNotify, CurrentExceptionRecord(),
       EventArguments().HandledFlag);
}

void CallHandledExceptionNotify() {
  Fire(&TCrashLogHandler::OnHandledExceptionNotify, HandledExceptionNotify, CurrentExceptionRecord(),
       EventArguments().HandledFlag);
}

void CallPasswordRequest() {
  Fire(&TCrashLogHandler::OnPasswordRequest, PasswordRequest, CurrentExceptionRecord(),
       EventArguments().PasswordText);
}

void CallCustomDataRequest() {
  Fire(&TCrashLogHandler::OnCustomDataRequest, CustomDataRequest, CurrentExceptionRecord(),
       EventArguments().CustomDataList);
}

void CallAttachedFilesRequest() {
  Fire(&TCrashLogHandler::OnAttachedFilesRequest, AttachedFilesRequest, CurrentExceptionRecord(),
       EventArguments().AttachedFilesList);
}

void CallCustomWebFieldsRequest() {
  Fire(&TCrashLogHandler::OnCustomWebFieldsRequest, CustomWebFieldsRequest, CurrentExceptionRecord(),
       EventArguments().WebFieldsList);
}

void CallCustomButtonClick() {
  Fire(&TCrashLogHandler::OnCustomButtonClick, CustomButtonClick, CurrentExceptionRecord(),
       EventArguments().CloseDialogFlag);
}

void CallExceptionActionNotify(const TCrashExceptionRecord& record, TCrashLogAction action, bool& Execute) {
  Fire(&TCrashLogHandler::OnExceptionActionNotify, ExceptionActionNotify, record, action, Execute);
}

void CallExceptionErrorNotify(const TCrashExceptionRecord& record, TCrashLogAction action, bool& Retry) {
  Fire(&TCrashLogHandler::OnExceptionErrorNotify, ExceptionErrorNotify, record, action, Retry);
}

}  // namespace qm::crashreport
