// Menu trees, shortcut lookup and pop-up menus.
#include "platform/window/menus.h"

#include <stdexcept>

namespace qm::platform {

// Holds a menu as a tree whose items own their sub-items, and answers keys by walking it. Add goes
// through Insert, the one place that makes a sub-item and sets its parent. Searches by tag and by
// shortcut go depth-first and stop at the first match, so the order of the items decides between
// duplicates. IsShortCut packs the key into a shortcut, finds its item and clicks it.
void TMenuItem::Click() {
  if (Enabled && OnClick) OnClick();
}

TMenuItem& TMenuItem::Items(int index) const {
  if (index < 0 || index >= Count())
    throw std::out_of_range("menu index " + std::to_string(index) + " out of range");
  return *fItems[static_cast<size_t>(index)];
}

TMenuItem& TMenuItem::Add(std::u16string caption, int32_t tag, TShortCut shortcut) {
  return Insert(Count(), std::move(caption), tag, shortcut);
}

TMenuItem& TMenuItem::Insert(int index, std::u16string caption, int32_t tag, TShortCut shortcut) {
  if (index < 0 || index > Count())
    throw std::out_of_range("menu index " + std::to_string(index) + " out of range");
  auto item = std::make_unique<TMenuItem>();
  item->Caption = std::move(caption);
  item->Tag = tag;
  item->ShortCut = shortcut;
  item->fParent = this;
  // Taken before the move empties item. The object stays where it is on the heap, so the reference
  // holds while fItems grows, until the item is deleted.
  TMenuItem& made = *item;
  fItems.insert(fItems.begin() + index, std::move(item));
  return made;
}

void TMenuItem::Delete(int index) {
  Items(index);  // checks the index
  fItems.erase(fItems.begin() + index);
}

void TMenuItem::Clear() { fItems.clear(); }

int TMenuItem::IndexOf(const TMenuItem& item) const {
  for (int i = 0; i < Count(); ++i)
    if (fItems[static_cast<size_t>(i)].get() == &item) return i;
  return -1;
}

TMenuItem* TMenuItem::Find(const std::u16string& caption) const {
  // Both captions lose their marks, so "&Open" finds an item captioned "O&pen".
  const std::u16string wanted = StripHotkey(caption);
  for (const auto& item : fItems)
    if (StripHotkey(item->Caption) == wanted) return item.get();
  return nullptr;
}

TMenuItem* TMenuItem::FindByTag(int32_t tag) const {
  for (const auto& item : fItems) {
    if (item->Tag == tag) return item.get();
    if (TMenuItem* below = item->FindByTag(tag)) return below;
  }
  return nullptr;
}

void TMenuItem::ForEachItem(const std::function<void(TMenuItem&)>& visit) const {
  for (const auto& item : fItems) {
    // Runs before the sub-items are walked, so visit may change those, but adding or removing
    // items beside this one would break the loop.
    visit(*item);
    item->ForEachItem(visit);
  }
}

void TMenu::EndUpdate() {
  // An EndUpdate without its BeginUpdate is ignored, so the count does not go below 0.
  if (fUpdating > 0) --fUpdating;
}

namespace {

TMenuItem* FindAnsweringItem(const TMenuItem& parent, TShortCut shortcut) {
  for (int i = 0; i < parent.Count(); ++i) {
    TMenuItem& item = parent.Items(i);
    // Passing over the item passes over everything below it too.
    if (!item.Visible || !item.Enabled) continue;
    if (item.ShortCut == shortcut) return &item;
    if (TMenuItem* below = FindAnsweringItem(item, shortcut)) return below;
  }
  return nullptr;
}

}  // namespace

TMenuItem* TMenu::FindShortCut(TShortCut shortcut) const {
  // Items without a shortcut hold 0, so a search for 0 would find the first of them.
  return shortcut == 0 ? nullptr : FindAnsweringItem(fItems, shortcut);
}

bool TMenu::IsShortCut(uint16_t key, TShiftState shift) {
  TMenuItem* item = FindShortCut(ShortCut(key, shift));
  if (item == nullptr) return false;
  item->Click();
  return true;
}

void TPopupMenu::Popup(int32_t x, int32_t y) {
  // Stored before OnPopup runs, so its handler can already read the new position.
  fPopupX = x;
  fPopupY = y;
  if (OnPopup) OnPopup();
}

std::u16string WithoutHotkeyMark(const std::u16string& caption) {
  std::u16string kept;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&') {
      // Adds the first '&' of a pair and steps to the second, which is added after the block; a
      // single one, even at the end, is dropped.
      if (i + 1 < caption.size() && caption[i + 1] == u'&') kept += caption[i++];
      else continue;
    }
    kept += caption[i];
  }
  return kept;
}

std::u16string StripHotkey(const std::u16string& caption) {
  std::u16string stripped;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&') {
      // Steps onto the second '&' of a pair, so one is kept: "A&&B" gives "A&B".
      if (i + 1 < caption.size() && caption[i + 1] == u'&') ++i;
      else continue;
    }
    stripped += caption[i];
  }
  return stripped;
}

}  // namespace qm::platform
