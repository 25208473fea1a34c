// The order of the event handlers and what they do to the by-reference
// arguments.
#include "crashreport/capture/events_notify.h"

#include <gtest/gtest.h>

namespace qm::crashreport {
namespace {

// Handlers, registered objects and event arguments are shared by the whole process. Resetting
// before each test gives known entry values. Resetting afterwards, while the fixture still exists,
// drops handlers that capture its members and the pointers to first and second.
class LibraryEvents : public ::testing::Test {
protected:
  void SetUp() override { ResetLibraryEvents(); }
  void TearDown() override { ResetLibraryEvents(); }

  std::vector<std::string> calls;
  TCrashLogHandler first, second;
};

// The entry values decide what happens when nobody listens: an exception counts as handled and the
// dialog stays open. For the action and error events the caller supplies the value, and it comes
// back unchanged.
TEST_F(LibraryEvents, WithoutHandlersTheArgumentsKeepTheirEntryValues) {
  CallExceptionNotify();
  CallCustomButtonClick();
  CallCustomDataRequest();
  EXPECT_TRUE(EventArguments().HandledFlag);
  EXPECT_FALSE(EventArguments().CloseDialogFlag);
  EXPECT_TRUE(EventArguments().CustomDataList.empty());
  bool execute = true, retry = false;
  CallExceptionActionNotify(CurrentExceptionRecord(), TCrashLogAction::atSavingLogFile, execute);
  CallExceptionErrorNotify(CurrentExceptionRecord(), TCrashLogAction::atSavedLogFile, retry);
  EXPECT_TRUE(execute);
  EXPECT_FALSE(retry);
}

// All handlers share one flag, so each sees what the one before it left. It enters as 1, second
// sets it to 0, first sets it back to 1, and the global handler sees that 1. The order of the
// recorded calls and the values in them are checked together.
TEST_F(LibraryEvents, LastRegisteredObjectRunsFirstAndTheGlobalHandlerLast) {
  first.OnExceptionNotify = [&](const TCrashExceptionRecord&, bool& handled) {
    calls.push_back("first sees " + std::to_string(handled));
    handled = true;
  };
  second.OnExceptionNotify = [&](const TCrashExceptionRecord&, bool& handled) {
    calls.push_back("second sees " + std::to_string(handled));
    handled = false;
  };
  ExceptionNotify = [&](const TCrashExceptionRecord&, bool& handled) {
    calls.push_back("global sees " + std::to_string(handled));
  };
  CrashLogList().Add(&first);
  CrashLogList().Add(&second);
  CallExceptionNotify();
  EXPECT_EQ(calls, (std::vector<std::string>{"second sees 1", "first sees 0", "global sees 1"}));
  EXPECT_TRUE(EventArguments().HandledFlag);
}

// Some events are handled by the registered object and others by global handlers, so both routes
// are covered. Each handler leaves its own mark, which makes a call that reaches the wrong event
// visible.
TEST_F(LibraryEvents, EachEventReachesItsOwnHandlersOnly) {
  first.OnHandledExceptionNotify = [&](const TCrashExceptionRecord&, bool&) { calls.push_back("handled"); };
  first.OnPasswordRequest = [&](const TCrashExceptionRecord&, std::string& password) { password += "secret"; };
  first.OnAttachedFilesRequest = [&](const TCrashExceptionRecord&, TCrashStringList& files) {
    files.push_back("/tmp/a.txt");
  };
  first.OnCustomButtonClick = [&](const TCrashExceptionRecord&, bool& close) { close = true; };
  CrashLogList().Add(&first);
  CustomWebFieldsRequest = [&](const TCrashExceptionRecord&, TCrashStringList& fields) {
    fields.push_back("Build=42");
  };
  CustomDataRequest = [&](const TCrashExceptionRecord&, TCrashStringList& fields) { fields.push_back("User=me"); };

  // Only the handler for handled exceptions records a call, so the list must still be empty after
  // this different event.
  CallExceptionNotify();
  EXPECT_TRUE(calls.empty());
  CallHandledExceptionNotify();
  CallPasswordRequest();
  CallAttachedFilesRequest();
  CallCustomButtonClick();
  CallCustomWebFieldsRequest();
  CallCustomDataRequest();
  EXPECT_EQ(calls, (std::vector<std::string>{"handled"}));
  // The handler appends, so the exact text also shows that the password was empty on entry.
  EXPECT_EQ(EventArguments().PasswordText, "secret");
  EXPECT_EQ(EventArguments().AttachedFilesList, (TCrashStringList{"/tmp/a.txt"}));
  EXPECT_TRUE(EventArguments().CloseDialogFlag);
  EXPECT_EQ(EventArguments().WebFieldsList, (TCrashStringList{"Build=42"}));
  EXPECT_EQ(EventArguments().CustomDataList, (TCrashStringList{"User=me"}));
}

// These two events take the record as a parameter, so the handler has to see the given record,
// recognised by its text, and not the current one.
TEST_F(LibraryEvents, ActionHandlersSeeTheRecordAndTheActionAndMayVetoOrRetry) {
  TCrashExceptionRecord record;
  record.LogText = "report";
  std::vector<int> actions;
  ExceptionActionNotify = [&](const TCrashExceptionRecord& r, TCrashLogAction action, bool& execute) {
    EXPECT_EQ(r.LogText, "report");
    actions.push_back(int(action));
    // Refuses a single action, so the cases show a veto between two actions that are let through.
    execute = action != TCrashLogAction::atSendingEmail;
  };
  ExceptionErrorNotify = [&](const TCrashExceptionRecord&, TCrashLogAction action, bool& retry) {
    retry = action == TCrashLogAction::atSavedLogFile;
  };
  const struct {
    TCrashLogAction action;
    bool execute;
  } cases[] = {{TCrashLogAction::atShowingException, true},
               {TCrashLogAction::atSendingEmail, false},
               {TCrashLogAction::atTerminatingApplication, true}};
  for (const auto& c : cases) {
    // Set anew for each case, so that the veto of the email does not carry over to the next
    // action.
    bool execute = true;
    CallExceptionActionNotify(record, c.action, execute);
    EXPECT_EQ(execute, c.execute) << int(c.action);
  }
  // Pins the numeric values of the three actions as well as their order. The entry points for
  // other modules take the action as a plain number, so renumbering would change its meaning
  // there.
  EXPECT_EQ(actions, (std::vector<int>{0, 4, 8}));
  bool retry = false;
  CallExceptionErrorNotify(record, TCrashLogAction::atSavedLogFile, retry);
  EXPECT_TRUE(retry);
  // Retry is still true from the call before, so the false shows that the handler's answer
  // replaces the value passed in.
  CallExceptionErrorNotify(record, TCrashLogAction::atSentWebMessage, retry);
  EXPECT_FALSE(retry);
}

// The list holds plain pointers, so an object has to be removable before it goes away, and removal
// must take effect with the next event.
TEST_F(LibraryEvents, AnUnregisteredObjectIsNoLongerCalledAndResetClearsEverything) {
  first.OnExceptionNotify = [&](const TCrashExceptionRecord&, bool&) { calls.push_back("first"); };
  CrashLogList().Add(&first);
  CrashLogList().Remove(&first);
  CallExceptionNotify();
  EXPECT_TRUE(calls.empty());

  // Leaves the flag at false, so the last check can tell a real reset of the event arguments from
  // a value that was never changed.
  ExceptionNotify = [&](const TCrashExceptionRecord&, bool& handled) { handled = false; };
  CrashLogList().Add(&first);
  CallExceptionNotify();
  ResetLibraryEvents();
  // An empty function object converts to false, so this checks that the global handler is gone.
  EXPECT_FALSE(ExceptionNotify);
  EXPECT_TRUE(CrashLogList().Snapshot().empty());
  EXPECT_TRUE(EventArguments().HandledFlag);
}

}  // namespace
}  // namespace qm::crashreport
