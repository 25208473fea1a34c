// The auto-crash rule: a program that reported AutoCrashNumber exceptions
// within AutoCrashMinutes is ended or restarted, and no other.
#include "crashreport/report/dispatch_postsend.h"

#include <gtest/gtest.h>

namespace qm::crashreport {
namespace {

TEST(DispatchAutoCrash, AppliesOnlyToAFullListWithinTheMinutes) {
  using Op = TTerminateBtnOperation;
  const double second = 1.0 / 86400.0;
  const auto days = [](double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.10f", value);
    return std::string(text);
  };
  const double t = 46368.5;
  const struct {
    const char* name;
    std::vector<std::string> times;
    Op operation;
    int32_t number;
    int32_t minutes;
    bool applies;
  } cases[] = {
      {"three within a minute", {days(t), days(t + 20 * second), days(t + 59 * second)}, Op::tbRestart, 3, 1, true},
      {"exactly the minute", {days(t), days(t + 30 * second), days(t + 60 * second)}, Op::tbTerminate, 3, 1, true},
      {"spread over more than the minute", {days(t), days(t + 30 * second), days(t + 61 * second)}, Op::tbRestart, 3,
       1, false},
      {"two of three", {days(t), days(t + second)}, Op::tbRestart, 3, 1, false},
      {"rule off", {days(t), days(t + second), days(t + 2 * second)}, Op::tbNone, 3, 1, false},
      {"no count", {}, Op::tbRestart, 0, 1, false},
      {"not a number", {"soon", days(t), days(t)}, Op::tbRestart, 3, 1, false},
      {"comma decimal", {"46368,5", days(t), days(t)}, Op::tbRestart, 3, 1, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AutoCrashRuleApplies(c.times, c.operation, c.number, c.minutes), c.applies) << c.name;
}

}  // namespace
}  // namespace qm::crashreport
