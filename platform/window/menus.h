// Menus: a tree of TMenuItem (each owns its sub-items), the main menu a
// form shows and pop-up menus. An item carries a command number in Tag, a
// caption whose '&' marks the access letter ("&&" is an '&' itself; "-"
// makes a separator), a shortcut, a check mark, an image number and its
// click handler. A menu finds the item that answers a shortcut for the
// form, which asks it before the focused control hears the key.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/component.h"
#include "platform/window/keys.h"
#include "platform/window/window_handles.h"

namespace qm::platform {

class TMenuItem : public TComponent {
public:
  std::u16string Caption;
  TShortCut ShortCut = 0;
  bool Checked = false;
  bool Visible = true;
  bool Enabled = true;
  int32_t ImageIndex = -1;
  int32_t HelpContext = 0;
  std::u16string Hint;
  std::function<void()> OnClick;

  // OnClick, when the item is enabled.
  virtual void Click();
  bool IsLine() const { return Caption == u"-"; }

  // The item above this one; nullptr for a menu's root and a loose item.
  TMenuItem* Parent() const { return fParent; }
  int Count() const { return static_cast<int>(fItems.size()); }
  // Raises std::out_of_range outside 0 .. Count() - 1.
  TMenuItem& Items(int index) const;
  // A new sub-item at the end (Add) or before index (Insert; std::out_of_range
  // outside 0 .. Count()).
  TMenuItem& Add(std::u16string caption = {}, int32_t tag = 0, TShortCut shortcut = 0);
  TMenuItem& Insert(int index, std::u16string caption = {}, int32_t tag = 0, TShortCut shortcut = 0);
  // Destroys the sub-item and everything below it.
  void Delete(int index);
  void Clear();
  int IndexOf(const TMenuItem& item) const;
  // The first sub-item (direct ones only) whose caption without its '&'
  // marks is caption; nullptr when none is.
  TMenuItem* Find(const std::u16string& caption) const;
  // The first item below this one with that tag, depth-first with parents
  // before their sub-items; nullptr when none has it.
  TMenuItem* FindByTag(int32_t tag) const;
  // Calls visit for every item below this one, depth-first, parents first.
  void ForEachItem(const std::function<void(TMenuItem&)>& visit) const;

private:
  TMenuItem* fParent = nullptr;
  std::vector<std::unique_ptr<TMenuItem>> fItems;
};

class TMenu : public TComponent {
public:
  TMenuItem& Items() { return fItems; }
  const TMenuItem& Items() const { return fItems; }

  // Updates are counted so that changes of many items can be grouped.
  void BeginUpdate() { ++fUpdating; }
  void EndUpdate();
  bool Updating() const { return fUpdating > 0; }

  // The first item with that shortcut that is visible and enabled, and
  // whose items above are too: a command hidden for the list on show does
  // not run from its key either. nullptr when none.
  TMenuItem* FindShortCut(TShortCut shortcut) const;
  // Clicks the item that answers the key; false when none does.
  bool IsShortCut(uint16_t key, TShiftState shift);

private:
  TMenuItem fItems;
  int fUpdating = 0;
};

class TMainMenu : public TMenu {};

class TPopupMenu : public TMenu {
public:
  // OnPopup, then the menu stands at (x, y) on the screen for the user to
  // choose from.
  void Popup(int32_t x, int32_t y);
  // Where the menu was last shown.
  int32_t PopupX() const { return fPopupX; }
  int32_t PopupY() const { return fPopupY; }
  // The control a right click opened the menu over (the menu may be that
  // of a control it stands on); set before OnPopup, 0 when none.
  TWindowHandle PopupComponent = 0;
  std::function<void()> OnPopup;

private:
  int32_t fPopupX = 0;
  int32_t fPopupY = 0;
};

// The caption without its '&' marks ("&&" gives '&').
std::u16string StripHotkey(const std::u16string& caption);
// The caption without the mark of its hotkey: a literal "&&" stays, so that
// the caption, shown, still reads one "&" ("Cut && &Paste": "Cut && Paste").
std::u16string WithoutHotkeyMark(const std::u16string& caption);

}  // namespace qm::platform
