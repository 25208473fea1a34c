// TCustomRowCol and TCustomRowCols: sizes, flags, outline levels, line
// formats that reach the line's cells, and the line store.
#include "xlswriter/xls_row_col.h"

#include <algorithm>

#include "xlswriter/xls_cells.h"
#include "xlswriter/xls_format.h"
#include "xlswriter/xls_item_stores.h"

namespace qm::xlswriter {

// Holds what rows and columns have in common, and the store that finds them by index. Size and
// outline changes go through MarkChangedAndStore, which flags the line and calls Store. LineAt
// hands out a stored line or else a temporary one, so asking for a line does not by itself add it
// to the stored ones. Format changes and clearing also reach the sheet's cells, through the
// store's owner.
TCustomRowCol::TCustomRowCol(TCustomRowCols* AOwner, uint16_t AIndex,
                             TCommonWorkbookCellData* ACommonCellData)
    : TCustomXLSItem(AOwner, ACommonCellData), FIndex(AIndex) {}

TCustomRowCols* TCustomRowCol::Lines() const { return static_cast<TCustomRowCols*>(Owner()); }

void TCustomRowCol::MarkChangedAndStore() {
  FChanged = true;
  Store();
}

void TCustomRowCol::SetHidden(bool Value) {
  FHidden = Value;
  if (Value) MarkChangedAndStore();
}

void TCustomRowCol::IncOutlineLevel() {
  // At the limit the line is neither flagged nor stored, as nothing changed.
  if (FOutlineLevel >= kMaxOutlineLevel) return;
  ++FOutlineLevel;
  MarkChangedAndStore();
}

void TCustomRowCol::DecOutlineLevel() {
  if (FOutlineLevel == 0) return;
  --FOutlineLevel;
  MarkChangedAndStore();
}

void TCustomRowCol::ResetToDefaults() {
  // Pixels come first because the size is derived from them. The outline level is left as it is.
  FSizePx = DefaultSizePx();
  FSize = SizeFromPixels(FSizePx);
  FHidden = false;
  SetXFTableIndexField(CommonCellData()->XFTable->DefaultIndex());
}

void TCustomRowCol::SetSize(double Value) {
  // An equal value returns early, so FSizeChanged marks only a real change. TakeSize sets both
  // units together to keep them in step.
  if (Value != FSize) TakeSize(Value, PixelsFromSize(Value));
}

void TCustomRowCol::SetSizePx(int32_t Value) {
  if (Value != FSizePx) TakeSize(SizeFromPixels(Value), Value);
}

void TCustomRowCol::TakeSize(double ASize, int32_t ASizePx) {
  FSize = ASize;
  FSizePx = ASizePx;
  FSizeChanged = true;
  MarkChangedAndStore();
}

void TCustomRowCol::AssignLineData(const TLineData& AData) {
  SetSize(AData.Size);
  SetHidden(AData.Hidden);
  SetXFTableIndexField(AData.XFTableIndex);
  // The level is set directly, without MarkChangedAndStore, because Store is called below in any
  // case.
  if (AData.OutlineLevel != FOutlineLevel) {
    FOutlineLevel = AData.OutlineLevel;
    FChanged = true;
  }
  Store();
}

// Runs the change on the line first and then on each existing cell that HoldsCell accepts; no
// cells are created for it. The loop passes over all cells of the sheet, so its cost grows with
// the sheet and not with the line.
void TCustomRowCol::ApplyFormatChange(const TFormatChange& Change, bool ReachesCells) {
  Change(*this);
  TCustomRowCols* lines = Lines();
  // A line without a store, or a store without an owner, has no cells to reach.
  if (!ReachesCells || !lines || !lines->Owner()) return;
  TCells& cells = lines->Cells();
  for (int i = 0; i < cells.Count(); ++i) {
    TCell& cell = *cells.GetItemByIndex(i);
    if (HoldsCell(cell)) Change(cell);
  }
}

TCustomRowCols::TCustomRowCols(TSheetItemStores* AOwner, TCommonWorkbookCellData* ACommonWorkbookCellData)
    : TCustomXLSItems(AOwner, ACommonWorkbookCellData) {}

// The key is two bytes, low one first: index 258 gives 2 and 1. Either byte may be zero, so the
// key must be handled by its length and not as a zero-terminated string.
std::string TCustomRowCols::MakeKey(uint16_t AIndex) {
  return {static_cast<char>(AIndex & 0xFF), static_cast<char>(AIndex >> 8)};
}

std::string TCustomRowCols::GetItemKey(const TCustomXLSItem& AItem) const {
  // The unchecked cast relies on this store holding nothing but TCustomRowCol items.
  return MakeKey(static_cast<const TCustomRowCol&>(AItem).Index());
}

bool TCustomRowCols::Exists(uint16_t AIndex) const { return Find(AIndex) != nullptr; }

TCustomRowCol* TCustomRowCols::Find(uint16_t AIndex) const {
  return static_cast<TCustomRowCol*>(FindByKey(MakeKey(AIndex)));
}

TCustomRowCol* TCustomRowCols::GetItemByIndex(int Index) const {
  return static_cast<TCustomRowCol*>(TCustomXLSItems::GetItemByIndex(Index));
}

TCells& TCustomRowCols::Cells() const { return Owner()->Cells(); }

// Looks among the stored lines first, so a temporary line cannot hide a stored one. The temporary
// is reused when its index matches, and otherwise a new line takes its place; a reference to the
// earlier temporary should not be kept across such a call.
TCustomRowCol& TCustomRowCols::LineAt(uint16_t AIndex) {
  if (TCustomRowCol* stored = Find(AIndex)) return *stored;
  auto* temporary = static_cast<TCustomRowCol*>(TmpItem());
  if (temporary && temporary->Index() == AIndex) return *temporary;
  return static_cast<TCustomRowCol&>(*ReplaceTmpItem(MakeLine(AIndex)));
}

void TCustomRowCols::ClearLines(int32_t AFirst, int32_t ALast) {
  if (ALast < AFirst) return;
  for (int i = 0; i < Count(); ++i) {
    TCustomRowCol& line = *GetItemByIndex(i);
    // Only lines already in the store are reset; the others have no settings to undo.
    if (line.Index() >= AFirst && line.Index() <= ALast) line.ResetToDefaults();
  }
  if (!Owner()) return;
  const auto first = static_cast<uint16_t>(AFirst);
  // Cut to the last line before narrowing, since an end such as 70000 would wrap to 4464 in 16
  // bits.
  const auto last = static_cast<uint16_t>(std::min(ALast, MaxLineIndex(LineKind())));
  // The arguments are rows first, then columns: clearing rows spans all columns, and clearing
  // columns spans all rows.
  if (LineKind() == TLineKind::Rows)
    Cells().ClearCellsRange(first, last, 0, TCells::kMaxColumn);
  else
    Cells().ClearCellsRange(0, static_cast<uint16_t>(MaxLineIndex(TLineKind::Rows)), first, last);
}

}  // namespace qm::xlswriter
