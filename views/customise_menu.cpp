// Customisable menu lists, the caption/shortcut rule and menu rebuilding.
#include "views/customise_menu.h"

#include <algorithm>
#include <cwctype>

#include "platform/window/keys.h"

namespace qm::views {

using platform::TMenu;
using platform::TMenuItem;

namespace {

// Keeps lists of menu items paired with command numbers, searches and sorts them by caption, and
// builds a menu and tool bar from them. The lists hold plain pointers to items owned elsewhere, so
// an item must outlive the lists that name it. Searches run from first to last and pass over
// entries without an item. A click on a rebuilt menu item or a new button reaches the caller's
// callback with the entry's command number, not with the source item's own Tag.
char16_t Folded(char16_t c) { return static_cast<char16_t>(std::towlower(static_cast<wint_t>(c))); }

const TMenuItem* ItemWhere(const TCustomisableMenuItemsList& list,
                           const std::function<bool(const TMenuItem&)>& test) {
  for (int i = 0; i < list.Count(); ++i) {
    const TMenuItem* item = list.GetMenuItem(i);
    if (item != nullptr && test(*item)) return item;
  }
  return nullptr;
}

// Looks only at the bar's direct children; the cast passes over controls of other kinds, even when
// they carry the same Tag.
TGlowButton* ButtonTagged(platform::TControl& toolbar, int32_t tag) {
  for (int i = 0; i < toolbar.ControlCount(); ++i) {
    auto* button = dynamic_cast<TGlowButton*>(&toolbar.Controls(i));
    if (button != nullptr && button->Tag == tag) return button;
  }
  return nullptr;
}

TGlowButton& NewButton(platform::TControl& toolbar, int32_t ppi, const TMenuItem& item, int32_t tag,
                       const std::function<void()>& click) {
  auto& button = toolbar.Create<TGlowButton>();
  button.SetParent(&toolbar);
  button.Tag = tag;
  // The width follows the screen's resolution: at 96 ppi it is 96 * 3 / 4 = 72 pixels.
  button.SetBounds(0, 0, ppi * 3 / 4, toolbar.Height());
  button.Hint = item.Caption;
  button.ShowHint = true;
  button.OnClick = click;
  button.ImageIndex = item.ImageIndex;
  button.Caption = item.Caption;
  return button;
}

}  // namespace

int TCustomisableMenuItemsList::AddOne(const TMenuItemAndIntegerRec& e) {
  fHolders.push_back(std::make_unique<TMyMenuItemHolder>(TMyMenuItemHolder{e}));
  return Count() - 1;
}

int TCustomisableMenuItemsList::CaptionIndexOf(const std::u16string& aCaption) const {
  for (int i = 0; i < Count(); ++i) {
    if (fHolders[i]->data.m != nullptr && fHolders[i]->data.m->Caption == aCaption) return i;
  }
  return -1;
}

void TCustomisableMenuItemsList::AddAString(const std::u16string& s,
                                            const TCustomisableMenuItemsList& CustomisableMenuItems) {
  const int found = CustomisableMenuItems.CaptionIndexOf(s);
  // Copies the record, not the menu item, so both lists then point at the same item.
  if (found >= 0) AddOne(CustomisableMenuItems.fHolders[found]->data);
}

int TCustomisableMenuItemsList::TagIndexOf(int32_t aTag) const {
  for (int i = 0; i < Count(); ++i) {
    if (fHolders[i]->data.m != nullptr && fHolders[i]->data.m->Tag == aTag) return i;
  }
  return -1;
}

int32_t TCustomisableMenuItemsList::TagIndexOfACaption(const std::u16string& aCaption) const {
  const int found = CaptionIndexOf(aCaption);
  // The result is the command number and not a position, so it must not be passed to GetMenuItem.
  return found >= 0 ? fHolders[found]->data.tag_num : -1;
}

TMenuItem* TCustomisableMenuItemsList::GetMenuItem(int i) const {
  return i >= 0 && i < Count() ? fHolders[i]->data.m : nullptr;
}

int32_t TCustomisableMenuItemsList::GetTagNum(int i) const {
  return i >= 0 && i < Count() ? fHolders[i]->data.tag_num : 0;
}

void TCustomisableMenuItemsList::SortByCaption() {
  // Entries whose captions differ only in case keep their present order, because the sort is
  // stable. Each entry must have an item, as the comparison reads its caption unchecked.
  std::stable_sort(fHolders.begin(), fHolders.end(), [](const auto& a, const auto& b) {
    return CompareMenuItemsByCaption(*a, *b) < 0;
  });
}

int CompareMenuItemsByCaption(const TMyMenuItemHolder& a, const TMyMenuItemHolder& b) {
  const std::u16string& x = a.data.m->Caption;
  const std::u16string& y = b.data.m->Caption;
  auto [ix, iy] = std::mismatch(x.begin(), x.end(), y.begin(), y.end(),
                                [](char16_t p, char16_t q) { return Folded(p) == Folded(q); });
  // Past the common part, the shorter caption sorts first: "Copy" comes before "copy all".
  // Otherwise the first differing characters decide by folded code value, so "Edit" precedes
  // "exit" because d is below x.
  if (ix == x.end()) return iy == y.end() ? 0 : -1;
  if (iy == y.end()) return 1;
  return Folded(*ix) < Folded(*iy) ? -1 : 1;
}

void ForEachMenuItemOf(const platform::TComponent& owner,
                       const std::function<void(TMenuItem&)>& method) {
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    platform::TComponent& component = owner.Components(i);
    if (auto* menu = dynamic_cast<TMenu*>(&component)) {
      menu->Items().ForEachItem(method);
    } else if (auto* item = dynamic_cast<TMenuItem*>(&component)) {
      method(*item);
      item->ForEachItem(method);
    }
  }
}

void ReconcileMenuCaptionShortcut(char16_t separator, std::u16string& text,
                                  const TCustomisableMenuItemsList& list) {
  const std::size_t at = text.find(separator);
  // A leading separator is not caught here; it gives an empty caption.
  if (at == std::u16string::npos || at + 1 == text.size()) return;
  const std::u16string caption = text.substr(0, at);
  const platform::TShortCut shortcut = platform::TextToShortCut(text.substr(at + 1));

  const TMenuItem* other = ItemWhere(list, [&](const TMenuItem& item) {
    return item.ShortCut == shortcut && item.Caption != caption;
  });
  // Both searches use the caption and shortcut cut out above, so the order is safe to follow: this
  // drops the shortcut, and the next step may put another in. With "=" as separator, "Copy=Ctrl+C"
  // becomes "Copy" if Paste has Ctrl+C, then "Copy=Ctrl+Ins" if Copy's item has that.
  if (other != nullptr) text = caption;
  const TMenuItem* owner = ItemWhere(list, [&](const TMenuItem& item) {
    return item.Caption == caption && item.ShortCut != shortcut;
  });
  if (owner != nullptr) text = caption + separator + platform::ShortCutToText(owner->ShortCut);
}

void BuildMenuAndToolbarFromItems(TMenu& menu, platform::TControl* toolbar, int32_t ppi,
                                  TTaggedButtons& buttons, const TCustomisableMenuItemsList& items,
                                  const std::function<void(int32_t)>& onClick) {
  buttons.clear();
  // The menu is emptied before the sources are read, so the entries should point at items kept
  // elsewhere.
  menu.Items().Clear();
  for (int i = 0; i < items.Count(); ++i) {
    const TMenuItem* source = items.GetMenuItem(i);
    if (source == nullptr) continue;
    const int32_t tag = items.GetTagNum(i);
    // Captures copies of the callback and number, since clicks come long after this call has
    // returned. An empty callback makes the click do nothing.
    std::function<void()> click = [onClick, tag] { if (onClick) onClick(tag); };
    TMenuItem& item = menu.Items().Add(source->Caption, tag, source->ShortCut);
    item.OnClick = click;
    item.ImageIndex = source->ImageIndex;
    if (toolbar == nullptr || source->ImageIndex < 0) continue;
    TGlowButton* button = ButtonTagged(*toolbar, tag);
    // A button found by its Tag is reused as it stands; only a new one gets the click, caption and
    // image. Entries sharing a command number therefore share one button, and buttons lists it
    // once for each.
    if (button == nullptr) button = &NewButton(*toolbar, ppi, *source, tag, click);
    buttons.emplace_back(tag, button);
  }
}

}  // namespace qm::views
