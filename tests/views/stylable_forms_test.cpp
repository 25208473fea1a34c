// Forms in the suite's style: the colour table, restyling once per change
// of style on activation, menus held still while a form is dressed, the
// text language's typeface on controls, and dialogs placed beside another
// window.
#include <gtest/gtest.h>

#include <functional>

#include "platform/toolhub/toolhub.h"
#include "platform/window/application.h"
#include "platform/window/edit.h"
#include "platform/window/label.h"
#include "platform/window/list_box.h"
#include "platform/window/memo.h"
#include "platform/window/panel.h"
#include "platform/window/rich_edit.h"
#include "platform/window/screen.h"
#include "platform/window/spin_edit.h"
#include "platform/window/status_bar.h"
#include "platform/window/system_colours.h"
#include "views/component_styles.h"
#include "views/form_typefaces.h"
#include "views/place_beside.h"
#include "views/stylable_form.h"

namespace qm::views {
namespace {

using namespace platform;

TEST(ComponentStyles, ColourTableByStyle) {
  struct TCase {
    TGvStyle style;
    // A pointer to the colour function under test, so that one table and one loop cover them all.
    TColor (*colour)(TGvStyle);
    TColor expected;
  };
  const TCase cases[] = {
      {0, StyleGradientFromColour, 0xFDEADA}, {0, StyleHeaderColour, 0xD38355},
      {4, StyleHeaderTextColour, 0x612009},   {5, StyleBackgroundColour, 0xCFC6C1},
      {6, StyleBackgroundColour, clBtnFace},  {6, StyleSelectionColour, clHighlight},
      {10, StyleGradientToColour, 0xFDF0D7},  {15, StyleHeaderColour, 0x4B4B4B},
      {16, StyleSelectionColour, 0x7BEEFF},   {20, StyleSelectionColour, 0x7BEEFF},
      {21, StyleSelectionColour, clHighlight}, {22, StyleSelectionTextColour, 0x000000},
      {23, StyleSelectionTextColour, 0xFFFFFF}, {24, StyleGradientFromColour, clBtnFace},
      {24, StyleBackgroundColour, 0xFDEADA},  {255, StyleHeaderColour, clBtnFace},
      {13, StyleTextColour, 0x000000},        {255, StyleTextColour, 0x000000},
  };
  // The style is cast to int so that a failure prints it as a number.
  for (const TCase& c : cases) EXPECT_EQ(c.colour(c.style), c.expected) << int(c.style);
}

TEST(ComponentStyles, CurrentStyleIsTheSettingLessOneAndNeverBelowZero) {
  // The setting counts from 1 and the style from 0, so 5 gives 4. The result is held within 0 to
  // 255: -3 gives 0, and 1000 gives 255 rather than 999 wrapped into a byte, which would be 231.
  const std::pair<int32_t, TGvStyle> cases[] = {{1, 0}, {0, 0}, {-3, 0}, {5, 4}, {25, 24}, {1000, 255}};
  for (const auto& [setting, style] : cases) {
    SetCurrentComponentStyleFromSetting(setting);
    EXPECT_EQ(CurrentComponentStyle(), style) << setting;
  }
}

// A control with a look of its own, which notes what it was given and
// whether the form's menu was held still meanwhile.
struct TOwnLookControl : TControl, IGvStyle {
  // The menu is looked at during the call because it is released again once dressing ends, when
  // the hold could no longer be seen.
  void SetComponentStyle(TGvStyle style) override {
    given.push_back(style);
    menu_held = menu != nullptr && menu->Updating();
  }
  std::vector<TGvStyle> given;
  // Stays null unless a test points it at a menu; until then menu_held is false.
  const TMenu* menu = nullptr;
  bool menu_held = false;
};

template <class T>
T& Placed(TComponent& owner, TControl& parent) {
  // The owner creates the control and keeps it, while the parent is where it is placed. The two
  // can differ, as for a control owned by the form but sitting in a panel.
  T& control = owner.Create<T>();
  control.SetParent(&parent);
  return control;
}

struct TStyledDialog : TGvStylableForm {
  // Members are initialised in the order written, so the panel must come before the two controls
  // that take it as parent. Those two also show that dressing reaches controls nested in a panel.
  TPanel& panel = Placed<TPanel>(*this, *this);
  TOwnLookControl& own_look = Placed<TOwnLookControl>(*this, panel);
  TMemo& memo = Placed<TMemo>(*this, panel);
  TCheckListBox& checks = Placed<TCheckListBox>(*this, *this);
  TListBox& list = Placed<TListBox>(*this, *this);
  TStatusBar& status = Placed<TStatusBar>(*this, *this);
  TEdit& edit = Placed<TEdit>(*this, *this);
  // The order of these two matters: the form holds still, and gives its styler to, the menu
  // created first.
  TGvPopupMenu& first_menu = Create<TGvPopupMenu>();
  TGvPopupMenu& second_menu = Create<TGvPopupMenu>();
  TGvMenuOfficeStyler& menu_styler = Create<TGvMenuOfficeStyler>();
  TGvStyler& bar_styler = Create<TGvStyler>();

  using TGvStylableForm::PlaceBesideForm;
};

class StylableForm : public ::testing::Test {
protected:
  // The current style is shared by the whole program and some tests change it, so each test here
  // starts from setting 1, which is style 0.
  void SetUp() override { SetCurrentComponentStyleFromSetting(1); }
  // A form already showing must be hidden first, so that showing it activates it again.
  void Reactivate() {
    dialog.Hide();
    dialog.Show();
  }
  TStyledDialog dialog;
};

TEST_F(StylableForm, FirstActivationDressesTheFormAndItsControlsByKind) {
  dialog.own_look.menu = &dialog.first_menu;
  // Noted before the form is shown, because an edit is expected to keep its own colour while the
  // other controls change theirs.
  const TColor edit_colour = dialog.edit.Color;
  EXPECT_EQ(dialog.currentStyle(), kNoComponentStyle);
  dialog.Show();

  EXPECT_EQ(dialog.currentStyle(), 0);
  EXPECT_EQ(dialog.Color, 0xFDEADAu);
  for (TControl* control : std::initializer_list<TControl*>{&dialog.panel, &dialog.memo, &dialog.list, &dialog.checks}) {
    EXPECT_EQ(control->Color, 0xFDEADAu);
    EXPECT_EQ(control->Font.Color, 0x000000u);
  }
  EXPECT_EQ(dialog.checks.HeaderBackgroundColor, 0xE0A57Du);
  EXPECT_EQ(dialog.checks.HeaderColor, 0xFFFFFFu);
  EXPECT_EQ(dialog.status.Color, 0xFDEADAu);
  EXPECT_EQ(dialog.edit.Color, edit_colour);
  // One entry, so the control was handed the style once during the activation, although it sits
  // inside the panel.
  EXPECT_EQ(dialog.own_look.given, std::vector<TGvStyle>{0});
  EXPECT_EQ(dialog.menu_styler.Style(), 0);
  EXPECT_EQ(dialog.bar_styler.Style(), 0);

  // Only the first menu is held still and given the menu styler.
  EXPECT_TRUE(dialog.own_look.menu_held);
  // The hold lasts only for the dressing; a menu left updating would be a failure here.
  EXPECT_FALSE(dialog.first_menu.Updating());
  EXPECT_EQ(dialog.first_menu.MenuStyler, &dialog.menu_styler);
  EXPECT_EQ(dialog.second_menu.MenuStyler, nullptr);
}

TEST_F(StylableForm, RestyledOncePerChangeOfTheSuitesStyle) {
  dialog.Show();
  // Red serves as a marker. Another round of styling would paint over it, so its survival shows
  // that an activation under an unchanged style does nothing.
  dialog.panel.Color = clRed;
  Reactivate();
  EXPECT_EQ(dialog.panel.Color, clRed);
  EXPECT_EQ(dialog.own_look.given.size(), 1u);

  // Setting 6 is style 5, whose background is 0xCFC6C1. This time the red marker is painted over,
  // and the control notes a second style after the first.
  SetCurrentComponentStyleFromSetting(6);
  Reactivate();
  EXPECT_EQ(dialog.currentStyle(), 5);
  EXPECT_EQ(dialog.panel.Color, 0xCFC6C1u);
  EXPECT_EQ(dialog.own_look.given, (std::vector<TGvStyle>{0, 5}));
}

TEST_F(StylableForm, AHiddenFormIsNotStyled) {
  // Called directly on a form that was not shown. It is left unstyled, so the style is still owed
  // to it when it does appear.
  dialog.ActivateVizorer();
  EXPECT_EQ(dialog.currentStyle(), kNoComponentStyle);
  EXPECT_EQ(dialog.Color, clBtnFace);
}

TEST(PlaceBeside, OnTheRoomierSideElseAboveOrBelow) {
  const TRect work{0, 0, 1920, 1080};
  struct TCase {
    const char* what;
    TRect other;
    TFormPlace place;
  };
  // The form is 300 by 200. With the other window ending at 500 there is room on the right, so it
  // goes to 500; at the right edge it goes to 1520 - 300 = 1220. With neither side wide enough, it
  // goes below if it fits: 1000 + 200 exceeds 1080, so it goes above, at 700 - 200 = 500.
  // Positions are then held in the work area: 100 - 300 becomes 0, and beside a window ending at
  // 1800 the left becomes 1920 - 300 = 1620.
  const TCase cases[] = {
      {"room on the right", {100, 100, 500, 400}, {500, 100}},
      {"at the right edge: to its left", {1520, 200, 1920, 500}, {1220, 200}},
      {"no room on the left either: clamped, below", {100, 100, 1920, 400}, {0, 400}},
      {"no room on the left, low window: above", {100, 700, 1920, 1000}, {0, 500}},
      {"right side too narrow: below", {0, 0, 1800, 500}, {1620, 500}},
      {"above, clamped to the top", {100, 100, 1920, 1050}, {0, 0}},
  };
  for (const TCase& c : cases) EXPECT_EQ(PlaceBeside(c.other, work, 300, 200), c.place) << c.what;
}

TEST_F(StylableForm, PlacedBesideAVisibleWindowOnly) {
  TForm main_window;
  main_window.SetBounds(1520, 200, 400, 300);
  dialog.SetBounds(10, 20, 300, 200);
  // The main window has bounds but is not yet shown, so the dialog keeps its place.
  dialog.PlaceBesideForm(main_window);
  EXPECT_EQ(dialog.BoundsRect(), (TRect{10, 20, 310, 220}));

  main_window.Show();
  dialog.PlaceBesideForm(main_window);
  // The work area depends on the screen the test runs on, so the expected place is computed from
  // it instead of being written as fixed numbers.
  const TRect work = Screen().WorkAreaRect();
  const TFormPlace expected = PlaceBeside(main_window.BoundsRect(), work, 300, 200);
  EXPECT_EQ(dialog.Left(), expected.Left);
  EXPECT_EQ(dialog.Top(), expected.Top);
  EXPECT_EQ(dialog.Width(), 300);
  main_window.Hide();
}

class FormTypefaces : public ::testing::Test {
protected:
  void SetUp() override {
    // Chosen before the colours are changed, so that the default set below goes to settings held
    // in memory.
    UseSettingsInMemory();
    TColoursAndTypefacesRec colours;
    GetDefaultColoursAndTypefaces(colours);
    colours.SetTextColour(0x112233);
    SetDefaultColoursAndTypefaces(colours);
    // Below the smallest size of 8 that memos and rich edits are given, so that the raising of
    // small sizes can be seen.
    typeface.SetPointSize(6);
    typeface.SetFaceName(u"Noto Sans Thai");
  }
  TTypefaceRec typeface;
};

TEST_F(FormTypefaces, EachKindTakesTheFaceItsWay) {
  TForm form;
  TEdit& edit = form.Create<TEdit>();
  TLabel& label = form.Create<TLabel>();
  TPanel& panel = form.Create<TPanel>();
  // Owned by the panel and not by the form itself, so it is reached only if the walk goes down
  // into the panel's own components.
  TMemo& memo = panel.Create<TMemo>();
  TRichEdit& rich = form.Create<TRichEdit>();
  TSpinEdit& size_spin = form.Create<TSpinEdit>();
  TSpinEdit& plain_spin = form.Create<TSpinEdit>();
  size_spin.SetMaxValue(72);
  // The tag is what marks a spin edit as showing the typeface's size. The other one has the same
  // maximum but no tag, and must keep its 30.
  size_spin.Tag = 1;
  plain_spin.SetMaxValue(72);
  plain_spin.SetValue(30);
  edit.Font.Size = 11;
  panel.Font.Name = u"unchanged";

  SetTypefacesOfForm(form, typeface);

  EXPECT_EQ(edit.Font.Name, u"Noto Sans Thai");
  // An edit takes the face and the colour but keeps its own size, 11.
  EXPECT_EQ(edit.Font.Size, 11);
  EXPECT_EQ(edit.Font.Color, 0x112233u);
  EXPECT_TRUE(label.Transparent);
  EXPECT_EQ(label.Font.Name, u"Noto Sans Thai");
  EXPECT_EQ(memo.Font.Name, u"Noto Sans Thai");
  // The size of 6 is raised to 8 for reading in memos and rich edits, whereas the tagged spin edit
  // shows the true 6.
  EXPECT_EQ(memo.Font.Size, 8);
  EXPECT_EQ(rich.Font.Size, 8);
  EXPECT_EQ(size_spin.Value(), 6);
  EXPECT_EQ(plain_spin.Value(), 30);
  // The panel's own font is left alone even though the memo inside it was changed.
  EXPECT_EQ(panel.Font.Name, u"unchanged");

  // A size above the smallest is taken as it stands, and a second call on the same form replaces
  // what the first one set.
  typeface.SetPointSize(14);
  SetTypefacesOfForm(form, typeface);
  EXPECT_EQ(memo.Font.Size, 14);
}

TEST_F(FormTypefaces, EveryFormOfTheApplication) {
  TApplication application;
  // The forms are made through the application, which is how the call finds them without being
  // handed either one. A control on each form shows that it does not stop after the first.
  TForm& first = application.CreateForm<TForm>();
  TMemo& memo = first.Create<TMemo>();
  TForm& second = application.CreateForm<TForm>();
  TEdit& edit = second.Create<TEdit>();
  SetTypefacesOfAllForms(typeface);
  EXPECT_EQ(memo.Font.Name, u"Noto Sans Thai");
  EXPECT_EQ(edit.Font.Name, u"Noto Sans Thai");
}

}  // namespace
}  // namespace qm::views
