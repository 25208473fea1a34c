// Menu trees and shortcuts: building and finding items, the text form of
// shortcuts, and a form giving a shortcut key to its menu before the
// focused control.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/edit.h"
#include "platform/window/form.h"
#include "platform/window/menus.h"

namespace qm::platform {
namespace {

using ::testing::ElementsAre;

// Checks three layers, from the number of a shortcut up to the form that acts on it. Shortcut
// codes are turned into text and back, a menu tree is built, edited and searched, and then a form
// passes keys to its menus and its focused edit box. The dispatch cases share a fixture in which
// the menu item and the edit box write to one log. The entries and their order show who heard a
// key, and a missing entry shows who did not.
TEST(ShortCutTest, TextAndCodeGoBothWays) {
  struct TCase {
    TShortCut shortcut;
    std::u16string text;
  };
  const std::vector<TCase> cases = {
      {ShortCut('C', ssCtrl), u"Ctrl+C"},
      {ShortCut(VK_F1 + 4, ssShift | ssAlt), u"Shift+Alt+F5"},
      {ShortCut(VK_F1 + 5, ssCtrl | ssShift), u"Shift+Ctrl+F6"},
      {ShortCut('X', ssAlt), u"Alt+X"},
      {ShortCut(VK_F1 + 2, 0), u"F3"},
      {ShortCut(VK_DELETE, ssCtrl), u"Ctrl+Del"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(ShortCutToText(c.shortcut), c.text);
    EXPECT_EQ(TextToShortCut(c.text), c.shortcut);
  }
  // The key stands in the low byte and the modifiers in the bits above it: 'C' is 0x43 and ssCtrl
  // adds 0x4000.
  EXPECT_EQ(ShortCut('C', ssCtrl), 0x4043);
  // Reading is looser than writing: blanks around the parts and lower case are accepted.
  EXPECT_EQ(TextToShortCut(u" ctrl + alt+e "), ShortCut('E', ssCtrl | ssAlt));
  // Text that names no whole shortcut gives 0, the same value that stands for no shortcut: a
  // modifier without a key, an unknown modifier, a function key past the known ones, or two
  // letters as the key.
  for (const std::u16string bad : {u"", u"Ctrl+", u"Ctrl", u"Hyper+C", u"F13", u"Ctrl+CC"})
    EXPECT_EQ(TextToShortCut(bad), 0) << std::string(bad.begin(), bad.end());
  EXPECT_EQ(ShortCutToText(0), u"");
}

TEST(MenuItemTest, TheTreeIsBuiltChangedAndSearched) {
  TMainMenu menu;
  TMenuItem& file = menu.Items().Add(u"&File", -2);
  file.Add(u"Open...", 3);
  // The reference is used again after later calls add and insert items beside this one, so an item
  // must keep its address while its parent's list changes.
  TMenuItem& save_as = file.Add(u"Save &As", -1);
  save_as.Add(u"Plain Text", 2);
  // Inserting at 0 moves Open to 1 and Save As to 2, and the line added next lands at 3. The
  // indexes used below count on this.
  file.Insert(0, u"New...", 8);
  file.Add(u"-");
  TMenuItem& edit = menu.Items().Add(u"&Edit", -2);
  edit.Add(u"Cut && Paste", 22);

  EXPECT_EQ(file.Items(0).Tag, 8);
  EXPECT_EQ(save_as.Parent(), &file);
  EXPECT_TRUE(file.Items(3).IsLine());
  // The search looks past the hotkey mark, so "File" finds the caption "&File".
  EXPECT_EQ(menu.Items().Find(u"File"), &file);
  EXPECT_EQ(edit.Find(u"Cut && Paste")->Tag, 22);
  // StripHotkey gives the text as a reader sees it: the lone & goes and the pair becomes one.
  // WithoutHotkeyMark leaves the pair doubled, for text that will be drawn by the same rules
  // again.
  EXPECT_EQ(StripHotkey(u"Cut && &Paste"), u"Cut & Paste");
  EXPECT_EQ(WithoutHotkeyMark(u"Cut && &Paste"), u"Cut && Paste") << "shown, it still reads one &";
  // Read from the left, the first two & are a pair and stay, the third marks F and goes, and the
  // one at the end marks nothing and goes too.
  EXPECT_EQ(WithoutHotkeyMark(u"&&&File&"), u"&&File");
  EXPECT_EQ(menu.Items().FindByTag(2)->Caption, u"Plain Text");
  EXPECT_EQ(menu.Items().FindByTag(99), nullptr);

  std::vector<int32_t> tags;
  menu.Items().ForEachItem([&](TMenuItem& item) { tags.push_back(item.Tag); });
  // Each item comes before its sub-items, and the root itself is not visited. Plain Text (2)
  // therefore follows Save As (-1), and the 0 is the line, which was added without a tag.
  EXPECT_THAT(tags, ElementsAre(-2, 8, 3, -1, 2, 0, -2, 22));

  file.Delete(2);  // Save As and what is below it
  EXPECT_EQ(menu.Items().FindByTag(2), nullptr);
  // Three items are left after the deletion, so both 5 and 9 lie outside the list.
  EXPECT_THROW(file.Delete(5), std::out_of_range);
  EXPECT_THROW(file.Insert(9), std::out_of_range);
}

class ShortCutDispatchTest : public ::testing::Test {
protected:
  ShortCutDispatchTest() {
    form.Menu = &menu;
    TMenuItem& edit = menu.Items().Add(u"&Edit", -2);
    copy.OnClick = [this] { log.push_back("copy"); };
    edit_box.SetParent(&form);
    edit_box.OnKeyDown = [this](uint16_t& key, TShiftState) { log.push_back("edit key " + std::to_string(key)); };
    edit_box.SetFocus();
    (void)edit;
  }
  TForm form;
  TMainMenu menu;
  // This refers to an item inside menu, so menu must be declared first. It is set before the
  // constructor's body runs, which makes Copy a top-level item ahead of Edit.
  TMenuItem& copy = menu.Items().Add(u"Copy", 22, ShortCut('C', ssCtrl));
  TEdit edit_box;
  std::vector<std::string> log;
};

TEST_F(ShortCutDispatchTest, TheMenuHearsItsShortcutBeforeTheFocusedControl) {
  EXPECT_TRUE(form.DispatchKeyDown('C', ssCtrl));
  // The same key without Ctrl matches no shortcut and goes on to the edit box, which logs 67, the
  // code of 'C'.
  form.DispatchKeyDown('C', 0);
  EXPECT_THAT(log, ElementsAre("copy", "edit key 67"));
}

TEST_F(ShortCutDispatchTest, HiddenOrDisabledItemsAndTheirSubItemsDoNotAnswer) {
  copy.Enabled = false;
  form.DispatchKeyDown('C', ssCtrl);
  // Enabled is set back before Visible is cleared, so each state is shown to silence the item by
  // itself.
  copy.Enabled = true;
  copy.Visible = false;
  form.DispatchKeyDown('C', ssCtrl);
  EXPECT_THAT(log, ElementsAre("edit key 67", "edit key 67"));

  TMenuItem& sub = menu.Items().Add(u"Sub", -1);
  TMenuItem& deep = sub.Add(u"Deep", 5, ShortCut(VK_F1, 0));
  deep.OnClick = [this] { log.push_back("deep"); };
  sub.Enabled = false;
  // The deep item is itself enabled and visible. Its disabled parent alone keeps it from being
  // found.
  EXPECT_EQ(menu.FindShortCut(deep.ShortCut), nullptr);
  sub.Enabled = true;
  EXPECT_EQ(menu.FindShortCut(deep.ShortCut), &deep);
}

TEST_F(ShortCutDispatchTest, APopupMenuOfTheFocusedControlAnswersToo) {
  TPopupMenu popup;
  popup.Items().Add(u"Mark", 18, ShortCut(VK_F1 + 4, ssAlt)).OnClick = [this] { log.push_back("mark"); };
  // A key of both menus means what the focused control's menu says.
  popup.Items().Add(u"Copy word", 19, ShortCut('C', ssCtrl)).OnClick = [this] { log.push_back("copy word"); };
  // From here Ctrl+C is in both menus. The log below has "copy word" and no "copy", so the main
  // menu is not asked once the pop-up has answered.
  edit_box.PopupMenu = &popup;
  EXPECT_TRUE(form.DispatchKeyDown(VK_F1 + 4, ssAlt));
  EXPECT_TRUE(form.DispatchKeyDown('C', ssCtrl));
  bool popped = false;
  popup.OnPopup = [&] { popped = true; };
  popup.Popup(30, 40);
  EXPECT_TRUE(popped);
  EXPECT_EQ(popup.PopupX(), 30);
  EXPECT_THAT(log, ElementsAre("mark", "copy word"));
}

// A screen whose focused widget edits with its own keys hands the form
// only the shortcuts: the order is the same there.
TEST_F(ShortCutDispatchTest, AShortcutClicksOneItemTheFocusedControlsMenuFirst) {
  TPopupMenu popup;
  popup.Items().Add(u"Copy word", 19, ShortCut('C', ssCtrl)).OnClick = [this] { log.push_back("copy word"); };
  edit_box.PopupMenu = &popup;
  EXPECT_TRUE(form.DispatchShortCut('C', ssCtrl));
  edit_box.PopupMenu = nullptr;
  EXPECT_TRUE(form.DispatchShortCut('C', ssCtrl)) << "without the pop-up, the main menu has the key";
  // Neither menu has Ctrl+V. The call only reports that, and the edit box is not given the key: no
  // "edit key" entry follows.
  EXPECT_FALSE(form.DispatchShortCut('V', ssCtrl));
  EXPECT_THAT(log, ElementsAre("copy word", "copy"));
}

TEST_F(ShortCutDispatchTest, FocusMovesWithEnterAndExitAndForgetsControlsThatGo) {
  auto other = std::make_unique<TEdit>();
  other->SetParent(&form);
  other->OnEnter = [this] { log.push_back("enter other"); };
  edit_box.OnExit = [this] { log.push_back("exit edit"); };
  EXPECT_TRUE(other->SetFocus());
  EXPECT_TRUE(other->Focused());
  EXPECT_FALSE(edit_box.Focused());
  // The focused control is destroyed while the form lives on. The form must drop its pointer to
  // it, and the focus does not fall back to the first edit box.
  other.reset();
  EXPECT_EQ(form.ActiveControl(), nullptr);
  EXPECT_THAT(log, ElementsAre("exit edit", "enter other"));
}

}  // namespace
}  // namespace qm::platform
