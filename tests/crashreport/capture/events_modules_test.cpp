// Events across modules: which modules are forwarded to, and what the
// exported entry points do with the calling module's record and arguments
// (called here directly, as another module's copy of the library would).
#include "crashreport/capture/events_modules.h"

#include <gtest/gtest.h>

#include <csignal>

#include "crashreport/capture/lists_runtime.h"
#include "crashreport/capture/manager_options.h"
#include "crashreport/capture/options_ex.h"
#include "crashreport/capture/utils_modules.h"
#include "intercept_test_library.h"

namespace qm::crashreport {
namespace {

TEST(ShouldForwardToModule, OnlyOtherModulesOfACompatibleVersion) {
  // Versions 6100 to 6200 are accepted, both ends included; 6099 and 6201 are the nearest values
  // outside. Handle 0 is refused even with a version from the accepted range.
  const struct {
    TModuleHandle handle;
    uint16_t version;
    bool expected;
  } cases[] = {
      {0x7f0000001000, 6050, false}, {0x7f0000001000, 6099, false}, {0x7f0000001000, 6100, true},
      {0x7f0000001000, 6200, true},  {0x7f0000001000, 6201, false}, {0x7f0000001000, 6300, false},
      {0, 6103, false},
  };
  for (const auto& c : cases) {
    TCrashModuleInfo module;
    module.Handle = c.handle;
    module.ExtraInformation.CrashVersion = c.version;
    EXPECT_EQ(ShouldForwardToModule(module), c.expected) << c.version;
  }
  // Version 6103 is in the accepted range, so only the handle can be the reason why the library
  // does not forward to itself.
  TCrashModuleInfo own;
  own.Handle = LibraryModuleHandle();
  own.ExtraInformation.CrashVersion = 6103;
  EXPECT_FALSE(ShouldForwardToModule(own));
}

// Gives the two records different texts, so a test can tell which one is current during a call and
// after it.
class ForeignModuleEvents : public testing::StartedLibrary {
protected:
  void SetUp() override {
    StartedLibrary::SetUp();
    ownRecord.LogText = "this module's report";
    CurrentExceptionRecord() = ownRecord;
    callerRecord.LogText = "the caller's report";
    callerRecord.ExceptionAddress = 0x4321;
  }
  TCrashExceptionRecord ownRecord, callerRecord;
};

TEST_F(ForeignModuleEvents, TheCallersRecordIsCurrentWhileTheHandlersRunAndOursAfterwards) {
  const testing::ETestError error("in the caller's module");
  callerRecord.ExceptionObject = &error;
  std::string seenText;
  const void* seenObject = nullptr;
  TCrashModulesList* seenModules = nullptr;
  // Copies what it sees into locals, because the caller's record is current only until the entry
  // point returns.
  ExceptionNotify = [&](const TCrashExceptionRecord& record, bool& handled) {
    seenText = record.LogText;
    seenObject = record.ExceptionObject;
    seenModules = record.ModulesList;
    handled = false;
  };
  // Starts as true, so a false afterwards can only have come from the handler, carried back
  // through the pointer.
  bool handled = true;
  CrashLog_ExceptionNotifyEvent(&callerRecord, &handled);
  EXPECT_FALSE(handled);
  EXPECT_EQ(seenText, "the caller's report");
  EXPECT_EQ(seenObject, &error);  // its class is this module's
  // The caller's record named no modules list; the handlers are given the list of the module they
  // run in.
  EXPECT_EQ(seenModules, RegisteredModules.get());
  EXPECT_EQ(CurrentExceptionRecord().LogText, "this module's report");
}

TEST_F(ForeignModuleEvents, AnOperatingSystemRecordGivesAnObjectOfThisModule) {
  TOsExceptionRecord osRecord;
  osRecord.SignalNumber = SIGSEGV;
  osRecord.ExceptionAddress = 0x4321;
  // No exception object is set, so the entry point has to build one from the signal data. SIGSEGV
  // becomes an access violation whose message names the address.
  callerRecord.Win32ExceptionRecord = &osRecord;
  std::string seen;
  CustomButtonClick = [&](const TCrashExceptionRecord& record, bool& close) {
    // Keeps a copy of the message instead of the pointer, as the object need not outlive the
    // event.
    seen = static_cast<const std::exception*>(record.ExceptionObject)->what();
    close = true;
  };
  bool close = false;
  CrashLog_CustomButtonClickEvent(&callerRecord, &close);
  EXPECT_TRUE(close);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. The
  // digits of the address are left open.
  EXPECT_EQ(seen.rfind("Access violation at address 0x", 0), 0u) << seen;
}

// The caller's list is taken as input only. The handler adds to this module's copy in the event
// arguments, which ends up with both lines.
TEST_F(ForeignModuleEvents, ListLinesAddedHereAreNotReturnedToTheCaller) {
  CustomDataRequest = [](const TCrashExceptionRecord&, TCrashStringList& lines) { lines.push_back("Added=here"); };
  const TCrashStringList callerLines = {"From=caller"};
  CrashLog_CustomDataRequestEventEx(&callerRecord, &callerLines);
  EXPECT_EQ(callerLines, (TCrashStringList{"From=caller"}));
  EXPECT_EQ(EventArguments().CustomDataList, (TCrashStringList{"From=caller", "Added=here"}));
}

// The buffer holds the length in byte 0 and the characters from byte 1 on. The handler turns
// "abcd" into the 13 characters "abcd-and-more"; with a limit of 6 only "abcd-a" is returned and
// the length byte becomes 6.
TEST_F(ForeignModuleEvents, APasswordLongerThanTheCallersBufferIsCut) {
  PasswordRequest = [](const TCrashExceptionRecord&, std::string& password) { password += "-and-more"; };
  uint8_t buffer[1 + kPasswordBufferLength] = {4, 'a', 'b', 'c', 'd'};
  CrashLog_PasswordRequestEventEx(&callerRecord, buffer, 6);
  EXPECT_EQ(buffer[0], 6);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer + 1), 6), "abcd-a");
  // Length 0 means that the password starts out empty. The 9 added characters fit the limit of 255
  // and come back whole.
  uint8_t plain[1 + kPasswordBufferLength] = {0};
  CrashLog_PasswordRequestEvent(plain, 255);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(plain + 1), plain[0]), "-and-more");
}

// The exception travels through the entry point to its caller, so the record has to be restored on
// that path as well as on a normal return.
TEST_F(ForeignModuleEvents, AHandlerThatThrowsStillRestoresOurRecord) {
  ExceptionActionNotify = [](const TCrashExceptionRecord&, TCrashLogAction, bool&) {
    throw testing::ETestError("handler failed");
  };
  bool execute = true;
  EXPECT_THROW(CrashLog_ExceptionActionNotifyEvent(&callerRecord, 2, &execute), testing::ETestError);
  EXPECT_EQ(CurrentExceptionRecord().LogText, "this module's report");
}

TEST_F(ForeignModuleEvents, ForwardingFindsNoOtherModuleAndFiresLocally) {
  // An address inside the library's own code makes this module the one that raised the exception,
  // so there is no other module to forward to.
  CurrentExceptionRecord().ExceptionAddress = reinterpret_cast<uintptr_t>(&ShouldForwardToModule);
  int local = 0;
  ExceptionNotify = [&](const TCrashExceptionRecord&, bool&) { ++local; };
  CallExceptionNotifyInModules();
  bool execute = true;
  CallModuleExceptionActionNotify(CurrentExceptionRecord(), TCrashLogAction::atShowingException, execute);
  // Exactly one call: the local handler must neither be skipped nor run a second time through
  // forwarding. No action handler is set, so execute keeps its value.
  EXPECT_EQ(local, 1);
  EXPECT_TRUE(execute);
}

}  // namespace
}  // namespace qm::crashreport
