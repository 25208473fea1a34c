// A list window's status bar: the nine panels' layout, the mode buttons and
// the arrow buttons.
#include "views/status_bar_panels.h"

#include <gtest/gtest.h>

#include <vector>

namespace qm::views {
namespace {

using platform::TAlignment;
using platform::TStatusBar;

TEST(StatusBarPanels, NinePanelsLaidOutAt96PixelsPerInch) {
  TStatusBar bar;
  SetupStatusBarPanels(bar, 96);
  ASSERT_EQ(bar.PanelCount(), 9);
  // The widths and styles are listed by panel index: four panels, four narrow ones of another
  // style, then the wide message panel at index 8.
  const std::vector<int32_t> widths = {96, 96, 48, 96, 24, 24, 24, 24, 768};
  const std::vector<int32_t> styles = {12, 12, 12, 12, 1, 1, 1, 1, 12};
  for (int32_t i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(bar.Panels(i).Width, widths[i]);
    EXPECT_EQ(bar.Panels(i).Style, styles[i]);
    // The two mode panels are the only buttons after set-up, and the only centred ones. The arrow
    // panels become buttons later, on request.
    const bool mode_button = i == pnlTypeInMode || i == pnlSetMode;
    EXPECT_EQ(bar.Panels(i).IsButton, mode_button);
    EXPECT_EQ(bar.Panels(i).Alignment == TAlignment::taCenter, mode_button);
  }
  EXPECT_TRUE(bar.ShowHint);
  EXPECT_EQ(bar.Panels(pnlTypeInMode).Text, u"Type in");
  EXPECT_EQ(bar.Panels(pnlSetMode).Text, u"Set");
  EXPECT_EQ(bar.Panels(pnlLongMessage).Text, u"");
}

TEST(StatusBarPanels, PanelsBeyondTheNinthAreLeftAlone) {
  TStatusBar bar;
  // Twelve panels exist beforehand, so set-up reuses indexes 0 to 8, emptying the old text of
  // panel 0, and adds none. Indexes 9 to 11 lie outside its layout; panel 10 stands for them here.
  for (int i = 0; i < 12; ++i) bar.AddPanel().Text = u"old";
  bar.Panels(10).Width = 7;
  SetupStatusBarPanels(bar, 96);
  ASSERT_EQ(bar.PanelCount(), 12);
  EXPECT_EQ(bar.Panels(0).Text, u"");
  EXPECT_EQ(bar.Panels(10).Text, u"old");
  EXPECT_EQ(bar.Panels(10).Width, 7);
  EXPECT_EQ(bar.Panels(8).Width, 768);
}

TEST(StatusBarPanels, KeyPressModeShowsFirstLettersAndLightsTheModeOnlyWhenAsked) {
  struct TCase {
    uint8_t mode;
    bool highlight;
    int32_t type_in_look;
    int32_t set_look;
  };
  // Mode 0 lights the first button, mode 1 the second and mode 2 neither. Without the highlight
  // flag both stay unlit whatever the mode, though their texts still shrink to one letter.
  for (const TCase& c : {TCase{0, true, 1, 0}, TCase{1, true, 0, 1}, TCase{2, true, 0, 0},
                         TCase{0, false, 0, 0}, TCase{1, false, 0, 0}}) {
    SCOPED_TRACE(::testing::Message() << int(c.mode) << " " << c.highlight);
    TStatusBar bar;
    SetupStatusBarPanels(bar, 96);
    ShowKeyPressModeOnStatusBar(bar, c.mode, c.highlight);
    EXPECT_EQ(bar.Panels(pnlTypeInMode).Text, u"T");
    EXPECT_EQ(bar.Panels(pnlSetMode).Text, u"S");
    EXPECT_EQ(bar.Panels(pnlTypeInMode).AppearanceStyle, c.type_in_look);
    EXPECT_EQ(bar.Panels(pnlSetMode).AppearanceStyle, c.set_look);
  }
}

TEST(StatusBarPanels, ArrowButtonsComeAndGo) {
  TStatusBar bar;
  SetupStatusBarPanels(bar, 96);
  ShowStatusBarArrowButtons(bar, true);
  EXPECT_TRUE(bar.Panels(pnlPreviousArrow).IsButton);
  EXPECT_EQ(bar.Panels(pnlPreviousArrow).Text, u"<");
  EXPECT_EQ(bar.Panels(pnlNextArrow).Text, u">");
  // Hiding the arrows has to undo both things that showing them did, the button state and the
  // text.
  ShowStatusBarArrowButtons(bar, false);
  EXPECT_FALSE(bar.Panels(pnlNextArrow).IsButton);
  EXPECT_EQ(bar.Panels(pnlNextArrow).Text, u"");
}

TEST(StatusBarPanels, ClearingEmptiesTextsAndLooks) {
  TStatusBar bar;
  SetupStatusBarPanels(bar, 96);
  // Mode 1 with highlighting gives the "Set" panel a look of 1, so there is a look as well as
  // texts to clear.
  ShowKeyPressModeOnStatusBar(bar, 1, true);
  SetStatusBarPanelText(&bar, u"3 of 9", pnlShortMessage);
  EXPECT_EQ(bar.Panels(pnlShortMessage).Text, u"3 of 9");
  ClearStatusBarPanels(bar);
  for (int32_t i = 0; i < bar.PanelCount(); ++i) {
    EXPECT_EQ(bar.Panels(i).Text, u"");
    EXPECT_EQ(bar.Panels(i).AppearanceStyle, 0);
  }
}

TEST(StatusBarPanels, TextForAMissingPanelOrBar) {
  TStatusBar bar;
  SetupStatusBarPanels(bar, 96);
  // Valid indexes run from 0 to 8, so 9 is one past the end: the text is dropped and no panel is
  // added for it. A null bar, by contrast, raises an assertion.
  SetStatusBarPanelText(&bar, u"x", 9);
  EXPECT_EQ(bar.PanelCount(), 9);
  EXPECT_THROW(SetStatusBarPanelText(nullptr, u"x", 0), platform::EAssertionFailed);
}

TEST(StatusBarPanels, ModeAndArrowCallsOnABarNotYetSetUpChangeNothing) {
  TStatusBar bar;
  // With no panels at all, neither call may create them or reach for one by index; laying them out
  // is left to the set-up call.
  ShowKeyPressModeOnStatusBar(bar, 0, true);
  ShowStatusBarArrowButtons(bar, true);
  EXPECT_EQ(bar.PanelCount(), 0);
}

}  // namespace
}  // namespace qm::views
