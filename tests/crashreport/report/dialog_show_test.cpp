// Showing an exception: the dialog passes the central handler makes, the
// fall-back for a dialog nobody saw, the terminating action, and the
// how-to-reproduce request with its rules.
#include "crashreport/report/dialog_show.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "crashreport/capture/intercept_raise_facts.h"
#include "crashreport/capture/safety_lasterror.h"
#include "crashreport/report/dialog_detailed.h"
#include "crashreport/report/dialog_msstyle.h"
#include "crashreport/report/dialog_request.h"
#include "crashreport/report/dialog_view.h"
#include "dialog_test_support.h"
#include "platform/rt/messages.h"
#include "platform/rt/utf.h"

namespace qm::crashreport {
namespace {

using enum TExceptionDialogType;

// A user at a screen: each dialog is painted and then answered by a script;
// a box kept above the other windows is noted "on top".
class TScriptedView : public TExceptionDialogView {
public:
  bool CanShowDialogs() override { return true; }
  void Beep() override { ++fBeeps; }
  // Caption, text and the top-most mark go into one string, so a single comparison checks all
  // three and their order.
  void MessageBox(const std::string& text, const std::string& caption, bool topMost) override {
    fBoxes.push_back(caption + "|" + text + (topMost ? "|on top" : ""));
  }
  void RunMSStyleDialog(TMSStyleDialog& dialog) override {
    fShown.push_back("ms");
    dialog.Init();
    dialog.Paint();
    // Without a script the dialog is painted but gets no answer.
    if (fMSStyle) fMSStyle(dialog);
  }
  void RunDetailedDialog(TDetailedDialog& dialog) override {
    dialog.Init();
    // Read after Init and before the answer, so it tells how the dialog opened.
    fShown.push_back(dialog.Expanded() ? "detailed expanded" : "detailed");
    dialog.Paint();
    dialog.PressOK();
  }
  void RunRequestDialog(TReproduceRequestDialog& dialog) override {
    fShown.push_back("request");
    dialog.Init();
    dialog.Paint();
    if (fRequest) fRequest(dialog);
  }

  int fBeeps = 0;
  std::vector<std::string> fBoxes, fShown;
  // Scripts stand for the user and run after Paint. They press the buttons themselves, so a script
  // may also leave its dialog open.
  std::function<void(TMSStyleDialog&)> fMSStyle;
  std::function<void(TReproduceRequestDialog&)> fRequest;
};

// Keeps the texts asked, those kept above the other windows noted "on top".
class TRecordingResponder : public platform::TMessageResponder {
public:
  explicit TRecordingResponder(std::vector<std::string>& texts) : fTexts(texts) {}
  platform::TModalResult Answer(const platform::TMessageRequest& request) override {
    fTexts.push_back(platform::Utf16ToUtf8(request.text) + (request.stay_on_top ? "|on top" : ""));
    // Giving the default answer lets the caller go on as if the user had simply confirmed.
    return request.default_answer;
  }
  // Only a reference: the responder is handed over to the platform layer, so the texts are kept in
  // the test, whose vector must outlive the responder's installation.
  std::vector<std::string>& fTexts;
};

// A test chooses the first dialog through DialogTypeToShow, lets ShowAsTheHandlerDoes make the
// passes, and then checks the view's records and the shared dialog state. The view, the exception
// message and the last error are global, so TearDown puts each of them back.
class ShowDialogs : public testing::TDialogFixture {
protected:
  void SetUp() override {
    TDialogFixture::SetUp();
    fView = std::make_shared<TScriptedView>();
    InstallExceptionDialogView(fView);
    SetCurrentExceptionMessage("Access violation at 0040A1B2");
    // Cleared so that an error code found by a test comes from the dialogs it showed.
    ClearLastLibraryError();
  }
  void TearDown() override {
    InstallExceptionDialogView(nullptr);
    SetCurrentExceptionMessage("");
    ClearLastLibraryError();
    TDialogFixture::TearDown();
  }

  // The central handler's loop over ShowExceptionDialog.
  void ShowAsTheHandlerDoes() {
    TExceptionDialogState& state = ExceptionDialogState();
    // Only the first pass gets true; the repeated passes below get false and run with ShownAgain
    // set.
    ShowExceptionDialog(true, fOptions, fSettingsFile);
    // Each pass has to leave either the next dialog to show or edtNone in DialogTypeToShow. The
    // loop has no other end, so a pass that left its own type there would repeat for ever.
    while (state.DialogTypeToShow != edtNone) {
      state.ShownAgain = true;
      ShowExceptionDialog(false, fOptions, fSettingsFile);
    }
  }

  std::shared_ptr<TScriptedView> fView;
};

TEST_F(ShowDialogs, AMessageBoxOnlyInformsAboveTheOtherWindowsWithoutABeep) {
  ExceptionDialogState().DialogTypeToShow = edtMessageBox;
  ShowAsTheHandlerDoes();
  EXPECT_EQ(fView->fBeeps, 0);
  EXPECT_EQ(fView->fBoxes,
            (std::vector<std::string>{"Error occurred|Access violation at 0040A1B2|on top"}));
  EXPECT_EQ(ExceptionDialogState().DialogTypeToShow, edtNone);
  EXPECT_FALSE(ExceptionDialogState().DialogFailed);
}

// An address that cannot be one keeps the MS-style dialog open, said in a
// box above every window, as the dialog itself may be top-most.
TEST_F(ShowDialogs, AnImplausibleAddressIsSaidAboveTheOtherWindows) {
  ExceptionDialogState().DialogTypeToShow = edtMSClassic;
  fView->fMSStyle = [](TMSStyleDialog& dialog) {
    dialog.Controls().EmailText = "nobody";
    // The refused address leaves the dialog unanswered when the script returns, and the handler's
    // loop must still come to an end.
    dialog.PressSend();
  };
  ShowAsTheHandlerDoes();
  EXPECT_EQ(fView->fBoxes, (std::vector<std::string>{"Error.|Invalid email.|on top"}));
}

TEST_F(ShowDialogs, TheDetailsLinkLeadsToTheExpandedDetailedDialogWithOneBeep) {
  ExceptionDialogState().DialogTypeToShow = edtMSClassic;
  fView->fMSStyle = [](TMSStyleDialog& dialog) { dialog.ClickDetailsLink(); };
  ShowAsTheHandlerDoes();
  // The link ends the first pass and names the detailed dialog as the next one, so the loop makes
  // a second pass, which opens it already expanded.
  EXPECT_EQ(fView->fShown, (std::vector<std::string>{"ms", "detailed expanded"}));
  // Two dialogs were shown for one exception, but the second pass must stay silent.
  EXPECT_EQ(fView->fBeeps, 1);
  EXPECT_TRUE(fView->fBoxes.empty());
}

TEST_F(ShowDialogs, WithoutADisplayTheDialogFailsAndNothingIsSent) {
  // With no view installed there is no screen, and the text that would be shown goes to the
  // message responder instead.
  InstallExceptionDialogView(nullptr);
  std::vector<std::string> answered;
  auto previous = platform::SetMessageResponder(std::make_unique<TRecordingResponder>(answered));
  // Sending is made possible and SendErrorReport is set below, so the false found afterwards is
  // the effect of the failed dialog.
  SetSendModes(TEmailSendMode::esmSMTPClient, TWebSendMode::wsmNoSend);
  TExceptionDialogState& state = ExceptionDialogState();
  state.DialogTypeToShow = edtMSClassic;
  state.SendErrorReport = true;
  ShowAsTheHandlerDoes();
  // The previous responder comes back before the test ends, because the recording one refers to
  // the local vector.
  platform::SetMessageResponder(std::move(previous));

  EXPECT_TRUE(state.DialogFailed);
  EXPECT_FALSE(state.SendErrorReport);
  EXPECT_EQ(state.DialogTypeToShow, edtNone);
  EXPECT_EQ(LastLibraryErrorCode(), TCrashLogErrorCode::eeShowError);
  EXPECT_EQ(LastLibraryErrorMessage(), kCannotShowDialogText);
  // The message box stands in for the dialog, above every other window.
  EXPECT_EQ(answered, (std::vector<std::string>{"Access violation at 0040A1B2|on top"}));
  // A failed dialog also stops the request of the same exception.
  fOptions.SetLogOptions(TLogOptions{TLogOption::loAppendReproduceText});
  // The option is on and a display is claimed, so neither of these can be the reason for the
  // refusal.
  EXPECT_FALSE(ShouldAskHowToReproduce(fOptions, true));
}

TEST_F(ShowDialogs, TheTerminatingActionMayCancelTheTermination) {
  struct TCase {
    bool handlerAllows;
    bool terminate;
    size_t passes;
  };
  // The rows differ only in the handler's answer. One pass is expected in both, as a refused
  // termination must not bring the dialog up again.
  for (const TCase& c : {TCase{true, true, 1}, TCase{false, false, 1}}) {
    // The first turn ends with TerminateApplication set, which the second, expecting false, must
    // not inherit.
    ResetShared();
    std::vector<TCrashLogAction> actions;
    ExceptionActionNotify = [&](const TCrashExceptionRecord&, TCrashLogAction action,
                                bool& Execute) {
      actions.push_back(action);
      // Execute is passed by reference and carries the decision back: false cancels the
      // termination the user had ticked.
      Execute = c.handlerAllows;
    };
    TExceptionDialogState& state = ExceptionDialogState();
    state.DialogTypeToShow = edtMSClassic;
    state.ErrorCount = 10;
    fView->fShown.clear();
    fView->fMSStyle = [](TMSStyleDialog& dialog) {
      dialog.Controls().TerminateChecked = true;
      dialog.PressDontSend();
    };
    ShowAsTheHandlerDoes();
    EXPECT_EQ(state.TerminateApplication, c.terminate);
    // The handler is asked exactly once, and about no other action, whether it agrees or refuses.
    EXPECT_EQ(actions, (std::vector<TCrashLogAction>{TCrashLogAction::atTerminatingApplication}));
    EXPECT_EQ(fView->fShown.size(), c.passes);
    EXPECT_EQ(state.DialogTypeToShow, edtNone);
  }
}

TEST_F(ShowDialogs, TheRequestIsAskedOnlyWhenItsRulesAllow) {
  struct TCase {
    const char* name;
    bool option, display, duplicate, send, save, failed;
    bool asked;
  };
  // The option and a display are required, a duplicate or an earlier failure forbids the request,
  // and either sending or saving is enough. That is why "saved only" is asked and "neither sent
  // nor saved" is not.
  const TCase cases[] = {
      {"all allow", true, true, false, true, true, false, true},
      {"option off", false, true, false, true, true, false, false},
      {"no display", true, false, false, true, true, false, false},
      {"duplicate", true, true, true, true, true, false, false},
      {"saved only", true, true, false, false, true, false, true},
      {"neither sent nor saved", true, true, false, false, false, false, false},
      {"an earlier dialog failed", true, true, false, true, true, true, false},
  };
  for (const TCase& c : cases) {
    TLogOptions logOptions;
    logOptions.Set(TLogOption::loAppendReproduceText, c.option);
    fOptions.SetLogOptions(logOptions);
    fOptions.SetSaveLogFile(c.save);
    // The state is shared by all rows, so each row sets every flag it depends on instead of
    // relying on the one before.
    TExceptionDialogState& state = ExceptionDialogState();
    state.DuplicateReport = c.duplicate;
    state.SendErrorReport = c.send;
    state.DialogFailed = c.failed;
    EXPECT_EQ(ShouldAskHowToReproduce(fOptions, c.display), c.asked) << c.name;
  }
}

TEST_F(ShowDialogs, TheRequestOffersTheEarlierTextAndStoresTheTrimmedAnswer) {
  fOptions.SetLogOptions(TLogOptions{TLogOption::loAppendReproduceText});
  fOptions.SetReproduceText("opened a file");
  // Meets the rule that the report must be sent or saved; without that the request might not be
  // shown and the script would never run.
  ExceptionDialogState().SendErrorReport = true;
  std::string offered;
  fView->fRequest = [&](TReproduceRequestDialog& dialog) {
    // Read before the script overwrites it, to catch what the user would have found in the field.
    offered = dialog.Controls().Text;
    // Blanks and line breaks alone are trimmed to an empty text, which must replace the earlier
    // "opened a file" and not leave it standing.
    dialog.Controls().Text = "  \r\n  ";
    dialog.Submit();
  };
  AskHowToReproduce(fOptions);
  EXPECT_EQ(offered, "opened a file");
  EXPECT_EQ(fOptions.ReproduceText(), "");  // so no section is added
  EXPECT_EQ(fView->fShown, (std::vector<std::string>{"request"}));
  // The view did call Paint, so the flag has to be cleared again by the time the request returns.
  EXPECT_FALSE(ExceptionDialogState().DialogPainted);
}

TEST_F(ShowDialogs, TheRequestClosedByTheTimerStoresWhatWasTyped) {
  fOptions.SetLogOptions(TLogOptions{TLogOption::loAppendReproduceText});
  // One tick counts as one second: after two ticks the dialog is still open, and the third ends
  // it.
  fOptions.SetAutoCloseDialogSecs(3);
  ExceptionDialogState().SendErrorReport = true;
  fView->fRequest = [](TReproduceRequestDialog& dialog) {
    // The script never calls Submit, so the text can only be stored by the closing timer. The
    // trailing blank shows that this way trims too.
    dialog.Controls().Text = "pressed Print twice ";
    dialog.AutoCloseTick();
    dialog.AutoCloseTick();
    EXPECT_FALSE(dialog.Ended());
    dialog.AutoCloseTick();
    EXPECT_TRUE(dialog.Ended());
  };
  AskHowToReproduce(fOptions);
  EXPECT_EQ(fOptions.ReproduceText(), "pressed Print twice");
}

// No fixture is needed, since the layout is computed from the options, a client rectangle and the
// font metrics, without any window.
TEST(RequestLayout, ControlsFillTheWindowBelowTheMeasuredRequest) {
  class TFixedFont : public TFontMetrics {
  public:
    TTextExtent Extent(std::string_view text) override {
      // Fixed sizes keep the result independent of installed fonts. The request has 49 characters
      // and measures 49 * 6 = 294 pixels, less than the 453 between its left and right edges.
      return {static_cast<int32_t>(text.size()) * 6, 13};
    }
  } font;
  TCrashModuleOptions options("request_layout.so");
  TReproduceRequestDialog dialog(options);
  // Init comes first because it fills in the texts, and the layout measures the request text.
  dialog.Init();
  EXPECT_EQ(dialog.Controls().Request, "Please describe the steps to reproduce the error:");
  EXPECT_EQ(dialog.Controls().OKButton, "&OK");
  EXPECT_EQ(dialog.Controls().Caption, "Request");
  const TRequestDialogLayout layout = dialog.Layout({0, 0, 480, 260}, font);
  // The height is taken from the layout and the other values are checked relative to it, so the
  // test does not fix how the request is wrapped.
  const int32_t h = layout.Request.Height();
  EXPECT_EQ(layout.GrowHeight, h - 10);
  EXPECT_EQ(layout.Request, (TWindowRect{10, 10, 463, 10 + h}));
  EXPECT_EQ(layout.Text.top, h + 14);
  // The text field starts 4 pixels below the request and ends at h + 14 + 260 - h - 83 = 191
  // whatever h is. A taller request therefore shrinks the field, and the button, starting at 260 -
  // 63 = 197, stays where it is.
  EXPECT_EQ(layout.Text.Height(), 260 - h - 83);
  EXPECT_EQ(layout.OKButton, (TWindowRect{388, 260 - 63, 463, 260 - 40}));
}

TEST_F(ShowDialogs, DialogsTakeTheSmallCaptionWithTheLibrarysLookExceptTheMSStyleDialog) {
  struct TCase {
    bool ownLook;
    TExceptionDialogType showing;
    bool forceToolWindow;
    int32_t metric;
  };
  // The library's look gives the small caption, except to the MS-style dialog. Without that look
  // the normal caption is used, unless a tool window is forced, and this holds even for the
  // MS-style dialog, as the last row shows.
  const TCase cases[] = {
      {true, edtCrashLog, false, SM_CYSMCAPTION},
      {true, edtMSClassic, false, SM_CYCAPTION},
      {false, edtCrashLog, false, SM_CYCAPTION},
      {false, edtMSClassic, true, SM_CYSMCAPTION},
  };
  for (const TCase& c : cases) {
    TExceptionDialogOptions dialogOptions;
    dialogOptions.Set(TExceptionDialogOption::edoUseCrashLogLookAndFeel, c.ownLook);
    dialogOptions.Include(TExceptionDialogOption::edoShowInTopMostMode);
    fOptions.SetExceptionDialogOptions(dialogOptions);
    ExceptionDialogState().DialogTypeToShow = c.showing;
    // Set to false first, so the true checked below must come from PrepareDialogWindow in this
    // very turn.
    ExceptionDialogState().CaptionActive = false;
    PrepareDialogWindow(fOptions, c.forceToolWindow);
    EXPECT_EQ(ExceptionDialogState().CaptionMetric, c.metric);
    EXPECT_TRUE(ExceptionDialogState().CaptionActive);
    EXPECT_TRUE(ExceptionDialogState().TopMostMode);
  }
}

}  // namespace
}  // namespace qm::crashreport
