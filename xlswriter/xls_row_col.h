// TCustomRowCol and TCustomRowCols: what row and column objects and their
// stores share. A line object holds the size of its line (in the format's
// unit and in pixels), its hidden flag, its outline level and a line format
// that new cells of the line take; a format set on it reaches every stored
// cell of the line. Like cells, line objects are kept only once something
// was set on them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "xlswriter/xls_item_store.h"
#include "xlswriter/xls_row_col_shift.h"

namespace qm::xlswriter {

class TCell;
class TCells;
class TCustomRowCols;

class TCustomRowCol : public TCustomXLSItem {
public:
  static constexpr uint8_t kMaxOutlineLevel = 7;

  TCustomRowCol(TCustomRowCols* AOwner, uint16_t AIndex, TCommonWorkbookCellData* ACommonCellData);

  uint16_t Index() const { return FIndex; }
  uint8_t OutlineLevel() const { return FOutlineLevel; }
  // Set by every change of size, hidden flag or outline level.
  bool Changed() const { return FChanged; }
  // Set when the size was given by code or read from a file.
  bool SizeChanged() const { return FSizeChanged; }

  bool Hidden() const { return FHidden; }
  // Hiding marks the line changed and stores it; showing only clears the
  // flag.
  void SetHidden(bool Value);
  // One level up (at most 7) or down (at least 0); a change stores.
  void IncOutlineLevel();
  void DecOutlineLevel();

  // Back to a new line's size, visibility and format; the outline level
  // and the change flags stay.
  void ResetToDefaults();

  // What a line passes on when it is copied or moved.
  struct TLineData {
    double Size;
    bool Hidden;
    int32_t XFTableIndex;
    uint8_t OutlineLevel;
  };
  TLineData LineData() const { return {FSize, FHidden, XFTableIndex(), FOutlineLevel}; }

protected:
  // A line's own default size in pixels, and the size in its unit of a
  // number of pixels, and back.
  virtual int32_t DefaultSizePx() const = 0;
  virtual double SizeFromPixels(int32_t Px) const = 0;
  virtual int32_t PixelsFromSize(double Size) const = 0;
  // True for a cell of this line.
  virtual bool HoldsCell(const TCell& ACell) const = 0;

  // Sets the size in the line's unit (pixels follow), or in pixels (the
  // size follows), when it differs; marks the line changed and stores it.
  void SetSize(double Value);
  void SetSizePx(int32_t Value);
  // Takes over another line's size, hidden flag, format and outline level
  // (a line's group goes where the line goes); stores.
  void AssignLineData(const TLineData& AData);

  double Size() const { return FSize; }
  int32_t SizePx() const { return FSizePx; }
  void ClearSizeChanged() { FSizeChanged = false; }
  TCustomRowCols* Lines() const;

  void ApplyFormatChange(const TFormatChange& Change, bool ReachesCells) override;

private:
  friend class TCustomRowCols;

  void MarkChangedAndStore();
  // A size given by code, in both units.
  void TakeSize(double ASize, int32_t ASizePx);

  uint8_t FOutlineLevel = 0;
  double FSize = 0;
  int32_t FSizePx = 0;
  bool FHidden = false;
  uint16_t FIndex;
  bool FChanged = false;
  bool FSizeChanged = false;
};

class TCustomRowCols : public TCustomXLSItems {
public:
  TCustomRowCols(TSheetItemStores* AOwner, TCommonWorkbookCellData* ACommonWorkbookCellData);

  // Two bytes: index low, index high.
  static std::string MakeKey(uint16_t AIndex);
  std::string GetItemKey(const TCustomXLSItem& AItem) const override;

  // A stored line object exists for the line.
  bool Exists(uint16_t AIndex) const;
  // The stored object of a line, or nullptr; valid until the store
  // changes.
  TCustomRowCol* Find(uint16_t AIndex) const;
  TCustomRowCol* GetItemByIndex(int Index) const;

  // The cells of the sheet the lines belong to.
  TCells& Cells() const;

protected:
  virtual TLineKind LineKind() const = 0;
  // The stored object of a line, else the temporary object for it.
  TCustomRowCol& LineAt(uint16_t AIndex);
  virtual std::unique_ptr<TCustomRowCol> MakeLine(uint16_t AIndex) = 0;
  // Resets the stored objects of an inclusive range of lines and deletes
  // their cells; nothing when the range ends before it starts.
  void ClearLines(int32_t AFirst, int32_t ALast);
  // Clears the lines and moves the lines after them into their place.
  void DeleteLines(int32_t AFirst, int32_t ALast);
  // Moves the lines after AAfter on by ACount.
  void InsertLines(int32_t AAfter, int32_t ACount);
  // Lines AFrom..ATo carried to ADest with their objects, cells and ranges:
  // moved (the lines left behind and the lines overwritten lose theirs) or
  // copied. Lines carried past the sheet's end are lost. Nothing when ATo
  // is before AFrom or ADest is AFrom.
  void MoveOrCopyLines(int32_t AFrom, int32_t ATo, int32_t ADest, bool AMove);

private:
  void CarryLineObjects(int32_t AFrom, int32_t ATo, int32_t ADest, bool AMove);
  void CarryCells(int32_t AFrom, int32_t ATo, int32_t ADest, bool AMove);
  void ShiftRangesAfterMove(int32_t AFrom, int32_t ATo, int32_t ADest);
};

}  // namespace qm::xlswriter
