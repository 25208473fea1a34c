// The save-as step of a grid's export, with the dialog answered by a
// message posted to it before it shows.
#include "views/grid_save_choices.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "grid_export_fixture.h"
#include "platform/rt/globals.h"
#include "platform/rt/utf.h"
#include "platform/window/application.h"
#include "platform/window/clock.h"
#include "platform/services/message_numbers.h"
#include "tests/platform/services/recording_responder.h"
#include "views/save_as_dialog.h"

namespace qm::views {
namespace {

using platform::testing::TScriptedAnswers;

// Fixture that answers the save-as dialog without a user. A test first queues its answer with
// AnswerWith, then calls GotSaveAsChoices, whose dialog handles the waiting message and closes.
class GridSaveChoicesTest : public testing::GridExportTest {
protected:
  // The dialog ends with the result after the handler ran.
  void AnswerWith(platform::TModalResult result, std::function<void()> handler = {}) {
    // The handler is captured by value because it runs after AnswerWith has returned. The result
    // is set last, so it stands whatever the handler did to the dialog.
    dialog.SetMessageHandler(testing::kAnswerMessage, [this, result, handler](platform::TMessage&) {
      if (handler) handler();
      dialog.ModalResult = result;
    });
    platform::PostMessageW(dialog.Handle(), testing::kAnswerMessage, 0, 0);
  }

  platform::TFakeClock clock;
  platform::TApplication application{clock};
  TSaveAsTxtDlgFeb2012 dialog;
  // Stays -1 until the owner's event reports a number, so a test can tell that the event never
  // came.
  int32_t characters_set = -1;
  TSaveAsOwnerEvents events{{}, [this](TQMGvStringGrid&, int32_t n) { characters_set = n; }};
};

TEST_F(GridSaveChoicesTest, OkInAWritableFolderClearsTheStopAndPassesTheChoicesOn) {
  Bind();
  grid.Filename = platform::Utf8ToUtf16((folder / "kws.kdb").string());
  grid.separating_thousands = true;
  // A stop left over from earlier work; accepted choices must reset it to 0, or the coming export
  // would stop.
  platform::panic_mode = 2;
  AnswerWith(platform::mrOk, [this] {
    dialog.SeparateThousands.SetChecked(false);
    dialog.ConcCharacters.SetValue(25);
    dialog.BtnOKClick();
  });
  const TScriptedAnswers answers(platform::mrOk);
  EXPECT_TRUE(GotSaveAsChoices(grid, save_as_format_type::PlainText, events));
  EXPECT_EQ(dialog.ExportSettings.save_format, save_as_format_type::PlainText);
  // The suggested name is the grid's own with the extension of the format: kws.kdb becomes
  // kws.txt.
  EXPECT_EQ(dialog.ExportSettings.filename, (folder / "kws.txt").string());
  EXPECT_FALSE(grid.separating_thousands);
  EXPECT_EQ(platform::panic_mode, 0);
  EXPECT_EQ(characters_set, 25);
}

TEST_F(GridSaveChoicesTest, CancelOrAFolderThatCannotBeWrittenAnswerFalse) {
  Bind();
  {
    // The inner block ends these scripted answers before the second half sets up its own.
    AnswerWith(platform::mrCancel);
    const TScriptedAnswers answers(platform::mrOk);
    EXPECT_FALSE(GotSaveAsChoices(grid, save_as_format_type::XML, events));
    EXPECT_TRUE(answers.Requests().empty());
  }
  // Nothing can create a folder under /proc, not even root, so the check fails for any user
  // running the test.
  AnswerWith(platform::mrOk, [this] { dialog.ExportSettings.filename = "/proc/no folder/kws.txt"; });
  const TScriptedAnswers answers(platform::mrOk);
  EXPECT_FALSE(GotSaveAsChoices(grid, save_as_format_type::PlainText, events));
  ASSERT_EQ(answers.Requests().size(), 1u);
  EXPECT_NE(answers.Requests()[0].text.find(u"/proc/no folder"), std::u16string::npos);
  // Choices that were turned down do not reach the owner.
  EXPECT_EQ(characters_set, -1);
}

}  // namespace
}  // namespace qm::views
