// Check boxes, radio buttons and groups, buttons that end modal forms and
// answer Enter and Escape (a window without a Cancel button closes on
// Escape), flat and greyed buttons in pictures, and spin edits within their
// bounds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/window/application.h"
#include "platform/window/button.h"
#include "platform/window/check_box.h"
#include "platform/services/message_numbers.h"
#include "platform/window/radio_group.h"
#include "platform/window/spin_edit.h"
#include "platform/window/system_colours.h"
#include "tests/platform/window/form_pixels.h"

namespace qm::platform {
namespace {

using ::testing::ElementsAre;

TEST(CheckBoxTest, ClicksAndTheProgramChangeTheStateAndBothFireOnClick) {
  TCheckBox box;
  int clicks = 0;
  box.OnClick = [&] { ++clicks; };
  box.Click();
  EXPECT_TRUE(box.Checked());
  box.SetChecked(true);  // no change, no event
  box.SetChecked(false);
  EXPECT_EQ(clicks, 2);
  box.AllowGrayed = true;
  box.Click();
  box.Click();
  EXPECT_EQ(box.State(), TCheckBoxState::cbGrayed);
  box.Enabled = false;
  box.Click();
  EXPECT_EQ(box.State(), TCheckBoxState::cbGrayed);
  EXPECT_EQ(clicks, 4);
}

TEST(RadioButtonTest, CheckingOneUnchecksItsSiblingsOnly) {
  TControl group;
  TControl elsewhere;
  TRadioButton a, b, c;
  a.SetParent(&group);
  b.SetParent(&group);
  c.SetParent(&elsewhere);
  c.SetChecked(true);
  std::vector<std::string> log;
  a.OnClick = [&] { log.push_back("a"); };
  b.OnClick = [&] { log.push_back("b"); };
  a.Click();
  b.Click();
  b.Click();  // a click never unchecks
  EXPECT_FALSE(a.Checked());
  EXPECT_TRUE(b.Checked());
  EXPECT_TRUE(c.Checked());
  EXPECT_THAT(log, ElementsAre("a", "b"));
}

TEST(RadioGroupTest, ItemIndexStaysWithinTheItems) {
  TRadioGroup group;
  int clicks = 0;
  group.OnClick = [&] { ++clicks; };
  group.Items.Assign({u"one", u"two", u"three"});
  EXPECT_EQ(group.ItemIndex(), -1);
  EXPECT_TRUE(group.SetItemIndex(2));
  EXPECT_FALSE(group.SetItemIndex(7));
  EXPECT_FALSE(group.SetItemIndex(-2));
  EXPECT_EQ(group.ItemIndex(), 2);
  EXPECT_TRUE(group.SetItemIndex(2));  // the same choice: no event
  EXPECT_EQ(clicks, 1);
  group.Items.Delete(2);
  EXPECT_EQ(group.ItemIndex(), -1);
}

constexpr uint32_t kClickButton = WM_USER + 20;

TEST(ButtonTest, AModalResultEndsTheModalFormWithThatResult) {
  TFakeClock clock;
  TApplication application{clock};
  auto& form = application.CreateForm<TForm>();
  auto& ok = form.Create<TButton>();
  ok.SetParent(&form);
  ok.ModalResult = mrOk;
  bool clicked = false;
  ok.OnClick = [&] { clicked = true; };
  form.SetMessageHandler(kClickButton, [&](TMessage&) { ok.Click(); });
  PostMessageW(form.Handle(), kClickButton, 0, 0);
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_TRUE(clicked);
  EXPECT_FALSE(form.Visible);
}

TEST(ButtonTest, EnterClicksTheDefaultButtonAndEscapeTheCancelButton) {
  TForm form;
  auto& panel = form.Create<TControl>();
  panel.SetParent(&form);
  auto& ok = form.Create<TButton>();
  ok.SetParent(&panel);
  ok.Default = true;
  ok.ModalResult = mrOk;
  auto& cancel = form.Create<TButton>();
  cancel.SetParent(&form);
  cancel.Cancel = true;
  cancel.ModalResult = mrCancel;
  auto& other = form.Create<TButton>();
  other.SetParent(&form);
  other.ModalResult = mrYes;

  EXPECT_TRUE(form.DispatchKeyDown(VK_RETURN, 0));
  EXPECT_EQ(form.ModalResult, mrOk);
  EXPECT_TRUE(form.DispatchKeyDown(VK_ESCAPE, 0));
  EXPECT_EQ(form.ModalResult, mrCancel);
  other.SetFocus();  // a focused button takes Enter itself
  EXPECT_TRUE(form.DispatchKeyDown(VK_RETURN, 0));
  EXPECT_EQ(form.ModalResult, mrYes);
  cancel.Enabled = false;
  form.ModalResult = mrNone;
  EXPECT_FALSE(form.DispatchKeyDown(VK_ESCAPE, 0));
  EXPECT_EQ(form.ModalResult, mrNone);
}

// A window with no Cancel button closes on Escape as a dialog does; the
// main window (Escape stops its work) and a window whose Cancel button is
// greyed stay.
TEST(ButtonTest, EscapeClosesAWindowWithoutACancelButtonButNotTheMainOne) {
  TFakeClock clock;
  TApplication application{clock};
  auto& main = application.CreateForm<TForm>();
  auto& cloud = application.CreateForm<TForm>();
  auto& busy = application.CreateForm<TForm>();
  auto& cancel = busy.Create<TButton>();
  cancel.SetParent(&busy);
  cancel.Cancel = true;
  cancel.Enabled = false;
  for (TForm* form : {&main, &cloud, &busy}) form->Show();

  EXPECT_FALSE(main.DispatchKeyDown(VK_ESCAPE, 0));
  EXPECT_TRUE(main.Visible);
  EXPECT_TRUE(cloud.DispatchKeyDown(VK_ESCAPE, 0));
  EXPECT_FALSE(cloud.Visible);
  EXPECT_FALSE(busy.DispatchKeyDown(VK_ESCAPE, 0));
  EXPECT_TRUE(busy.Visible);
}

TEST(ButtonTest, F1ClicksTheHelpButtonOfAFormThatHasOne) {
  TForm form;
  EXPECT_FALSE(form.DispatchKeyDown(VK_F1, 0)) << "no Help button: the key is not taken";
  auto& panel = form.Create<TControl>();
  panel.SetParent(&form);
  int helped = 0;
  auto& help = form.Create<TButton>();
  help.SetParent(&panel);
  help.Caption = u"&Help";
  help.OnClick = [&helped] { ++helped; };
  EXPECT_TRUE(form.DispatchKeyDown(VK_F1, 0));
  EXPECT_EQ(helped, 1);
  help.Enabled = false;
  EXPECT_FALSE(form.DispatchKeyDown(VK_F1, 0));
  EXPECT_EQ(helped, 1);
}

// The darkest pixel inside a control's outline: its text's ink.
TColor DarkestInside(const TBitmap& picture, const TControl& control) {
  TColor darkest = 0xFFFFFF;
  int32_t least = 3 * 0xFF;
  for (int32_t y = control.Top() + 1; y < control.Top() + control.Height() - 1; ++y)
    for (int32_t x = control.Left() + 1; x < control.Left() + control.Width() - 1; ++x) {
      const TColor c = picture.Pixel(x, y);
      const int32_t sum = static_cast<int32_t>((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF));
      if (sum < least) least = sum, darkest = c;
    }
  return darkest;
}

// Two buttons 80 x 30 in a row on the form, the first at (10, 10).
std::array<TButton*, 2> TwoButtonsOn(TForm& form, const std::u16string& caption) {
  std::array<TButton*, 2> buttons{};
  for (int i = 0; i < 2; ++i) {
    buttons[i] = &form.Create<TButton>();
    buttons[i]->SetParent(&form);
    buttons[i]->SetBounds(10 + 90 * i, 10, 80, 30);
    buttons[i]->Caption = caption;
  }
  return buttons;
}

// A picture of a form tells the buttons that take a click from those that
// do not: a disabled button's caption is greyed, an enabled one's black.
TEST(ButtonTest, APictureDrawsADisabledButtonsCaptionGreyed) {
  TForm form;
  form.SetBounds(0, 0, 200, 60);
  const std::array<TButton*, 2> buttons = TwoButtonsOn(form, u"&Save");
  buttons[1]->Enabled = false;
  const TBitmap picture = testing::PixelsOf(form);
  EXPECT_EQ(DarkestInside(picture, *buttons[0]), clBlack);
  EXPECT_EQ(DarkestInside(picture, *buttons[1]), ColorToRGB(clGrayText));
}

// A flat button has no frame and no face of its own: its caption stands on
// the form's face; a raised one is outlined and filled.
TEST(ButtonTest, APictureDrawsAFlatButtonsCaptionOnTheFaceUnder) {
  constexpr TColor kFace = 0x00C8D0D4;
  TForm form;
  form.SetBounds(0, 0, 200, 60);
  form.Color = kFace;
  const std::array<TButton*, 2> buttons = TwoButtonsOn(form, u"&Details");
  buttons[1]->Flat = true;
  const TBitmap picture = testing::PixelsOf(form);
  EXPECT_EQ(picture.Pixel(10, 10), clBlack);
  EXPECT_EQ(picture.Pixel(12, 12), ColorToRGB(clBtnFace));
  EXPECT_EQ(picture.Pixel(100, 10), kFace);
  EXPECT_EQ(picture.Pixel(102, 12), kFace);
  EXPECT_EQ(DarkestInside(picture, *buttons[1]), clBlack);
}

TEST(SpinEditTest, ValueKeepsWithinItsBounds) {
  TSpinEdit spin;
  spin.SetMaxValue(10);
  spin.SetMinValue(2);
  EXPECT_EQ(spin.Value(), 2);
  spin.SetValue(50);
  EXPECT_EQ(spin.Value(), 10);
  EXPECT_EQ(spin.Text(), u"10");
  uint16_t down = VK_DOWN;
  spin.Increment = 3;
  spin.KeyDown(down, 0);
  EXPECT_EQ(spin.Value(), 7);
  EXPECT_TRUE(spin.Modified);
  spin.SetText(u"");  // no number reads as the lower bound
  EXPECT_EQ(spin.Value(), 2);
  spin.SetText(u"99999999999");
  EXPECT_EQ(spin.Value(), 10);
  spin.SelectAll();
  for (char16_t c : std::u16string(u"4a")) spin.KeyPress(c);
  EXPECT_EQ(spin.Text(), u"4");
}

TEST(SpinEditTest, EqualBoundsMeanNoBounds) {
  TSpinEdit spin;
  spin.SetValue(-12345);
  EXPECT_EQ(spin.Value(), -12345);
}

}  // namespace
}  // namespace qm::platform
