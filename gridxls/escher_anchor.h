// Client anchors: where an object sits on a worksheet (the cells of its
// corners with offsets into them) and how it follows its cells when rows
// and columns are inserted, deleted or copied. Objects that keep their size
// or their place are recomputed from a rectangle in sheet coordinates that
// the anchor remembers.
#pragma once

#include <cstdint>

#include "gridxls/escher_ids.h"
#include "gridxls/escher_record.h"

namespace qm::gridxls {

// The anchor's 18 data bytes, 16 bits each in this order. Column offsets
// are in 1024ths of the column's width, row offsets in 255ths of the row's
// height.
struct TClientAnchor {
  uint16_t Flag = 0;
  uint16_t Col1 = 0;
  uint16_t Dx1 = 0;
  uint16_t Row1 = 0;
  uint16_t Dy1 = 0;
  uint16_t Col2 = 0;
  uint16_t Dx2 = 0;
  uint16_t Row2 = 0;
  uint16_t Dy2 = 0;
};
inline constexpr int32_t ClientAnchorSize = 18;

// The sizes of a worksheet's columns and rows, hidden ones counting 0,
// in the units of the worksheet.
class TEscherSheetSizes {
 public:
  virtual ~TEscherSheetSizes() = default;
  virtual int32_t GetColWidth(int32_t aCol) const = 0;
  virtual int32_t GetRowHeight(int32_t aRow) const = 0;
  // The left edge of a column and the top edge of a row: the sizes of those
  // before it added up. A sheet that keeps running sums answers at once.
  virtual int64_t ColLeft(int32_t aCol) const;
  virtual int64_t RowTop(int32_t aRow) const;
};

struct TAbsoluteAnchorRect {
  int32_t x1 = 0;
  int32_t x2 = 0;
  int32_t y1 = 0;
  int32_t y2 = 0;
};

class TEscherClientAnchorRecord : public TEscherKind<TEscherClientAnchorRecord, TEscherDataRecord> {
 public:
  TEscherClientAnchorRecord(const TEscherRecordHeader& aEscherHeader, TEscherDwgGroupCache* aDwgGroupCache,
                            TEscherDwgCache* aDwgCache, TEscherContainerRecord* aParent);
  ~TEscherClientAnchorRecord() override;
  static std::unique_ptr<TEscherClientAnchorRecord> CreateFromData(const TClientAnchor& aAnchor,
                                                                   TEscherDwgGroupCache* aDwgGroupCache,
                                                                   TEscherDwgCache* aDwgCache,
                                                                   TEscherContainerRecord* aParent,
                                                                   const TEscherSheetSizes* sSheet);
  std::unique_ptr<TEscherRecord> DoCopyTo(TEscherDwgCache* NewDwgCache, int32_t RowOfs, int32_t ColOfs,
                                          TEscherSheetSizes* dSheet) const override;
  void ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos, int32_t aColCount,
                                const TSheetInfo& SheetInfo, bool Forced, TEscherSheetSizes* dSheet) override;

  // The anchor as loaded; all zeros while its bytes are incomplete.
  TClientAnchor GetAnchor() const;
  void SetAnchor(const TClientAnchor& aAnchor, const TEscherSheetSizes* sSheet);
  int32_t Col() const { return GetAnchor().Col1; }
  int32_t Row() const { return GetAnchor().Row1; }

  void SaveObjectCoords(const TEscherSheetSizes* sSheet);
  void RestoreObjectCoords(const TEscherSheetSizes* dSheet);
  bool AllowDelete(int32_t FirstRow, int32_t LastRow, int32_t FirstCol, int32_t LastCol) const;
  bool AllowCopy(int32_t FirstRow, int32_t LastRow, int32_t FirstCol, int32_t LastCol) const;

  TAbsoluteAnchorRect SaveRect;
  // False until SaveRect has been measured on a sheet: an object never
  // measured is not rebuilt from a rectangle it never had, but moves by
  // whole cells.
  bool RectSaved = false;

 private:
  void StoreAnchor(const TClientAnchor& aAnchor);
  bool Inside(int32_t FirstRow, int32_t LastRow, int32_t FirstCol, int32_t LastCol) const;

  TShapeLink<TEscherClientAnchorRecord, &TEscherSpContainerRecord::ClientAnchor> fShape;
};

// Sheet coordinates of a cell position and back.
int32_t AnchorX(const TEscherSheetSizes& Sheet, int32_t Col, int32_t Dx);
int32_t AnchorY(const TEscherSheetSizes& Sheet, int32_t Row, int32_t Dy);
void ColFromX(const TEscherSheetSizes& Sheet, int32_t X, uint16_t& Col, uint16_t& Dx);
void RowFromY(const TEscherSheetSizes& Sheet, int32_t Y, uint16_t& Row, uint16_t& Dy);

}  // namespace qm::gridxls
