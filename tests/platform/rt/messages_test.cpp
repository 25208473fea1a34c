// Messages: a silent run records the text and answers by default without
// asking; otherwise the responder is asked and its answer returned.
#include "platform/rt/messages.h"

#include <gtest/gtest.h>

#include "platform/rt/globals.h"
#include "platform/rt/read_problem.h"

namespace qm::platform {
namespace {

class TScriptedResponder final : public TMessageResponder {
public:
  TScriptedResponder(TModalResult answer, std::vector<TMessageRequest>& seen) : fAnswer(answer), fSeen(seen) {}
  TModalResult Answer(const TMessageRequest& request) override {
    fSeen.push_back(request);
    return fAnswer;
  }

private:
  TModalResult fAnswer;
  std::vector<TMessageRequest>& fSeen;
};

class Messages : public ::testing::Test {
protected:
  // A reader's problem noted by an earlier test on this thread would be
  // told with the message.
  void SetUp() override { ClearReadProblem(); }
  void Answer(TModalResult answer) {
    SetMessageResponder(std::make_unique<TScriptedResponder>(answer, seen));
  }
  void TearDown() override {
    SetMessageResponder(nullptr);
    Global_run_without_error_messages = false;
    Global_FailureMessage.clear();
  }
  std::vector<TMessageRequest> seen;
};

TEST_F(Messages, SilentRunFillsTheFailureMessageAndAsksNobody) {
  Answer(mrYes);
  Global_run_without_error_messages = true;
  FailedToRead(u"/data/ref.qwl");
  EXPECT_EQ(Global_FailureMessage, u"Failed to read /data/ref.qwl");
  EXPECT_EQ(RefCorpusAndKWMismatch(u"t.qwl", 3, 120), mrNo);
  EXPECT_EQ(Global_FailureMessage,
            u"t.qwl: only 3 of its 120 words were found in the reference corpus, which may not suit it. "
            u"Stop the whole run?");
  EXPECT_TRUE(OKtoSaveXInUnicode(u"list"));
  EXPECT_TRUE(seen.empty());
}

TEST_F(Messages, InteractiveRunAsksTheResponder) {
  Answer(mrYes);
  EXPECT_EQ(RefCorpusAndKWMismatch(u"t.qwl", 3, 120), mrYes);
  FailedToFind(u"gone.txt");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].buttons, TMessageButtons::YesNo);
  EXPECT_EQ(seen[0].default_answer, mrNo);
  EXPECT_EQ(seen[1].caption, u"Error");
  EXPECT_EQ(seen[1].text, u"Could not find the file gone.txt");
  EXPECT_TRUE(Global_FailureMessage.empty());
}

TEST_F(Messages, UnicodeQuestionFollowsTheAnswer) {
  Answer(mrNo);
  EXPECT_FALSE(OKtoSaveXInUnicode(u"list"));
}

}  // namespace
}  // namespace qm::platform
