// TNoteRecord: a cell comment's NOTE record (row, column, options, the
// object id of the comment's shape, the author), kept linked to the
// comment's shape in the sheet's drawing, through which it reads and
// writes the comment's text.
//
// The link is not owned: a sheet frees its notes before its drawing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gridxls/escher_anchor.h"
#include "gridxls/record_lists.h"
#include "gridxls/rowcol_records.h"

namespace qm::gridxls {

class TDrawing;
class TEscherClientDataRecord;

namespace xlr {
inline constexpr uint16_t NOTE = 0x001C;
}  // namespace xlr

class TNoteRecord final : public TRecordKind<TNoteRecord, TBaseRowColRecord> {
 public:
  using TRecordKind::TRecordKind;
  // Frees the comment's shape with the record.
  ~TNoteRecord() override;

  // A new comment on the cell, with a new shape placed by aAnchor. A row
  // or column outside the sheet is refused before any shape is made.
  static std::unique_ptr<TNoteRecord> CreateFromData(int32_t aRow, int32_t aCol, std::u16string_view aTxt,
                                                     TDrawing& Drawing, const TClientAnchor& aAnchor,
                                                     const TEscherSheetSizes* sSheet);

  // Links the record to the drawing's object of its object id, if any.
  void FixDwgIds(const TDrawing& Drawing);
  uint16_t ObjId() const;
  std::u16string Text() const;
  void SetText(std::u16string_view Value);

  std::unique_ptr<TBaseRecord> DoCopyTo() const override;
  void ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos, int32_t aColCount,
                                const TSheetInfo& SheetInfo) override;
  // Gives the copy a shape of its own, with a new object id.
  void ArrangeCopyRowsAndCols(int32_t RowOffset, int32_t ColOffset) override;

  TEscherClientDataRecord* Dwg = nullptr;  // not owned: the drawing's

 private:
  class TEscherClientTextBoxRecord* TextBox() const;
};

// A sheet's notes, kept in row and column order.
class TNoteList final : public TBaseRowColRecordList {
 public:
  TNoteRecord* Items(int32_t Index) const { return static_cast<TNoteRecord*>(Item(Index)); }
  // Files aRecord after every note of an earlier or the same cell.
  void AddRecord(std::unique_ptr<TNoteRecord> aRecord);
  // Copies aList's notes; they share aList's shapes until FixDwgIds.
  void CopyFrom(const TNoteList& aList);
  void FixDwgIds(const TDrawing& Drawing);
  // A new comment on the cell, filed with the others.
  TNoteRecord& AddNewComment(int32_t Row, int32_t Col, std::u16string_view Txt, TDrawing& Drawing,
                             const TClientAnchor& aAnchor, const TEscherSheetSizes* sSheet);
};

}  // namespace qm::gridxls
