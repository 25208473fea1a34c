// Ending and restarting the program. The process that ends is always a
// forked child; the restarted program is a shell that reports its folder
// and restart counter through a pipe the test reads to its end.
#include "crashreport/report/facts_process_end.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace qm::crashreport {
namespace {

TEST(NextRestartCounter, CountsRestartsWithinTheWindowAndStopsAtTheLimit) {
  struct TCase {
    const char* name;
    const char* current;
    std::time_t now;
    std::optional<std::string> expected;
  };
  const TCase cases[] = {
      {"first restart", nullptr, 1000, "1:1000"},
      {"malformed counter starts afresh", "x:y", 1000, "1:1000"},
      {"trailing garbage starts afresh", "1:900z", 1000, "1:1000"},
      {"negative count starts afresh", "-4:900", 1000, "1:1000"},
      {"second restart keeps the first time", "1:900", 1000, "2:900"},
      {"last allowed restart", "2:900", 1000, "3:900"},
      {"limit reached within the window", "3:900", 1000, std::nullopt},
      {"limit reached at the window's last second", "3:900", 900 + kRestartWindowSeconds - 1, std::nullopt},
      {"window over: counting starts again", "3:900", 900 + kRestartWindowSeconds, "1:1500"},
      {"clock moved back: counting starts again", "3:900", 800, "1:800"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(NextRestartCounter(c.current, c.now), c.expected) << c.name;
}

class ProcessEnd : public ::testing::Test {
protected:
  static constexpr int kReportFd = 9;

  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "qm_restart_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = std::filesystem::canonical(pattern).string();
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // Runs TerminateOrRestartProcess in a child; returns the child's exit
  // code and everything the restarted shell wrote.
  std::pair<int, std::string> EndChild(bool restart, const char* counter) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      dup2(fds[1], kReportFd);
      close(fds[1]);
      if (counter)
        setenv(kRestartCounterVariable, counter, 1);
      else
        unsetenv(kRestartCounterVariable);
      const TRestartCommand command{
          "/bin/sh", {"sh", "-c", "pwd >&9; printf '%s\\n' \"$QM_CRASHLOG_RESTARTS\" >&9"}, folder};
      TerminateOrRestartProcess(restart, command);
    }
    close(fds[1]);
    int status = 0;
    waitpid(child, &status, 0);
    std::string output;
    char buffer[256];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
      output.append(buffer, std::size_t(n));
    close(fds[0]);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
  }

  std::string folder;
};

TEST_F(ProcessEnd, EndingWithoutRestartExitsWithCodeOne) {
  const auto [code, output] = EndChild(false, nullptr);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(output, "");
}

TEST_F(ProcessEnd, RestartRunsTheCommandInTheStartFolderWithACounter) {
  const auto [code, output] = EndChild(true, nullptr);
  EXPECT_EQ(code, 1);
  const std::string prefix = folder + "\n1:";
  EXPECT_EQ(output.substr(0, prefix.size()), prefix) << output;
}

TEST_F(ProcessEnd, RestartsUsedUpOnlyEndTheProgram) {
  const std::string used = std::to_string(kMaxRestarts) + ":" + std::to_string(std::time(nullptr));
  const auto [code, output] = EndChild(true, used.c_str());
  EXPECT_EQ(code, 1);
  EXPECT_EQ(output, "");
}

TEST(CurrentRestartCommand, IsThisExecutableWithItsArguments) {
  const TRestartCommand command = CurrentRestartCommand();
  EXPECT_EQ(command.program, "/proc/self/exe");
  ASSERT_FALSE(command.arguments.empty());
  EXPECT_NE(command.arguments[0].find("test_crashreport"), std::string::npos);
  EXPECT_FALSE(command.folder.empty());
}

}  // namespace
}  // namespace qm::crashreport
