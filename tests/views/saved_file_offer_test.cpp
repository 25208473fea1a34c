// The offer to view a file after it was saved.
#include "views/saved_file_offer.h"

#include <gtest/gtest.h>

#include "tests/platform/services/recording_responder.h"
#include "tests/platform/services/recorded_launches.h"

namespace qm::views {
namespace {

using platform::mrNo;
using platform::mrYes;
using platform::testing::TScriptedAnswers;
using platform::testing::TLaunchOutcome;
using platform::testing::TRecordedLaunches;

TEST(AskViewSavedFileNow, NamesTheFileThenSavedThenTheQuestion) {
  const TScriptedAnswers answers(mrNo);
  EXPECT_FALSE(AskViewSavedFileNow(u"/out/kws.txt", u" (3 lists)"));
  ASSERT_EQ(answers.Requests().size(), 1u);
  const platform::TMessageRequest& request = answers.Requests()[0];
  EXPECT_EQ(request.text, u"/out/kws.txt (3 lists)\rSaved OK\rView the file now?");
  EXPECT_EQ(request.kind, platform::TMessageKind::Confirmation);
  EXPECT_EQ(request.buttons, platform::TMessageButtons::YesNo);
  EXPECT_FALSE(request.help_button);
  EXPECT_EQ(request.default_answer, mrYes);
}

TEST(OfferToViewSavedFile, OpensOnYesOnlyAndNeverComplains) {
  struct TCase {
    platform::TModalResult answer;
    TLaunchOutcome outcome;
    bool opened;
  };
  const TCase cases[] = {
      {mrYes, TLaunchOutcome::Started, true},
      {mrNo, TLaunchOutcome::Started, false},
      {mrYes, TLaunchOutcome::Refused, true},
      {mrYes, TLaunchOutcome::Throws, true},
  };
  for (const TCase& c : cases) {
    const TScriptedAnswers answers(c.answer);
    const TRecordedLaunches launches(c.outcome);
    OfferToViewSavedFile("/out/kws.xls", u"");
    EXPECT_EQ(answers.Requests().size(), 1u) << "only the question is asked";
    ASSERT_EQ(launches.Requests().size(), c.opened ? 1u : 0u);
    if (!c.opened) continue;
    EXPECT_EQ(launches.Requests()[0].arguments, (std::vector<std::string>{"xdg-open", "/out/kws.xls"}));
    EXPECT_EQ(launches.Requests()[0].working_folder, "");
  }
}

}  // namespace
}  // namespace qm::views
