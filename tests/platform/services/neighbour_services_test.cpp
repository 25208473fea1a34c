// Status bar, the neighbouring dialogs and the star points.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/rt/tables.h"
#include "platform/services/neighbour_dialogs.h"
#include "platform/services/star_point.h"
#include "platform/services/status_bar.h"
#include "tests/platform/services/recording_responder.h"
#include "tests/platform/services/u16_text.h"

namespace qm::platform {
namespace {

using testing::Contains;
using testing::TScriptedAnswers;

// Exercises three small services: setting the text of a status bar panel, the message dialogs and
// the points of a star. The dialog tests install a TScriptedAnswers that supplies the user's
// answer and keeps the requests, so they can check both the returned value and what was asked. The
// other tests compare results with tables of worked cases.
TEST(SetStatusBarPanelText, SetsOnlyPanelsTheBarHas) {
  struct TCase {
    uint8_t panel;
    int32_t panel_changed;  // -1: none
  };
  // 0x82 changes panel 2, as if its 0x80 bit were cleared, while 0x7F stays 127. With four panels,
  // 4 and 127 are out of range and change nothing.
  const TCase cases[] = {{0, 0}, {3, 3}, {0x82, 2}, {4, -1}, {0x7F, -1}};
  for (const TCase& c : cases) {
    TStatusBarPanels bar(4);
    SetStatusBarPanelText(&bar, u"text", c.panel);
    // Looks at every panel, so text that lands in a wrong one fails as well.
    for (int32_t panel = 0; panel < bar.PanelCount(); ++panel)
      EXPECT_EQ(bar.PanelText(panel), panel == c.panel_changed ? u"text" : u"") << int(c.panel);
  }
}

TEST(SetStatusBarPanelText, NoBarIsABrokenAssertion) {
  // Caught by hand because the message is checked too, not just the type.
  try {
    SetStatusBarPanelText(nullptr, u"text", 0);
    FAIL() << "no exception";
  } catch (const EAssertionFailed& e) {
    EXPECT_STREQ(e.what(), "status bar not assigned");
  }
}

TEST(NeighbourDialogs, InvalidFileNamesFileAndToolAndIsAlwaysTrue) {
  // Cancel is scripted on purpose: the result must be true even then.
  const TScriptedAnswers answers(mrCancel);
  EXPECT_TRUE(ShowInvalidFileForTool(u"/texts/a.lst", tool_type::WordListTool));
  ASSERT_EQ(answers.Requests().size(), 1u);
  EXPECT_EQ(answers.Requests()[0].kind, TMessageKind::Error);
  EXPECT_TRUE(Contains(answers.Requests()[0].text, u"/texts/a.lst"));
  EXPECT_TRUE(Contains(answers.Requests()[0].text, Tool_Name(tool_type::WordListTool)));
}

TEST(NeighbourDialogs, AnswersBecomeResults) {
  struct TCase {
    TModalResult answer;
    bool warn, consistency, column;
  };
  const TCase cases[] = {{mrOk, true, true, true}, {mrCancel, false, false, false}};
  for (const TCase& c : cases) {
    const TScriptedAnswers answers(c.answer);
    EXPECT_EQ(WarnKeyWordsFoundLessThanNPercent(40), c.warn);
    EXPECT_EQ(ShowWordsCanBeIgnoredForConsistency(12.5), c.consistency);
    EXPECT_EQ(AskDataFromColumn(u"Freq."), c.column);
    // The requests stand in the order of the three calls above, which the indexes below rely on.
    ASSERT_EQ(answers.Requests().size(), 3u);
    EXPECT_TRUE(Contains(answers.Requests()[0].text, u"40"));
    EXPECT_EQ(answers.Requests()[0].buttons, TMessageButtons::Ok);
    EXPECT_EQ(answers.Requests()[0].help_context, 5480);
    // The percentage is shown with two decimals, so 12.5 appears as 12.50.
    EXPECT_TRUE(Contains(answers.Requests()[1].text, u"12.50"));
    EXPECT_TRUE(Contains(answers.Requests()[2].text, u"Freq."));
    EXPECT_FALSE(MessageSlotBusy());
  }
}

TEST(StarPointOnCircle, AlternatesRadiiRoundTheCentre) {
  struct TCase {
    int32_t i, n;
    TIntPoint expected;
  };
  const TIntPoint centre{100, 200};
  // With radius 10, even points lie 10 from the centre and odd ones 12. Point 0 is at y 210, point
  // 1 of 4 a quarter turn on at x 112, and point 4 of 4 is back at the start. An n of 0 means no
  // turn, so point 1 lands at y 212.
  const TCase cases[] = {{0, 4, {100, 210}}, {1, 4, {112, 200}}, {2, 4, {100, 190}},
                         {3, 4, {88, 200}},  {4, 4, {100, 210}}, {1, 0, {100, 212}}};
  for (const TCase& c : cases) {
    TIntPoint point;
    StarPointOnCircle(c.i, c.n, 10, point, centre);
    EXPECT_EQ(point, c.expected) << c.i << " of " << c.n;
  }
}

}  // namespace
}  // namespace qm::platform
