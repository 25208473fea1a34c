// The exception dialogs' forms as the program builds them, without a
// screen. The MS-style dialog: for each set-up, the controls it shows with
// their texts, every one inside the window and none over another, the
// window ending 10 pixels below the buttons, the picture's band, sign and
// link; what each button, the link, Escape and closing the window record.
// The request grows with its text; the progress window shows its send
// sign. Every form: a window closed or timed out keeps what was entered.
#include "crashreport/report/dialog_forms_detailed.h"
#include "crashreport/report/dialog_forms_msstyle.h"
#include "crashreport/report/dialog_forms_request.h"
#include "crashreport/report/dialog_forms_text.h"
#include "crashreport/report/progress_form_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "crashreport/capture/intercept_handler.h"
#include "crashreport/capture/utils_settings.h"
#include "crashreport/report/dialog_layout_support.h"
#include "crashreport/report/dialog_state.h"
#include "crashreport/report/window_layer_screen.h"
#include "dialog_test_support.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/canvas.h"
#include "platform/window/form.h"
#include "platform/window/keys.h"
#include "platform/window/screen.h"
#include "platform/window/timer.h"

namespace qm::crashreport {
namespace {

using testing::TDialogFixture;
using enum TExceptionDialogType;

// Builds the dialog forms on the fixture's options and the shared dialog state and works them
// through their controls. A set-up goes through Dialog(), which writes send modes, options and
// state and then makes the dialog object; a form constructed on that object is searched by control
// name, clicked, typed into or ticked. Results are read back from the dialog, the shared state and
// the options. As these outlive a single case, loops call ResetShared() first, then Dialog(), then
// construct the form, which must be gone before Dialog() replaces the object it works on.
struct TSetUp {
  TEmailSendMode email = TEmailSendMode::esmNoSend;
  TWebSendMode web = TWebSendMode::wsmNoSend;
  int32_t errorCount = 1;
  bool reproduce = false;
  bool customButton = false;
};

class DialogForms : public TDialogFixture {
protected:
  // The state as the central handler leaves it before the dialogs.
  TMSStyleDialog& Dialog(const TSetUp& setUp) {
    // The send modes go first, because AnySendModeSet(fOptions) below reads them to decide whether
    // SendErrorReport starts out true.
    SetSendModes(setUp.email, setUp.web);
    if (setUp.reproduce) fOptions.SetLogOptions(TLogOptions{TLogOption::loAppendReproduceText});
    // Read, amended and written back, so the other dialog options keep their values. Dialog() only
    // adds the custom button and never takes it away; a case that must not show it relies on the
    // reset before it.
    TExceptionDialogOptions options = fOptions.ExceptionDialogOptions();
    if (setUp.customButton) options.Include(TExceptionDialogOption::edoShowCustomButton);
    fOptions.SetExceptionDialogOptions(options);
    TExceptionDialogState& state = ExceptionDialogState();
    state.DialogTypeToShow = edtMSClassic;
    state.SendErrorReport = AnySendModeSet(fOptions);
    state.ErrorCount = setUp.errorCount;
    // The fixture owns the dialog because the forms work on it by reference. A second call
    // destroys the previous dialog, so a form built on that one must no longer be in use.
    fDialog = std::make_unique<TMSStyleDialog>(fOptions, "Access violation at address 0", fSettingsFile);
    // Message boxes are recorded instead of shown, so a refused address can't block the test. Only
    // the text is kept; the caption is dropped.
    fDialog->OnMessageBox = [this](const std::string& text, const std::string&) { fBoxes.push_back(text); };
    return *fDialog;
  }

  std::unique_ptr<TMSStyleDialog> fDialog;
  std::vector<std::string> fBoxes;
};

// Gives null both when the form has no component of that name and when the component is not a
// control. Tests of absence rely on the null; tests that click the result must use a set-up in
// which the control exists.
platform::TControl* Shown(platform::TForm& form, const std::string& name) {
  return dynamic_cast<platform::TControl*>(form.FindComponent(name));
}

// A missing control yields "(none)", so a comparison fails with a readable text instead of
// following a null pointer.
std::string Text(platform::TForm& form, const std::string& name) {
  platform::TControl* control = Shown(form, name);
  return control == nullptr ? "(none)" : platform::Utf16ToUtf8(control->Text());
}

// Right and lower edges are exclusive, so controls that merely touch don't overlap: with a from 0
// to 10 and b starting at 10, 10 < 10 is false. Both directions must intersect, so two controls in
// one row with a gap between them pass as well.
bool Overlap(const platform::TControl& a, const platform::TControl& b) {
  return a.Left() < b.Left() + b.Width() && b.Left() < a.Left() + a.Width() && a.Top() < b.Top() + b.Height() &&
         b.Top() < a.Top() + a.Height();
}

struct TLayoutCase {
  const char* name;
  TSetUp setUp;
  // name -> the text it shows; every other control is absent.
  std::vector<std::pair<std::string, std::string>> controls;
};

const std::pair<std::string, std::string> kHeading{
    "Heading", "The application has encountered a problem. We are sorry for the inconvenience."};
const std::pair<std::string, std::string> kMessage{"Message", "Access violation at address 0"};
const std::pair<std::string, std::string> kSeeDetails{"SeeDetails", "To see what data the error report contains, "};
const std::pair<std::string, std::string> kLink{"DetailsLink", "click here."};
const std::pair<std::string, std::string> kPlease{"Please", "Please tell us about this problem."};
const std::pair<std::string, std::string> kDescription{
    "Description",
    "We have created an error report that you can send to us. We will treat this report as confidential and "
    "anonymous."};
const std::pair<std::string, std::string> kEmailLabel{"EmailLabel", "Email address (optional): "};
const std::pair<std::string, std::string> kEmail{"EmailEdit", ""};
const std::pair<std::string, std::string> kSend{"SendButton", "Send Error Report"};
// The dialog's own caption is "&Don't Send"; the form's text is expected without the ampersand.
// Without a send mode the same control reads "OK", which is why the first case spells its pair
// out.
const std::pair<std::string, std::string> kDontSend{"DontSendButton", "Don't Send"};

TEST_F(DialogForms, MSStyleShowsThePartsOfEachSetUpInsideTheWindowAndApart) {
  // The fields not named in a set-up keep TSetUp's defaults. The last case needs four errors for
  // the restart box, since the default single error doesn't bring it up. The mail program case
  // differs from web sending only in lacking the e-mail label and field.
  const std::vector<TLayoutCase> cases = {
      {"no sending", {}, {kHeading, kMessage, kSeeDetails, kLink, {"DontSendButton", "OK"}}},
      {"web sending",
       {.web = TWebSendMode::wsmHTTP},
       {kHeading, kMessage, kPlease, kDescription, kSeeDetails, kLink, kEmailLabel, kEmail, kSend, kDontSend}},
      {"the mail program, which knows the address",
       {.email = TEmailSendMode::esmEmailClient},
       {kHeading, kMessage, kPlease, kDescription, kSeeDetails, kLink, kSend, kDontSend}},
      {"everything",
       {.email = TEmailSendMode::esmSMTPClient, .errorCount = 4, .reproduce = true, .customButton = true},
       {kHeading, kMessage, {"TerminateCheckBox", "Restart application."}, kPlease, kDescription, kSeeDetails, kLink,
        {"ReproduceLabel", "What were you doing when the problem happened (optional)?"}, {"ReproduceMemo", ""},
        kEmailLabel, kEmail, {"CustomButton", "Help"}, kSend, kDontSend}},
  };
  // Names looked up in each case, whether wanted or not. A control added to the form has to be
  // added here too, otherwise only the geometry checks below notice it.
  const char* every[] = {"Heading",     "Message",        "TerminateCheckBox", "Please",     "Description",
                         "SeeDetails",  "DetailsLink",    "ReproduceLabel",    "ReproduceMemo", "EmailLabel",
                         "EmailEdit",   "CustomButton",   "SendButton",        "DontSendButton"};
  for (const TLayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetShared();
    TMSStyleExceptionForm form(Dialog(c.setUp));
    EXPECT_EQ(platform::Utf16ToUtf8(form.Caption), "Error occurred");
    EXPECT_EQ(form.Width(), 413);
    for (const char* name : every) {
      // A name missing from the case's list is a claim that the control must not exist, not a gap
      // in the table.
      const auto wanted = std::find_if(c.controls.begin(), c.controls.end(),
                                       [name](const auto& control) { return control.first == name; });
      if (wanted == c.controls.end()) EXPECT_EQ(Shown(form, name), nullptr) << name << " is shown";
      else EXPECT_EQ(Text(form, name), wanted->second) << name;
    }
    // Collects the lowest bottom edge over the form's controls, from which the expected window
    // height is worked out after the loop.
    int32_t lowest = 0;
    // Walks the form's own control list rather than the names above, so controls without an entry
    // there are measured too. The bottom edge needs no check here, as the height comparison after
    // the loop covers it.
    for (int i = 0; i < form.ControlCount(); ++i) {
      const platform::TControl& control = form.Controls(i);
      EXPECT_GE(control.Left(), 0) << control.Name;
      EXPECT_GE(control.Top(), 0) << control.Name;
      EXPECT_LE(control.Left() + control.Width(), form.Width()) << control.Name;
      EXPECT_GE(control.Height(), 10) << control.Name;
      lowest = std::max(lowest, control.Top() + control.Height());
      // Comparing only with earlier controls takes each pair once and never a control with itself.
      for (int j = 0; j < i; ++j)
        EXPECT_FALSE(Overlap(control, form.Controls(j))) << control.Name << " covers " << form.Controls(j).Name;
    }
    EXPECT_EQ(form.Height(), lowest + 10);
  }
}

// The first and one-past-last row, from row top on, of the column x whose
// pixels have the colour; {-1, -1} when none has.
std::pair<int32_t, int32_t> RowsOf(const platform::TBitmap& picture, int32_t x, platform::TColor colour,
                                   int32_t top = 0) {
  // -1 marks "not found yet". Rows between the first and last match may have other colours; only
  // the outer ends are kept.
  int32_t first = -1, last = -1;
  for (int32_t y = top; y < picture.Height(); ++y)
    if (picture.Pixel(x, y) == colour) {
      if (first < 0) first = y;
      last = y;
    }
  // The end is exclusive: matches from row 9 to row 40 give {9, 41}. Without a match the end stays
  // -1 instead of becoming 0, so the pair is {-1, -1}.
  return {first, last < 0 ? -1 : last + 1};
}

TEST_F(DialogForms, MSStylePictureHasTheWhiteBandTheSignAndTheBlueLink) {
  TMSStyleExceptionForm form(Dialog({.web = TWebSendMode::wsmHTTP}));
  const std::unique_ptr<platform::TImage> image = form.PaintToImage();
  // The pixel positions below are fixed numbers, so the picture must have the form's own size
  // before they mean anything.
  ASSERT_EQ(image->Width(), form.Width());
  ASSERT_EQ(image->Height(), form.Height());
  platform::TBitmap picture;
  ASSERT_TRUE(platform::CopyCanvasRectToBitmap(image->Canvas(), 0, 0, image->Width(), image->Height(), picture));
  // The band: framed in black, white inside, 51 pixels high.
  EXPECT_EQ(picture.Pixel(0, 0), platform::clBlack);
  // The band's bottom right corner: the form is 413 wide and the band covers rows 0 to 50.
  EXPECT_EQ(picture.Pixel(412, 50), platform::clBlack);
  EXPECT_EQ(picture.Pixel(2, 2), platform::clWhite);
  EXPECT_EQ(picture.Pixel(365, 48), platform::clWhite);
  // Two rows below the band's last row the white must have ended.
  EXPECT_NE(picture.Pixel(200, 52), platform::clWhite);
  // The heading is written inside the band, the sign's red disc at its
  // right.
  int32_t headingTop = -1;
  // Looks for the topmost row with a dark pixel. Row 0 is skipped because it is the black frame,
  // and columns 8 to 363 leave out the frame's side and the sign, which starts at 372. The low
  // byte of a colour is its red part, 0xFF in white, so a value under 0x80 means dark lettering.
  for (int32_t y = 1; y < 50 && headingTop < 0; ++y)
    for (int32_t x = 8; x < 364; ++x)
      if ((picture.Pixel(x, y) & 0xFF) < 0x80) headingTop = y;
  // Also fails when no lettering was found, since headingTop is then still -1.
  EXPECT_GT(headingTop, 1);
  EXPECT_LT(headingTop, 25);
  // Its edge is smoothed into the white.
  const auto sign = RowsOf(picture, 372 + 16, platform::TColor(0x0000CC));
  // Only pixels of the exact red count, and the blended edge rows don't match it; hence one pixel
  // of tolerance around rows 9 and 41.
  EXPECT_NEAR(sign.first, 9, 1);
  EXPECT_NEAR(sign.second, 9 + 32, 1);
  // The link's letters are blue, in its box.
  const platform::TControl& link = *Shown(form, "DetailsLink");
  // One column with blue in it is enough. A column without blue gives -1, which is below
  // link.Top() and so doesn't count.
  bool blue = false;
  for (int32_t x = link.Left(); x < link.Left() + link.Width(); ++x)
    blue = blue || RowsOf(picture, x, platform::TColor(0xFF0000)).first >= link.Top();
  EXPECT_TRUE(blue);
}

enum class TWayOut { Send, DontSend, Escape, CloseWindow, Link, RestartAndSend, RestartAndClose };

struct TWayOutCase {
  const char* name;
  TWayOut way;
  // The order here is sent, cancelled, terminate, while ExpectOutcome takes sent, terminate,
  // cancelled. The call below passes them by name; a new row must follow the order of this struct.
  bool sent, cancelled, terminate;
  // The dialog to show afterwards: edtNone ends the sequence, edtCrashLog leads on to the details.
  TExceptionDialogType next;
};

TEST_F(DialogForms, MSStyleRecordsWhatTheUserChoseOnEachWayOut) {
  // SendErrorReport starts out true because web sending is set. Closing the window or following
  // the link leaves it so, which is why those rows expect "sent" although Send was not pressed;
  // only Don't Send and Escape turn it off.
  const std::vector<TWayOutCase> cases = {
      {"send", TWayOut::Send, true, false, false, edtNone},
      {"don't send", TWayOut::DontSend, false, false, false, edtNone},
      {"Escape", TWayOut::Escape, false, true, false, edtNone},
      {"the window closed", TWayOut::CloseWindow, true, false, false, edtNone},
      {"the details link", TWayOut::Link, true, false, false, edtCrashLog},
      {"restart ticked, then send", TWayOut::RestartAndSend, true, false, true, edtNone},
      {"restart ticked, then the window closed", TWayOut::RestartAndClose, true, false, true, edtNone},
  };
  for (const TWayOutCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetShared();
    // Four errors make the restart box exist. With fewer, Shown() would give null for it and the
    // two restart cases would click through a null pointer.
    TMSStyleDialog& dialog = Dialog({.web = TWebSendMode::wsmHTTP, .errorCount = 4});
    TMSStyleExceptionForm form(dialog);
    platform::TForm& shown = form;
    switch (c.way) {
      case TWayOut::Send: Shown(form, "SendButton")->Click(); break;
      case TWayOut::DontSend: Shown(form, "DontSendButton")->Click(); break;
      // The key goes in through the form's key handling, so the test also proves that the form
      // passes Escape on to the dialog.
      case TWayOut::Escape: EXPECT_TRUE(shown.DispatchKeyDown(platform::VK_ESCAPE, {})); break;
      // Asking the form whether it may close is what records the outcome; true means that it lets
      // the window go.
      case TWayOut::CloseWindow: EXPECT_TRUE(shown.CloseQuery()); break;
      case TWayOut::Link: Shown(form, "DetailsLink")->Click(); break;
      case TWayOut::RestartAndSend:
        Shown(form, "TerminateCheckBox")->Click();
        Shown(form, "SendButton")->Click();
        break;
      case TWayOut::RestartAndClose:
        Shown(form, "TerminateCheckBox")->Click();
        EXPECT_TRUE(shown.CloseQuery());
        break;
    }
    EXPECT_TRUE(dialog.Ended());
    testing::ExpectOutcome(c.sent, c.terminate, c.cancelled, c.next);
  }
}

// The form's once-a-second tick, as its timer fires it.
void Tick(platform::TForm& form) {
  // Calls the timer handlers directly, so a "second" passes without waiting. A timer without a
  // handler is skipped, as calling an empty function object would throw.
  for (int i = 0; i < form.ComponentCount(); ++i)
    if (auto* timer = dynamic_cast<platform::TTimer*>(&form.Components(i)); timer != nullptr && timer->OnTimer)
      timer->OnTimer();
}

TEST_F(DialogForms, MSStyleClosesItselfAfterSecondsWithoutActivityWhichTypingOrTickingStartsAgain) {
  // Set before the form is constructed, so that the countdown starts with this limit.
  fOptions.SetAutoCloseDialogSecs(2);
  TMSStyleDialog& dialog = Dialog({.web = TWebSendMode::wsmHTTP, .errorCount = 4});
  TMSStyleExceptionForm form(dialog);
  // With a limit of two, the count goes to 1, typing sets it back, 1 again, ticking the box sets
  // it back, 1 again, and the fourth tick reaches 2 and closes. Without the restarts the second
  // tick would already have ended the dialog.
  Tick(form);
  // "some" is not a plausible address, yet the timer must still be able to close the dialog; the
  // address check that stops Send must not hold it open.
  Shown(form, "EmailEdit")->SetText(u"some");
  Tick(form);
  Shown(form, "TerminateCheckBox")->Click();
  Tick(form);
  EXPECT_FALSE(dialog.Ended());
  Tick(form);
  ASSERT_TRUE(dialog.Ended());
  // The form must also get a modal result when the timer rather than a button ends the dialog, so
  // that a modal loop would finish.
  EXPECT_EQ(form.ModalResult, platform::mrOk);
  // Closed as the window is: the defaults, with what was ticked.
  EXPECT_TRUE(ExceptionDialogState().SendErrorReport);
  EXPECT_TRUE(ExceptionDialogState().TerminateApplication);
}

TEST_F(DialogForms, MSStyleTakesTypedTextsAndKeepsItselfOpenForAnImplausibleAddress) {
  TMSStyleDialog& dialog = Dialog({.email = TEmailSendMode::esmSMTPClient, .reproduce = true});
  TMSStyleExceptionForm form(dialog);
  Shown(form, "ReproduceMemo")->SetText(u"Opened a list.");
  // "nobody" has neither an at sign nor a dot, so Send is refused: one message box, and the dialog
  // remains open with its fields usable.
  Shown(form, "EmailEdit")->SetText(u"nobody");
  Shown(form, "SendButton")->Click();
  EXPECT_FALSE(dialog.Ended());
  EXPECT_EQ(fBoxes, std::vector<std::string>{"Invalid email."});
  // The same form is corrected and sent again, which shows that a refusal leaves the button and
  // the other field's text working.
  Shown(form, "EmailEdit")->SetText(u"someone@example.org");
  Shown(form, "SendButton")->Click();
  EXPECT_TRUE(dialog.Ended());
  EXPECT_EQ(ExceptionDialogState().UserEmail, "someone@example.org");
  EXPECT_EQ(fOptions.ReproduceText(), "Opened a list.");
}

// The program's own window layer places the dialogs: the MS-style dialog
// in the middle of the monitor of the window in front, the request in the
// middle of the work area noted for the dialogs.
TEST_F(DialogForms, DialogsStandInTheMiddleOfTheMonitorInUse) {
  // Each monitor has its full area, then its work area, as left, top, right, bottom. The second
  // lies to the right of the first, 1280 wide, with 1000 of its 1024 rows usable.
  const platform::TMonitor primary{{0, 0, 1024, 768}, {0, 0, 1024, 740}, true};
  const platform::TMonitor second{{1024, 0, 2304, 1024}, {1024, 0, 2304, 1000}, false};
  platform::Screen().SetMonitors({primary, second});
  // The forms are placed while they are constructed, so the window layer must be installed and the
  // front window shown before that.
  InstallWindowLayerScreen();
  platform::TForm front;
  // From 1200 to 1500 across, this window lies wholly on the second monitor, so a dialog placed on
  // the primary one would be noticed.
  front.SetBounds(1200, 100, 300, 200);
  front.Show();

  TMSStyleExceptionForm ms(Dialog({}));
  const TDialogSystemMetrics frame;
  // The form's height covers its content only. The frame (4) and the caption (19) are added,
  // because the whole window is what gets centred.
  const int32_t window_height = ms.Height() + frame.CYFRAME + frame.CYCAPTION;
  // 419 is the width including the frame, against 413 for the content. (1280 - 419) / 2 is 430 in
  // whole numbers, so the left edge is at 1454.
  EXPECT_EQ(ms.Left(), 1024 + (1280 - 419) / 2);
  // Centred in the 1000 rows of the work area, not in the monitor's 1024.
  EXPECT_EQ(ms.Top(), (1000 - window_height) / 2);

  // Noted before the request form is built. It names the primary monitor while the front window is
  // still on the second, so the two rules of placement can't be mistaken for each other.
  ExceptionDialogState().DialogWorkArea = TWindowRect{0, 0, 1024, 740};
  TReproduceRequestDialog request(fOptions);
  TReproduceRequestForm requestForm(request);
  EXPECT_EQ(requestForm.Left(), (1024 - requestForm.Width()) / 2);
  EXPECT_EQ(requestForm.Top(), (740 - requestForm.Height()) / 2);

  // Everything the window layer installed goes again: a later test of a
  // program without windows would otherwise take its screenshot.
  front.Hide();
  InstallWindowSystem(nullptr);
  InstallScreenGrabber(nullptr);
  HandlingHooks().FocusedControl = nullptr;
  platform::Screen().SetMonitors({});
}

TEST_F(DialogForms, RequestAndDetailedKeepWhatWasEnteredWhenClosedOrTimedOut) {
  // The how-to-reproduce request, timed out while the steps are typed.
  fOptions.SetAutoCloseDialogSecs(1);
  TReproduceRequestDialog request(fOptions);
  TReproduceRequestForm requestForm(request);
  Shown(requestForm, "StepsMemo")->SetText(u"Opened a list.");
  // Entering the text starts the count again, and with a limit of one second a single tick then
  // closes the request.
  Tick(requestForm);
  ASSERT_TRUE(request.Ended());
  EXPECT_EQ(fOptions.ReproduceText(), "Opened a list.");

  // The detailed dialog, closed with the screenshot unticked.
  ResetShared();
  SetSendModes(TEmailSendMode::esmNoSend, TWebSendMode::wsmHTTP);
  // Dialog() builds only the MS-style dialog, so the state the detailed one expects is written by
  // hand here, after the reset that would otherwise wipe it out.
  ExceptionDialogState().DialogTypeToShow = edtCrashLog;
  ExceptionDialogState().SendErrorReport = true;
  ExceptionDialogState().AttachScreenshot = true;
  TDetailedDialog details(fOptions, "Division by zero", fSettingsFile);
  TDetailedExceptionForm detailsForm(details);
  platform::TControl* screenshot = Shown(detailsForm, "ScreenshotCheckBox");
  ASSERT_NE(screenshot, nullptr);
  // The box starts ticked because AttachScreenshot was true, so one click unticks it. Closing must
  // record that change while leaving SendErrorReport at its starting value.
  screenshot->Click();
  EXPECT_TRUE(detailsForm.CloseQuery());
  ASSERT_TRUE(details.Ended());
  EXPECT_FALSE(ExceptionDialogState().AttachScreenshot);
  EXPECT_TRUE(ExceptionDialogState().SendErrorReport);
}

TEST_F(DialogForms, RequestGrowsWithItsTextAndKeepsTheFieldAndButtonBelowIt) {
  const std::string longRequest =
      "Please describe, as exactly as you can, the steps that led to the error: which texts were chosen, which "
      "reference corpus, what settings were changed, which list was open and which command was given last, so "
      "that we can make the error happen again and mend it.";
  int32_t defaultHeight = 0;
  // The default request must come first: its form height is the measure for the long one. An empty
  // string here means that no text is set, not that an empty one is.
  for (const std::string& request : {std::string(), longRequest}) {
    SCOPED_TRACE(request.empty() ? "the default request" : "a long request");
    ResetShared();
    if (!request.empty()) fOptions.SetCustomizedTexts(TMessageType::mtReproduceDialog_Request, request);
    TReproduceRequestDialog dialog(fOptions);
    TReproduceRequestForm form(dialog);
    const platform::TControl& label = *Shown(form, "Request");
    const platform::TControl& steps = *Shown(form, "StepsMemo");
    const platform::TControl& ok = *Shown(form, "OKButton");
    // Every row the request wraps into fits in its box.
    TCanvasFontMetrics font(label.Font);
    const std::string shown = platform::Utf16ToUtf8(label.Caption);
    EXPECT_EQ(shown, request.empty() ? "Please describe the steps to reproduce the error:" : request);
    // Wraps the shown text again with the label's own font and width, so the expected number of
    // rows follows the font in use instead of being fixed.
    const size_t rows = WrappedTextRows(font, shown, label.Width()).size();
    EXPECT_GE(label.Height(), int32_t(rows) * font.Extent("O").height);
    EXPECT_GE(steps.Top(), label.Top() + label.Height());
    // A longer request must make the window taller, not squeeze the field where the steps are
    // typed.
    EXPECT_GE(steps.Height(), 100);
    EXPECT_GE(ok.Top(), steps.Top() + steps.Height());
    EXPECT_LE(ok.Top() + ok.Height(), form.Height());
    EXPECT_LE(ok.Left() + ok.Width(), form.Width());
    for (const platform::TControl* control : {&label, &steps, &ok}) EXPECT_LE(control->Left() + control->Width(), form.Width());
    // Remembered for the second round, where the form must be more than two rows taller than this.
    if (request.empty()) defaultHeight = form.Height();
    else EXPECT_GT(form.Height(), defaultHeight + 2 * font.Extent("O").height);
  }
}

TEST_F(DialogForms, ProgressWindowShowsTheSendSignBesideItsTextAndBar) {
  TSendProgressForm form("Send.", false);
  const std::unique_ptr<platform::TImage> image = form.PaintToImage();
  platform::TBitmap picture;
  ASSERT_TRUE(platform::CopyCanvasRectToBitmap(image->Canvas(), 0, 0, image->Width(), image->Height(), picture));
  // The envelope's outline, 32 x 32 at (8, 8); its transparent corner shows
  // the window.
  const platform::TColor navy = 0x800000;
  // Three points of the outline, at the left, at the right and in the lower middle. A sign that is
  // shifted or scaled would miss at least one of them.
  EXPECT_EQ(picture.Pixel(8 + 2, 8 + 15), navy);
  EXPECT_EQ(picture.Pixel(8 + 29, 8 + 15), navy);
  EXPECT_EQ(picture.Pixel(8 + 16, 8 + 24), navy);
  // (4, 4) lies outside the sign and serves as the window's own colour. The sign's corner must
  // match it, while a point inside the envelope must not, as the envelope is filled.
  EXPECT_EQ(picture.Pixel(8, 8), picture.Pixel(4, 4));
  EXPECT_NE(picture.Pixel(8 + 10, 8 + 20), picture.Pixel(4, 4));
  // The casts give the list one element type; the text and the bar are members of different
  // classes.
  for (const platform::TControl* control : {static_cast<platform::TControl*>(&form.Text), static_cast<platform::TControl*>(&form.Bar)}) {
    // The sign ends at column 40, so the text and the bar must start there or further right.
    EXPECT_GE(control->Left(), 8 + 32) << control->Name;
    EXPECT_LE(control->Left() + control->Width(), form.Width()) << control->Name;
    EXPECT_LE(control->Top() + control->Height(), form.Height()) << control->Name;
  }
}

}  // namespace
}  // namespace qm::crashreport
