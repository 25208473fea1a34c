// Progress reports: what reaches the controller and what the tool's own
// status bar shows, step by step.
#include "datamodel/progress.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/rt/globals.h"
#include "platform/services/controller_link.h"
#include "platform/services/message_numbers.h"
#include "platform/toolhub/toolhub.h"
#include "test_support.h"

namespace qm::datamodel {
namespace {

using platform::TShellOrTool;

// Records the request codes posted to the controller.
class TRecordingLink : public platform::TControllerLink {
public:
  // The vector belongs to the fixture and is only referred to here, so it has to outlive the link.
  explicit TRecordingLink(std::vector<int32_t>& codes) : fCodes(codes) {}
  // A fixed non-zero handle, different from the tool's own 200 set in the fixture.
  std::intptr_t ControllerWindow() override { return 100; }
  bool Post(std::intptr_t, uint32_t message, uintptr_t wparam, intptr_t) override {
    // The request code is the low 16 bits of wparam; the upper bits are masked off, so 0x000517D8
    // is recorded as 6104. Other messages are accepted without being recorded.
    if (message == platform::QM_CONTROLLER_REQUEST) fCodes.push_back(static_cast<int32_t>(wparam & 0xFFFF));
    return true;
  }

private:
  std::vector<int32_t>& fCodes;
};

class ProgressTest : public ::testing::Test {
protected:
  // The window handle, the link and the yield hook are global to the process. The old link and
  // hook are kept here and put back in TearDown, so that later tests do not post into this
  // fixture's vector or count on its yields.
  void SetUp() override {
    platform::global_own_HWnd = 200;
    fOldLink = platform::SetControllerLink(std::make_unique<TRecordingLink>(codes));
    fOldHook = platform::SetYieldHook([this] { ++yields; });
  }
  void TearDown() override {
    platform::SetYieldHook(fOldHook);
    platform::SetControllerLink(std::move(fOldLink));
    platform::global_own_HWnd = 0;
  }
  // The codes posted since the last call.
  std::vector<int32_t> Posted() { return std::exchange(codes, {}); }

  std::vector<int32_t> codes;
  // Raised by the yield hook. Tests set it to 0 just before the reports they want to measure,
  // since showing and hiding may yield too.
  int yields = 0;
  TProgressClass progress;
  testing::TUserFolderScope user;  // records message boxes

private:
  std::unique_ptr<platform::TControllerLink> fOldLink;
  platform::TYieldHook fOldHook;
};

TEST_F(ProgressTest, ControllerGetsOneCodePerChangeAndTheBlock) {
  progress.ClearAllAndShow({640, 480}, TShellOrTool::AtShell);
  EXPECT_EQ(Posted(), (std::vector<int32_t>{6100, 6112}));
  EXPECT_EQ(progress.Params().CentreX(), 640);
  EXPECT_EQ(progress.Params().CentreY(), 480);

  // A repeated percentage posts nothing: two calls with 5 give a single 6104.
  progress.ThisPercent(5);
  progress.ThisPercent(5);
  EXPECT_EQ(Posted(), (std::vector<int32_t>{6104}));

  progress.ThisPercent(40);
  progress.OverallPercent(70);
  // The codes of the two calls above are thrown away, so that the next check sees only what
  // ClearBarsOnly posts. Clearing bars that already stand at 0 posts nothing.
  Posted();
  progress.ClearBarsOnly();
  EXPECT_EQ(Posted(), (std::vector<int32_t>{6104, 6105}));
  EXPECT_EQ(progress.Params().ThisPercent(), 0);
  EXPECT_EQ(progress.Params().OverallPercent(), 0);
  progress.ClearBarsOnly();
  EXPECT_TRUE(Posted().empty());

  // With a total of 0 there is no percentage to work out, so only the message code is posted and
  // the bar is left alone. With 1 of 3 the bar moves to 33. The text is the same both times and is
  // still posted twice, unlike a repeated percentage.
  progress.ProgressShortMessageOutOf(u"text", 3, 0);
  EXPECT_EQ(Posted(), (std::vector<int32_t>{6113}));
  progress.ProgressShortMessageOutOf(u"text", 1, 3);
  EXPECT_EQ(Posted(), (std::vector<int32_t>{6113, 6104}));
  EXPECT_EQ(progress.Params().ThisPercent(), 33);

  progress.ProgressLongMessage(u"long");
  progress.RunningWords(1234);
  progress.Memory();
  EXPECT_EQ(Posted(), (std::vector<int32_t>{6106, 6108, 6101}));
  EXPECT_EQ(progress.Params().RunningWords(), 1234);

  // The block handed to the controller must match the reporter's own byte for byte, not just in
  // the fields read below.
  platform::TProgressParamsRec handed_over;
  platform::GetProgressParams(handed_over);
  EXPECT_EQ(handed_over.bytes, progress.Params().bytes);
  EXPECT_EQ(handed_over.ShortMessage(), u"text");
  EXPECT_EQ(handed_over.LongMessage(), u"long");
}

TEST_F(ProgressTest, HiddenReportsUpdateTheBlockButPostNothing) {
  progress.Show(TShellOrTool::AtShell);
  progress.Hide();
  EXPECT_EQ(Posted(), (std::vector<int32_t>{6100, 6107}));
  EXPECT_TRUE(progress.Hidden);
  yields = 0;
  progress.ThisPercent(50);
  progress.ProgressShortMessage(u"quiet");
  EXPECT_TRUE(Posted().empty());
  // Two reports at one yield each. After Show a single report gives two.
  EXPECT_EQ(yields, 2) << "a hidden report yields once";
  EXPECT_EQ(progress.Params().ThisPercent(), 50);
  EXPECT_EQ(progress.Params().ShortMessage(), u"quiet");
  progress.Show(TShellOrTool::AtShell);
  yields = 0;
  progress.ThisPercent(51);
  EXPECT_EQ(yields, 2) << "a shown report yields before and after";
}

TEST_F(ProgressTest, StatusBarShowsPercentsAndMessagesOnTheirPanels) {
  platform::TStatusBarPanels bar(9);
  progress.SetProgressStatusBar(&bar);
  auto panels = [&] {
    std::vector<std::u16string> texts;
    for (int i = 0; i < bar.PanelCount(); ++i) texts.push_back(bar.PanelText(i));
    return texts;
  };
  // The old text on panel 3 must be wiped by ClearAllAndShow, while panel 2 has to keep its text
  // until Hide.
  bar.SetPanelText(3, u"old");
  bar.SetPanelText(2, u"busy");
  progress.ClearAllAndShow({0, 0}, TShellOrTool::AtTool);
  EXPECT_EQ(panels(), (std::vector<std::u16string>{u"0%", u"0%", u"busy", u"", u"", u"", u"", u"", u""}));
  progress.ThisPercent(12);
  progress.OverallPercent(34);
  progress.ProgressShortMessage(u"short");
  progress.ProgressLongMessage(u"long");
  // Panel 0 shows this percentage, panel 1 the overall one, panel 3 the short message and panel 8
  // the long one. The other panels are not written.
  EXPECT_EQ(panels(), (std::vector<std::u16string>{u"12%", u"34%", u"busy", u"short", u"", u"", u"", u"", u"long"}));
  progress.Hide();
  EXPECT_EQ(bar.PanelText(2), u"");
  EXPECT_EQ(bar.PanelText(3), u"") << "what the work said of itself ends with it";
  EXPECT_EQ(Posted(), (std::vector<int32_t>{6107})) << "only Hide reaches the controller";
  // A panel the hidden display no longer speaks on is left to its owner.
  bar.SetPanelText(3, u"Done");
  // The display is already hidden, so this second call must not wipe the text that the panel's
  // owner has put there in the meantime.
  progress.Hide();
  EXPECT_EQ(bar.PanelText(3), u"Done");
}

TEST_F(ProgressTest, ShortStatusBarShowsOnlyThePercents) {
  // Three panels leave no room for panels 3 and 8. The messages are then dropped: they neither
  // move to another panel nor go to the controller.
  platform::TStatusBarPanels bar(3);
  progress.SetProgressStatusBar(&bar);
  progress.Show(TShellOrTool::AtTool);
  progress.ThisPercent(7);
  progress.ProgressShortMessage(u"short");
  progress.ProgressLongMessage(u"long");
  EXPECT_EQ(bar.PanelText(0), u"7%");
  EXPECT_EQ(bar.PanelText(1), u"");
  EXPECT_EQ(bar.PanelText(2), u"");
  EXPECT_TRUE(Posted().empty());
}

TEST_F(ProgressTest, WithoutAStatusBarTheToolsReportsGoToTheController) {
  progress.Show(TShellOrTool::AtTool);
  progress.ThisPercent(9);
  EXPECT_EQ(Posted(), (std::vector<int32_t>{6100, 6104}));
  // A status bar without panels counts as no status bar, so the report goes to the controller just
  // as it does with none set.
  platform::TStatusBarPanels no_panels(0);
  progress.SetProgressStatusBar(&no_panels);
  progress.OverallPercent(9);
  EXPECT_EQ(Posted(), (std::vector<int32_t>{6105}));
}

TEST_F(ProgressTest, WithoutAControllerTheStatusBarShowsTheControllersReports) {
  platform::SetControllerLink(nullptr);  // no controller runs
  platform::TStatusBarPanels bar(9);
  progress.SetProgressStatusBar(&bar);
  // The reports are addressed to the controller, but none is running, so they appear on the tool's
  // own panels instead.
  progress.ClearAllAndShow({0, 0}, TShellOrTool::AtShell);
  progress.ThisPercent(25);
  progress.ProgressShortMessage(u"reading");
  EXPECT_EQ(bar.PanelText(0), u"25%");
  EXPECT_EQ(bar.PanelText(1), u"0%");
  EXPECT_EQ(bar.PanelText(3), u"reading");
  platform::TProgressParamsRec handed_over;
  platform::GetProgressParams(handed_over);
  EXPECT_EQ(handed_over.ThisPercent(), 25) << "the block is still kept for a controller";
}

TEST_F(ProgressTest, MessagesKeepTwoHundredCharactersAndWholePairs) {
  // The limit counts UTF-16 units. After 199 letters the emoji would take units 200 and 201;
  // cutting at 200 would leave half a pair, so the whole pair goes and 199 units are kept. After
  // 198 letters it ends exactly at 200 and stays.
  struct Case { std::u16string text; std::u16string kept; };
  const std::u16string a200(200, u'a');
  const Case cases[] = {
      {a200 + u"b", a200},
      {std::u16string(199, u'a') + u"\U0001F600", std::u16string(199, u'a')},
      {std::u16string(198, u'a') + u"\U0001F600", std::u16string(198, u'a') + u"\U0001F600"},
      {u"", u""},
  };
  for (const Case& c : cases) {
    // A text already in place shows that a new message replaces it whole. Without it the empty
    // case could pass just because nothing had been written yet.
    progress.ProgressShortMessage(u"previous text");
    progress.ProgressShortMessage(c.text);
    EXPECT_EQ(progress.Params().ShortMessage(), c.kept);
    progress.ProgressLongMessage(c.text);
    EXPECT_EQ(progress.Params().LongMessage(), c.kept);
  }
}

TEST_F(ProgressTest, PercentOfLargePositionsDoesNotWrap) {
  progress.ProgressShortMessageOutOf(u"big", 3'000'000'000LL, 6'000'000'000LL);
  EXPECT_EQ(progress.Params().ThisPercent(), 50);
  // These positions fit in 32 bits, but 30,000,000 times 100 is 3,000,000,000 and does not, so the
  // multiplication itself has to be done in 64 bits.
  progress.ProgressShortMessageOutOf(u"big", 30'000'000, 60'000'000);
  EXPECT_EQ(progress.Params().ThisPercent(), 50);
}

TEST_F(ProgressTest, ErrorsShowABoxAndAFatalErrorStopsTheRun) {
  progress.ShowError(u"disk full");
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].caption, u"Error");
  EXPECT_EQ(user.messages[0].text, u"disk full");
  EXPECT_TRUE(Posted().empty());

  // The box comes first and the exception after it, so the user has seen the message by the time
  // the run unwinds.
  EXPECT_THROW(progress.FatalError(u"cannot go on"), EProgressFatalError);
  ASSERT_EQ(user.messages.size(), 2u);
  EXPECT_EQ(user.messages[1].caption, u"Halting");
}

TEST_F(ProgressTest, ErrorsReachTheUserWhileTheDisplayIsHidden) {
  progress.Hide();
  progress.ShowError(u"disk full");
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text, u"disk full");
  EXPECT_THROW(progress.FatalError(u"cannot go on"), EProgressFatalError);
  // Showing an error does not bring the display back.
  EXPECT_TRUE(progress.Hidden);
}

TEST_F(ProgressTest, AWorkerThreadReportsIntoASilentProgressOfItsOwn) {
  // Copied before the thread starts, to be compared after it has ended.
  const std::u16string main_message = GlobalProgress().Params().ShortMessage();
  std::thread([] {
    // The mark has to be set before GlobalProgress is called, as it decides that this thread gets
    // a reporter of its own. The fatal error still throws there and must be caught inside the
    // thread, because an exception leaving a thread function ends the process.
    platform::MarkWorkerThread();
    TProgressClass& worker = GlobalProgress();
    worker.ProgressShortMessage(u"read on a worker");
    worker.ShowError(u"disk full");
    EXPECT_THROW(worker.FatalError(u"cannot go on"), EProgressFatalError);
  }).join();
  EXPECT_TRUE(user.messages.empty()) << "a worker's errors show no box";
  EXPECT_TRUE(Posted().empty());
  EXPECT_EQ(GlobalProgress().Params().ShortMessage(), main_message);
}

TEST(GlobalProgressTest, OneReporterStartsShownAtTheController) {
  // Two calls on the same thread give the same object.
  EXPECT_EQ(&GlobalProgress(), &GlobalProgress());
  // Other tests in this process may have hidden the global reporter: the
  // starting state is that of any new reporter.
  TProgressClass progress;
  EXPECT_FALSE(progress.Hidden);
  EXPECT_EQ(progress.AtShellOrTool, TShellOrTool::AtShell);
  EXPECT_EQ(progress.ProgressStatusBar, nullptr);
}

TEST(CentreOfFormTest, HalvesTowardZero) {
  // Half of the size is added to the corner, and only the size is halved: 10 + 301 / 2 is 160.
  // With the corner at -100 and a width of 3 this gives -100 + 1 = -99, whereas halving the sum of
  // both edges, -197, would give -98.
  EXPECT_EQ(CentreOfForm(10, 20, 301, 201), (TPoint{160, 120}));
  EXPECT_EQ(CentreOfForm(-100, -50, 3, 5), (TPoint{-99, -48}));
}

}  // namespace
}  // namespace qm::datamodel
