// Combo boxes: the choice, the text beside it, and the typed history.
#include "platform/window/combo_box.h"

#include <algorithm>

namespace qm::platform {

// Keeps the item index and the text of the box in step from both sides: SetItemIndex writes the
// chosen item's text, and TextStored looks up the index for text stored by other means.
// ChooseItem, which the arrow keys reach through DoKeyDown, adds the user's events to
// SetItemIndex.
bool TComboBox::SetItemIndex(int32_t index) {
  if (index < -1 || index >= Items.Count()) return false;
  fChoosing = true;
  Modified = false;
  StoreText(index < 0 ? std::u16string() : Items[index], false);
  fChoosing = false;
  fItemIndex = index;
  return true;
}

void TComboBox::SetSorted(bool sorted) {
  const int32_t chosen_index = ItemIndex();
  if (chosen_index < 0) {
    Items.SetSorted(sorted);
    return;
  }
  // Copied before sorting moves the items; the object helps tell apart items with equal text.
  const std::u16string chosen = Items[chosen_index];
  void* object = Items.Objects(chosen_index);
  Items.SetSorted(sorted);
  for (int32_t i = 0; i < Items.Count(); ++i)
    if (Items[i] == chosen && Items.Objects(i) == object) fItemIndex = i;
}

void TComboBox::ChooseItem(int32_t index) {
  if (!Enabled || index < 0 || index >= Items.Count()) return;
  SetItemIndex(index);
  if (OnChange) OnChange();
  if (OnSelect) OnSelect();
}

void TComboBox::AddTextToHistory() {
  const std::u16string text = Text();
  if (text.empty()) return;
  // Runs from the end, so a deletion does not shift the indexes still to be visited.
  for (int32_t i = Items.Count() - 1; i >= 0; --i)
    if (Items[i] == text) Items.Delete(i);
  if (Items.Sorted())
    Items.Add(text);
  else
    Items.Insert(0, text);
  if (MaxHistory > 0)
    while (Items.Count() > MaxHistory) Items.Delete(Items.Count() - 1);
  fItemIndex = Items.IndexOf(text);
}

bool TComboBox::AcceptsCharacter(char16_t key) const {
  return Style != TComboBoxStyle::csDropDownList && TCustomEdit::AcceptsCharacter(key);
}

void TComboBox::DoKeyDown(uint16_t& key, TShiftState shift) {
  if (key == VK_RETURN && AutoHistory) {
    AddTextToHistory();
    key = 0;
    return;
  }
  if (key != VK_UP && key != VK_DOWN) {
    if (Style != TComboBoxStyle::csDropDownList) TCustomEdit::DoKeyDown(key, shift);
    return;
  }
  const int32_t step = key == VK_UP ? -1 : 1;
  key = 0;
  // Clamping holds the ends: with 3 items, Down on 2 stays on 2, and from -1 either key gives 0.
  if (Items.Count() > 0) ChooseItem(std::clamp(ItemIndex() + step, 0, Items.Count() - 1));
}

void TComboBox::TextStored() {
  // SetItemIndex sets the index itself, where a lookup by text could name another equal item.
  if (!fChoosing) fItemIndex = Items.IndexOf(Text());
}

}  // namespace qm::platform
