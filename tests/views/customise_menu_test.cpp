// Customisable menu lists: lookups, ordering, the caption/shortcut rule and
// rebuilding a menu and a tool bar from a list.
#include "views/customise_menu.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/window/keys.h"
#include "platform/window/panel.h"

namespace qm::views {
namespace {

using platform::TextToShortCut;
using platform::TMainMenu;
using platform::TMenuItem;

// A menu of loose items with the list of them, as the data module keeps it.
class CustomiseMenuTest : public ::testing::Test {
protected:
  // Adds an item to fMenu and an entry for it to fList, so entries stand in the order of the
  // calls. The entry has its own copy of the tag beside the pointer, and the returned reference
  // lets a test change the item afterwards without touching the entry.
  TMenuItem& Item(const std::u16string& caption, int32_t tag, const std::u16string& shortcut,
                  int32_t image = -1) {
    TMenuItem& item = fMenu.Items().Add(caption, tag, TextToShortCut(shortcut));
    item.ImageIndex = image;
    fList.AddOne({&item, tag});
    return item;
  }

  // Must be declared before fList: members are destroyed in reverse order, so the entries go
  // before the items they point to.
  TMainMenu fMenu;
  TCustomisableMenuItemsList fList;
};

TEST_F(CustomiseMenuTest, LookupsAndOutOfRangeEntries) {
  Item(u"Copy", 22, u"Ctrl+C");
  Item(u"Zap", 11, u"Ctrl+Z");
  EXPECT_EQ(fList.CaptionIndexOf(u"Zap"), 1);
  EXPECT_EQ(fList.CaptionIndexOf(u"zap"), -1);
  EXPECT_EQ(fList.GetTagNum(0), 22);
  // Two entries make 2 the first index past the end. An index out of range gives nullptr for the
  // item and 0 for the tag, so a tag of 0 alone doesn't prove that an entry exists.
  EXPECT_EQ(fList.GetMenuItem(2), nullptr);
  EXPECT_EQ(fList.GetTagNum(-1), 0);
  fList.Clear();
  EXPECT_EQ(fList.Count(), 0);
}

// The command number an entry keeps may differ from its item's own Tag.
TEST_F(CustomiseMenuTest, FindsByTagAndCaptionAndCopiesEntriesByCaption) {
  Item(u"Copy", 22, u"Ctrl+C");
  // The item's Tag is changed after its entry was made, so the entry still says 11 while the item
  // says 99. The two tables below tell which of the two numbers each lookup uses.
  Item(u"Zap", 11, u"Ctrl+Z").Tag = 99;
  const struct {
    const char16_t* caption;
    int32_t command;
  } captions[] = {{u"Zap", 11}, {u"Copy", 22}, {u"zap", -1}, {u"", -1}};
  // The answer is the entry's command number, not an index: Zap gives 11 and not 99. The match is
  // case-sensitive, and -1 means no such caption.
  for (const auto& c : captions) EXPECT_EQ(fList.TagIndexOfACaption(c.caption), c.command) << c.command;
  const struct {
    int32_t tag;
    int index;
  } tags[] = {{22, 0}, {99, 1}, {11, -1}};
  // This lookup goes by the item's own Tag, so 99 is found at index 1 and the entry's 11 is not
  // found.
  for (const auto& c : tags) EXPECT_EQ(fList.TagIndexOf(c.tag), c.index) << c.tag;

  TCustomisableMenuItemsList chosen;
  chosen.AddAString(u"Zap", fList);
  // A caption the source list lacks adds nothing, not even an empty entry, so the count stays at
  // 1.
  chosen.AddAString(u"Absent", fList);
  ASSERT_EQ(chosen.Count(), 1);
  // The new entry points to the same menu item as the source entry and takes over its command
  // number, 11.
  EXPECT_EQ(chosen.GetMenuItem(0), fList.GetMenuItem(1));
  EXPECT_EQ(chosen.GetTagNum(0), 11);
}

TEST_F(CustomiseMenuTest, SortsByCaptionIgnoringCase) {
  Item(u"zap", 11, u"");
  Item(u"Copy", 22, u"");
  Item(u"alphabetical", 96, u"");
  // Plain code order would put "Copy" first, since capitals come before small letters; ignoring
  // case gives alphabetical, Copy, zap.
  fList.SortByCaption();
  EXPECT_EQ(fList.GetTagNum(0), 96);
  EXPECT_EQ(fList.GetTagNum(1), 22);
  EXPECT_EQ(fList.GetTagNum(2), 11);
}

TEST_F(CustomiseMenuTest, ReconcilesCaptionAndShortcutTexts) {
  // Ctrl+C is deliberately given to Paste and not to Copy, so that a text can claim a shortcut
  // which belongs to another item.
  Item(u"Copy", 22, u"Ctrl+K");
  Item(u"Paste", 23, u"Ctrl+C");
  Item(u"Zap", 11, u"Ctrl+Z");
  Item(u"Mark", 18, u"");
  struct TCase {
    std::u16string text;
    std::u16string expected;
  };
  // When the caption belongs to an item, that item's shortcut replaces whatever the text claims.
  // When it doesn't, the claimed shortcut stays only if no item in the list holds it.
  for (const TCase& c : std::vector<TCase>{
           {u"Copy:Ctrl+C", u"Copy:Ctrl+K"},  // held by Paste; Copy has its own
           {u"Zap:Ctrl+Z", u"Zap:Ctrl+Z"},    // agrees with the item
           {u"Zap:Ctrl+C", u"Zap:Ctrl+Z"},
           {u"Unknown:Ctrl+C", u"Unknown"},   // another item's shortcut is dropped
           {u"Unknown:Ctrl+Q", u"Unknown:Ctrl+Q"},
           {u"Mark:Ctrl+Q", u"Mark:"},        // the item has no shortcut
           {u"Unknown:Nonsense", u"Unknown"}, // unreadable: as none, which Mark has
           {u"Copy:", u"Copy:"},              // separator last: unchanged
           {u"Copy", u"Copy"},                // no separator: unchanged
       }) {
    // The text is rewritten in place, so each case works on a copy.
    std::u16string text = c.text;
    ReconcileMenuCaptionShortcut(u':', text, fList);
    EXPECT_EQ(text, c.expected) << std::string(c.text.begin(), c.text.end());
  }
}

TEST_F(CustomiseMenuTest, VisitsEveryItemOfTheOwnersMenusToAnyDepth) {
  platform::TComponent owner;
  auto& menu = owner.Create<TMainMenu>();
  TMenuItem& file = menu.Items().Add(u"File", -2);
  TMenuItem& save_as = file.Add(u"Save As", -1);
  save_as.Add(u"XML", 24);
  file.Add(u"Open", 3);
  std::vector<int32_t> tags;
  ForEachMenuItemOf(owner, [&](TMenuItem& item) { tags.push_back(item.Tag); });
  // A parent comes before its children, and a submenu is finished before the next sibling: XML
  // (24) precedes Open (3). Items that only open a submenu are visited too.
  EXPECT_EQ(tags, (std::vector<int32_t>{-2, -1, 24, 3}));
}

TEST_F(CustomiseMenuTest, RebuildsMenuAndReusesToolbarButtonsByTag) {
  Item(u"Copy", 22, u"Ctrl+C", 5);
  Item(u"Zap", 11, u"Ctrl+Z");  // no image: no button
  Item(u"Find", 16, u"", 7);
  platform::TPanel toolbar;
  toolbar.SetBounds(0, 0, 400, 30);
  TMainMenu popup;
  // An item left from an earlier build has to disappear; the count of 3 below fails if it stays.
  popup.Items().Add(u"stale", 99);
  TTaggedButtons buttons;
  std::vector<int32_t> clicked;
  auto on_click = [&](int32_t tag) { clicked.push_back(tag); };

  BuildMenuAndToolbarFromItems(popup, &toolbar, 96, buttons, fList, on_click);
  ASSERT_EQ(popup.Items().Count(), 3);
  EXPECT_EQ(popup.Items().Items(0).Caption, u"Copy");
  EXPECT_EQ(popup.Items().Items(0).ShortCut, TextToShortCut(u"Ctrl+C"));
  EXPECT_EQ(popup.Items().Items(2).ImageIndex, 7);
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0].first, 22);
  // The height follows the panel's 30 pixels set above.
  EXPECT_EQ(buttons[0].second->Width(), 72);
  EXPECT_EQ(buttons[0].second->Height(), 30);
  EXPECT_EQ(buttons[1].second->Hint, u"Find");
  // Menu and button positions differ because Zap has no button: menu item 1 is Zap (11), while
  // button 1 is Find (16). Both report through the same callback.
  popup.Items().Items(1).Click();
  buttons[1].second->Click();
  EXPECT_EQ(clicked, (std::vector<int32_t>{11, 16}));

  // The pairs are kept for comparison after the second build. Equal pairs mean the same buttons
  // serve again, and the control count shows that no others were added to the panel.
  const TTaggedButtons first = buttons;
  BuildMenuAndToolbarFromItems(popup, &toolbar, 96, buttons, fList, on_click);
  EXPECT_EQ(toolbar.ControlCount(), 2);
  EXPECT_EQ(buttons, first);
  EXPECT_EQ(popup.Items().Count(), 3);
}

}  // namespace
}  // namespace qm::views
