// The detailed dialog's layout arithmetic with a fixed-width font.
#include "crashreport/report/dialog_detailed_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "crashreport/report/dialog_detailed.h"
#include "dialog_test_support.h"
#include "tests/crashreport/report/fixed_font_metrics.h"

namespace qm::crashreport {
namespace {

class DetailedLayout : public testing::TDialogFixture {
protected:
  TDetailedDialog Open() {
    TDetailedDialog dialog(fOptions, "Division by zero", fSettingsFile);
    dialog.Init();
    return dialog;
  }

  testing::TFixedFont fFont{6, 13};
  // All the fonts share one metric, so no expected width depends on which font a control uses.
  TDialogFontMetrics fFonts{fFont, fFont, fFont, fFont, fFont};
  TDialogSystemMetrics fMetrics;  // frames 4, caption 19
  TWindowRect fWorkArea{0, 0, 1280, 1000};
};

TEST_F(DetailedLayout, TheCollapsedWindowFitsTheMessageWithinTheWidthLimit) {
  struct TCase {
    std::string message;
    int32_t width, textHeight;
  };
  // Text heights are whole lines of 13 pixels with one line to spare: a single line gives 26, and
  // three lines, the empty one included, give 52.
  const TCase cases[] = {
      // The check-box line (51 characters, 306 px) is the widest.
      {"Division by zero", 306 + 16 + 66, 26},
      {"", 306 + 16 + 66, 26},
      // 120 characters: cut at 640 and one extra line.
      {std::string(120, 'x'), 640, 39},
      {"one\r\n\r\nthree", 306 + 16 + 66, 52},
  };
  for (const TCase& c : cases) {
    TDetailedDialog dialog = Open();
    ASSERT_EQ(dialog.CheckBoxAreaHeight(), 20);  // the copy option alone
    const TCollapsedDetailedLayout layout = LayoutCollapsedDetailedDialog(
        dialog, fOptions, c.message, fFont, fMetrics, fWorkArea);
    // Only a text higher than 39 pixels makes the window grow: 52 gives 13 + 8 + 19 + 86 = 126,
    // the lower ones 113.
    const int32_t height = std::max(0, c.textHeight - 39) + 8 + 19 + 86;
    EXPECT_EQ(layout.Message, (TWindowRect{48, 8, 48 + c.width - 66, 8 + c.textHeight}))
        << c.message;
    const int32_t left = (1280 - c.width) / 2;
    // The window is centred without its check-box area, whose 20 pixels are then added at the
    // bottom: a height of 113 gives top 443 and bottom 576.
    const int32_t top = (1000 - height) / 2;
    EXPECT_EQ(layout.Window, (TWindowRect{left, top, left + c.width, top + height + 20}))
        << c.message;
  }
}

TEST_F(DetailedLayout, TheCollapsedWindowIsAtLeast340PixelsWide) {
  // With the default captions a short message gives 388 pixels; short captions let the lower limit
  // take effect.
  fOptions.SetCustomizedTexts(TMessageType::mtDialog_SendMessage, "S");
  fOptions.SetCustomizedTexts(TMessageType::mtDialog_CopyMessage, "C");
  TDetailedDialog dialog = Open();
  const TCollapsedDetailedLayout layout =
      LayoutCollapsedDetailedDialog(dialog, fOptions, "Hi", fFont, fMetrics, fWorkArea);
  EXPECT_EQ(layout.Window.Width(), 340);
  EXPECT_EQ(layout.Message.Width(), 340 - 66);
}

TEST_F(DetailedLayout, ButtonsShareOneRowWithOkInTheMiddle) {
  TDetailedDialog dialog = Open();
  const TDetailedClientLayout layout = LayoutDetailedClient(dialog, fOptions, 466, 252, fFonts);
  EXPECT_EQ(layout.ButtonWidth, 75);
  EXPECT_EQ(layout.Tabs, (TWindowRect{4, 52, 462, 194}));
  // OK is centred, (466 - 75) / 2 = 195, and the row's top is 252 - 32 - 20 = 200.
  EXPECT_EQ(layout.OK, (TWindowRect{195, 200, 270, 225}));
  EXPECT_EQ(layout.Details, (TWindowRect{386, 200, 461, 225}));
  EXPECT_EQ(layout.Copy, (TWindowRect{233, 234, 462, 250}));
  EXPECT_EQ(layout.Terminate, TWindowRect{});
  EXPECT_EQ(layout.Send, TWindowRect{});
  EXPECT_EQ(layout.MessageLabel, TWindowRect{});

  // Growing the window moves the buttons down and widens the tabs.
  const TDetailedClientLayout bigger = LayoutDetailedClient(dialog, fOptions, 566, 352, fFonts);
  EXPECT_EQ(bigger.Tabs, (TWindowRect{4, 52, 562, 294}));
  EXPECT_EQ(bigger.OK.top, 300);
}

TEST_F(DetailedLayout, OkMovesRightOfTerminateAndCustomButtonsWhenTheyWouldOverlap) {
  TExceptionDialogOptions dialogOptions = fOptions.ExceptionDialogOptions();
  dialogOptions.Include(TExceptionDialogOption::edoShowCustomButton);
  fOptions.SetExceptionDialogOptions(dialogOptions);
  fOptions.SetCustomizedTexts(TMessageType::mtDialog_CustomButtonCaption,
                              "&Help me with this problem");
  ExceptionDialogState().ErrorCount = 5;
  TDetailedDialog dialog = Open();
  ASSERT_TRUE(dialog.TerminateVisible());
  const TDetailedClientLayout layout = LayoutDetailedClient(dialog, fOptions, 466, 252, fFonts);
  const int32_t bw = 27 * 6;
  EXPECT_EQ(layout.ButtonWidth, bw);
  EXPECT_EQ(layout.Terminate, (TWindowRect{5, 200, 5 + bw, 225}));
  // The buttons are 162 pixels wide here. Centred, OK would start at 152, inside Terminate, which
  // ends at 167; so it follows Custom at 175 + 162 + 8 = 345.
  EXPECT_EQ(layout.Custom.left, bw + 13);
  EXPECT_EQ(layout.OK.left, bw + 13 + bw + 8);
}

TEST_F(DetailedLayout, TheSupportLinkGoesBelowTheCopyBoxWhenBothAreShown) {
  fOptions.SetSupportURL("http://support.example");
  TDetailedDialog withCopy = Open();
  ASSERT_EQ(withCopy.CheckBoxAreaHeight(), 34);
  const TDetailedClientLayout a = LayoutDetailedClient(withCopy, fOptions, 466, 252, fFonts);
  const int32_t sw = static_cast<int32_t>(std::string("Go to the Support Page").size()) * 6;
  // The link's 22 characters take 132 pixels, so it starts at 330; 186 is the button row's top,
  // 252 - 32 - 34.
  EXPECT_EQ(a.SupportLink, (TWindowRect{466 - 4 - sw, 186 + 50, 462, 186 + 63}));

  fOptions.SetExceptionDialogOptions({});
  TDetailedDialog withoutCopy = Open();
  const TDetailedClientLayout b = LayoutDetailedClient(withoutCopy, fOptions, 466, 252, fFonts);
  const int32_t by = 252 - 32 - withoutCopy.CheckBoxAreaHeight();
  // Without the copy box the link moves up to that box's place, 34 below the row's top instead of
  // 50.
  EXPECT_EQ(b.SupportLink.top, by + 34);
}

}  // namespace
}  // namespace qm::crashreport
