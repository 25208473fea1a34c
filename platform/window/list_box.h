// TListBox and TCheckListBox: a column of items from Items (texts with
// objects). One item is ItemIndex (-1: none); with MultiSelect any number
// are Selected, and SelCount counts them. The choice stays with its item
// when the list is sorted or items are added or removed before it. The
// program's changes of the choice fire nothing; the user's (ClickItem,
// the arrow keys) fire OnClick. Owner-drawn lists leave drawing each item
// to OnDrawItem, and variable ones ask OnMeasureItem for each height.
// TopIndex is the item the program scrolled to the top; the screen shows it
// there as far as the items below it fill the list, and the user's
// scrolling moves it.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/window/control.h"
#include "platform/window/string_list.h"

namespace qm::platform {

enum class TListBoxStyle : uint8_t { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };

// How an owner-drawn item stands: bits that may be combined.
using TOwnerDrawState = uint8_t;
inline constexpr TOwnerDrawState odSelected = 0x01;
inline constexpr TOwnerDrawState odFocused = 0x02;
inline constexpr TOwnerDrawState odDisabled = 0x04;

class TListBox : public TControl {
public:
  TListBox();

  TStrings Items;
  TListBoxStyle Style = TListBoxStyle::lbStandard;
  int32_t ItemHeight = 16;

  int32_t ItemIndex() const;
  // Chooses the item (-1: none); without MultiSelect it becomes the only
  // selected one. False, with nothing changed, out of -1 .. Count() - 1.
  bool SetItemIndex(int32_t index);

  int32_t TopIndex() const { return fTopIndex; }
  // False, with nothing changed, out of 0 .. Count() - 1 (0 in an empty list).
  bool SetTopIndex(int32_t index);

  bool MultiSelect() const { return fMultiSelect; }
  // Switching it off keeps only the chosen item selected.
  void SetMultiSelect(bool multi_select);
  // Raise std::out_of_range for an item that is not there.
  bool Selected(int32_t index) const;
  // Without MultiSelect, selecting an item chooses it and unselecting the
  // chosen one leaves none.
  void SetSelected(int32_t index, bool selected);
  int32_t SelCount() const;
  void ClearSelection();
  void SelectAll();

  bool Sorted() const { return Items.Sorted(); }
  void SetSorted(bool sorted) { Items.SetSorted(sorted); }

  // A click on the item: Ctrl toggles it, Shift selects the run from the
  // item last clicked (with MultiSelect); then OnClick.
  void ClickItem(int32_t index, TShiftState shift = 0);

  std::function<void(TControl& Control, int32_t Index, TRect Rect, TOwnerDrawState State)> OnDrawItem;
  std::function<void(TControl& Control, int32_t Index, int32_t& Height)> OnMeasureItem;
  // The height of the item: ItemHeight, or OnMeasureItem's answer for a
  // variable list.
  int32_t ItemHeightOf(int32_t index);

protected:
  static constexpr uint32_t kSelectedFlag = 0x01;
  static constexpr uint32_t kChosenFlag = 0x02;

  void SetFlag(int32_t index, uint32_t flag, bool on);
  bool HasFlag(int32_t index, uint32_t flag) const;
  // Up and Down move the choice as a click would.
  void DoKeyDown(uint16_t& key, TShiftState shift) override;
  void Paint(TCanvas& canvas, const TRect& area) override;
  // The plain look of one item: the text on the selection colour when
  // selected; a check list puts its mark before it.
  virtual void PaintItem(TCanvas& canvas, int32_t index, const TRect& rect, TOwnerDrawState state);
  void PaintItemText(TCanvas& canvas, const TRect& rect, TOwnerDrawState state, const std::u16string& text);

private:
  // The first item painted in a list of that height: TopIndex, or an
  // earlier one where the items from it on leave room at the bottom.
  int32_t FirstShownItem(int32_t height);

  int32_t fAnchor = -1;
  int32_t fTopIndex = 0;
  bool fMultiSelect = false;
};

class TCheckListBox : public TListBox {
public:
  // Raise std::out_of_range for an item that is not there.
  bool Checked(int32_t index) const;
  // OnClickCheck does not follow the program's changes.
  void SetChecked(int32_t index, bool checked);
  // A header item is a caption between items: it has no check box.
  bool Header(int32_t index) const;
  void SetHeader(int32_t index, bool header);
  TColor HeaderColor = clWindowText;
  TColor HeaderBackgroundColor = clBtnFace;

  // The user ticks the item's box: it toggles, then OnClickCheck.
  void ClickCheck(int32_t index);
  std::function<void()> OnClickCheck;

protected:
  // Space ticks the chosen item.
  void DoKeyPress(char16_t& key) override;
  void PaintItem(TCanvas& canvas, int32_t index, const TRect& rect, TOwnerDrawState state) override;

private:
  static constexpr uint32_t kCheckedFlag = 0x04;
  static constexpr uint32_t kHeaderFlag = 0x08;
};

}  // namespace qm::platform
