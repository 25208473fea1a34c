// TCustomXLSItem: what cells, rows and columns share. An item does not hold
// its formatting itself but one index into the workbook's cell-format (XF)
// table; every format setter loads that entry, changes one attribute and
// saves it back, taking the index of the equal entry the table returns.
// Whether a change puts the item into its store follows one rule per
// attribute: a change to the default format's value does not; borders and
// fonts always do.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "xlswriter/xls_font.h"
#include "xlswriter/xls_format_xf.h"
#include "xlswriter/xls_palette.h"

namespace qm::xlswriter {

struct TCommonWorkbookCellData;
class TCustomXLSItems;

enum class TCellBorderIndex : uint8_t {
  xlBorderLeft,
  xlBorderRight,
  xlBorderTop,
  xlBorderBottom,
  xlBorderAll,  // all four edges at once
};

class TCustomXLSItem {
public:
  // Not stored; the XF table's default format.
  TCustomXLSItem(TCustomXLSItems* AOwner, TCommonWorkbookCellData* ACommonCellData);
  virtual ~TCustomXLSItem() = default;
  TCustomXLSItem(const TCustomXLSItem&) = delete;
  TCustomXLSItem& operator=(const TCustomXLSItem&) = delete;

  bool Stored() const { return FStored; }
  TCustomXLSItems* Owner() const { return FOwner; }
  TCommonWorkbookCellData* CommonCellData() const { return FCommonCellData; }

  int32_t XFTableIndex() const { return FXFTableIndex; }
  // Takes an index of the XF table and stores the item when it differs;
  // throws EListError for an index outside the table.
  void SetXFTableIndex(int32_t Value);
  int32_t FormatIndex() const { return XFTableIndex(); }
  void SetFormatIndex(int32_t Value) { SetXFTableIndex(Value); }
  // The font of the item's cell format.
  int FontTableIndex() const;

  TXLColorIndex FillPatternBGColorIndex() const;
  void SetFillPatternBGColorIndex(TXLColorIndex Value);
  TXLColorIndex FillPatternFGColorIndex() const;
  void SetFillPatternFGColorIndex(TXLColorIndex Value);
  TColor FillPatternBGColorRGB() const;
  void SetFillPatternBGColorRGB(TColor Value);
  TColor FillPatternFGColorRGB() const;
  void SetFillPatternFGColorRGB(TColor Value);
  TXLPattern FillPattern() const;
  void SetFillPattern(TXLPattern Value);
  TCellHAlignment HAlign() const;
  void SetHAlign(TCellHAlignment Value);
  TCellVAlignment VAlign() const;
  void SetVAlign(TCellVAlignment Value);
  bool Merged() const;
  void SetMerged(bool Value);
  bool Wrap() const;
  void SetWrap(bool Value);
  uint8_t Rotation() const;
  void SetRotation(uint8_t Value);
  uint8_t Indent() const;
  // Values above 15 are kept as 15.
  void SetIndent(uint8_t Value);
  bool Locked() const;
  void SetLocked(bool Value);
  // xlBorderAll reads as colour 58 and style bsNone.
  TXLColorIndex BorderColorIndex(TCellBorderIndex Edge) const;
  void SetBorderColorIndex(TCellBorderIndex Edge, TXLColorIndex Value);
  TColor BorderColorRGB(TCellBorderIndex Edge) const;
  void SetBorderColorRGB(TCellBorderIndex Edge, TColor Value);
  TXLBorderStyle BorderStyle(TCellBorderIndex Edge) const;
  void SetBorderStyle(TCellBorderIndex Edge, TXLBorderStyle Value);
  // A position in the workbook's number-format list; throws EListError
  // for a position outside it.
  int32_t FormatStringIndex() const;
  void SetFormatStringIndex(int32_t Value);

  bool FontBold() const;
  void SetFontBold(bool Value);
  bool FontItalic() const;
  void SetFontItalic(bool Value);
  bool FontUnderline() const;
  void SetFontUnderline(bool Value);
  bool FontStrikeOut() const;
  void SetFontStrikeOut(bool Value);
  TXLFontUnderlineStyle FontUnderlineStyle() const;
  void SetFontUnderlineStyle(TXLFontUnderlineStyle Value);
  TXLFontSSStyle FontSSStyle() const;
  void SetFontSSStyle(TXLFontSSStyle Value);
  std::u16string FontName() const;
  // Names longer than the font record holds are cut to fit.
  void SetFontName(const std::u16string& Value);
  TXLColorIndex FontColorIndex() const;
  void SetFontColorIndex(TXLColorIndex Value);
  TColor FontColorRGB() const;
  void SetFontColorRGB(TColor Value);
  uint16_t FontHeight() const;  // points
  void SetFontHeight(uint16_t Value);

protected:
  using TFormatChange = std::function<void(TCustomXLSItem&)>;
  // Every format setter ends here with the change to make. An item makes
  // it on itself; rows and columns also make it on the cells of their
  // line unless ReachesCells is False.
  virtual void ApplyFormatChange(const TFormatChange& Change, bool ReachesCells);

  void Store();
  void SetXFTableIndexField(int32_t Value) { FXFTableIndex = Value; }

private:
  friend class TCustomXLSItems;

  TXFData CurrentXF() const;
  TFontData CurrentFont() const;
  // Load, early stop when unchanged, change, save; stores unless the new
  // value is NotStoredValue.
  template <class T>
  void ChangeXFField(T TXFData::*Field, T Value, T NotStoredValue);
  void ChangeBorder(TCellBorderIndex Edge, const std::function<void(TXFData&, int)>& Write);
  // Load the item's font, early stop when unchanged, change, save, point
  // the item's format at the font, store.
  template <class T>
  void ChangeFontField(T TFontData::*Field, T Value);
  void ChangeFontName(const std::u16string& Value);
  void SaveChangedFont();
  void SetFontTableIndex(int Value);

  bool FStored = false;
  TCustomXLSItems* FOwner;
  TCommonWorkbookCellData* FCommonCellData;
  int32_t FXFTableIndex;
};

}  // namespace qm::xlswriter
