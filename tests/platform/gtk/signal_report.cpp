// The screen tests' process, ended by another process's signal (SIGTERM,
// SIGINT, SIGHUP), says which process sent it and which test was running,
// then ends as the signal ends it. CI saw the process end on SIGTERM in
// the middle of its shard with no word of either: its log stopped in the
// next test, with no summary.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace qm::platform::testing {
namespace {

// The test running, as the report names it: written as each test starts,
// read by the signal's handler.
char gRunningTest[512] = "";

class TRunningTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo& test) override {
    std::snprintf(gRunningTest, sizeof gRunningTest, "%s.%s", test.test_suite_name(), test.name());
  }
  void OnTestEnd(const ::testing::TestInfo&) override { gRunningTest[0] = '\0'; }
};

// What the handler writes: only calls a signal's handler may make.
void Say(const char* text, std::size_t length) {
  while (length > 0) {
    const ssize_t written = write(STDERR_FILENO, text, length);
    if (written <= 0) return;
    text += written;
    length -= static_cast<std::size_t>(written);
  }
}

void Say(const char* text) { Say(text, std::strlen(text)); }

void SayNumber(long number) {
  char digits[24];
  std::size_t at = sizeof digits;
  do {
    digits[--at] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number > 0 && at > 0);
  Say(digits + at, sizeof digits - at);
}

// The sender's command line, its words between blanks.
void SaySendersCommand(pid_t sender) {
  char path[32] = "/proc/";
  std::size_t at = std::strlen(path);
  char digits[16];
  std::size_t count = 0;
  for (long left = sender; left > 0 && count < sizeof digits; left /= 10) digits[count++] = static_cast<char>('0' + left % 10);
  while (count > 0) path[at++] = digits[--count];
  std::memcpy(path + at, "/cmdline", sizeof "/cmdline");
  const int file = open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0) {
    Say("gone");
    return;
  }
  char command[400];
  const ssize_t length = read(file, command, sizeof command);
  close(file);
  for (ssize_t i = 0; i < length; ++i)
    if (command[i] == '\0') command[i] = ' ';
  if (length > 0) Say(command, static_cast<std::size_t>(length));
}

void OnEndingSignal(int signal_number, siginfo_t* info, void*) {
  // A signal the process raised itself (a child of a test ending as it
  // means to) is not another's.
  if (info->si_pid != getpid()) {
    Say("\nThe screen tests' process ends on signal ");
    SayNumber(signal_number);
    Say(", sent by process ");
    SayNumber(info->si_pid);
    Say(" (");
    SaySendersCommand(info->si_pid);
    Say("), during ");
    Say(gRunningTest[0] != '\0' ? gRunningTest : "no test");
    Say("\n");
  }
  // The handler was for once: the signal now ends the process.
  raise(signal_number);
}

class TSignalReport : public ::testing::Environment {
  void SetUp() override {
    ::testing::UnitTest::GetInstance()->listeners().Append(new TRunningTest);
    struct sigaction action {};
    action.sa_sigaction = OnEndingSignal;
    action.sa_flags = SA_SIGINFO | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal_number, &action, nullptr);
  }
};

[[maybe_unused]] const ::testing::Environment* const kSignalReport =
    ::testing::AddGlobalTestEnvironment(new TSignalReport);

}  // namespace
}  // namespace qm::platform::testing
