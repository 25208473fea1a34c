// How the screen tests wait for a process they started: a child looked at
// without waiting, ending somewhere among the looks, gives its own exit
// status, never the answer kept for a process that is not this one's
// child. A process of theirs ended by another's signal names the sender.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

#include "tests/platform/gtk/virtual_screen.h"

namespace qm::platform::testing {
namespace {

// A ceiling only a hang reaches.
constexpr int kEndMs = 2 * 60 * 1000;

TEST(ChildEnd, AChildThatEndsWhileLookedAtGivesItsOwnStatus) {
  const struct {
    const char* end;
    void (*body)();
    int status;
  } ends[] = {
      {"an exit", [] { _exit(3); }, 3},
      {"a signal", [] { raise(SIGTERM); }, 128 + SIGTERM},
  };
  // Each child ends at a moment of its own: many of them put some ends
  // between any two steps of a look.
  constexpr int kChildren = 100;
  for (const auto& end : ends)
    for (int child_number = 0; child_number < kChildren; ++child_number) {
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        end.body();
        _exit(0);
      }
      std::optional<int> status;
      while (!(status = WaitForChild(child, 0))) {
      }
      ASSERT_EQ(*status, end.status) << end.end << ", child " << child_number;
    }
}

// A process of the screen tests ended by another's signal says which
// process sent it and during which test, and ends as the signal ends it:
// CI saw the tests' process end on SIGTERM in the middle of its shard,
// with no word of either. A child of the test stands in for it here.
TEST(ChildEnd, AProcessEndedByAnothersSignalNamesTheSenderAndTheTest) {
  int ready[2], said[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(said), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(said[1], STDERR_FILENO);
    close(said[0]);
    if (write(ready[1], "r", 1) != 1) _exit(1);
    for (;;) pause();
  }
  close(said[1]);
  close(ready[1]);
  char byte;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  close(ready[0]);
  // The sender stays until the report is read: it reads a line.
  const std::string sending = "kill -TERM " + std::to_string(child);
  FILE* sender = popen((sending + "; read line").c_str(), "w");
  ASSERT_NE(sender, nullptr);
  const std::optional<int> status = WaitForChild(child, kEndMs);
  std::string report;
  char buffer[256];
  for (ssize_t n; (n = read(said[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<std::size_t>(n));
  close(said[0]);
  pclose(sender);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 128 + SIGTERM);
  EXPECT_NE(report.find("ends on signal " + std::to_string(SIGTERM) + ", sent by process "), std::string::npos)
      << report;
  EXPECT_NE(report.find(sending + "; read line"), std::string::npos) << report;
  EXPECT_NE(report.find("during ChildEnd.AProcessEndedByAnothersSignalNamesTheSenderAndTheTest"), std::string::npos)
      << report;
}

}  // namespace
}  // namespace qm::platform::testing
