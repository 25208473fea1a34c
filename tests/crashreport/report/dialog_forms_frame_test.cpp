// The dialogs' own frame without a screen. With the library's look the
// request, send-progress and detailed forms go without the desktop's frame
// and draw their own: the border, the frame strips, the caption's band
// with its gradient and its text in the colours of an active and of an
// inactive window, the client area holding every control on the dialog's
// face; the expanded detailed dialog has a sizing border. A press on each
// part of the frame moves the window, sizes it or does nothing. The detailed
// dialog's buttons are flat with that look only. Every dialog's window
// stays on top exactly while the dialog is top-most.
#include "crashreport/report/dialog_forms_frame.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "crashreport/report/dialog_forms_detailed.h"
#include "crashreport/report/dialog_forms_msstyle.h"
#include "crashreport/report/dialog_forms_request.h"
#include "crashreport/report/dialog_pictures.h"
#include "crashreport/report/progress_form_view.h"
#include "dialog_test_support.h"
#include "platform/services/editor_launch.h"
#include "platform/ui/bitmap.h"
#include "platform/window/button.h"
#include "platform/window/system_colours.h"

namespace qm::crashreport {
namespace {

using testing::TDialogFixture;
using enum TExceptionDialogType;

constexpr platform::TColor kActiveBorder = Rgb(64, 64, 64), kActiveFill = Rgb(128, 128, 128);
constexpr platform::TColor kInactiveBorder = Rgb(48, 48, 48), kInactiveFill = Rgb(96, 96, 96);
// The gradient's first two steps, each 4% darker than the one before.
constexpr platform::TColor kActiveStep1 = Rgb(125, 149, 186), kActiveStep2 = Rgb(120, 143, 179);
constexpr platform::TColor kInactiveStep1 = Rgb(145, 145, 145);
constexpr platform::TColor kInactiveText = Rgb(224, 224, 224);

class DialogOwnFrame : public TDialogFixture {
protected:
  void UseLook(bool ownLook, bool topMost) {
    TExceptionDialogOptions options = fOptions.ExceptionDialogOptions();
    options.Set(TExceptionDialogOption::edoUseCrashLogLookAndFeel, ownLook);
    options.Set(TExceptionDialogOption::edoShowInTopMostMode, topMost);
    fOptions.SetExceptionDialogOptions(options);
  }
};

// The desktop's opener, asked to open an address: what it was asked, and
// whether the dialog stood on top then.
class TOpenerSeen final : public platform::TProgramLauncher {
public:
  explicit TOpenerSeen(const platform::TForm& dialog) : fDialog(dialog) {}
  bool Launch(const platform::TLaunchRequest& request) override {
    targets.push_back(request.arguments.back());
    styleThen = fDialog.FormStyle;
    return true;
  }
  std::vector<std::string> targets;
  platform::TFormStyle styleThen = platform::TFormStyle::fsStayOnTop;

private:
  const platform::TForm& fDialog;
};

platform::TBitmap Picture(platform::TForm& form) {
  const std::unique_ptr<platform::TImage> image = form.PaintToImage();
  platform::TBitmap picture;
  EXPECT_TRUE(platform::CopyCanvasRectToBitmap(image->Canvas(), 0, 0, image->Width(), image->Height(), picture));
  return picture;
}

bool AnyPixelWhere(const platform::TBitmap& picture, const TWindowRect& area,
                   const std::function<bool(platform::TColor)>& is) {
  for (int32_t y = area.top; y < area.bottom; ++y)
    for (int32_t x = area.left; x < area.right; ++x)
      if (is(picture.Pixel(x, y))) return true;
  return false;
}

bool AnyPixelOf(const platform::TBitmap& picture, const TWindowRect& area, platform::TColor colour) {
  return AnyPixelWhere(picture, area, [colour](platform::TColor pixel) { return pixel == colour; });
}

// The text's shadow, smoothed into the band at its edges: darker than any
// step of the gradient.
bool ShowsShadow(const platform::TBitmap& picture, const TWindowRect& area) {
  return AnyPixelWhere(picture, area, [](platform::TColor pixel) {
    return (pixel & 0xFF) < 80 && (pixel >> 8 & 0xFF) < 80 && (pixel >> 16 & 0xFF) < 80;
  });
}

platform::TControl* Shown(TDialogForm& form, const std::string& name) {
  return dynamic_cast<platform::TControl*>(form.Client().FindComponent(name));
}

// The frame around a window of a fixed frame (the request's, the collapsed
// detailed dialog's) with a small caption of 15 pixels: its band's frame
// one row short, the client area from (3, 18).
void ExpectFixedFrame(const platform::TBitmap& p, int32_t W, int32_t H, platform::TColor border,
                      platform::TColor fill) {
  EXPECT_EQ(p.Pixel(0, 0), border);
  EXPECT_EQ(p.Pixel(W - 1, H - 1), border);
  EXPECT_EQ(p.Pixel(W / 2, H - 1), border);
  for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {2, H / 2}, {W - 2, H / 2}, {W / 2, H - 2}})
    EXPECT_EQ(p.Pixel(x, y), fill) << x << ", " << y;
  // The band's frame: its top, its sides beside the caption and its
  // bottom over the caption's last row.
  EXPECT_EQ(p.Pixel(W / 2, 3), border);
  EXPECT_EQ(p.Pixel(3, 10), border);
  EXPECT_EQ(p.Pixel(W - 4, 10), border);
  EXPECT_EQ(p.Pixel(W - 10, 17), border);
}

TEST_F(DialogOwnFrame, TheRequestDrawsItsCaptionAndFrameActiveAndInactiveAroundItsControls) {
  UseLook(true, false);
  TReproduceRequestDialog dialog(fOptions);
  TReproduceRequestForm form(dialog);
  ASSERT_TRUE(form.DrawsOwnFrame());
  EXPECT_EQ(form.BorderStyle, platform::TBorderStyle::bsNone);
  const int32_t W = form.Width(), H = form.Height();
  // The client area keeps the template's size; the window grows by the
  // frame around it.
  EXPECT_EQ(form.ClientWidth(), W - 6);
  EXPECT_EQ(form.Client().Left(), 3);
  EXPECT_EQ(form.Client().Top(), 18);
  EXPECT_EQ(form.ClientHeight(), H - 21);

  platform::TBitmap p = Picture(form);
  ExpectFixedFrame(p, W, H, kActiveBorder, kActiveFill);
  // The caption's band, rows 4 to 17: two steps of the gradient, the
  // second two rows in from the first; right of the text.
  EXPECT_EQ(p.Pixel(W - 10, 4), kActiveStep1);
  EXPECT_EQ(p.Pixel(W - 10, 16), kActiveStep1);
  EXPECT_EQ(p.Pixel(W - 10, 6), kActiveStep2);
  EXPECT_EQ(p.Pixel(W - 10, 15), kActiveStep2);
  // The caption's text, white over its dark shadow, at its left.
  const TWindowRect text{8, 4, W / 2, 17};
  EXPECT_TRUE(AnyPixelOf(p, text, platform::clWhite));
  EXPECT_TRUE(ShowsShadow(p, text));
  // The client area on the face, and every control inside it.
  EXPECT_EQ(p.Pixel(4, H - 5), platform::ColorToRGB(platform::clBtnFace));
  for (int i = 0; i < form.Client().ControlCount(); ++i) {
    const platform::TControl& control = form.Client().Controls(i);
    EXPECT_GE(control.Left(), 0) << control.Name;
    EXPECT_GE(control.Top(), 0) << control.Name;
    EXPECT_LE(control.Left() + control.Width(), form.ClientWidth()) << control.Name;
    EXPECT_LE(control.Top() + control.Height(), form.ClientHeight()) << control.Name;
  }

  // Another window made active: the inactive colours, the text without a
  // shadow.
  ASSERT_TRUE(form.OnWindowActivation);
  form.OnWindowActivation(false);
  EXPECT_FALSE(ExceptionDialogState().CaptionActive);
  p = Picture(form);
  ExpectFixedFrame(p, W, H, kInactiveBorder, kInactiveFill);
  EXPECT_EQ(p.Pixel(W - 10, 4), kInactiveStep1);
  EXPECT_TRUE(AnyPixelOf(p, text, kInactiveText));
  EXPECT_FALSE(ShowsShadow(p, text));
  form.OnWindowActivation(true);
  EXPECT_TRUE(ExceptionDialogState().CaptionActive);
  EXPECT_EQ(Picture(form).Pixel(0, 0), kActiveBorder);
}

TEST_F(DialogOwnFrame, TheSendProgressWindowDrawsItsFrameAroundItsSignTextAndBar) {
  TSendProgressForm form("Send.", true);
  const int32_t W = form.Width(), H = form.Height();
  EXPECT_EQ(W, TSendProgressForm::kProgressFormWidth + 6);
  EXPECT_EQ(H, TSendProgressForm::kProgressFormHeight + 21);
  const platform::TBitmap p = Picture(form);
  ExpectFixedFrame(p, W, H, kActiveBorder, kActiveFill);
  // The envelope's outline (navy) 32 x 32 at (8, 8) of the client area.
  EXPECT_EQ(p.Pixel(3 + 8 + 2, 18 + 8 + 15), platform::TColor(0x800000));
  for (const platform::TControl* control : {static_cast<platform::TControl*>(&form.Text), static_cast<platform::TControl*>(&form.Bar)})
    EXPECT_LE(control->Left() + control->Width(), form.ClientWidth()) << control->Name;
}

TEST_F(DialogOwnFrame, TheDetailedDialogStandsOnItsOwnFaceAndGetsASizingBorderWhenExpanded) {
  UseLook(true, false);
  ExceptionDialogState().DialogTypeToShow = edtCrashLog;
  TDetailedDialog dialog(fOptions, "Division by zero", fSettingsFile);
  TDetailedExceptionForm form(dialog);
  const platform::TColor face = Rgb(212, 208, 200);
  int32_t W = form.Width(), H = form.Height();
  platform::TBitmap p = Picture(form);
  ExpectFixedFrame(p, W, H, kActiveBorder, kActiveFill);
  EXPECT_EQ(form.Client().Top(), 18);
  EXPECT_EQ(p.Pixel(W - 5, 20), face);
  EXPECT_EQ(Shown(form, "Message")->Color, face);

  Shown(form, "DetailsButton")->Click();
  ASSERT_TRUE(dialog.Expanded());
  // As large as kept by default, the frame included, with the check-box
  // area under the buttons.
  W = form.Width();
  H = form.Height();
  EXPECT_EQ(W, 745);
  EXPECT_EQ(H, 468 + dialog.CheckBoxAreaHeight());
  EXPECT_EQ(form.Client().Left(), 4);
  EXPECT_EQ(form.Client().Top(), 19);
  EXPECT_EQ(form.ClientWidth(), W - 8);
  EXPECT_EQ(form.ClientHeight(), H - 23);
  p = Picture(form);
  EXPECT_EQ(p.Pixel(0, H / 2), kActiveBorder);
  EXPECT_EQ(p.Pixel(1, H / 2), kActiveFill);
  EXPECT_EQ(p.Pixel(2, H / 2), kActiveFill);
  // Inner framed all round, the band's frame whole under the caption.
  EXPECT_EQ(p.Pixel(3, H / 2), kActiveBorder);
  EXPECT_EQ(p.Pixel(W - 4, H / 2), kActiveBorder);
  EXPECT_EQ(p.Pixel(W / 2, H - 4), kActiveBorder);
  EXPECT_EQ(p.Pixel(W - 10, 18), kActiveBorder);
  EXPECT_EQ(p.Pixel(W - 10, 17), kActiveStep1);
  // The controls follow the client area's size: the pages fill it above
  // the buttons.
  const platform::TControl& pages = *Shown(form, "Pages");
  EXPECT_EQ(pages.Left() + pages.Width(), form.ClientWidth() - 4);
  // The window's size is recorded as the window's, not the client's.
  EXPECT_TRUE(form.CloseQuery());
  EXPECT_EQ(dialog.Recorded().Width, 745);
}

TEST_F(DialogOwnFrame, TheDetailedDialogsButtonsAreFlatExactlyWithTheLibrarysLook) {
  for (const bool ownLook : {false, true}) {
    SCOPED_TRACE(ownLook ? "own look" : "desktop's look");
    ResetShared();
    UseLook(ownLook, false);
    TExceptionDialogOptions options = fOptions.ExceptionDialogOptions();
    options.Include(TExceptionDialogOption::edoShowCustomButton);
    fOptions.SetExceptionDialogOptions(options);
    fOptions.SetTerminateBtnOperation(TTerminateBtnOperation::tbTerminate);
    ExceptionDialogState().ErrorCount = fOptions.ErrorsNumberToShowTerminateBtn() + 1;
    ExceptionDialogState().DialogTypeToShow = edtCrashLog;
    TDetailedDialog dialog(fOptions, "Division by zero", fSettingsFile);
    TDetailedExceptionForm form(dialog);
    for (const char* name : {"TerminateButton", "CustomButton", "OKButton", "DetailsButton"}) {
      const auto* button = dynamic_cast<const platform::TButton*>(Shown(form, name));
      ASSERT_NE(button, nullptr) << name;
      EXPECT_TRUE(button->Visible) << name;
      EXPECT_EQ(button->Flat, ownLook) << name;
    }
    // Flat, the OK button's corner is the face; raised, its outline.
    const platform::TControl& ok = *Shown(form, "OKButton");
    const platform::TBitmap p = Picture(form);
    const int32_t x = (ownLook ? form.Client().Left() : 0) + ok.Left();
    const int32_t y = (ownLook ? form.Client().Top() : 0) + ok.Top();
    EXPECT_EQ(p.Pixel(x, y), ownLook ? Rgb(212, 208, 200) : platform::clBlack);
  }
}

TEST_F(DialogOwnFrame, APressOnEachPartOfTheFrameMovesTheWindowSizesItOrDoesNothing) {
  using enum platform::TWindowPart;
  struct TPressCase {
    int32_t x, y;
    platform::TWindowPart fixed, sizing;
  };
  const std::vector<TPressCase> cases = {
      {1, 1, wpCaption, wpTopLeft},       {150, 1, wpCaption, wpTop},        {298, 2, wpCaption, wpTopRight},
      {150, 10, wpCaption, wpCaption},    {10, 17, wpCaption, wpCaption},    {1, 100, wpNothing, wpLeft},     {3, 100, wpNothing, wpLeft},
      {298, 100, wpNothing, wpRight},     {150, 198, wpNothing, wpBottom},   {298, 198, wpNothing, wpBottomRight},
      {2, 190, wpNothing, wpBottomLeft},  {150, 100, wpNothing, wpNothing},  {4, 100, wpNothing, wpNothing},
  };
  TDialogForm form;
  form.SetBounds(0, 0, 300, 200);
  form.DrawOwnFrame(platform::clBtnFace);
  const TDialogFrame& frame = *form.OwnFrame();
  for (const bool sizing : {false, true}) {
    form.SetOwnFrameStyle(sizing, !sizing);
    ASSERT_EQ(form.Width(), sizing ? 302 : 300);
    ASSERT_EQ(frame.Width(), form.Width());
    for (const TPressCase& c : cases)
      EXPECT_EQ(frame.PartAt(c.x, c.y), sizing ? c.sizing : c.fixed)
          << (sizing ? "sizing" : "fixed") << " at " << c.x << ", " << c.y;
    form.SetBounds(0, 0, 300, 200);
  }
}

TEST_F(DialogOwnFrame, EveryDialogStaysOnTopExactlyWhileItIsTopMost) {
  for (const bool topMost : {false, true}) {
    SCOPED_TRACE(topMost ? "top-most" : "not top-most");
    const platform::TFormStyle wanted = topMost ? platform::TFormStyle::fsStayOnTop : platform::TFormStyle::fsNormal;
    ResetShared();
    UseLook(false, topMost);
    fOptions.SetSupportURL("https://example.org/support");

    ExceptionDialogState().DialogTypeToShow = edtMSClassic;
    TMSStyleDialog msStyle(fOptions, "Access violation", fSettingsFile);
    EXPECT_EQ(TMSStyleExceptionForm(msStyle).FormStyle, wanted);

    TReproduceRequestDialog request(fOptions);
    EXPECT_EQ(TReproduceRequestForm(request).FormStyle, wanted);
    EXPECT_FALSE(TReproduceRequestForm(request).DrawsOwnFrame());

    ExceptionDialogState().DialogTypeToShow = edtCrashLog;
    TDetailedDialog detailed(fOptions, "Access violation", fSettingsFile);
    TDetailedExceptionForm detailedForm(detailed);
    EXPECT_EQ(detailedForm.FormStyle, wanted);
    // The support page opened from the dialog comes in front of it: the
    // dialog no longer stays on top when the desktop is asked to open it.
    auto* link = dynamic_cast<TDialogLink*>(Shown(detailedForm, "SupportLink"));
    ASSERT_NE(link, nullptr);
    auto opener = std::make_unique<TOpenerSeen>(detailedForm);
    const TOpenerSeen& seen = *opener;
    auto before = platform::SetProgramLauncher(std::move(opener));
    link->Click();
    const auto used = platform::SetProgramLauncher(std::move(before));
    ASSERT_EQ(seen.targets, std::vector<std::string>{"https://example.org/support"});
    EXPECT_EQ(seen.styleThen, platform::TFormStyle::fsNormal);
  }
}

}  // namespace
}  // namespace qm::crashreport
