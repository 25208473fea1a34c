// The MS-style dialog as a state machine: what it offers for each set-up,
// and what each way of leaving it records.
#include "crashreport/report/dialog_msstyle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crashreport/capture/utils_settings.h"
#include "crashreport/report/dialog_email.h"
#include "dialog_test_support.h"

namespace qm::crashreport {
namespace {

using testing::TDialogFixture;
using enum TExceptionDialogType;

// Drives TMSStyleDialog directly, without a form. Prepare() sets send modes and shared state,
// MakeDialog() creates the dialog and Init() fills its Controls(); a test then changes those
// controls as a user would and calls the press, close or tick methods. What was chosen shows in
// the shared state, the options, the settings file and the recorded message boxes. Options and
// stored values must be in place before Init(), which reads them. The function that writes the
// address into a report text is tested separately at the end.
enum class TAction { Paint, CheckTerminate, Send, DontSend, Escape, Close, Unseen, Link };

struct TOutcomeCase {
  const char* name;
  TEmailSendMode email;
  bool duplicate;
  int32_t errorCount;
  TTerminateBtnOperation forced;
  // Run in order after Init(); the last one has to leave the dialog ended.
  std::vector<TAction> actions;
  // In the same order as the arguments of ExpectOutcome.
  bool sent, terminate, cancelled;
  TExceptionDialogType next;
};

class MSStyleDialog : public TDialogFixture {
protected:
  // A state as the central handler leaves it before the dialogs.
  void Prepare(TEmailSendMode email, bool duplicate, int32_t errorCount) {
    SetSendModes(email, TWebSendMode::wsmNoSend);
    TExceptionDialogState& state = ExceptionDialogState();
    state.DialogTypeToShow = edtMSClassic;
    // Depends on the send modes set above, so it must follow them. This is the starting value that
    // closing the dialog leaves alone.
    state.SendErrorReport = AnySendModeSet(fOptions);
    state.DuplicateReport = duplicate;
    state.ErrorCount = errorCount;
  }

  TMSStyleDialog MakeDialog() {
    TMSStyleDialog dialog(fOptions, "Access violation", fSettingsFile);
    // The handler captures the fixture, not the local dialog, so it stays valid once the dialog
    // has been returned.
    dialog.OnMessageBox = [this](const std::string& text, const std::string& caption) {
      fBoxes.push_back(caption + "|" + text);
    };
    return dialog;
  }

  std::vector<std::string> fBoxes;
};

TEST_F(MSStyleDialog, EachWayOutRecordsTheUsersChoice) {
  using enum TAction;
  const auto smtp = TEmailSendMode::esmSMTPClient;
  const auto none = TEmailSendMode::esmNoSend;
  const auto noForce = TTerminateBtnOperation::tbNone;
  // Three rules are easy to miss. On a duplicate the right button is a plain OK and leaves
  // SendErrorReport true. Escape drops a ticked terminate box unless termination is forced. A
  // dialog never painted ends at the visibility check without sending, whereas one painted earlier
  // passes the check and waits for the user.
  const TOutcomeCase cases[] = {
      {"send", smtp, false, 1, noForce, {Paint, Send}, true, false, false, edtNone},
      {"don't send", smtp, false, 1, noForce, {Paint, DontSend}, false, false, false, edtNone},
      {"ok without send mode", none, false, 1, noForce, {Paint, DontSend}, false, false, false,
       edtNone},
      {"ok on a duplicate keeps the handler's choice", smtp, true, 1, noForce, {Paint, DontSend},
       true, false, false, edtNone},
      {"escape", smtp, false, 1, noForce, {Paint, Escape}, false, false, true, edtNone},
      {"close keeps the defaults", smtp, false, 1, noForce, {Paint, Close}, true, false, false,
       edtNone},
      {"terminate checked and sent", smtp, false, 4, noForce, {Paint, CheckTerminate, Send}, true,
       true, false, edtNone},
      {"terminate checked, not sent", smtp, false, 4, noForce, {Paint, CheckTerminate, DontSend},
       false, true, false, edtNone},
      {"terminate checked, escape", smtp, false, 4, noForce, {Paint, CheckTerminate, Escape}, false,
       false, true, edtNone},
      {"escape under a forced terminate", smtp, false, 4, TTerminateBtnOperation::tbTerminate,
       {Paint, CheckTerminate, Escape}, false, true, true, edtNone},
      {"details link", smtp, false, 1, noForce, {Paint, Link}, true, false, false, edtCrashLog},
      {"never on screen: not sent", smtp, false, 1, noForce, {Unseen}, false, false, false,
       edtNone},
      {"painted before the check", smtp, false, 1, noForce, {Paint, Unseen, Send}, true, false,
       false, edtNone},
  };
  for (const TOutcomeCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetShared();
    // Set in each case, also to tbNone, so that a forced value can't carry over. Without one, the
    // ordinary operation is set to restart, which lets the box appear.
    fOptions.SetForcedTerminateBtnOperation(c.forced);
    if (c.forced == TTerminateBtnOperation::tbNone) {
      fOptions.SetTerminateBtnOperation(TTerminateBtnOperation::tbRestart);
    }
    Prepare(c.email, c.duplicate, c.errorCount);
    TMSStyleDialog dialog = MakeDialog();
    dialog.Init();
    for (TAction action : c.actions) {
      switch (action) {
        case Paint: dialog.Paint(); break;
        case CheckTerminate:
          // Ticking a hidden box would prove nothing, so the case stops if its error count didn't
          // bring the box up.
          ASSERT_TRUE(dialog.Controls().TerminateVisible);
          dialog.Controls().TerminateChecked = true;
          break;
        case Send: dialog.PressSend(); break;
        case DontSend: dialog.PressDontSend(); break;
        case Escape: dialog.PressEscape(); break;
        case Close: dialog.Close(); break;
        case Unseen: dialog.VisibilityCheck(); break;
        case Link: dialog.ClickDetailsLink(); break;
      }
    }
    EXPECT_TRUE(dialog.Ended());
    testing::ExpectOutcome(c.sent, c.terminate, c.cancelled, c.next);
  }
}

TEST_F(MSStyleDialog, WithoutSendModeOnlyAnOkButtonIsOffered) {
  Prepare(TEmailSendMode::esmNoSend, false, 1);
  TMSStyleDialog dialog = MakeDialog();
  dialog.Init();
  const TMSStyleDialogControls& c = dialog.Controls();
  EXPECT_FALSE(ExceptionDialogState().SendPossible);
  EXPECT_FALSE(c.SendButtonVisible);
  EXPECT_FALSE(c.SendTextsVisible);
  EXPECT_FALSE(c.EmailVisible);
  EXPECT_EQ(c.RightButtonCaption, "&OK");
  // With no Send button beside it, the OK button takes the default role.
  EXPECT_TRUE(c.RightButtonIsDefault);
  EXPECT_EQ(c.Message, "Access violation");
  EXPECT_EQ(c.Caption, "Error occurred");
}

TEST_F(MSStyleDialog, ADuplicateReportOffersNoSending) {
  // A send mode is set, so it is the duplicate mark alone that rules out sending.
  Prepare(TEmailSendMode::esmSMTPServer, true, 1);
  TMSStyleDialog dialog = MakeDialog();
  dialog.Init();
  EXPECT_FALSE(ExceptionDialogState().SendPossible);
  EXPECT_FALSE(dialog.Controls().SendButtonVisible);
  EXPECT_EQ(dialog.Controls().RightButtonCaption, "&OK");
}

TEST_F(MSStyleDialog, SendingOffersBothButtonsAndTheEmailFieldExceptForTheMailProgram) {
  struct TCase {
    TEmailSendMode email;
    TWebSendMode web;
    bool emailField;
  };
  // The field is missing only when the mail program is the sole way of sending. Adding web
  // sending, as in the third row, brings it back.
  const TCase cases[] = {
      {TEmailSendMode::esmSMTPClient, TWebSendMode::wsmNoSend, true},
      {TEmailSendMode::esmEmailClient, TWebSendMode::wsmNoSend, false},
      {TEmailSendMode::esmEmailClient, TWebSendMode::wsmHTTP, true},
      {TEmailSendMode::esmNoSend, TWebSendMode::wsmFTP, true},
  };
  for (const TCase& c : cases) {
    ResetShared();
    SetSendModes(c.email, c.web);
    // Written by hand because Prepare() always turns web sending off.
    ExceptionDialogState().SendErrorReport = true;
    TMSStyleDialog dialog = MakeDialog();
    dialog.Init();
    EXPECT_TRUE(dialog.Controls().SendButtonVisible);
    EXPECT_FALSE(dialog.Controls().RightButtonIsDefault);
    EXPECT_EQ(dialog.Controls().RightButtonCaption, "&Don't Send");
    EXPECT_EQ(dialog.Controls().EmailVisible, c.emailField);
  }
}

TEST_F(MSStyleDialog, TheTerminateBoxAppearsAfterTheConfiguredNumberOfErrors) {
  struct TCase {
    TTerminateBtnOperation operation;
    int32_t errorCount;
    bool visible;
    const char* caption;
  };
  // Three errors are not enough and the fourth shows the box. With tbNone even 40 errors don't,
  // although the caption is still filled in.
  const TCase cases[] = {
      {TTerminateBtnOperation::tbRestart, 3, false, "Restart application."},
      {TTerminateBtnOperation::tbRestart, 4, true, "Restart application."},
      {TTerminateBtnOperation::tbTerminate, 4, true, "Terminate application."},
      {TTerminateBtnOperation::tbNone, 40, false, "Restart application."},
  };
  for (const TCase& c : cases) {
    ResetShared();
    fOptions.SetTerminateBtnOperation(c.operation);
    Prepare(TEmailSendMode::esmNoSend, false, c.errorCount);
    TMSStyleDialog dialog = MakeDialog();
    dialog.Init();
    EXPECT_EQ(dialog.Controls().TerminateVisible, c.visible) << c.errorCount;
    EXPECT_EQ(dialog.Controls().TerminateCaption, c.caption);
    EXPECT_FALSE(dialog.Controls().TerminateChecked);
  }
}

TEST_F(MSStyleDialog, EmailAddressesAreCheckedAndAPlausibleOneIsKept) {
  struct TCase {
    const char* typed;
    bool accepted;
    const char* stored;
  };
  // An address needs an at sign and a dot, wherever the dot stands: "dot.before@" passes and
  // "no-dot@host" fails. Outer blanks are cut off. An empty or blank entry is accepted, but leaves
  // the stored address as it was.
  const TCase cases[] = {
      {"  someone@example.org ", true, "someone@example.org"},
      {"first.last@host", true, "first.last@host"},
      {"dot.before@", true, "dot.before@"},
      {"no-dot@host", false, "old@place.net"},
      {"no.at.sign", false, "old@place.net"},
      {"", true, "old@place.net"},
      {"   ", true, "old@place.net"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.typed);
    ResetShared();
    // This list belongs to the test class, so it is emptied here to let the count below concern
    // one case only.
    fBoxes.clear();
    // Stored before Init(), which puts it into the e-mail field.
    StoreUserEmail(fSettingsFile, "old@place.net");
    Prepare(TEmailSendMode::esmSMTPClient, false, 1);
    TMSStyleDialog dialog = MakeDialog();
    dialog.Init();
    EXPECT_EQ(dialog.Controls().EmailText, "old@place.net");
    dialog.Paint();
    dialog.Controls().EmailText = c.typed;
    dialog.PressSend();
    EXPECT_EQ(dialog.Ended(), c.accepted);
    EXPECT_EQ(fBoxes.size(), c.accepted ? 0u : 1u);
    if (!c.accepted) {
      EXPECT_EQ(fBoxes[0], "Error.|Invalid email.");
    }
    // Checked for refused addresses as well: they must not overwrite the stored one.
    EXPECT_EQ(ReadStoredUserEmail(fSettingsFile), c.stored);
  }
}

TEST_F(MSStyleDialog, ARefusedAddressKeepsTheDialogOpenUntilItIsCorrected) {
  Prepare(TEmailSendMode::esmSMTPClient, false, 1);
  // Item 3.3 starts out empty. An accepted address has to be written into it without disturbing
  // the items around it.
  CurrentReportTexts().ReportText = "User:\r\n  3.1 ID   : me\r\n  3.3 Email: \r\n  3.4 x: y\r\n";
  CurrentReportTexts().GeneralText = CurrentReportTexts().ReportText;
  TMSStyleDialog dialog = MakeDialog();
  dialog.Init();
  dialog.Paint();
  dialog.Controls().ReproduceText = "  clicked Save  ";
  // There is an at sign but no dot, so the first Send is refused. The reproduce text must not be
  // taken over at that point either.
  dialog.Controls().EmailText = "me@host";
  dialog.PressSend();
  EXPECT_FALSE(dialog.Ended());
  EXPECT_EQ(fOptions.ReproduceText(), "");  // nothing is taken yet

  dialog.Controls().EmailText = "me@host.org";
  dialog.PressSend();
  EXPECT_TRUE(dialog.Ended());
  // The accepted address also becomes the sender for SMTP.
  EXPECT_EQ(fOptions.SMTPFrom(), "me@host.org");
  EXPECT_EQ(fOptions.ReproduceText(), "clicked Save");
  EXPECT_EQ(ExceptionDialogState().UserEmail, "me@host.org");
  const std::string expected =
      "User:\r\n  3.1 ID   : me\r\n  3.3 Email: me@host.org\r\n  3.4 x: y\r\n";
  EXPECT_EQ(CurrentReportTexts().ReportText, expected);
  // The test never filled this copy, so its content must come from the corrected report text.
  EXPECT_EQ(CurrentReportTexts().ReportTextCopy, expected);
  EXPECT_EQ(CurrentReportTexts().GeneralText, expected);
}

TEST_F(MSStyleDialog, AutoCloseCountsQuietSecondsAndActivityStartsItOver) {
  // Zero seconds means no automatic closing, so the countdown isn't started at all.
  fOptions.SetAutoCloseDialogSecs(0);
  {
    TMSStyleDialog dialog = MakeDialog();
    dialog.Init();
    EXPECT_FALSE(dialog.AutoClose().Running());
  }
  fOptions.SetAutoCloseDialogSecs(5);
  Prepare(TEmailSendMode::esmSMTPClient, false, 1);
  TMSStyleDialog dialog = MakeDialog();
  dialog.Init();
  dialog.Paint();
  ASSERT_TRUE(dialog.AutoClose().Running());
  // Four of five seconds, then activity, then four more: eight ticks without closing. The fifth
  // quiet tick after the activity ends the dialog.
  for (int i = 0; i < 4; ++i) dialog.AutoCloseTick();
  dialog.UserActivity();
  for (int i = 0; i < 4; ++i) dialog.AutoCloseTick();
  EXPECT_FALSE(dialog.Ended());
  dialog.AutoCloseTick();
  EXPECT_TRUE(dialog.Ended());
  // Closed by the timer: the defaults apply, so the report goes as set up.
  EXPECT_TRUE(ExceptionDialogState().SendErrorReport);
  EXPECT_FALSE(dialog.AutoClose().Running());
}

TEST_F(MSStyleDialog, AnUnattendedDialogWithAnImplausibleAddressStillClosesByTheTimer) {
  fOptions.SetAutoCloseDialogSecs(1);
  StoreUserEmail(fSettingsFile, "old@place.net");
  Prepare(TEmailSendMode::esmSMTPClient, false, 1);
  TMSStyleDialog dialog = MakeDialog();
  dialog.Init();
  dialog.Paint();
  // Has no dot, so Send would refuse it. The timer must close all the same, without a message box
  // nobody would answer: the address is dropped and the stored one kept, while the reproduce text
  // is still taken over.
  dialog.Controls().EmailText = "half-typed@";
  dialog.Controls().ReproduceText = "typed before leaving";
  dialog.AutoCloseTick();
  EXPECT_TRUE(dialog.Ended());
  EXPECT_TRUE(fBoxes.empty());
  EXPECT_EQ(ExceptionDialogState().UserEmail, "");
  EXPECT_EQ(ReadStoredUserEmail(fSettingsFile), "old@place.net");
  EXPECT_EQ(fOptions.ReproduceText(), "typed before leaving");
}

TEST_F(MSStyleDialog, TheCustomButtonClosesOnlyWhenItsHandlerSaysSo) {
  Prepare(TEmailSendMode::esmNoSend, false, 1);
  bool close = false;
  int calls = 0;
  // Both variables are captured by reference, so changing close between the two presses changes
  // the handler's answer.
  CustomButtonClick = [&](const TCrashExceptionRecord&, bool& CloseDialog) {
    ++calls;
    CloseDialog = close;
  };
  TMSStyleDialog dialog = MakeDialog();
  dialog.Init();
  dialog.Paint();
  dialog.PressCustomButton();
  EXPECT_FALSE(dialog.Ended());
  close = true;
  dialog.PressCustomButton();
  EXPECT_TRUE(dialog.Ended());
  EXPECT_EQ(calls, 2);
  // Closing through the custom button must not lead on to another dialog.
  EXPECT_EQ(ExceptionDialogState().DialogTypeToShow, edtNone);
}

TEST(ReplaceUserEmailItem, ReplacesOnlyTheValueOfItem33) {
  struct TCase {
    const char* text;
    const char* expected;
  };
  // The value runs from after "3.3 Email: " to the line end. If that line end is missing, or the
  // colon is, the text stays unchanged; the fifth row shows that the search must not run on into
  // item 3.4.
  const TCase cases[] = {
      {"a\r\n  3.3 Email: old\r\nb", "a\r\n  3.3 Email: new@x.y\r\nb"},
      {"a\r\n  3.3 Email: \r\n", "a\r\n  3.3 Email: new@x.y\r\n"},
      {"a\r\n  3.2 Name: n\r\n", "a\r\n  3.2 Name: n\r\n"},
      {"a\r\n  3.3 Email: old", "a\r\n  3.3 Email: old"},
      {"a\r\n  3.3 Email\r\n  3.4 Company: c\r\n", "a\r\n  3.3 Email\r\n  3.4 Company: c\r\n"},
      {"", ""},
  };
  for (const TCase& c : cases) {
    std::string text = c.text;
    ReplaceUserEmailItem(text, "new@x.y");
    EXPECT_EQ(text, c.expected);
  }
}

}  // namespace
}  // namespace qm::crashreport
