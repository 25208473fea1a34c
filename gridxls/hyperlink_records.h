// A worksheet's hyperlinks: HLINK records, each with the HLINKTOOLTIP
// record of its screen tip when it has one, translated to and from the
// engine's THyperLink, moved with inserted, copied and deleted rows and
// columns, and written back sorted by cell.
//
// Only the parts of the hyperlink object the engine writes itself are
// read: a link of another kind keeps its bytes as loaded and reads as a
// link into the current workbook.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gridxls/base_list.h"
#include "gridxls/base_record.h"
#include "gridxls/file_values.h"
#include "gridxls/sheet_info.h"
#include "gridxls/xls_types.h"

namespace qm::gridxls {

class TOle2File;

// An HLINKTOOLTIP: the record type, the link's cells and the tip's text.
class TScreenTipRecord final : public TRecordKind<TScreenTipRecord, TBaseRecord> {
 public:
  // Below its 12 fixed bytes raises "Record with ID 0x%x is invalid".
  TScreenTipRecord(uint16_t aId, std::vector<uint8_t> aData);
  static std::unique_ptr<TScreenTipRecord> CreateNew(std::u16string_view aDescription);

  std::u16string GetText() const;
  void SetText(std::u16string_view Value);
  void SetCellRange(const TXlsCellRange& CellRange);
};

class THLinkRecord final : public TRecordKind<THLinkRecord, TBaseRecord> {
 public:
  // Below its 32 fixed bytes raises "Record with ID 0x%x is invalid".
  THLinkRecord(uint16_t aId, std::vector<uint8_t> aData);
  // A new link on CellRange (0-based).
  static std::unique_ptr<THLinkRecord> CreateNew(const TXlsCellRange& CellRange, const THyperLink& HLink);

  void AddHint(std::unique_ptr<TScreenTipRecord> aHint) { Hint = std::move(aHint); }

  TXlsCellRange GetCellRange() const;
  void SetCellRange(const TXlsCellRange& CellRange);
  uint16_t FirstRow() const;
  uint16_t LastRow() const;
  uint16_t FirstCol() const;
  uint16_t LastCol() const;
  uint16_t OptionFlags() const;

  // A link string that runs past the data raises "Record with ID 0x%x is
  // invalid".
  THyperLink GetProperties() const;
  void SetProperties(const THyperLink& Value);

  // Moves the link by the deltas, unchecked.
  THLinkRecord& Offset(int32_t DeltaRow, int32_t DeltaCol);
  // Rows (aRowCount blocks of CellRange's height) or columns inserted at
  // CellRange, or deleted with negative counts, on sheet SheetInfo.InsSheet.
  // A row or column pushed off the sheet raises "Too many entries for this
  // kind of record (%d out of a maximum of %d)".
  void ArrangeInsertRange(const TXlsCellRange& CellRange, int32_t aRowCount, int32_t aColCount,
                          const TSheetInfo& SheetInfo);
  bool Intersects(const TXlsCellRange& CellRange) const;

  std::unique_ptr<TBaseRecord> DoCopyTo() const override;
  // The tip, given the link's cells, follows the link.
  void SaveToStream(TOle2File& Workbook) override;
  int32_t TotalSize() const override;
  int32_t TotalSizeNoHeaders() const override;

  std::unique_ptr<TScreenTipRecord> Hint;
};

class THLinkList final : public TBaseList<THLinkRecord> {
 public:
  void Add(std::unique_ptr<THLinkRecord> aRecord);
  void Insert(int32_t Index, std::unique_ptr<THLinkRecord> aRecord);
  THLinkRecord* Items(int32_t Index) const { return Item(Index); }
  void Delete(int32_t Index) { ExtractItem(Index); }
  void Clear() { Entries().clear(); }
  // By first row, then first column.
  void Sort();
  void CopyFrom(const THLinkList& aHLinkList);
  // Copies of the links of aHLinkList that lie wholly in CopyRange, moved
  // by the offsets.
  void CopyObjectsFrom(const THLinkList* aHLinkList, const TXlsCellRange& CopyRange, int32_t RowOfs, int32_t ColOfs);

  void SaveToStream(TOle2File& DataStream);
  // The links that meet CellRange, unmoved.
  void SaveRangeToStream(TOle2File& DataStream, const TXlsCellRange& CellRange);
  int64_t TotalSize() const;
  int64_t TotalRangeSize(const TXlsCellRange& CellRange) const;

  void InsertAndCopyRange(const TXlsCellRange& SourceRange, int32_t DestRow, int32_t DestCol, int32_t aRowCount,
                          int32_t aColCount, const TSheetInfo& SheetInfo);
  // Links wholly inside the deleted block go; the others move.
  void DeleteRange(const TXlsCellRange& CellRange, int32_t aRowCount, int32_t aColCount, const TSheetInfo& SheetInfo);

  bool Sorted = false;
};

}  // namespace qm::gridxls
