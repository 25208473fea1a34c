// Closing the main window while work runs: the work is asked to stop, the
// status bar says the window closes then, and once the work has ended the
// window closes through the save question, asked once, with no box in
// between that would hold the work up.
#include <gtest/gtest.h>

#include <string>

#include "app/main_window.h"
#include "platform/rt/globals.h"
#include "platform/rt/utf.h"
#include "platform/rt/work_in_progress.h"
#include "platform/window/application.h"
#include "platform/window/keys.h"
#include "tests/app/main_window_grids_fixture.h"
#include "tests/platform/services/recording_responder.h"

namespace qm::app::testing {
namespace {

constexpr int32_t kDeleteCommand = 12;
constexpr int32_t kPrintPreviewCommand = 5;
// The status-bar panel that tells what waits for the work in progress.
constexpr int kBusyPanel = 2;

// Alt+X pressed the first time the program yields to its loop while work
// runs, as a key pressed then arrives; the yield goes on as it would.
class TCloseWhileWorking {
public:
  explicit TCloseWhileWorking(REzuzOdeZadaz& window)
      : fPrevious(platform::SetYieldHook([this, &window] {
          if (!fPressed && platform::WorkInProgress()) {
            fPressed = true;
            fHandled = window.DispatchShortCut('X', platform::ssAlt);
            fBusyText = platform::Utf16ToUtf8(window.GvOfficeStatusBar1.PanelText(kBusyPanel));
          }
          if (fPrevious) fPrevious();
        })) {}
  ~TCloseWhileWorking() { platform::SetYieldHook(std::move(fPrevious)); }
  TCloseWhileWorking(const TCloseWhileWorking&) = delete;
  TCloseWhileWorking& operator=(const TCloseWhileWorking&) = delete;

  bool Pressed() const { return fPressed; }
  bool Handled() const { return fHandled; }
  const std::string& BusyText() const { return fBusyText; }

private:
  bool fPressed = false;
  bool fHandled = false;
  std::string fBusyText;
  platform::TYieldHook fPrevious;
};

// The print preview draws its page row by row, yielding after each, under
// its command's mark of work: the person who closes the preview and the
// window meanwhile meets the save question once the page is drawn.
TEST_F(MainWindowGrids, ClosingWhileThePreviewDrawsItsPageAsksTheSaveQuestionOnceItIsDrawn) {
  KeyWordGrid().SelectACell(kWordCol, FirstDataRow());
  Command(kDeleteCommand);
  ASSERT_TRUE(KeyWords().Modified());
  platform::testing::TScriptedAnswers discard(platform::mrNo);
  {
    TCloseWhileWorking closing(*window);
    window->HandleMenuCommand(kPrintPreviewCommand);
    // The preview's command, posted to the grid, runs here; the close
    // comes inside it.
    app.ProcessMessages();
    ASSERT_TRUE(closing.Pressed()) << "the preview drew its page without yielding";
    EXPECT_TRUE(closing.Handled()) << "Alt+X is not the window's shortcut";
    EXPECT_EQ(closing.BusyText().rfind("Closing", 0), 0u)
        << "the status bar said \"" << closing.BusyText() << "\"";
  }
  EXPECT_FALSE(platform::WorkInProgress());
  // What the work's end asked for.
  app.ProcessMessages();
  std::string asked;
  for (const platform::TMessageRequest& request : discard.Requests())
    asked += request.resource_id + ": " + platform::Utf16ToUtf8(request.text) + "\n";
  ASSERT_EQ(discard.Requests().size(), 1u) << asked;
  EXPECT_EQ(discard.Requests().front().resource_id, "_QMDoYouWantToSaveXY") << asked;
  EXPECT_TRUE(app.Terminated()) << "the window stayed after the save question";
  platform::panic_mode = 0;
}

}  // namespace
}  // namespace qm::app::testing
