// A worksheet's manual page breaks, added, removed and asked for. The
// breaks live in the sheet's HPAGEBREAKS and VPAGEBREAKS records, among the
// records before its cells; each change reads a record into its sorted list
// and writes the list back as one record, or none when no break is left.
#pragma once

#include <cstdint>

#include "gridxls/page_breaks_list.h"
#include "gridxls/sheet_sections.h"

namespace qm::gridxls {

class TSheetPageBreaks {
 public:
  explicit TSheetPageBreaks(TWorkSheet& aSheet) : FSheet(aSheet) {}

  // A break before row aRow; at most 1026 per sheet ("Too many manual Page
  // breaks for this sheet").
  void InsertHPageBreak(int32_t aRow);
  void DeleteHPageBreak(int32_t aRow);
  bool HasHPageBreak(int32_t Row);
  // A break before column aCol, on the same terms.
  void InsertVPageBreak(int32_t aCol);
  void DeleteVPageBreak(int32_t aCol);
  bool HasVPageBreak(int32_t Col);

  // The breaks follow aCount rows (columns) inserted at, or deleted from,
  // aRow (aCol): breaks on deleted rows go.
  void InsertRows(int32_t aRow, int32_t aCount);
  void DeleteRows(int32_t aRow, int32_t aCount);
  void InsertCols(int32_t aCol, int32_t aCount);
  void DeleteCols(int32_t aCol, int32_t aCount);

 private:
  // The sheet's breaks of one kind, from every record of that kind.
  template <class TList>
  TList Read();
  // Replaces the records of that kind by one holding the list, where the
  // first of them was, else at the end of the records before the cells.
  template <class TList>
  void Write(TList& Breaks);
  // Keys from Key on moved by Count inserted (Insert) or deleted ones.
  template <class TList>
  void MoveKeys(int32_t Key, int32_t Count, bool Insert);

  TWorkSheet& FSheet;
};

}  // namespace qm::gridxls
