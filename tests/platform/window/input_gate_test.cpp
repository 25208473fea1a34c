// The input gate: without one every window takes input; a gate lets it
// reach only the windows it names, the innermost of nested gates rules,
// and ending a gate restores the one around it.
#include "platform/window/input_gate.h"

#include <gtest/gtest.h>

namespace qm::platform {
namespace {

constexpr TWindowHandle kMain = 11, kDialog = 12, kOther = 13;

TEST(InputGate, NestedGatesRuleInnermostFirstAndRestoreOnTheWayOut) {
  EXPECT_TRUE(InputReaches(kMain));
  {
    const TInputOnlyTo outer({kDialog, kOther});
    EXPECT_FALSE(InputReaches(kMain));
    EXPECT_TRUE(InputReaches(kOther));
    {
      const TInputOnlyTo inner({kDialog});
      EXPECT_TRUE(InputReaches(kDialog));
      EXPECT_FALSE(InputReaches(kOther));
      {
        const TInputOnlyTo none({});
        EXPECT_FALSE(InputReaches(kDialog));
      }
      EXPECT_TRUE(InputReaches(kDialog));
    }
    EXPECT_TRUE(InputReaches(kOther));
  }
  EXPECT_TRUE(InputReaches(kMain));
}

}  // namespace
}  // namespace qm::platform
