// How the screen tests wait for a process they started: a child looked at
// without waiting, ending somewhere among the looks, gives its own exit
// status, never the answer kept for a process that is not this one's
// child.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <optional>

#include "tests/platform/gtk/virtual_screen.h"

namespace qm::platform::testing {
namespace {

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

}  // namespace
}  // namespace qm::platform::testing
