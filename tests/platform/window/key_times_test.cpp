// The pause between two keys: between their own times on the screen's
// count, across its wrap at 2^32 too, else between the moments they were
// handled; and the own time of the key being handled, the innermost
// scope's.
#include "platform/window/key_times.h"

#include <gtest/gtest.h>

#include <optional>

namespace qm::platform {
namespace {

TEST(KeyTimes, APauseIsMeasuredOnTheKeysOwnTimesWhenBothHaveOne) {
  struct TCase {
    const char* what;
    TKeyTimes earlier, later;
    int64_t pause;
  };
  const TCase cases[] = {
      {"both stamped", {100, 7000}, {2000, 7012}, 12},
      {"across the wrap of the count", {100, UINT32_MAX - 4}, {2000, 7}, 12},
      {"the first with no time of its own", {100, std::nullopt}, {2000, 52}, 1900},
      {"the second with no time of its own", {100, 40}, {2000, std::nullopt}, 1900},
  };
  for (const TCase& c : cases) EXPECT_EQ(PauseBetweenKeys(c.earlier, c.later), c.pause) << c.what;
}

TEST(KeyTimes, TheInnermostScopeSaysWhenTheKeyWasMade) {
  const TFakeClock clock(300);
  EXPECT_FALSE(KeyBeingHandled(clock).made_ms) << "no scope";
  {
    const TKeyMadeAt outer(77);
    EXPECT_EQ(KeyBeingHandled(clock).made_ms, 77u);
    {
      const TKeyMadeAt inner(std::nullopt);
      EXPECT_FALSE(KeyBeingHandled(clock).made_ms) << "a key without a time hides the one around it";
      EXPECT_EQ(KeyBeingHandled(clock).handled_ms, 300);
    }
    EXPECT_EQ(KeyBeingHandled(clock).made_ms, 77u);
  }
  EXPECT_FALSE(KeyBeingHandled(clock).made_ms);
}

}  // namespace
}  // namespace qm::platform
