// The exception dialogs asked through the message responder: the question
// carries the dialog's caption and message, the default answer is what the
// options preselect, and the answer decides whether the report is sent. The
// plain message box alone is kept above the desktop's other windows.
#include "crashreport/report/dialog_responder_view.h"

#include <gtest/gtest.h>

#include <memory>

#include "crashreport/capture/intercept_raise_facts.h"
#include "crashreport/report/dialog_show.h"
#include "dialog_test_support.h"
#include "platform/rt/messages.h"
#include "platform/rt/utf.h"

namespace qm::crashreport {
namespace {

using enum TExceptionDialogType;

// Answers with the default, or with the answer given; keeps the last request.
class TAnsweringResponder : public platform::TMessageResponder {
 public:
  TAnsweringResponder(platform::TMessageRequest& seen, platform::TModalResult answer)
      : fSeen(seen), fAnswer(answer) {}
  platform::TModalResult Answer(const platform::TMessageRequest& request) override {
    fSeen = request;
    return fAnswer == platform::mrNone ? request.default_answer : fAnswer;
  }

 private:
  platform::TMessageRequest& fSeen;
  platform::TModalResult fAnswer;
};

class ResponderDialogs : public testing::TDialogFixture {
 protected:
  void SetUp() override {
    TDialogFixture::SetUp();
    InstallExceptionDialogView(std::make_shared<TResponderExceptionDialogView>());
    SetCurrentExceptionMessage("Access violation at 0040A1B2");
    SetSendModes(TEmailSendMode::esmSMTPClient, TWebSendMode::wsmNoSend);
  }
  void TearDown() override {
    InstallExceptionDialogView(nullptr);
    SetCurrentExceptionMessage("");
    TDialogFixture::TearDown();
  }
  // Shows the dialog of the type as the central handler does, the
  // responder answering answer (mrNone: the default).
  TExceptionDialogState& Show(TExceptionDialogType type, platform::TModalResult answer) {
    auto previous = platform::SetMessageResponder(std::make_unique<TAnsweringResponder>(fSeen, answer));
    TExceptionDialogState& state = ExceptionDialogState();
    state.DialogTypeToShow = type;
    state.SendErrorReport = true;
    ShowExceptionDialog(true, fOptions, fSettingsFile);
    while (state.DialogTypeToShow != edtNone) ShowExceptionDialog(false, fOptions, fSettingsFile);
    platform::SetMessageResponder(std::move(previous));
    return state;
  }
  platform::TMessageRequest fSeen;
};

TEST_F(ResponderDialogs, WithTheDefaultAnswerTheReportIsSentAsTheOptionsSay) {
  for (const TExceptionDialogType type : {edtMSClassic, edtCrashLog}) {
    const TExceptionDialogState& state = Show(type, platform::mrNone);
    EXPECT_FALSE(state.DialogFailed);
    EXPECT_TRUE(state.SendErrorReport) << int(type);
    EXPECT_EQ(fSeen.buttons, platform::TMessageButtons::YesNo);
    EXPECT_EQ(fSeen.default_answer, platform::mrYes);
    EXPECT_NE(platform::Utf16ToUtf8(fSeen.text).find("Access violation at 0040A1B2"), std::string::npos);
  }
}

TEST_F(ResponderDialogs, AnsweringNoKeepsTheReportHere) {
  for (const TExceptionDialogType type : {edtMSClassic, edtCrashLog}) {
    const TExceptionDialogState& state = Show(type, platform::mrNo);
    EXPECT_FALSE(state.DialogFailed);
    EXPECT_FALSE(state.SendErrorReport) << int(type);
  }
}

TEST_F(ResponderDialogs, TheMessageBoxAloneStaysAboveTheOtherWindows) {
  Show(edtMessageBox, platform::mrNone);
  EXPECT_EQ(platform::Utf16ToUtf8(fSeen.text), "Access violation at 0040A1B2");
  EXPECT_TRUE(fSeen.stay_on_top);
  // Not the questions that stand in for the dialogs.
  for (const TExceptionDialogType type : {edtMSClassic, edtCrashLog}) {
    Show(type, platform::mrNone);
    EXPECT_FALSE(fSeen.stay_on_top) << int(type);
  }
}

}  // namespace
}  // namespace qm::crashreport
