// Forms whose code gave their controls no places: every shown control gets
// a place of its own, inside the form, at a usable size; the form takes its
// size from them; hidden controls leave no hole; captions of fields show
// beside them; what the code placed stays where it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/auto_layout.h"
#include "platform/window/button.h"
#include "platform/window/check_box.h"
#include "platform/window/edit.h"
#include "platform/window/form.h"
#include "platform/window/label.h"
#include "platform/window/list_box.h"
#include "platform/window/panel.h"
#include "platform/window/radio_group.h"

namespace qm::platform {
namespace {

// Builds forms whose controls have no bounds, or only some, has them laid out through Show,
// FitFormToControls or PaintToImage, and checks the resulting rectangles. On creates a control
// under its parent, and CollectShown then flattens the tree of shown controls into form
// coordinates. ExpectUsable holds that list against the rules on size, containment and overlap, so
// it says something only after a layout has run. Each test has a form of its own and shares no
// state with the others.
template <class T>
T& On(TControl& parent, std::u16string caption = {}) {
  T& control = parent.Create<T>();
  control.SetParent(&parent);
  control.Caption = std::move(caption);
  return control;
}

// The shown controls of parent's tree, with their places on the form.
void CollectShown(const TControl& parent, int32_t x, int32_t y, std::vector<std::pair<const TControl*, TRect>>& out) {
  // A hidden child is skipped together with its whole subtree, since nothing inside it can show
  // either.
  for (int i = 0; i < parent.ControlCount(); ++i) {
    const TControl& child = parent.Controls(i);
    if (!child.Visible) continue;
    // Left and Top count from the parent's corner, so the parent's own origin x, y is added: a
    // child at (5, 5) in a panel at (10, 40) lands at (15, 45).
    const TRect place{x + child.Left(), y + child.Top(), x + child.Left() + child.Width(),
                      y + child.Top() + child.Height()};
    out.emplace_back(&child, place);
    CollectShown(child, place.Left, place.Top, out);
  }
}

const TControl& ControlNamed(const TForm& form, const char* name) {
  // The name must exist: FindComponent answers nullptr for an unknown one, and the result is
  // dereferenced at once. A component that is no control makes the reference cast throw
  // std::bad_cast.
  return dynamic_cast<const TControl&>(*form.FindComponent(name));
}

bool Overlap(const TRect& a, const TRect& b) {
  // Right and Bottom lie just outside a rectangle, so the strict comparisons let neighbours touch:
  // spans 0 to 10 and 10 to 20 do not overlap, because 10 < 10 is false.
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// Every shown control lies inside its parent, with room for its caption,
// and none covers a sibling.
void ExpectUsable(TForm& form) {
  std::vector<std::pair<const TControl*, TRect>> shown;
  CollectShown(form, 0, 0, shown);
  for (const auto& [control, place] : shown) {
    // Parent() is not null here, because CollectShown reached each control through its parent's
    // list.
    const TControl& parent = *control->Parent();
    EXPECT_GE(control->Width(), 16) << "control " << control->Name;
    EXPECT_GE(control->Height(), 16) << "control " << control->Name;
    // These limits use the control's own coordinates, which count from the parent, and not place,
    // which counts from the form.
    EXPECT_GE(control->Left(), 0);
    EXPECT_GE(control->Top(), 0);
    EXPECT_LE(control->Left() + control->Width(), parent.Width()) << "control " << control->Name;
    EXPECT_LE(control->Top() + control->Height(), parent.Height()) << "control " << control->Name;
    // Only siblings are compared. A child lies within its parent's rectangle, so testing those two
    // against each other would report an overlap for every nested control.
    for (const auto& [other, other_place] : shown)
      if (other != control && other->Parent() == control->Parent()) {
        EXPECT_FALSE(Overlap(place, other_place)) << control->Name << " covers " << other->Name;
      }
  }
}

TEST(AutoLayoutTest, AFormNoCodeSizedShowsEveryControlAtAUsableSize) {
  TForm form;
  auto& file = On<TEdit>(form, u"file:");
  file.Name = "file";
  On<TButton>(form, u"...").Name = "browse";
  auto& rows = On<TPanel>(form, u"Rows");
  rows.Name = "rows";
  On<TCheckBox>(rows, u"selection only").Name = "selection";
  On<TEdit>(rows).Name = "rows edit";
  auto& group = On<TRadioGroup>(form, u"Case");
  group.Name = "case";
  group.Items.Assign({u"UPPER", u"lower", u"Title"});
  On<TListBox>(form).Name = "list";
  On<TButton>(form, u"OK").Name = "ok";
  On<TButton>(form, u"&Help").Name = "help";
  // Proves that nothing has sized the form yet, so the sizes checked after Show come from the
  // layout.
  ASSERT_EQ(form.Width(), 0);

  form.Show();
  EXPECT_GT(form.Width(), 200);
  EXPECT_GT(form.Height(), 200);
  ExpectUsable(form);
  // The edit's caption stands on its left, as a label of its own.
  const TLabel* caption = nullptr;
  // The test made no label itself, so one reading "file:" among the form's direct children must
  // come from the layout. The pointer stays null when there is none.
  for (int i = 0; i < form.ControlCount(); ++i)
    if (auto* label = dynamic_cast<const TLabel*>(&form.Controls(i)); label != nullptr && label->Caption == u"file:")
      caption = label;
  ASSERT_NE(caption, nullptr);
  EXPECT_LT(caption->Left() + caption->Width(), file.Left());
  // The closing buttons stand in a row of their own, at the bottom.
  const TControl& ok = ControlNamed(form, "ok");
  const TControl& help = ControlNamed(form, "help");
  EXPECT_EQ(ok.Top(), help.Top());
  EXPECT_LT(ok.Left(), help.Left());
  // The Top values can be compared directly because all these controls are direct children of the
  // form.
  for (const char* name : {"file", "browse", "rows", "case", "list"})
    EXPECT_LT(ControlNamed(form, name).Top(), ok.Top()) << name;
  form.Hide();
}

TEST(AutoLayoutTest, HiddenControlsLeaveNoHoleAndTheirCaptionsHideWithThem) {
  TForm form;
  auto& first = On<TButton>(form, u"first");
  auto& middle = On<TEdit>(form, u"middle:");
  auto& last = On<TListBox>(form);
  middle.Visible = false;
  FitFormToControls(form);
  ExpectUsable(form);
  // A copy, taken before the next layouts move the list, so that both later comparisons are with
  // the first result.
  const TRect without_middle = last.BoundsRect();

  middle.Visible = true;
  FitFormToControls(form);
  ExpectUsable(form);
  EXPECT_NE(last.BoundsRect(), without_middle);
  // Hiding the field again must bring back the first rectangle exactly. This fails if a place
  // given by an earlier layout were taken for one the code had set.
  middle.Visible = false;
  FitFormToControls(form);
  EXPECT_EQ(last.BoundsRect(), without_middle);
  // The edit and the label made for it carry the same caption; the address comparison leaves out
  // the edit itself.
  for (int i = 0; i < form.ControlCount(); ++i)
    if (form.Controls(i).Caption == u"middle:" && &form.Controls(i) != &middle) {
      EXPECT_FALSE(form.Controls(i).Visible) << "the caption of a hidden field shows";
    }
  // Reading order allows either case: the later control is further right in the same row, or in a
  // lower row.
  EXPECT_TRUE(first.Left() < last.Left() || first.Top() < last.Top()) << "the index order is kept";
}

TEST(AutoLayoutTest, WhatTheCodePlacedStaysAndTheRestGoesBelowIt) {
  TForm form;
  form.SetBounds(0, 0, 300, 100);
  auto& placed = On<TButton>(form, u"placed");
  // The bottom edge is 10 + 60 = 70, the height from which the unplaced button may start.
  placed.SetBounds(10, 10, 100, 60);
  auto& unplaced = On<TButton>(form, u"unplaced");
  form.Show();
  EXPECT_EQ(placed.BoundsRect(), (TRect{10, 10, 110, 70}));
  EXPECT_GE(unplaced.Top(), 70);
  EXPECT_GE(form.Height(), unplaced.Top() + unplaced.Height());
  EXPECT_EQ(form.Width(), 300) << "a form wide enough stays as its code made it";
  form.Hide();
}

TEST(AutoLayoutTest, AFormPicturedBeforeItWasEverShownIsLaidOutToo) {
  TForm form;
  On<TCheckBox>(form, u"a check box with a long caption that must not be cut");
  On<TButton>(form, u"OK");
  // There is no Show before this call, so PaintToImage itself has to bring about the layout.
  const auto picture = form.PaintToImage();
  EXPECT_EQ(picture->Width(), form.Width());
  // Controls(0) is the check box, the first one added. Its natural width must fit with room to
  // spare.
  EXPECT_GT(form.Width(), NaturalSize(form.Controls(0)).cx);
  ExpectUsable(form);
}

TEST(AutoLayoutTest, NaturalSizesFollowTheShownCaption) {
  TForm form;
  // The three captions differ only in their ampersands: "&&" is drawn as one "&", the single "&"
  // before "Lemma" is not drawn, and the last caption has none, only the two spaces around its
  // place.
  auto& plain = On<TButton>(form, u"Stop-, Lemma- && Matchlists");
  auto& marked = On<TButton>(form, u"Stop-, &Lemma- && Matchlists");
  auto& lost = On<TButton>(form, u"Stop-, Lemma-  Matchlists");
  EXPECT_EQ(NaturalSize(plain).cx, NaturalSize(marked).cx) << "the mnemonic's & takes no room";
  EXPECT_GT(NaturalSize(plain).cx, NaturalSize(lost).cx) << "&& shows one &";
  auto& wide = On<TCheckBox>(form, u"a much longer caption than the button's caption is");
  EXPECT_GT(NaturalSize(wide).cx, NaturalSize(plain).cx);
}

}  // namespace
}  // namespace qm::platform
