// Waiting for another program's answer: it ends when a handled message
// sets the flag, and gives up at the limit on the loop's clock (a fake
// clock here, so that the limit costs no time).
#include "platform/window/wait_till_done.h"

#include <gtest/gtest.h>

#include "platform/window/application.h"
#include "platform/window/clock.h"
#include "platform/services/message_numbers.h"
#include "tests/platform/window/recording_window.h"

namespace qm::platform::testing {
namespace {

constexpr uint32_t kAnswer = 0x401;
constexpr uintptr_t kAnswerTimer = 9;

class WaitTillDoneTest : public ::testing::Test {
protected:
  TFakeClock clock;
  TApplication app{clock};
  TLog log;
  TRecordingWindow controller{"controller", log};
  bool done = false;
};

TEST_F(WaitTillDoneTest, EndsWhenTheAnswerArrivesOrTheLimitPasses) {
  struct TCase {
    const char* what;
    int64_t answer_after_ms;  // -1: no answer
    int32_t limit_seconds;
    bool answered;
    int64_t waited_ms;
  };
  const TCase cases[] = {
      {"an answer already queued", 0, 5, true, 0},
      {"an answer within the limit", 3000, 5, true, 3000},
      {"an answer after the limit", 7000, 5, false, 5000},
      {"no answer", -1, 5, false, 5000},
      {"no time at all", -1, 0, false, 0},
  };
  controller.On(kAnswer, [this](TMessage&) { done = true; });
  controller.On(WM_TIMER, [this](TMessage&) {
    app.Messages().KillTimer(controller.Handle(), kAnswerTimer);
    done = true;
  });
  for (const TCase& c : cases) {
    done = false;
    app.Messages().KillTimer(controller.Handle(), kAnswerTimer);
    if (c.answer_after_ms == 0) app.Messages().Post(controller.Handle(), kAnswer);
    if (c.answer_after_ms > 0) app.Messages().SetTimer(controller.Handle(), kAnswerTimer, c.answer_after_ms);
    const int64_t start = clock.NowMs();
    EXPECT_EQ(WaitTillDone(done, c.limit_seconds), c.answered) << c.what;
    EXPECT_EQ(clock.NowMs() - start, c.waited_ms) << c.what;
  }
}

}  // namespace
}  // namespace qm::platform::testing
