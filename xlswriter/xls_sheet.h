// TSheet: one sheet of a workbook, owning everything placed on it (cells,
// rows, columns, ranges, page setup and page breaks, pictures, validations,
// comments), with its window options and its protection.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/rt/stream.h"
#include "xlswriter/xls_cell_ref.h"
#include "xlswriter/xls_comments.h"
#include "xlswriter/xls_format.h"
#include "xlswriter/xls_images.h"
#include "xlswriter/xls_item_stores.h"
#include "xlswriter/xls_page_setup.h"
#include "xlswriter/xls_range.h"
#include "xlswriter/xls_rects.h"
#include "xlswriter/xls_validations.h"
#include "xlswriter/xls_workbook_protection.h"
#include "xlswriter/xls_writer_txt.h"

namespace qm::xlswriter {

class TSheets;
class TWorkbook;

// What the sheet's window shows; copied whole.
struct TSheetWindowOptions {
  bool DisplayGrids = true;
  bool DisplayRightToLeft = false;
  bool DisplayRowColHeaders = true;
  bool DisplayZero = true;
  // Rows above and columns left of this cell stay in view; (0, 0) freezes
  // nothing.
  TCellCoord FreezePoint;
  uint8_t ZoomPercent = 100;
  bool PageBreakPreview = false;

  bool operator==(const TSheetWindowOptions&) const = default;
};

// The sheet-protection flags that allow selecting locked and unlocked
// cells, which an unprotected sheet goes back to.
inline constexpr uint16_t kDefaultSheetProtectMode = 0x4400;

class TSheet {
 public:
  // Visible, not selected, unprotected, with the default window options;
  // its index is -1 until its workbook's list takes it.
  explicit TSheet(TWorkbook* AWbk);
  TSheet(const TSheet&) = delete;
  TSheet& operator=(const TSheet&) = delete;

  TWorkbook* Workbook() const { return FWbk; }
  TCommonWorkbookCellData* CommonWorkbookCellData() const { return FCommonWorkbookCellData; }

  TCells& Cells() { return FItemStores.Cells(); }
  const TCells& Cells() const { return FItemStores.Cells(); }
  TColumns& Columns() { return FItemStores.Columns(); }
  const TColumns& Columns() const { return FItemStores.Columns(); }
  TRows& Rows() { return FItemStores.Rows(); }
  const TRows& Rows() const { return FItemStores.Rows(); }
  TRanges& Ranges() { return FRanges; }
  const TRanges& Ranges() const { return FRanges; }
  TPageSetup& PageSetup() { return FPageSetup; }
  const TPageSetup& PageSetup() const { return FPageSetup; }
  // One entry per break point: a page starts before its row and before its
  // column.
  TCellCoords& PageBreaks() { return FPageBreaks; }
  const TCellCoords& PageBreaks() const { return FPageBreaks; }
  TXLSImages& Images() { return FImages; }
  const TXLSImages& Images() const { return FImages; }
  TCellValidations& CellValidations() { return FCellValidations; }
  const TCellValidations& CellValidations() const { return FCellValidations; }
  TCellComments& CellComments() { return FCellComments; }
  const TCellComments& CellComments() const { return FCellComments; }

  // The sheet's position in its workbook.
  int32_t Index() const { return FIndex; }

  const std::u16string& Name() const { return FName; }
  // Throws EXLSError (EXLS_BADSHEETNAMELENGTH or EXLS_BADSHEETNAME) for a
  // name the sheet-name rule refuses (TSheets::CheckSheetName); the name is
  // then unchanged. The sheet's own name, in any letter case, is no
  // conflict.
  void SetName(const std::u16string& Value);

  bool Visible() const { return FVisible; }
  void SetVisible(bool Value) { FVisible = Value; }
  bool Selected() const { return FSelected; }
  void SetSelected(bool Value) { FSelected = Value; }

  bool IsProtected() const { return FProtection.IsProtected(); }
  uint16_t ProtectPasswordHash() const { return FProtection.Hash(); }
  void SetProtectPasswordHash(uint16_t Value) { FProtection.SetHash(Value); }
  uint16_t ProtectMode() const { return FProtectMode; }
  void SetProtectMode(uint16_t Value) { FProtectMode = Value; }
  // ProtectWithMode(APassword, kDefaultSheetProtectMode).
  void Protect(const std::string& APassword);
  // Throws Exception for a password of more than 15 characters; the sheet
  // is then unchanged.
  void ProtectWithMode(const std::string& APassword, uint16_t AProtectMode);
  // With the right password: unprotected, the mode back to the default,
  // True. Otherwise False and nothing changes.
  bool UnProtect(const std::string& APassword);
  void UnProtectWithoutPassword();

  // The cells, rows, columns, ranges, page setup, page breaks, pictures
  // (file and anchor cells) and window options of the source; not its
  // validations, comments, protection, visibility, selection or name.
  void Assign(const TSheet& ASource);

  // One outline level up or down for every line of the inclusive range;
  // nothing when the range ends before it starts.
  void GroupRows(uint16_t ARowFrom, uint16_t ARowTo);
  void UnGroupRows(uint16_t ARowFrom, uint16_t ARowTo);
  void GroupColumns(uint8_t AColumnFrom, uint8_t AColumnTo);
  void UnGroupColumns(uint8_t AColumnFrom, uint8_t AColumnTo);

  // The rectangle of the first merged range that holds the cell (the last
  // of its rectangles that does); False when no merged range holds it.
  bool FindMergedRectContainingCellCoord(uint16_t ARow, uint8_t AColumn, TRangeRect& ARect) const;
  bool FindMergedRectContainingCell(const TCell& ACell, TRangeRect& ARect) const;
  // The smallest rectangle holding every stored cell; False (ARect
  // unchanged) when no cell is stored. Rows and columns do not count.
  bool GetUsedRect(TRangeRect& ARect) const;

  // The used rectangle (GetUsedRect) as an HTML page or as separated
  // text; a sheet without cells writes nothing and creates no file. The
  // Rect forms write the given rectangle whatever it holds. Files are
  // created or replaced whole.
  void SaveAsHTML(const std::string& AFileName);
  void SaveToStreamAsHTML(platform::TStream& AStream);
  void SaveRectAsHTML(const std::string& AFileName, const TRangeRect& ARect);
  void SaveRectToStreamAsHTML(platform::TStream& AStream, const TRangeRect& ARect);
  void SaveAsTXT(const std::string& AFileName, TTXTFileType AFileType);
  void SaveToStreamAsTXT(platform::TStream& AStream, TTXTFileType AFileType);
  void SaveRectAsTXT(const std::string& AFileName, TTXTFileType AFileType, const TRangeRect& ARect);
  void SaveRectToStreamAsTXT(platform::TStream& AStream, TTXTFileType AFileType, const TRangeRect& ARect);

  void Freeze(uint16_t ARow, uint8_t AColumn);
  void UnFreeze() { Freeze(0, 0); }

  TSheetWindowOptions WindowOptions;

 private:
  friend class TSheets;

  TWorkbook* FWbk;
  TCommonWorkbookCellData* FCommonWorkbookCellData;
  // Before the item stores, which carry merged ranges along when cells
  // and lines move.
  TRanges FRanges;
  TSheetItemStores FItemStores;
  int32_t FIndex = -1;
  std::u16string FName;
  TPageSetup FPageSetup;
  TXLSImages FImages;
  TCellCoords FPageBreaks;
  TPasswordProtection FProtection;
  uint16_t FProtectMode = kDefaultSheetProtectMode;
  TCellValidations FCellValidations;
  TCellComments FCellComments;
  bool FVisible = true;
  bool FSelected = false;
};

}  // namespace qm::xlswriter
