// Cause a Crash in the real program (no screen, driven by a script) with
// key words made and not saved: the division fault is reported, its dialog
// is answered, and the program goes on with the key words, which can still
// be saved. A second fault while the first one's dialog is up is reported
// after it; a failed sending is told while its window is up. A report names
// the program's build and the running processes.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "tests/app/program_script_support.h"

namespace qm::app::testing {
namespace {

namespace fs = std::filesystem;

// The text of the first crash report found under the folder.
std::string CrashReportUnder(const fs::path& folder) {
  std::error_code ignored;
  for (const auto& entry : fs::recursive_directory_iterator(folder, ignored))
    if (entry.path().extension() == ".clf") return ReadFile(entry.path());
  return {};
}

TEST_F(ProgramScriptTest, CauseACrashReportsTheFaultAndKeepsTheUnsavedKeyWords) {
  // Reports go to the person's folders, here the test's.
  fEnvironment = "HOME='" + fFolder.string() + "'";
  const std::string script = std::string(kMakeKeyWords) +
                             "command 56\n"
                             "click CrashReportDialog.DontSendButton\n"
                             "wait-idle\n"
                             "expect [0-9]+ entries\n"
                             "command 1\n"
                             "wait-idle\n"
                             "quit\n";
  ASSERT_EQ(RunProgram(script, "save @OUT@/speech.qkw\n"), 0) << ProgramSaid();
  EXPECT_GT(fs::exists(PathOf("speech.qkw")) ? fs::file_size(PathOf("speech.qkw")) : 0, 0u) << ProgramSaid();
  const std::string report = CrashReportUnder(fFolder);
  EXPECT_NE(report.find("Division by zero"), std::string::npos) << ProgramSaid();
  EXPECT_NE(report.find("CauseADivisionCrash"), std::string::npos) << report;
}

// How many times the text holds the piece.
int Occurrences(const std::string& text, const std::string& piece) {
  int count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++count;
  return count;
}

TEST_F(ProgramScriptTest, ASecondCrashWhileTheFirstIsReportedIsReportedAfterIt) {
  fEnvironment = "HOME='" + fFolder.string() + "'";
  const std::string script = std::string(kMakeKeyWords) +
                             "command 56\n"
                             "command 56\n"
                             "click CrashReportDialog.DontSendButton\n"
                             "click CrashReportDialog.DontSendButton\n"
                             "wait-idle\n"
                             "expect [0-9]+ entries\n"
                             "quit\n";
  ASSERT_EQ(RunProgram(script, ""), 0) << ProgramSaid();
  const std::string report = CrashReportUnder(fFolder);
  EXPECT_EQ(Occurrences(report, "CauseADivisionCrash"), 2) << report;
}

// A port of this computer that refuses connections: bound, never
// listening, for as long as this lives.
class TRefusingPort {
 public:
  TRefusingPort() : fSocket(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(fSocket, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        getsockname(fSocket, reinterpret_cast<sockaddr*>(&address), &size) == 0)
      fPort = ntohs(address.sin_port);
  }
  ~TRefusingPort() { close(fSocket); }
  int Port() const { return fPort; }

 private:
  int fSocket;
  int fPort = 0;
};

// Sent by e-mail to a server that is not there: while the sending window
// is up, the failure is told in a box of its own.
TEST_F(ProgramScriptTest, AFailedSendingIsToldWhileTheSendingWindowIsUp) {
  fEnvironment = "HOME='" + fFolder.string() + "'";
  const TRefusingPort refusing;
  ASSERT_NE(refusing.Port(), 0);
  fs::create_directories(fFolder / "home");
  std::ofstream(PathOf("home/crash-reports.txt"))
      << "send = email\nemail.to = help@example.org\nemail.server = 127.0.0.1\nemail.port = " << refusing.Port()
      << "\n";
  ASSERT_EQ(RunProgram("command 56\nclick CrashReportDialog.SendButton\nwait-idle\nquit\n", ""), 0)
      << ProgramSaid();
  EXPECT_NE(ProgramSaid().find("Error."), std::string::npos) << ProgramSaid();
}

// The line of a report's section that begins with the label.
std::string ReportLine(const std::string& report, const std::string& label) {
  const std::size_t at = report.find(label);
  if (at == std::string::npos) return {};
  return report.substr(at, report.find_first_of("\r\n", at) - at);
}

TEST_F(ProgramScriptTest, AReportNamesTheBuildAndKeepsAKernelThreadsNameWhole) {
  fEnvironment = "HOME='" + fFolder.string() + "'";
  ASSERT_EQ(RunProgram("command 56\nclick CrashReportDialog.DontSendButton\nwait-idle\nquit\n", ""), 0)
      << ProgramSaid();
  const std::string report = CrashReportUnder(fFolder);
  EXPECT_NE(ReportLine(report, "Version Number").find(QM_PROGRAM_VERSION), std::string::npos) << report;
  EXPECT_TRUE(std::regex_search(ReportLine(report, "Compilation Date"),
                                std::regex("[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2} [-+][0-9]{4}")))
      << report;
  // Kernel threads have no program file: their name, which holds "/",
  // stands whole in the Name column and the Path column is empty.
  EXPECT_NE(report.find("|kworker/"), std::string::npos) << report;
  EXPECT_FALSE(std::regex_search(report, std::regex("\\|kworker +\\|"))) << report;
}

}  // namespace
}  // namespace qm::app::testing
