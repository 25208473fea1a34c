// An exception that a message handler lets escape: with the program's loop
// exception handler installed, Run and RunModal hand it over and go on with
// the next message; without one (or when the handler declines) it leaves
// the loop; ProcessMessages always leaves it to its caller. A handler the
// screen calls hands its exception over where it is, and so does a step run
// outside the loop (the main window's first showing, which may yield).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/window/message_loop.h"
#include "tests/platform/window/recording_window.h"

namespace qm::platform {
namespace {

using ::testing::ElementsAre;
using testing::TLog;
using testing::TRecordingWindow;

constexpr uint32_t kFails = 1, kWorks = 2, kEnds = 3;

class LoopExceptions : public ::testing::Test {
 protected:
  void SetUp() override {
    a.On(kFails, [](TMessage&) { throw std::runtime_error("a command failed"); });
    a.On(kEnds, [this](TMessage&) { loop.Terminate(); });
  }
  void TearDown() override { SetLoopExceptionHandler(nullptr); }
  void PostFailingThenWorking() {
    loop.Post(a.Handle(), kFails);
    loop.Post(a.Handle(), kWorks);
    loop.Post(a.Handle(), kEnds);
  }
  TFakeClock clock;
  TMessageLoop loop{clock};
  TLog log;
  TRecordingWindow a{"a", log};
  std::vector<std::string> handed;
  // A handler that keeps the message of what it is handed and deals with it.
  void KeepWhatIsHanded() {
    SetLoopExceptionHandler([this] {
      try {
        throw;
      } catch (const std::exception& error) {
        handed.push_back(error.what());
      }
      return true;
    });
  }
};

TEST_F(LoopExceptions, TheHandlerGetsTheExceptionAndTheLoopGoesOn) {
  KeepWhatIsHanded();
  PostFailingThenWorking();
  loop.Run();
  EXPECT_THAT(handed, ElementsAre("a command failed"));
  EXPECT_THAT(log, ElementsAre("a:1", "a:2", "a:3"));
}

TEST_F(LoopExceptions, WithoutAHandlerOrWhenItDeclinesTheExceptionLeavesTheLoop) {
  loop.Post(a.Handle(), kFails);
  EXPECT_THROW(loop.Run(), std::runtime_error);
  SetLoopExceptionHandler([] { return false; });
  loop.Post(a.Handle(), kFails);
  EXPECT_THROW(loop.RunModal([] { return false; }), std::runtime_error);
  EXPECT_THAT(log, ElementsAre("a:1", "a:1"));
}

TEST_F(LoopExceptions, ProcessMessagesLeavesItToTheCaller) {
  SetLoopExceptionHandler([] { return true; });
  loop.Post(a.Handle(), kFails);
  EXPECT_THROW(loop.ProcessMessages(), std::runtime_error);
}

// A handler the screen's own code calls (a menu item chosen) never lets an
// exception out: the loop's handler gets it right there and the caller
// goes on; one that the handler declines ends the program.
TEST_F(LoopExceptions, AHandlerOfTheScreenHandsItsExceptionOverInPlace) {
  KeepWhatIsHanded();
  EXPECT_NO_THROW(RunHandlerForScreen([] { throw std::runtime_error("a menu item failed"); }));
  EXPECT_THAT(handed, ElementsAre("a menu item failed"));
  SetLoopExceptionHandler([] { return false; });
  EXPECT_DEATH(RunHandlerForScreen([] { throw std::runtime_error("declined"); }), "");
}

// A message handled by a yield in a step outside the loop fails: the
// handler gets it as the loop would have; declined, it leaves the step.
TEST_F(LoopExceptions, AStepOutsideTheLoopHandsOverWhatItsYieldLetsEscape) {
  KeepWhatIsHanded();
  const auto yielding = [this] { loop.ProcessMessages(); };
  loop.Post(a.Handle(), kFails);
  EXPECT_NO_THROW(RunAsLoopStep(yielding));
  EXPECT_THAT(handed, ElementsAre("a command failed"));
  SetLoopExceptionHandler([] { return false; });
  loop.Post(a.Handle(), kFails);
  EXPECT_THROW(RunAsLoopStep(yielding), std::runtime_error);
}

}  // namespace
}  // namespace qm::platform
