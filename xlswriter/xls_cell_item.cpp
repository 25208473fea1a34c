// TCustomXLSItem: the format setters and getters over the XF and font
// tables.
#include "xlswriter/xls_cell_item.h"

#include <algorithm>

#include "xlswriter/xls_error.h"
#include "xlswriter/xls_format.h"
#include "xlswriter/xls_format_xf.h"
#include "xlswriter/xls_item_store.h"

namespace qm::xlswriter {
namespace {


// Reads and changes the formatting of one item through table entries that many items can share.
// Getters read from a copy of the XF entry at FXFTableIndex, or of the font that entry names.
// Setters wrap their change in a lambda and pass it to ApplyFormatChange, and the lambda ends in
// ChangeXFField, ChangeBorder or a font helper. These edit an entry in the table's own buffer,
// save it and keep the index that comes back. Since the save takes whatever the buffer holds,
// nothing else may load from the same table between a load and its save.
TXLColorIndex TXFData::*BorderColorField(int Edge) {
  // The order must match TCellBorderIndex, whose value is the position here: xlBorderTop is 2 and
  // picks TopBorderColor. xlBorderAll is 4, past the end, so callers handle it first.
  static constexpr TXLColorIndex TXFData::*kFields[] = {&TXFData::LeftBorderColor, &TXFData::RightBorderColor,
                                                        &TXFData::TopBorderColor,
                                                        &TXFData::BottomBorderColor};
  return kFields[Edge];
}

TXLBorderStyle TXFData::*BorderStyleField(int Edge) {
  // Same edge order as the colour table, because ChangeBorder passes one edge number to either
  // lookup.
  static constexpr TXLBorderStyle TXFData::*kFields[] = {&TXFData::LeftBorderStyle,
                                                         &TXFData::RightBorderStyle, &TXFData::TopBorderStyle,
                                                         &TXFData::BottomBorderStyle};
  return kFields[Edge];
}

// The automatic colours are no palette entries: they stand for the
// system's window text and window colours.
TColor ColorIndexToRGB(const TXLPalette& Palette, TXLColorIndex C) {
  constexpr TColor kSystemWindowText = 0x80000008;
  constexpr TColor kSystemWindow = 0x80000005;
  if (C == kAutomaticForegroundColorIndex) return ColorToRGB(kSystemWindowText);
  if (C == kAutomaticBackgroundColorIndex) return ColorToRGB(kSystemWindow);
  return Palette.XLSColorIndexToColorRGB(C);
}

}  // namespace

// ACommonCellData and its XF table must exist already, as the starting index is read from them.
// AOwner may be null.
TCustomXLSItem::TCustomXLSItem(TCustomXLSItems* AOwner, TCommonWorkbookCellData* ACommonCellData)
    : FOwner(AOwner),
      FCommonCellData(ACommonCellData),
      FXFTableIndex(ACommonCellData->XFTable->DefaultIndex()) {}

void TCustomXLSItem::SetXFTableIndex(int32_t Value) {
  // Setting the current index again ends here and does not store the item.
  if (Value == FXFTableIndex) return;
  if (Value < 0 || Value >= FCommonCellData->XFTable->Count()) throw EListError(Value);
  FXFTableIndex = Value;
  Store();
}

// An item without an owner still changes its format but has no store to enter.
void TCustomXLSItem::Store() {
  if (FOwner) FOwner->StoreItem(this);
}

void TCustomXLSItem::ApplyFormatChange(const TFormatChange& Change, bool /*ReachesCells*/) { Change(*this); }

// Returned by value, so a getter's result does not change when the table's buffer is loaded again.
TXFData TCustomXLSItem::CurrentXF() const { return FCommonCellData->XFTable->LoadXFToBuffer(FXFTableIndex); }

TFontData TCustomXLSItem::CurrentFont() const {
  return FCommonCellData->FontTable->LoadFontToBuffer(FontTableIndex());
}

int TCustomXLSItem::FontTableIndex() const { return CurrentXF().FontIndex; }

// Only the new value decides on storing. Setting Wrap to true on a default item stores it; setting
// it back to false changes the index again but does not call Store, and nothing here takes the
// item out.
template <class T>
void TCustomXLSItem::ChangeXFField(T TXFData::*Field, T Value, T NotStoredValue) {
  TVirtualXFTable& table = *FCommonCellData->XFTable;
  TXFData& buffer = table.LoadXFToBuffer(FXFTableIndex);
  if (buffer.*Field == Value) return;
  buffer.*Field = Value;
  // Only this item moves to the returned index; others that held the old one keep it.
  FXFTableIndex = table.SaveChangedBuffer();
  if (Value != NotStoredValue) Store();
}

// Unlike ChangeXFField there is no early stop, so writing a border value that is already set still
// saves and stores.
void TCustomXLSItem::ChangeBorder(TCellBorderIndex Edge, const std::function<void(TXFData&, int)>& Write) {
  TVirtualXFTable& table = *FCommonCellData->XFTable;
  TXFData& buffer = table.LoadXFToBuffer(FXFTableIndex);
  // All four edges are written before the one save, so no entries arise for the half-changed
  // borders in between.
  if (Edge == TCellBorderIndex::xlBorderAll) {
    for (int edge = 0; edge < 4; ++edge) Write(buffer, edge);
  } else {
    Write(buffer, static_cast<int>(Edge));
  }
  FXFTableIndex = table.SaveChangedBuffer();
  Store();
}

void TCustomXLSItem::SetFontTableIndex(int Value) {
  TVirtualXFTable& table = *FCommonCellData->XFTable;
  TXFData& buffer = table.LoadXFToBuffer(FXFTableIndex);
  // Compared as int, before the value is narrowed to the 16-bit field.
  if (buffer.FontIndex == Value) return;
  buffer.FontIndex = static_cast<uint16_t>(Value);
  FXFTableIndex = table.SaveChangedBuffer();
  // Font 0 alone does not store the item; SaveChangedFont does so afterwards in any case.
  if (Value != 0) Store();
}

// The font is saved first because the XF entry needs its index. Store is called again here since
// SetFontTableIndex skips it when the index is unchanged or 0.
void TCustomXLSItem::SaveChangedFont() {
  SetFontTableIndex(FCommonCellData->FontTable->SaveChangedBuffer());
  Store();
}

template <class T>
void TCustomXLSItem::ChangeFontField(T TFontData::*Field, T Value) {
  // FontTableIndex loads the XF buffer, not the font buffer, so the font loaded here stays in
  // place until SaveChangedFont.
  TFontData& buffer = FCommonCellData->FontTable->LoadFontToBuffer(FontTableIndex());
  if (buffer.*Field == Value) return;
  buffer.*Field = Value;
  SaveChangedFont();
}

void TCustomXLSItem::ChangeFontName(const std::u16string& Value) {
  TFontData& buffer = FCommonCellData->FontTable->LoadFontToBuffer(FontTableIndex());
  // A name too long for the record differs from the cut one that was kept, so setting it again
  // goes through the save once more.
  if (GetFontName(buffer) == Value) return;
  // The qualifier is needed: inside the class, plain SetFontName finds the member, which takes a
  // single argument.
  xlswriter::SetFontName(buffer, Value);
  SaveChangedFont();
}

// Fill and alignment.

TXLColorIndex TCustomXLSItem::FillPatternBGColorIndex() const { return CurrentXF().BgColor; }
void TCustomXLSItem::SetFillPatternBGColorIndex(TXLColorIndex Value) {
  ApplyFormatChange(
      [Value](TCustomXLSItem& item) {
        // The value that does not store differs per colour: the automatic background here, the
        // automatic foreground for the pattern colour.
        item.ChangeXFField(&TXFData::BgColor, Value, kAutomaticBackgroundColorIndex);
      },
      true);
}

TXLColorIndex TCustomXLSItem::FillPatternFGColorIndex() const { return CurrentXF().FgColor; }
void TCustomXLSItem::SetFillPatternFGColorIndex(TXLColorIndex Value) {
  ApplyFormatChange(
      [Value](TCustomXLSItem& item) {
        item.ChangeXFField(&TXFData::FgColor, Value, kAutomaticForegroundColorIndex);
      },
      true);
}

TColor TCustomXLSItem::FillPatternBGColorRGB() const {
  return ColorIndexToRGB(*FCommonCellData->Palette, FillPatternBGColorIndex());
}
// Only a palette index is kept, so the getter returns the palette's colour for that index.
void TCustomXLSItem::SetFillPatternBGColorRGB(TColor Value) {
  SetFillPatternBGColorIndex(FCommonCellData->Palette->ColorToXLSColorIndex(Value));
}

TColor TCustomXLSItem::FillPatternFGColorRGB() const {
  return ColorIndexToRGB(*FCommonCellData->Palette, FillPatternFGColorIndex());
}
void TCustomXLSItem::SetFillPatternFGColorRGB(TColor Value) {
  SetFillPatternFGColorIndex(FCommonCellData->Palette->ColorToXLSColorIndex(Value));
}

TXLPattern TCustomXLSItem::FillPattern() const { return CurrentXF().FillPattern; }
void TCustomXLSItem::SetFillPattern(TXLPattern Value) {
  ApplyFormatChange(
      [Value](TCustomXLSItem& item) {
        item.ChangeXFField(&TXFData::FillPattern, Value, TXLPattern::xlPatternNone);
      },
      true);
}

TCellHAlignment TCustomXLSItem::HAlign() const { return CurrentXF().HAlign; }
void TCustomXLSItem::SetHAlign(TCellHAlignment Value) {
  ApplyFormatChange(
      [Value](TCustomXLSItem& item) {
        item.ChangeXFField(&TXFData::HAlign, Value, TCellHAlignment::xlHAlignGeneral);
      },
      true);
}

TCellVAlignment TCustomXLSItem::VAlign() const { return CurrentXF().VAlign; }
void TCustomXLSItem::SetVAlign(TCellVAlignment Value) {
  ApplyFormatChange(
      [Value](TCustomXLSItem& item) {
        item.ChangeXFField(&TXFData::VAlign, Value, TCellVAlignment::xlVAlignBottom);
      },
      true);
}

bool TCustomXLSItem::Merged() const { return CurrentXF().Merge; }
void TCustomXLSItem::SetMerged(bool Value) {
  // A merged line does not make its cells merged.
  ApplyFormatChange([Value](TCustomXLSItem& item) { item.ChangeXFField(&TXFData::Merge, Value, false); },
                    false);
}

bool TCustomXLSItem::Wrap() const { return CurrentXF().Wrap; }
void TCustomXLSItem::SetWrap(bool Value) {
  ApplyFormatChange([Value](TCustomXLSItem& item) { item.ChangeXFField(&TXFData::Wrap, Value, false); },
                    true);
}

uint8_t TCustomXLSItem::Rotation() const { return CurrentXF().Rotation; }
void TCustomXLSItem::SetRotation(uint8_t Value) {
  ApplyFormatChange(
      [Value](TCustomXLSItem& item) { item.ChangeXFField(&TXFData::Rotation, Value, uint8_t{0}); }, true);
}

uint8_t TCustomXLSItem::Indent() const { return CurrentXF().Indent; }
void TCustomXLSItem::SetIndent(uint8_t Value) {
  // Limited before the change is built, so the unchanged test sees the kept value: 20 on an item
  // already at 15 does nothing.
  const uint8_t indent = std::min(Value, kMaxIndent);
  ApplyFormatChange(
      [indent](TCustomXLSItem& item) { item.ChangeXFField(&TXFData::Indent, indent, uint8_t{0}); }, true);
}

bool TCustomXLSItem::Locked() const { return CurrentXF().Locked; }
// True is the value that does not store, so it is unlocking that puts an item into its store.
void TCustomXLSItem::SetLocked(bool Value) {
  // Rows and columns keep Locked to themselves.
  ApplyFormatChange([Value](TCustomXLSItem& item) { item.ChangeXFField(&TXFData::Locked, Value, true); },
                    false);
}

// Borders.

TXLColorIndex TCustomXLSItem::BorderColorIndex(TCellBorderIndex Edge) const {
  // The four edges can differ, so there is no single answer, and xlBorderAll has no entry in the
  // field table.
  if (Edge == TCellBorderIndex::xlBorderAll) return kAutomaticBackgroundColorIndex;
  return CurrentXF().*BorderColorField(static_cast<int>(Edge));
}
void TCustomXLSItem::SetBorderColorIndex(TCellBorderIndex Edge, TXLColorIndex Value) {
  ApplyFormatChange(
      [Edge, Value](TCustomXLSItem& item) {
        // The edge comes from ChangeBorder, which calls this once for a single edge and four times
        // for xlBorderAll.
        item.ChangeBorder(Edge, [Value](TXFData& xf, int edge) { xf.*BorderColorField(edge) = Value; });
      },
      true);
}

// For xlBorderAll this gives the system's window colour, through the automatic background index.
TColor TCustomXLSItem::BorderColorRGB(TCellBorderIndex Edge) const {
  return ColorIndexToRGB(*FCommonCellData->Palette, BorderColorIndex(Edge));
}
void TCustomXLSItem::SetBorderColorRGB(TCellBorderIndex Edge, TColor Value) {
  SetBorderColorIndex(Edge, FCommonCellData->Palette->ColorToXLSColorIndex(Value));
}

TXLBorderStyle TCustomXLSItem::BorderStyle(TCellBorderIndex Edge) const {
  if (Edge == TCellBorderIndex::xlBorderAll) return TXLBorderStyle::bsNone;
  return CurrentXF().*BorderStyleField(static_cast<int>(Edge));
}
void TCustomXLSItem::SetBorderStyle(TCellBorderIndex Edge, TXLBorderStyle Value) {
  ApplyFormatChange(
      [Edge, Value](TCustomXLSItem& item) {
        item.ChangeBorder(Edge, [Value](TXFData& xf, int edge) { xf.*BorderStyleField(edge) = Value; });
      },
      true);
}

// Number format.

int32_t TCustomXLSItem::FormatStringIndex() const { return CurrentXF().FormatIndex; }
void TCustomXLSItem::SetFormatStringIndex(int32_t Value) {
  // A negative position would be read out of the list when the workbook is
  // written, so it is refused like one past the end.
  if (Value < 0 || Value >= FCommonCellData->FormatStringsTable->FormatsCount()) throw EListError(Value);
  // Narrowed only after the check on the full value; otherwise 65536 would wrap to 0 and pass.
  const auto position = static_cast<uint16_t>(Value);
  ApplyFormatChange(
      [position](TCustomXLSItem& item) { item.ChangeXFField(&TXFData::FormatIndex, position, uint16_t{0}); },
      true);
}

// Font.

bool TCustomXLSItem::FontBold() const { return CurrentFont().Bold; }
// The change runs against the font of whichever item it is given, so each cell reached keeps its
// own other font attributes.
void TCustomXLSItem::SetFontBold(bool Value) {
  ApplyFormatChange([Value](TCustomXLSItem& item) { item.ChangeFontField(&TFontData::Bold, Value); }, true);
}

bool TCustomXLSItem::FontItalic() const { return CurrentFont().Italic; }
void TCustomXLSItem::SetFontItalic(bool Value) {
  ApplyFormatChange([Value](TCustomXLSItem& item) { item.ChangeFontField(&TFontData::Italic, Value); }, true);
}

bool TCustomXLSItem::FontUnderline() const { return CurrentFont().Underline; }
void TCustomXLSItem::SetFontUnderline(bool Value) {
  ApplyFormatChange([Value](TCustomXLSItem& item) { item.ChangeFontField(&TFontData::Underline, Value); },
                    true);
}

bool TCustomXLSItem::FontStrikeOut() const { return CurrentFont().StrikeOut; }
void TCustomXLSItem::SetFontStrikeOut(bool Value) {
  ApplyFormatChange([Value](TCustomXLSItem& item) { item.ChangeFontField(&TFontData::StrikeOut, Value); },
                    true);
}

TXLFontUnderlineStyle TCustomXLSItem::FontUnderlineStyle() const { return CurrentFont().UnderlineStyle; }
// Separate from the Underline field: setting one leaves the other as it was.
void TCustomXLSItem::SetFontUnderlineStyle(TXLFontUnderlineStyle Value) {
  ApplyFormatChange(
      [Value](TCustomXLSItem& item) { item.ChangeFontField(&TFontData::UnderlineStyle, Value); }, true);
}

TXLFontSSStyle TCustomXLSItem::FontSSStyle() const { return CurrentFont().SSStyle; }
void TCustomXLSItem::SetFontSSStyle(TXLFontSSStyle Value) {
  ApplyFormatChange([Value](TCustomXLSItem& item) { item.ChangeFontField(&TFontData::SSStyle, Value); },
                    true);
}

std::u16string TCustomXLSItem::FontName() const { return GetFontName(CurrentFont()); }
void TCustomXLSItem::SetFontName(const std::u16string& Value) {
  // The lambda refers to the caller's string, so an override of ApplyFormatChange must run it
  // before returning and not keep it.
  ApplyFormatChange([&Value](TCustomXLSItem& item) { item.ChangeFontName(Value); }, true);
}

TXLColorIndex TCustomXLSItem::FontColorIndex() const { return CurrentFont().ColorIndex; }
void TCustomXLSItem::SetFontColorIndex(TXLColorIndex Value) {
  ApplyFormatChange([Value](TCustomXLSItem& item) { item.ChangeFontField(&TFontData::ColorIndex, Value); },
                    true);
}

TColor TCustomXLSItem::FontColorRGB() const {
  return ColorIndexToRGB(*FCommonCellData->Palette, FontColorIndex());
}
void TCustomXLSItem::SetFontColorRGB(TColor Value) {
  SetFontColorIndex(FCommonCellData->Palette->ColorToXLSColorIndex(Value));
  // Stores the item even when the colour index was already the current one, where
  // SetFontColorIndex alone would stop early.
  Store();
}

uint16_t TCustomXLSItem::FontHeight() const { return CurrentFont().Height; }
void TCustomXLSItem::SetFontHeight(uint16_t Value) {
  ApplyFormatChange([Value](TCustomXLSItem& item) { item.ChangeFontField(&TFontData::Height, Value); }, true);
}

}  // namespace qm::xlswriter
