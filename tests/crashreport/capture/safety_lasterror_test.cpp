// The library's last error: the table of codes and names, the warning line
// for the debugger, the error box shown only for sending errors while the
// send-progress dialog is open, and the texts taken from exceptions.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "crashreport/capture/safety_hooks.h"
#include "crashreport/capture/safety_lasterror.h"
#include "crashreport/capture/safety_debugger.h"

namespace qm::crashreport {
namespace {

// Records what the last error hands to the debugger and to error boxes.
class LastErrorHooks : public ::testing::Test {
protected:
  // The hooks are saved before any is replaced, and the lambdas read dialogShowing when called, so
  // a test can open or close the dialog between errors.
  void SetUp() override {
    saved = SafetyHooks();
    SafetyHooks().DebugOutput = [this](const std::string& line) { lines.push_back(line); };
    // A fixed address makes the whole warning line predictable; it is printed with eight hex
    // digits, so 0x401A2B becomes 00401A2B.
    SafetyHooks().ActiveExceptionAddress = [] { return uintptr_t{0x401A2B}; };
    SafetyHooks().SendProgressShowing = [this] { return dialogShowing; };
    SafetyHooks().ShowErrorBox = [this](const std::string& caption, const std::string& text) {
      boxes.push_back(caption + "|" + text);
    };
  }
  void TearDown() override {
    SafetyHooks() = saved;
    // The last error is global state and would otherwise reach the next test.
    ClearLastLibraryError();
  }

  TSafetyHooks saved;
  std::vector<std::string> lines;
  std::vector<std::string> boxes;
  bool dialogShowing = false;
};

// One call both stores the error and writes exactly one line; clearing brings back eeNone and an
// empty message.
TEST_F(LastErrorHooks, KeepsCodeAndMessageAndWritesTheWarningLine) {
  SetLastLibraryError(TCrashLogErrorCode::eeLogError, "disk full");
  EXPECT_EQ(LastLibraryErrorCode(), TCrashLogErrorCode::eeLogError);
  EXPECT_EQ(LastLibraryErrorMessage(), "disk full");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "[WARNING] - Code: eeLogError - Address: 00401A2B - Message: \"disk full\"");
  ClearLastLibraryError();
  EXPECT_EQ(LastLibraryErrorCode(), TCrashLogErrorCode::eeNone);
  EXPECT_EQ(LastLibraryErrorMessage(), "");
}

TEST_F(LastErrorHooks, ErrorBoxOnlyForSendingErrorsWhileTheProgressDialogShows) {
  // The dialog field is the state before the error, boxShown the expected result.
  struct TCase {
    TCrashLogErrorCode code;
    bool dialog;
    bool boxShown;
  };
  // Both conditions are needed: a log error shows no box even with the dialog open, and an HTTP
  // error shows none without it. The MAPI error gets no box either, although it concerns mail.
  const TCase cases[] = {
      {TCrashLogErrorCode::eeLogError, true, false},
      {TCrashLogErrorCode::eeWebHTTPError, false, false},
      {TCrashLogErrorCode::eeWebHTTPError, true, true},
      {TCrashLogErrorCode::eeEmailSMTPError, true, true},
      {TCrashLogErrorCode::eeWebTrakerError, true, true},
      {TCrashLogErrorCode::eeEmailMAPIError, true, false},
  };
  for (const TCase& c : cases) {
    // Emptied for each row, so the size is the number of boxes from this one error.
    boxes.clear();
    dialogShowing = c.dialog;
    SetLastLibraryError(c.code, "refused");
    EXPECT_EQ(boxes.size(), c.boxShown ? 1u : 0u) << CrashLogErrorCodeName(c.code);
    if (c.boxShown) {
      EXPECT_EQ(boxes[0], "Error.|refused");
    }
  }
}

TEST_F(LastErrorHooks, CodeNamesFollowTheEnumeration) {
  // The position in this list is the numeric value of the code, from 0 to 9. A code inserted in
  // the middle of the enumeration shifts all later names, so list and loop bound must change with
  // it.
  const char* names[] = {"eeNone",          "eeShowError",      "eeLogError",
                         "eeEmailMAPIError", "eeEmailShellError", "eeEmailSMTPError",
                         "eeWebHTTPError",  "eeWebHTTPSError",  "eeWebFTPError",
                         "eeWebTrakerError"};
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(CrashLogErrorCodeName(static_cast<TCrashLogErrorCode>(i)), names[i]);
}

TEST_F(LastErrorHooks, MessagesFromExceptions) {
  try {
    // For a standard exception the message is its what() text, with the given place in square
    // brackets before it.
    throw std::runtime_error("no route");
  } catch (...) {
    SetLastLibraryErrorFromException(TCrashLogErrorCode::eeWebHTTPError, "Upload");
  }
  EXPECT_EQ(LastLibraryErrorMessage(), "[Upload] no route");
  try {
    // An int carries no message text, so the general wording with the place in quotes is used.
    throw 7;
  } catch (...) {
    SetLastLibraryErrorFromException(TCrashLogErrorCode::eeShowError, "Dialog");
  }
  EXPECT_EQ(LastLibraryErrorMessage(), "General 'Dialog' error.");
  // Called outside a handler, where no exception is current; this must give the same general
  // wording and not fail.
  SetLastLibraryErrorFromException(TCrashLogErrorCode::eeShowError, "Outside");
  EXPECT_EQ(LastLibraryErrorMessage(), "General 'Outside' error.");
}

// The input has the form of /proc/self/status, where a TracerPid of 0 means that no process traces
// this one. A text without the field counts as not traced.
TEST(SafetyDebugger, TracerFieldOfTheStatusText) {
  EXPECT_FALSE(StatusNamesTracer("Name:\tx\nTracerPid:\t0\nUid:\t1\n"));
  EXPECT_TRUE(StatusNamesTracer("Name:\tx\nTracerPid:\t4711\n"));
  EXPECT_FALSE(StatusNamesTracer("Name:\tx\n"));
}

// Both ends belong to the range: 6100 and 6200 pass, while 6099 and 6201 just miss it.
TEST(SafetyDebugger, VersionRange) {
  EXPECT_TRUE(IsLibraryVersionInRange(6100));
  EXPECT_TRUE(IsLibraryVersionInRange(6200));
  EXPECT_FALSE(IsLibraryVersionInRange(6099));
  EXPECT_FALSE(IsLibraryVersionInRange(6201));
}

}  // namespace
}  // namespace qm::crashreport
