// The MS-style dialog's layout arithmetic with a fixed-width font.
#include "crashreport/report/dialog_msstyle_layout.h"

#include <gtest/gtest.h>

#include "dialog_test_support.h"
#include "tests/crashreport/report/fixed_font_metrics.h"

namespace qm::crashreport {
namespace {

// Checks the layout arithmetic on controls that a real dialog has filled in, using a font 6 pixels
// wide and 13 high so that positions can be worked out by hand. Controls() initialises a
// short-lived dialog from the current options and shared state, so a test sets those first;
// Layout() then turns the result into rectangles. The button width test needs neither and calls
// its function directly.
class MSStyleLayout : public testing::TDialogFixture {
protected:
  TMSStyleLayout Layout(TMSStyleDialogControls controls) {
    // One font serves for all five, so a text's width is its length times 6 wherever it stands.
    return LayoutMSStyleDialog(controls, {fFont, fFont, fFont, fFont, fFont}, fMetrics);
  }
  TMSStyleDialogControls Controls() {
    TMSStyleDialog dialog(fOptions, "Oops", fSettingsFile);
    dialog.Init();
    // Returned as a copy, because the dialog ends with this function.
    return dialog.Controls();
  }

  testing::TFixedFont fFont{6, 13};
  TDialogSystemMetrics fMetrics;  // border 1, frame 4, caption 19
};

TEST_F(MSStyleLayout, ADialogWithoutSendingHasOnlyTheMessageAndAnOkButton) {
  fOptions.SetExceptionDialogOptions({});
  const TMSStyleLayout layout = Layout(Controls());
  EXPECT_EQ(layout.Message, (TWindowRect{8, 59, 405, 73}));
  // "OK" is narrower than the minimum; "Don't Send" (80 px) places it.
  EXPECT_EQ(layout.RightButton, (TWindowRect{325, 84, 400, 107}));
  // A control that isn't shown keeps an empty rectangle.
  EXPECT_EQ(layout.SendButton, TWindowRect{});
  EXPECT_EQ(layout.WindowWidth, 419);
  // Button top, button height, the gap below it, frame and caption: 140 in all.
  EXPECT_EQ(layout.WindowHeight, 84 + 23 + 10 + 4 + 19);
  EXPECT_GT(layout.Heading.top, 0);
  EXPECT_LT(layout.Heading.bottom, 51);
}

TEST_F(MSStyleLayout, EveryVisibleBlockFollowsThePreviousOne) {
  SetSendModes(TEmailSendMode::esmSMTPClient, TWebSendMode::wsmNoSend);
  fOptions.SetLogOptions(TLogOptions{TLogOption::loAppendReproduceText});
  TExceptionDialogOptions dialogOptions = fOptions.ExceptionDialogOptions();
  dialogOptions.Include(TExceptionDialogOption::edoShowCustomButton);
  fOptions.SetExceptionDialogOptions(dialogOptions);
  // SetSendModes() doesn't touch the shared state, so this is set by hand before Controls() reads
  // it.
  ExceptionDialogState().SendErrorReport = true;
  ExceptionDialogState().ErrorCount = 9;
  const TMSStyleDialogControls controls = Controls();
  // Stops here if a block is hidden, since its empty rectangle would make the order check
  // meaningless.
  ASSERT_TRUE(controls.TerminateVisible && controls.SendTextsVisible &&
              controls.DetailsLinkVisible && controls.ReproduceVisible && controls.EmailVisible);
  const TMSStyleLayout layout = Layout(controls);

  const TWindowRect blocks[] = {layout.Message, layout.Terminate, layout.Please, layout.Description,
                                layout.SeeDetails, layout.ReproduceLabel, layout.Reproduce,
                                layout.Email, layout.RightButton};
  for (size_t i = 1; i < std::size(blocks); ++i) {
    // Neighbouring blocks may share one pixel row. The link and the other buttons are left out
    // because they share a row with a listed block.
    EXPECT_GE(blocks[i].top, blocks[i - 1].bottom - 1) << i;
  }
  const int32_t seeWidth = static_cast<int32_t>(controls.SeeDetails.size()) * 6;
  EXPECT_EQ(layout.Link.left, seeWidth + 8);
  EXPECT_EQ(layout.Link.top, layout.SeeDetails.top);
  EXPECT_EQ(layout.Link.Width(), static_cast<int32_t>(controls.SeeClick.size()) * 6);
  const int32_t labelWidth = static_cast<int32_t>(controls.EmailLabel.size()) * 6;
  EXPECT_EQ(layout.Email.left, labelWidth + 8);
  EXPECT_EQ(layout.Email.right, 405);
  // Four text rows of 13 and 8 pixels more, 60 in all.
  EXPECT_EQ(layout.Reproduce.Height(), 8 + 4 * 13);
  // Send sits 8 pixels left of the don't-send button; both end at 405.
  EXPECT_EQ(layout.RightButton.right, 405);
  EXPECT_EQ(layout.SendButton.right, layout.RightButton.left - 8);
  EXPECT_EQ(layout.CustomButton.left, 8);
  EXPECT_EQ(layout.CustomButton.top, layout.RightButton.top);
  EXPECT_EQ(layout.WindowHeight, layout.RightButton.bottom + 10 + 4 + 19);
}

TEST(ButtonWidth, AmpersandsDoNotCountAndSeventyFiveIsTheMinimum) {
  testing::TFixedFont font{6, 13};
  TDialogSystemMetrics metrics;
  // Two letters give 2 * 6 + 16 + 4 = 32, so the minimum of 75 applies.
  EXPECT_EQ(ButtonWidthFor("&OK", font, metrics), 75);
  EXPECT_EQ(ButtonWidthFor("&Send Error Report", font, metrics), 17 * 6 + 16 + 4);
}

}  // namespace
}  // namespace qm::crashreport
