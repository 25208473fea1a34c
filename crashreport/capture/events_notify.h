// The library's events: the program and other code take part in handling an
// exception by cancelling its report, vetoing or observing each output
// action, retrying a failed one, supplying a password, adding report lines,
// attachments or web fields, and reacting to the dialog's custom button.
//
// Each event has one global handler variable and any number of handler
// objects in the TCrashLogList. Firing calls the handler objects from the
// last registered to the first, then the global handler, all in the calling
// thread; each sees what the previous ones wrote into the by-reference
// arguments. The central handler fires them through RunInRaisingThread.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "crashreport/capture/events_record.h"

namespace qm::crashreport {

using TCrashStringList = std::vector<std::string>;

using TExceptionNotifyEvent = std::function<void(const TCrashExceptionRecord& record, bool& Handled)>;
using TExceptionActionNotifyEvent =
    std::function<void(const TCrashExceptionRecord& record, TCrashLogAction Action, bool& Execute)>;
using TExceptionErrorNotifyEvent =
    std::function<void(const TCrashExceptionRecord& record, TCrashLogAction Action, bool& Retry)>;
using TPasswordRequestEvent = std::function<void(const TCrashExceptionRecord& record, std::string& Password)>;
using TStringListRequestEvent = std::function<void(const TCrashExceptionRecord& record, TCrashStringList& list)>;
using TCustomButtonClickEvent = std::function<void(const TCrashExceptionRecord& record, bool& CloseDialog)>;

// The global handler variables, cleared at start-up and assigned by the
// program between exceptions.
extern TExceptionNotifyEvent ExceptionNotify;
extern TExceptionNotifyEvent HandledExceptionNotify;
extern TExceptionActionNotifyEvent ExceptionActionNotify;
extern TExceptionErrorNotifyEvent ExceptionErrorNotify;
extern TPasswordRequestEvent PasswordRequest;
extern TStringListRequestEvent CustomDataRequest;
extern TStringListRequestEvent AttachedFilesRequest;
extern TStringListRequestEvent CustomWebFieldsRequest;
extern TCustomButtonClickEvent CustomButtonClick;

// A handler object: nine handlers in the order of the events above; an
// empty one is not assigned.
struct TCrashLogHandler {
  TExceptionNotifyEvent OnExceptionNotify;
  TExceptionNotifyEvent OnHandledExceptionNotify;
  TExceptionActionNotifyEvent OnExceptionActionNotify;
  TExceptionErrorNotifyEvent OnExceptionErrorNotify;
  TPasswordRequestEvent OnPasswordRequest;
  TStringListRequestEvent OnCustomDataRequest;
  TStringListRequestEvent OnAttachedFilesRequest;
  TStringListRequestEvent OnCustomWebFieldsRequest;
  TCustomButtonClickEvent OnCustomButtonClick;
};

// The registered handler objects (not owned). Registration may happen while
// another thread fires, so the list has a lock of its own; firing works on
// a copy taken under it.
class TCrashLogList {
public:
  void Add(TCrashLogHandler* handler);
  void Remove(TCrashLogHandler* handler);
  void Clear();
  std::vector<TCrashLogHandler*> Snapshot() const;

private:
  mutable std::mutex fLock;
  std::vector<TCrashLogHandler*> fItems;
};
TCrashLogList& CrashLogList();

// The exception being handled and the values the argument-less firing
// procedures pass by reference.
struct TEventArguments {
  bool HandledFlag = true;
  bool CloseDialogFlag = false;
  std::string PasswordText;
  TCrashStringList CustomDataList;
  TCrashStringList AttachedFilesList;
  TCrashStringList WebFieldsList;
};
TCrashExceptionRecord& CurrentExceptionRecord();
TEventArguments& EventArguments();

// Clears the handler variables, the handler-object list, the current record
// and the arguments (start-up and shut-down).
void ResetLibraryEvents();

void CallExceptionNotify();
void CallHandledExceptionNotify();
void CallPasswordRequest();
void CallCustomDataRequest();
void CallAttachedFilesRequest();
void CallCustomWebFieldsRequest();
void CallCustomButtonClick();
void CallExceptionActionNotify(const TCrashExceptionRecord& record, TCrashLogAction action, bool& Execute);
void CallExceptionErrorNotify(const TCrashExceptionRecord& record, TCrashLogAction action, bool& Retry);

}  // namespace qm::crashreport
