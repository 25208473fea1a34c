// TComboBox: an edit with a drop-down list of Items. Choosing an item puts
// its text in the box; the program's choice fires nothing, the user's
// (ChooseItem, the arrow keys) fires OnChange and then OnSelect. Typing
// leaves ItemIndex on the item the text equals (case-insensitive), else
// -1. A drop-down list (csDropDownList) takes no typing. The history of
// typed entries is the item list itself: AddTextToHistory puts the text
// at the top (once), keeping at most MaxHistory items when that is set,
// and with AutoHistory Enter does it.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/window/edit.h"
#include "platform/window/string_list.h"

namespace qm::platform {

enum class TComboBoxStyle : uint8_t { csDropDown, csDropDownList };

class TComboBox : public TCustomEdit {
public:
  TStrings Items;
  TComboBoxStyle Style = TComboBoxStyle::csDropDown;

  int32_t ItemIndex() const { return fItemIndex < Items.Count() ? fItemIndex : -1; }
  // -1 empties the box. False, with nothing changed, out of
  // -1 .. Count() - 1.
  bool SetItemIndex(int32_t index);
  bool Sorted() const { return Items.Sorted(); }
  // Sorting moves the chosen item; the choice follows it.
  void SetSorted(bool sorted);

  // The user picks the item from the drop-down list.
  void ChooseItem(int32_t index);
  std::function<void()> OnSelect;

  bool AutoHistory = false;
  int32_t MaxHistory = 0;
  // Nothing for an empty text.
  void AddTextToHistory();

protected:
  bool AcceptsCharacter(char16_t key) const override;
  void DoKeyDown(uint16_t& key, TShiftState shift) override;
  void TextStored() override;

private:
  int32_t fItemIndex = -1;
  bool fChoosing = false;
};

}  // namespace qm::platform
