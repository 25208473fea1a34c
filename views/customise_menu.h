// Customisable menus: the menu items the user may put on the pop-up menu of
// the lists or give shortcuts of their own, each with its command number;
// the rule that squares a stored "caption<separator>shortcut" text with the
// items; and the rebuilding of a menu and a tool bar from such a list.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/window/component.h"
#include "platform/window/control.h"
#include "platform/window/menus.h"
#include "views/glow_button.h"

namespace qm::views {

struct TMenuItemAndIntegerRec {
  platform::TMenuItem* m = nullptr;  // not owned
  int32_t tag_num = 0;
};

struct TMyMenuItemHolder {
  TMenuItemAndIntegerRec data;
};

class TCustomisableMenuItemsList {
public:
  int Count() const { return static_cast<int>(fHolders.size()); }
  // Appends a holder of e; its index.
  int AddOne(const TMenuItemAndIntegerRec& e);
  // Appends the item and command number of the first entry of
  // CustomisableMenuItems captioned exactly s; nothing when none is.
  void AddAString(const std::u16string& s, const TCustomisableMenuItemsList& CustomisableMenuItems);
  // The first entry whose item's caption is exactly aCaption; -1 if none.
  int CaptionIndexOf(const std::u16string& aCaption) const;
  // The first entry whose item's own Tag is aTag; -1 if none.
  int TagIndexOf(int32_t aTag) const;
  // The command number of the first entry captioned exactly aCaption; -1
  // if none.
  int32_t TagIndexOfACaption(const std::u16string& aCaption) const;
  // nullptr and 0 outside the list.
  platform::TMenuItem* GetMenuItem(int i) const;
  int32_t GetTagNum(int i) const;
  void Clear() { fHolders.clear(); }
  // Orders the entries by their items' captions, ignoring case.
  void SortByCaption();

private:
  std::vector<std::unique_ptr<TMyMenuItemHolder>> fHolders;
};

// Negative, zero or positive as a's item caption sorts before, with or
// after b's, case ignored.
int CompareMenuItemsByCaption(const TMyMenuItemHolder& a, const TMyMenuItemHolder& b);

// Calls method with every menu item the owner owns (through its menus and
// as loose items) and with all their sub-items, parents first.
void ForEachMenuItemOf(const platform::TComponent& owner,
                       const std::function<void(platform::TMenuItem&)>& method);

// Squares text, "caption<separator>shortcut", with the items of list: a
// shortcut that belongs to an item of another caption is dropped; a
// caption whose item has another shortcut takes that item's shortcut. A
// text without the separator, or ending with it, stays as it is.
void ReconcileMenuCaptionShortcut(char16_t separator, std::u16string& text,
                                  const TCustomisableMenuItemsList& list);

// Command number and tool-bar button, as the tool bar was last built.
using TTaggedButtons = std::vector<std::pair<int32_t, TGlowButton*>>;

// Empties menu and refills it with one item per entry of items (the
// entry's caption, image and shortcut, Tag the command number, a click
// calling onClick with that number). With a tool bar, every entry that has
// an image also gets a button there: the bar's button of that Tag when
// there is one, else a new button ppi * 3 / 4 pixels wide. buttons
// is refilled with the pairs.
void BuildMenuAndToolbarFromItems(platform::TMenu& menu, platform::TControl* toolbar, int32_t ppi,
                                  TTaggedButtons& buttons, const TCustomisableMenuItemsList& items,
                                  const std::function<void(int32_t)>& onClick);

}  // namespace qm::views
