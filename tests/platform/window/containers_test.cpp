// Pages turned by the program and by the user (who may be refused),
// status-bar panels serving the panel-text calls and their clicks, the
// two-range progress bar, and timers on the message loop.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/window/application.h"
#include "platform/window/page_control.h"
#include "platform/window/panel.h"
#include "platform/window/radio_group.h"
#include "platform/window/progress_bar.h"
#include "platform/window/status_bar.h"
#include "platform/window/timer.h"
#include "tests/platform/window/form_pixels.h"

namespace qm::platform {
namespace {

using ::testing::ElementsAre;

// Drives the container controls through their public calls and checks the state, events and pixels
// that follow. The fixture fills a page control with three sheets and writes both of its events
// into one log, which shows their order and also when none fired; allow_change is the answer its
// OnChanging gives. The timer tests move a fake clock, and a tick comes only when ProcessMessages
// runs afterwards. The picture tests draw a whole form and read pixels at places worked out from
// the bounds set before.
class PageControlTest : public ::testing::Test {
protected:
  PageControlTest() {
    pages.SetBounds(0, 0, 200, 100);
    for (const char16_t* caption : {u"list", u"plot", u"notes"}) {
      auto& sheet = sheets.emplace_back(std::make_unique<TTabSheet>());
      sheet->Caption = caption;
      // The order of these calls sets the page indexes: list is 0, plot 1 and notes 2.
      sheet->SetPageControl(&pages);
    }
    // Runs while the old page is still active, so the log gets the index being left. The answer
    // goes back through the allow reference.
    pages.OnChanging = [this](bool& allow) {
      log.push_back("changing from " + std::to_string(pages.ActivePageIndex()));
      allow = allow_change;
    };
    pages.OnChange = [this] { log.push_back("change to " + std::to_string(pages.ActivePageIndex())); };
  }
  TPageControl pages;
  // Declared after pages, so the sheets are destroyed first, while the page control they are
  // attached to still exists.
  std::vector<std::unique_ptr<TTabSheet>> sheets;
  std::vector<std::string> log;
  bool allow_change = true;
};

TEST_F(PageControlTest, TheFirstPageIsActiveAndOnlyTheActivePageShows) {
  EXPECT_EQ(pages.PageCount(), 3);
  EXPECT_EQ(pages.ActivePage(), sheets[0].get());
  EXPECT_EQ(sheets[2]->PageIndex(), 2);
  EXPECT_EQ(sheets[1]->Parent(), &pages);
  // Sheets start below the row of tabs, which is why their height is the control's height less
  // kTabHeight.
  EXPECT_EQ(sheets[1]->Top(), TPageControl::kTabHeight);
  pages.SetBounds(0, 0, 300, 150);  // the pages follow
  EXPECT_EQ(sheets[2]->Width(), 300);
  EXPECT_EQ(sheets[2]->Height(), 150 - TPageControl::kTabHeight);
  EXPECT_TRUE(pages.SetActivePageIndex(2));
  EXPECT_FALSE(sheets[0]->Visible);
  EXPECT_TRUE(sheets[2]->Visible);
  // Never attached to pages, so it cannot become the active page and the call answers false.
  TTabSheet stranger;
  EXPECT_FALSE(pages.SetActivePage(&stranger));
  EXPECT_TRUE(log.empty()) << "the program's turns fire nothing";
}

TEST_F(PageControlTest, TheUsersTurnAsksOnChangingWhichMayRefuse) {
  EXPECT_TRUE(pages.ClickTab(1));
  allow_change = false;
  EXPECT_FALSE(pages.ClickTab(2));
  EXPECT_EQ(pages.ActivePageIndex(), 1);
  allow_change = true;
  // This click and the two after it, on a hidden tab and past the last one, are turned down before
  // OnChanging is asked, so they leave no entry in the log.
  EXPECT_FALSE(pages.ClickTab(1));  // already there
  sheets[2]->TabVisible = false;
  EXPECT_FALSE(pages.ClickTab(2));
  EXPECT_FALSE(pages.ClickTab(3));
  // The first click gives two entries. The refused one gives only "changing from 1", as OnChange
  // does not follow a refusal.
  EXPECT_THAT(log, ElementsAre("changing from 0", "change to 1", "changing from 1"));
}

TEST_F(PageControlTest, WhenTheActivePageGoesTheNextVisibleTabTakesOver) {
  pages.SetActivePageIndex(1);
  // Hides the page after the active one, so that when page 1 goes the choice has to fall back to
  // page 0.
  sheets[2]->TabVisible = false;
  sheets[1].reset();
  EXPECT_EQ(pages.ActivePage(), sheets[0].get());
  // Page 0 has the only visible tab left, so the search comes round to the page it started from.
  EXPECT_EQ(pages.FindNextPage(sheets[0].get(), true), sheets[0].get());
  EXPECT_EQ(pages.FindNextPage(nullptr, false), sheets[0].get());
  sheets[0]->SetPageControl(nullptr);
  // The remaining page has a hidden tab and cannot take over, so there is no active page although
  // one is still counted.
  EXPECT_EQ(pages.ActivePage(), nullptr);
  EXPECT_EQ(pages.PageCount(), 1);
}

TEST(StatusBarTest, PanelTextCallsReachTheBarsPanels) {
  TStatusBar bar;
  for (int i = 0; i < 3; ++i) bar.AddPanel().Width = 40;
  TStatusBarPanels& service = bar;
  SetStatusBarPanelText(&service, u"50%", 1);
  // Through the service an index past the last panel is ignored on writing and reads as empty
  // text, whereas Panels() throws for it.
  SetStatusBarPanelText(&service, u"ignored", 9);
  EXPECT_EQ(bar.Panels(1).Text, u"50%");
  EXPECT_EQ(service.PanelText(1), u"50%");
  EXPECT_EQ(service.PanelCount(), 3);
  EXPECT_EQ(service.PanelText(5), u"");
  // The later panels move down by one, so the text set at index 1 is now at index 0, and index 2
  // no longer exists.
  bar.DeletePanel(0);
  EXPECT_EQ(bar.PanelText(0), u"50%");
  EXPECT_THROW(bar.Panels(2), std::out_of_range);
}

TEST(StatusBarTest, AClickReachesThePanelUnderIt) {
  TStatusBar bar;
  for (int width : {96, 24, 24}) bar.AddPanel().Width = width;
  std::vector<std::string> log;
  bar.OnClick = [&] { log.push_back("bar"); };
  bar.OnPanelClick = [&](TStatusPanel& panel, int32_t index) {
    log.push_back("panel " + std::to_string(index) + " width " + std::to_string(panel.Width));
  };
  // The panels cover 0 to 95, 96 to 119 and 120 to 143, so 100 falls on panel 1. The bar's own
  // OnClick fires first, and it alone fires for a click past the panels.
  bar.ClickAt(100);
  bar.ClickAt(500);  // past the panels
  EXPECT_THAT(log, ElementsAre("bar", "panel 1 width 24", "bar"));
  EXPECT_EQ(bar.PanelAt(0), 0);
  EXPECT_EQ(bar.PanelAt(95), 0);
  EXPECT_EQ(bar.PanelAt(96), 1);
  EXPECT_EQ(bar.PanelAt(144), -1);
}

TEST(ProgressBarTest, RangeTwoIsTheShareOfRangeOne) {
  TPCProgressBar bar;
  bar.SetRangePos(1, 8);
  bar.SetRangePos(2, 2);
  bar.SetRangePos(3, 99);  // no such range
  // Range 1 is the whole and range 2 the part done: 2 of 8 is 25 percent. The call for range 3
  // changed neither.
  EXPECT_EQ(bar.Percent(), 25);
  EXPECT_EQ(bar.ShownText(), u"25%");
  bar.SetText(u"in batch");
  bar.SetWithText(true);
  EXPECT_EQ(bar.ShownText(), u"in batch 25%");
  bar.SetWithPercent(false);
  EXPECT_EQ(bar.ShownText(), u"in batch");
  // 20 of 8 would be 250 percent; the share is capped at 100.
  bar.SetRangePos(2, 20);
  EXPECT_EQ(bar.Percent(), 100);
  // Work done: the bar is emptied and says no share.
  bar.SetWithPercent(true);
  bar.SetWithText(false);
  bar.SetRangePos(1, 0);
  bar.SetRangePos(2, 0);
  EXPECT_EQ(bar.ShownText(), u"");
  bar.SetRangePos(1, 8'000'000'000'000'000'000);
  // Multiplying 6e18 by 100 first would exceed a 64-bit integer, which ends near 9.2e18, so the
  // share has to be worked out another way.
  bar.SetRangePos(2, 6'000'000'000'000'000'000);  // no overflow on the way
  EXPECT_EQ(bar.Percent(), 75);
  // A whole of zero gives 0 percent instead of a division by zero, and the position of range 2 is
  // kept as it was.
  bar.SetRangePos(1, 0);
  EXPECT_EQ(bar.Percent(), 0);
  EXPECT_EQ(bar.RangePos(2), 6'000'000'000'000'000'000);
}

TEST(TimerTest, OnTimerRunsEveryIntervalWhileEnabled) {
  TFakeClock clock;
  // Must exist before the timer is used: without an application a timer does not run, as the next
  // test shows.
  TApplication application{clock};
  TTimer timer;
  int ticks = 0;
  timer.OnTimer = [&] { ++ticks; };
  timer.SetInterval(100);
  EXPECT_TRUE(timer.Running());
  // Two intervals of 100 have passed, but the missed ticks are not made up one by one.
  clock.Advance(250);
  application.ProcessMessages();  // one tick for a late loop
  EXPECT_EQ(ticks, 1);
  clock.Advance(100);
  application.ProcessMessages();
  EXPECT_EQ(ticks, 2);
  timer.SetEnabled(false);
  clock.Advance(500);
  application.ProcessMessages();
  EXPECT_EQ(ticks, 2);
  timer.SetEnabled(true);
  // An interval of 0 stops the timer even though it is enabled.
  timer.SetInterval(0);
  EXPECT_FALSE(timer.Running());
}

TEST(TimerTest, WithoutAnApplicationNothingRuns) {
  TTimer timer;
  EXPECT_FALSE(timer.Running());
}

TEST(ContainersPictureTest, PanelsBarsAndPagesPaintTheirParts) {
  TForm form;
  form.SetBounds(0, 0, 300, 200);
  auto& panel = form.Create<TPanel>();
  panel.SetParent(&form);
  panel.SetBounds(0, 0, 300, 40);
  panel.Color = clRed;
  auto& bar = form.Create<TStatusBar>();
  bar.SetParent(&form);
  bar.SetBounds(0, 180, 300, 20);
  bar.AddPanel().Width = 100;
  bar.AddPanel().AppearanceStyle = 1;
  auto& progress = form.Create<TPCProgressBar>();
  progress.SetParent(&form);
  progress.SetBounds(0, 50, 100, 20);
  // Range 1 is left at its default, against which 50 fills the left half of the 100 pixels: x = 2
  // is filled and x = 97 is not.
  progress.SetRangePos(2, 50);
  const TBitmap bitmap = testing::PixelsOf(form);
  EXPECT_EQ(bitmap.Pixel(290, 30), clRed);
  // The first panel is 100 wide, so x = 140 lies in the second, and y = 195 lies within the bar,
  // which spans 180 to 199.
  EXPECT_EQ(bitmap.Pixel(140, 195), ColorToRGB(clHighlight));  // the highlighted panel
  EXPECT_EQ(bitmap.Pixel(2, 52), ColorToRGB(clHighlight));     // half the bar is done
  EXPECT_EQ(bitmap.Pixel(97, 52), ColorToRGB(clWindow));
}

// As on the screen, where each panel's text shows whole.
TEST(ContainersPictureTest, AStatusPanelNarrowerThanItsTextWidensToShowIt) {
  TForm form;
  form.SetBounds(0, 0, 300, 40);
  auto& bar = form.Create<TStatusBar>();
  bar.SetParent(&form);
  bar.SetBounds(0, 20, 300, 20);
  TStatusPanel& narrow = bar.AddPanel();
  narrow.Width = 24;
  narrow.Text = u"Type in";
  bar.AddPanel().AppearanceStyle = 1;
  const TBitmap bitmap = testing::PixelsOf(form);
  // At its set width of 24 the first panel would end before x = 26, and the highlighted one would
  // already show there. By x = 80 the text has ended and the highlight must have begun.
  EXPECT_NE(bitmap.Pixel(26, 38), ColorToRGB(clHighlight)) << "the next panel starts after the text";
  EXPECT_EQ(bitmap.Pixel(80, 38), ColorToRGB(clHighlight));
}

// As on the screen: "and", "or" and "but not" side by side, not one under
// the other past the group's bottom.
TEST(ContainersPictureTest, ARadioGroupsItemsFillItsColumns) {
  TForm form;
  form.SetBounds(0, 0, 300, 60);
  auto& group = form.Create<TRadioGroup>();
  group.SetParent(&form);
  group.SetBounds(0, 0, 300, 60);
  group.Items.Assign({u"and", u"or", u"but not"});
  group.Columns = 3;
  const TBitmap bitmap = testing::PixelsOf(form);
  // Counts the pixels in a rectangle that differ from the group's own colour; right and bottom are
  // not included. A count of 0 means nothing was drawn there.
  const auto drawn = [&](int32_t left, int32_t top, int32_t right, int32_t bottom) {
    int32_t count = 0;
    for (int32_t y = top; y < bottom; ++y)
      for (int32_t x = left; x < right; ++x) count += bitmap.Pixel(x, y) != ColorToRGB(group.Color);
    return count;
  };
  // The three columns share the width of 300 in steps of 99, so the probed spans start at x = 3,
  // 102 and 201, each 87 wide.
  for (int32_t column = 0; column < 3; ++column)
    EXPECT_GT(drawn(column * 99 + 3, 18, column * 99 + 90, 33), 0) << "column " << column;
  // Items stacked in one column would reach into this strip, so it must be empty across the width,
  // short of the group's edges.
  EXPECT_EQ(drawn(3, 40, 296, 56), 0) << "an item below the first row";
}

}  // namespace
}  // namespace qm::platform
