// TCell: the item of a sheet that carries a value, and with it a formula,
// a hyperlink and a rich-format text. A cell is kept by its store once it
// has a value (other than Null), one of those texts, or a format worth
// writing (TCustomXLSItem).
#pragma once

#include <cstdint>
#include <string>

#include "xlswriter/xls_cell_item.h"
#include "xlswriter/xls_value.h"

namespace qm::xlswriter {

class TCells;

enum class TCellHyperlinkType : uint8_t { hltAuto, hltURL, hltFile, hltUNC, hltCurrentWorkbook };

// The longest text a cell takes, in characters.
inline constexpr size_t kMaxCellTextLength = 65535;
// The longest text the applications that read the format show in a cell: a
// longer one is written cut to this many characters (never inside a
// surrogate pair), and the file counts it (TXLSFile::TextsCutAtLastSave).
inline constexpr size_t kMaxWrittenTextLength = 32767;

// What a cell holds besides its format. The extra texts are fields of
// their own rather than entries of one tagged string, so that no text can
// be taken for the separator of another.
struct TCellData {
  TCellValue Value;
  std::string Formula;  // 8-bit
  std::u16string Hyperlink;
  TCellHyperlinkType HyperlinkType = TCellHyperlinkType::hltAuto;
  std::string RichFormat;  // 8-bit
  uint16_t Row = 0;
  uint16_t Col = 0;
};

class TCell : public TCustomXLSItem {
public:
  // Not stored, unassigned; takes the formats of its row and column unless
  // the workbook is being read.
  TCell(TCells* AOwner, uint16_t ARow, uint16_t ACol, TCommonWorkbookCellData* ACommonCellData);

  uint16_t Row() const { return FData.Row; }
  uint16_t Col() const { return FData.Col; }

  const TCellValue& Value() const { return FData.Value; }
  // Throws EXLSError EXLS_BADCELLVALUE for a kind a cell does not keep or
  // a text longer than kMaxCellTextLength; the cell is then unchanged. A
  // date on a cell without number format gives it the default date format.
  // Every value but Null stores the cell.
  void SetValue(const TCellValue& V);

  const std::string& Formula() const { return FData.Formula; }
  void SetFormula(const std::string& Value);
  const std::u16string& Hyperlink() const { return FData.Hyperlink; }
  // Also colours the font blue and underlines it, and makes the link the
  // value of a cell without one.
  void SetHyperlink(const std::u16string& Value);
  TCellHyperlinkType HyperlinkType() const { return FData.HyperlinkType; }
  // Does not store the cell.
  void SetHyperlinkType(TCellHyperlinkType Value) { FData.HyperlinkType = Value; }
  const std::string& RichFormat() const { return FData.RichFormat; }
  void SetRichFormat(const std::string& Value);

  // The value as its number format displays it.
  std::u16string ValueAsString() const;

  // Removes a stored cell from its store and frees it: the call must be
  // the last use of the cell (handles find a new temporary cell). A
  // temporary cell is left as it is.
  void Clear();

  // The source's value, texts and format (keeping this cell's position);
  // stores this cell when the source is stored. A null source does nothing.
  void AssignData(const TCell* ASource);

  // A new cell takes the format of its row, of its column, or of both
  // merged attribute by attribute.
  void ApplyLineFormats();

private:
  friend class TCells;

  // Data and format of another cell, this cell's position kept.
  void AssignCellData(const TCellData& AData, int32_t AXFTableIndex, bool ASourceStored);

  TCellData FData;
};

}  // namespace qm::xlswriter
