// The internal-error report: written only under a debugger, never for an
// abort, appended to its own file so nothing earlier is lost, and offered to
// the support address through the box and mail hooks.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "crashreport/capture/intercept_exceptions.h"
#include "crashreport/capture/safety_hooks.h"
#include "crashreport/capture/safety_internalerror.h"

namespace qm::crashreport {
namespace {


// Fixture that swaps the process-wide hooks for lambdas writing into its own members. Tests steer
// the report through debugger, answerYes, mailWorks and reportPath, then look at the recorded
// calls and at the file in a private temporary folder.
class InternalErrorReport : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in this very buffer, so the string must be writable and
    // folder may be copied from it only afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-internal-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    reportPath = folder + "/app-internal-error.log";
    saved = SafetyHooks();
    TSafetyHooks& hooks = SafetyHooks();
    // The lambdas capture this and read the members at call time, so a test can change an answer
    // between two reports without installing the hooks again.
    hooks.DebuggerAttached = [this] { return debugger; };
    hooks.InternalErrorReportPath = [this] { return reportPath; };
    hooks.DebugOutput = [this](const std::string& line) { lines.push_back(line); };
    hooks.HandledExceptionClassName = [] { return std::string("EAccessViolation"); };
    hooks.AskYesNo = [this](const std::string& caption, const std::string& text) {
      questions.push_back(caption + "|" + text);
      return answerYes;
    };
    hooks.MailFileToSupport = [this](const std::string& path, const std::string& subject) {
      mailed.push_back(path + "|" + subject);
      return mailWorks;
    };
    hooks.ShowInformationBox = [this](const std::string& caption, const std::string& text) {
      informed.push_back(caption + "|" + text);
    };
  }
  void TearDown() override {
    // The installed lambdas point into this fixture and must be gone before it is destroyed.
    SafetyHooks() = saved;
    std::filesystem::remove_all(folder);
  }

  // Reports from inside the handler because ReportInternalError gets just the section; the class
  // and message of the failure come from the exception being handled.
  void ReportFailure(const std::string& section, const std::string& message) {
    try {
      throw std::runtime_error(message);
    } catch (...) {
      ReportInternalError(section);
    }
  }

  // Binary mode keeps the CR LF pairs that the tests compare. A file that does not exist reads as
  // an empty string.
  std::string ReportFile() const {
    std::ifstream file(reportPath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

  std::string folder, reportPath;
  TSafetyHooks saved;
  bool debugger = true, answerYes = false, mailWorks = false;
  std::vector<std::string> lines, questions, mailed, informed;
};

TEST_F(InternalErrorReport, FieldsOfTheReport) {
  ReportFailure("12", "list index out of bounds");
  const std::string text = ReportFile();
  // The leading line break in a piece proves that its label starts a line. Labels are padded so
  // that values begin at column 12, as in "Call Stack: 00".
  const char* expected[] = {"Version   : 6.1.03\r\n", "\r\nDate      : ",
                            "\r\nRAD       : BDS 9.0\r\n", "\r\nSection   : 12\r\n",
                            "\r\nLastExcept: EAccessViolation\r\n",
                            "\r\nException : std::runtime_error\r\n",
                            "\r\nMessage   : list index out of bounds\r\n", "\r\nCall Stack: 00 $"};
  for (const char* piece : expected) EXPECT_NE(text.find(piece), std::string::npos) << piece;
  // Twelve spaces, the width of "Call Stack: ", put the second row number under the first.
  EXPECT_NE(text.find("\r\n            01 $"), std::string::npos) << "continuation rows line up";
  ASSERT_EQ(lines.size(), 1u);
  // A search with rfind from position 0 can match only at the start, so this checks a prefix and
  // leaves the varying address open.
  EXPECT_EQ(lines[0].rfind("[ERROR] - Section: 12 - Address: ", 0), 0u);
  EXPECT_FALSE(ShowLibraryUnits());
}

TEST_F(InternalErrorReport, EarlierContentIsKept) {
  { std::ofstream(reportPath) << "earlier report"; }
  // Two reports in a row show that the second one also appends instead of replacing the first.
  ReportFailure("3", "first");
  ReportFailure("4", "second");
  const std::string text = ReportFile();
  EXPECT_EQ(text.rfind("earlier report", 0), 0u);
  EXPECT_NE(text.find("Message   : first"), std::string::npos);
  EXPECT_NE(text.find("Message   : second"), std::string::npos);
}

TEST_F(InternalErrorReport, NothingWithoutADebuggerOrForAnAbort) {
  debugger = false;
  ReportFailure("5", "unseen");
  // Switched on again so that the abort alone is the reason for the second silence.
  debugger = true;
  try {
    throw EAbort();
  } catch (...) {
    ReportInternalError("6");
  }
  // One set of checks covers both attempts: neither may leave a file, a debugger line or a
  // question.
  EXPECT_FALSE(std::filesystem::exists(reportPath));
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(questions.empty());
}

TEST_F(InternalErrorReport, NoWritablePlaceEndsSilently) {
  // The parent folder does not exist, so the file cannot be created, and without a report there is
  // nothing to offer for sending.
  reportPath = folder + "/missing-folder/report.log";
  ReportFailure("8", "nowhere");
  EXPECT_TRUE(questions.empty());
}

TEST_F(InternalErrorReport, OfferToSendTheReport) {
  // The first two fields are the answers given by the hooks, the last two the calls expected from
  // them.
  struct TCase {
    bool yes;
    bool mailWorks;
    std::size_t mails;
    std::size_t infoBoxes;
  };
  // Declining ends the matter without mail or box. After a yes, mail is tried once, and the
  // information box follows only if that fails.
  const TCase cases[] = {{false, false, 0, 0}, {true, true, 1, 0}, {true, false, 1, 1}};
  for (const TCase& c : cases) {
    answerYes = c.yes;
    mailWorks = c.mailWorks;
    // The records would otherwise add up over the rows and spoil the counts per report.
    questions.clear();
    mailed.clear();
    informed.clear();
    ReportFailure("9", "boom");
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0],
              "Probably internal bug|Error: 'boom'\r\n\r\nThis is an internal CrashLog bug.\r\n"
              "Do you want to send the bug information to CrashLog author?");
    EXPECT_EQ(mailed.size(), c.mails);
    if (c.mails) {
      EXPECT_EQ(mailed[0], reportPath + "|CrashLog 6.1.03 critical bug.");
    }
    EXPECT_EQ(informed.size(), c.infoBoxes);
    if (c.infoBoxes) {
      // The box has to name the file, since the user must now find and send it by hand.
      EXPECT_NE(informed[0].find("Send manually the \"" + reportPath + "\" file"),
                std::string::npos);
    }
  }
}

TEST(InternalErrorFields, DumpAndAddressDescription) {
  // The remaining 28 bytes are zero, which is why a $00 follows the four given values.
  static const unsigned char bytes[32] = {0x55, 0x48, 0x89, 0xE5};
  const std::string dump = DumpBytesAt(reinterpret_cast<uintptr_t>(bytes));
  EXPECT_EQ(dump.rfind("$55 $48 $89 $E5 $00 ", 0), 0u);
  // Each byte takes four characters, as in "$55 ", including a space after the last one: 32 * 4 =
  // 128.
  EXPECT_EQ(dump.size(), 32u * 4);
  EXPECT_EQ(DumpBytesAt(0), "");
  // With no module at address 0 the separators still appear, with the fields between them empty.
  EXPECT_EQ(DescribeAddress(0), "$00000000 - [00000000]  -  -  -  - []");
}

TEST(InternalErrorFields, AddressInASharedObjectNamesItsProcedure) {
  // The library must stay loaded until the address has been described, so dlclose comes last.
  void* library = dlopen("libz.so.1", RTLD_NOW);
  ASSERT_NE(library, nullptr) << dlerror();
  const auto inflate = reinterpret_cast<uintptr_t>(dlsym(library, "inflate"));
  const std::string text = DescribeAddress(inflate);
  // No separator is expected after the name, so a longer file name such as one with further
  // version digits matches too.
  EXPECT_NE(text.find("] libz.so.1"), std::string::npos) << text;
  EXPECT_NE(text.find(" - inflate - []"), std::string::npos) << text;
  dlclose(library);
}

}  // namespace
}  // namespace qm::crashreport
