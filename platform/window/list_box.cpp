// List boxes: the choice and the selection kept with the items, user
// clicks and keys, and drawing (plain or by the owner).
#include "platform/window/list_box.h"

#include <algorithm>

#include "platform/window/widget_painting.h"

namespace qm::platform {

// Keeps the choice and the selection as flag bits on the items themselves, so both stay with an
// item when others move around it; ItemIndex and SelCount scan for them. Clicks and arrow keys go
// through ClickItem, which ends in Click, while the program's setters change the bits without it.
// Painting starts at the item FirstShownItem works out and hands each one to OnDrawItem or
// PaintItem, which the check list overrides.
TListBox::TListBox() { Color = clWindow; }

bool TListBox::HasFlag(int32_t index, uint32_t flag) const { return (Items.Flags(index) & flag) != 0; }

void TListBox::SetFlag(int32_t index, uint32_t flag, bool on) {
  const uint32_t flags = Items.Flags(index);
  // Touches the one bit and keeps the rest, since a check list stores its check and header bits in
  // the same value.
  Items.SetFlags(index, on ? flags | flag : flags & ~flag);
}

int32_t TListBox::ItemIndex() const {
  for (int32_t i = 0; i < Items.Count(); ++i)
    if (HasFlag(i, kChosenFlag)) return i;
  return -1;
}

bool TListBox::SetItemIndex(int32_t index) {
  if (index < -1 || index >= Items.Count()) return false;
  for (int32_t i = 0; i < Items.Count(); ++i) {
    // Writing the bit on every item leaves at most one chosen; -1 matches no item and so clears
    // the choice.
    SetFlag(i, kChosenFlag, i == index);
    if (!fMultiSelect) SetFlag(i, kSelectedFlag, i == index);
  }
  return true;
}

bool TListBox::SetTopIndex(int32_t index) {
  if (index < 0 || index >= std::max(1, Items.Count())) return false;
  fTopIndex = index;
  return true;
}

void TListBox::SetMultiSelect(bool multi_select) {
  fMultiSelect = multi_select;
  // Choosing the same item again, now with fMultiSelect off, rewrites the selected bits to match
  // it; with nothing chosen, every item is unselected.
  if (!fMultiSelect) SetItemIndex(ItemIndex());
}

bool TListBox::Selected(int32_t index) const { return HasFlag(index, kSelectedFlag); }

void TListBox::SetSelected(int32_t index, bool selected) {
  if (fMultiSelect) {
    SetFlag(index, kSelectedFlag, selected);
    return;
  }
  // Unselecting an item that is not selected must do nothing, or it would drop the choice of
  // another item.
  if (selected)
    SetItemIndex(index);
  else if (Selected(index))
    SetItemIndex(-1);
}

int32_t TListBox::SelCount() const {
  int32_t count = 0;
  for (int32_t i = 0; i < Items.Count(); ++i) count += Selected(i) ? 1 : 0;
  return count;
}

void TListBox::ClearSelection() {
  for (int32_t i = 0; i < Items.Count(); ++i) SetFlag(i, kSelectedFlag, false);
  // With a single choice the chosen item goes too; a multi-select list keeps it.
  if (!fMultiSelect) SetItemIndex(-1);
}

void TListBox::SelectAll() {
  if (!fMultiSelect) return;
  for (int32_t i = 0; i < Items.Count(); ++i) SetFlag(i, kSelectedFlag, true);
}

void TListBox::ClickItem(int32_t index, TShiftState shift) {
  if (!Enabled || index < 0 || index >= Items.Count()) return;
  if (!fMultiSelect) {
    SetItemIndex(index);
  } else if ((shift & ssShift) && fAnchor >= 0 && fAnchor < Items.Count()) {
    // A Shift click leaves the anchor where it is, so the next one measures from the same item:
    // with the anchor at 5, a click on 2 selects 2 to 5, and then one on 8 selects 5 to 8.
    const auto [low, high] = std::minmax(fAnchor, index);
    for (int32_t i = 0; i < Items.Count(); ++i) SetFlag(i, kSelectedFlag, i >= low && i <= high);
    SetItemIndex(index);
  } else if (shift & ssCtrl) {
    SetFlag(index, kSelectedFlag, !Selected(index));
    // Moves only the choice here, so the item is chosen even when the toggle has just unselected
    // it.
    SetItemIndex(index);
    fAnchor = index;
  } else {
    for (int32_t i = 0; i < Items.Count(); ++i) SetFlag(i, kSelectedFlag, i == index);
    SetItemIndex(index);
    fAnchor = index;
  }
  Click();
}

void TListBox::DoKeyDown(uint16_t& key, TShiftState) {
  if (key != VK_UP && key != VK_DOWN) return;
  // With nothing chosen ItemIndex is -1: Down gives 0 and Up gives -2, which the clamp below turns
  // into 0. The shift state is not passed on, so in a multi-select list an arrow key selects just
  // the item it reaches.
  const int32_t moved = ItemIndex() + (key == VK_UP ? -1 : 1);
  key = 0;
  if (Items.Count() > 0) ClickItem(std::clamp(moved, 0, Items.Count() - 1));
}

int32_t TListBox::ItemHeightOf(int32_t index) {
  // A handler that leaves the height alone gets ItemHeight; a negative answer counts as 0.
  int32_t height = ItemHeight;
  if (Style == TListBoxStyle::lbOwnerDrawVariable && OnMeasureItem) OnMeasureItem(*this, index, height);
  return std::max(0, height);
}

int32_t TListBox::FirstShownItem(int32_t height) {
  // The clamp covers a top index left past the end after items were removed. The start then moves
  // back while whole items still fit: with five items of 16, a height of 64 and top index 3, items
  // 3 and 4 take 32, so painting starts at 1. fTopIndex itself stays as set.
  int32_t first = std::clamp(fTopIndex, 0, std::max(0, Items.Count() - 1));
  int32_t below = 0;
  for (int32_t i = first; i < Items.Count() && below < height; ++i) below += ItemHeightOf(i);
  while (first > 0 && below + ItemHeightOf(first - 1) <= height) below += ItemHeightOf(--first);
  return first;
}

void TListBox::Paint(TCanvas& canvas, const TRect& area) {
  PaintBox(canvas, area, Color);
  const int32_t chosen = ItemIndex();
  int32_t top = area.Top + 1;
  for (int32_t i = FirstShownItem(area.Bottom - area.Top - 2); i < Items.Count() && top < area.Bottom - 1; ++i) {
    const int32_t height = ItemHeightOf(i);
    // The last item may be cut at the bottom edge, but top advances by its full height, which ends
    // the loop.
    const TRect rect{area.Left + 1, top, area.Right - 1, std::min(top + height, area.Bottom - 1)};
    TOwnerDrawState state = 0;
    if (Selected(i)) state |= odSelected;
    if (i == chosen && Focused()) state |= odFocused;
    if (!Enabled) state |= odDisabled;
    // Set for each item, so a font left by drawing one does not carry over to the next.
    canvas.Font = Font;
    if (Style != TListBoxStyle::lbStandard && OnDrawItem)
      OnDrawItem(*this, i, rect, state);
    else
      PaintItem(canvas, i, rect, state);
    top += height;
  }
}

void TListBox::PaintItem(TCanvas& canvas, int32_t index, const TRect& rect, TOwnerDrawState state) {
  PaintItemText(canvas, rect, state, Items[index]);
}

void TListBox::PaintItemText(TCanvas& canvas, const TRect& rect, TOwnerDrawState state, const std::u16string& text) {
  TFont font = Font;
  if (state & odSelected) {
    canvas.Brush.Color = ColorToRGB(clHighlight);
    canvas.FillRect(rect);
    font.Color = clHighlightText;
  }
  PaintText(canvas, rect.Left + kTextMargin, rect.Top, text, font);
}

bool TCheckListBox::Checked(int32_t index) const { return HasFlag(index, kCheckedFlag); }

void TCheckListBox::SetChecked(int32_t index, bool checked) { SetFlag(index, kCheckedFlag, checked); }

bool TCheckListBox::Header(int32_t index) const { return HasFlag(index, kHeaderFlag); }

void TCheckListBox::SetHeader(int32_t index, bool header) { SetFlag(index, kHeaderFlag, header); }

void TCheckListBox::ClickCheck(int32_t index) {
  // The range test comes before Header, which raises for a missing item; the space bar passes -1
  // when nothing is chosen.
  if (!Enabled || index < 0 || index >= Items.Count() || Header(index)) return;
  SetChecked(index, !Checked(index));
  if (OnClickCheck) OnClickCheck();
}

void TCheckListBox::DoKeyPress(char16_t& key) {
  if (key != u' ') return;
  key = 0;
  ClickCheck(ItemIndex());
}

void TCheckListBox::PaintItem(TCanvas& canvas, int32_t index, const TRect& rect, TOwnerDrawState state) {
  // A header looks the same whatever its state: the selection colour is not used for it.
  if (Header(index)) {
    canvas.Brush.Color = ColorToRGB(HeaderBackgroundColor);
    canvas.FillRect(rect);
    TFont font = Font;
    font.Color = HeaderColor;
    PaintText(canvas, rect.Left + kTextMargin, rect.Top, Items[index], font);
    return;
  }
  PaintItemText(canvas, rect, state, (Checked(index) ? u"[x] " : u"[ ] ") + Items[index]);
}

}  // namespace qm::platform
