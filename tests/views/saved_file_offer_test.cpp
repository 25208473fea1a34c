// The offer to view a file after it was saved.
#include "views/saved_file_offer.h"

#include <gtest/gtest.h>

#include "platform/services/transcript.h"
#include "tests/platform/services/recorded_launches.h"
#include "tests/platform/services/recording_responder.h"
#include "tests/platform/services/screen_for_the_test.h"

namespace qm::views {
namespace {

using platform::mrNo;
using platform::mrYes;
using platform::testing::TScriptedAnswers;
using platform::testing::TLaunchOutcome;
using platform::testing::TRecordedLaunches;

// The second argument is joined straight onto the file name, so the caller supplies the leading
// blank. The parts are separated by carriage returns.
TEST(AskViewSavedFileNow, NamesTheFileThenSavedThenTheQuestion) {
  const TScriptedAnswers answers(mrNo);
  EXPECT_FALSE(AskViewSavedFileNow(u"/out/kws.txt", u" (3 lists)"));
  ASSERT_EQ(answers.Requests().size(), 1u);
  const platform::TMessageRequest& request = answers.Requests()[0];
  EXPECT_EQ(request.text, u"/out/kws.txt (3 lists)\rSaved OK\rView the file now?");
  EXPECT_EQ(request.kind, platform::TMessageKind::Confirmation);
  EXPECT_EQ(request.buttons, platform::TMessageButtons::YesNo);
  EXPECT_FALSE(request.help_button);
  // Yes is the default even though the scripted answer is No, so the default and the returned
  // answer are checked apart.
  EXPECT_EQ(request.default_answer, mrYes);
}

// On a screen a Yes opens the file; without one the transcript names it
// and nothing is started.
TEST(OfferToViewSavedFile, OpensOnYesOnAScreenOnlyAndNeverComplains) {
  struct TCase {
    bool screen;
    platform::TModalResult answer;
    TLaunchOutcome outcome;
    // Counts an attempt to open, not its success: a launch that is refused or throws is still
    // recorded, and neither outcome may reach the caller.
    bool opened;
  };
  const TCase cases[] = {
      {true, mrYes, TLaunchOutcome::Started, true},  {true, mrNo, TLaunchOutcome::Started, false},
      {true, mrYes, TLaunchOutcome::Refused, true},  {true, mrYes, TLaunchOutcome::Throws, true},
      {false, mrYes, TLaunchOutcome::Started, false}, {false, mrNo, TLaunchOutcome::Started, false},
  };
  for (const TCase& c : cases) {
    const platform::testing::TScreenForTheTest screen(c.screen);
    const TScriptedAnswers answers(c.answer);
    const TRecordedLaunches launches(c.outcome);
    std::vector<std::string> transcript;
    // The sink writes into this round's transcript by reference, so the previous sink must be back
    // before that vector goes away. Restoring it ahead of the checks also covers the early return
    // of a failing ASSERT.
    const platform::TTranscriptSink previous =
        platform::SetTranscriptSink([&transcript](const std::string& line) { transcript.push_back(line); });
    OfferToViewSavedFile("/out/kws.xls", u"");
    platform::SetTranscriptSink(previous);
    // The question is asked with or without a screen, and a failed launch adds no second message.
    EXPECT_EQ(answers.Requests().size(), 1u) << "only the question is asked";
    // Only a Yes without a screen leaves a line in the transcript; with a screen, or after a No,
    // it stays empty.
    const bool named = !c.screen && c.answer == mrYes;
    EXPECT_EQ(transcript, named ? std::vector<std::string>{"saved file: with a screen, /out/kws.xls would be opened "
                                                           "on the desktop"}
                                : std::vector<std::string>{});
    // An ASSERT, since the lines below index the first launch and must not run on an empty list.
    ASSERT_EQ(launches.Requests().size(), c.opened ? 1u : 0u);
    if (!c.opened) continue;
    // The path travels as an argument of its own, not as part of one command string.
    EXPECT_EQ(launches.Requests()[0].arguments, (std::vector<std::string>{"xdg-open", "/out/kws.xls"}));
    EXPECT_EQ(launches.Requests()[0].working_folder, "");
  }
}

}  // namespace
}  // namespace qm::views
