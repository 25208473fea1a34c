// TCellComments: the cell comments of a sheet, keyed by row and column.
//
// Like the cell store, it hands out a comment for any cell but keeps it
// only once something is set on it (TCellComment); until then the comment
// is the store's single temporary one, which the next request for another
// cell replaces. GetItem therefore gives a handle, a position that finds
// its comment anew at every use.
//
// Typical use:
//   Sheet.CellComments().GetItem(2, 1)->Assign(u"Checked", u"Ann", "", true);
//   for (int I = 0; I < Comments.Count(); ++I) Write(*Comments.GetItemByIndex(I));
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "xlswriter/xls_cell_comment.h"
#include "xlswriter/xls_cells.h"
#include "xlswriter/xls_hash_list.h"
#include "xlswriter/xls_item_store.h"

namespace qm::xlswriter {

class TSheet;

class TCellComments {
 public:
  using TItem = TCellComment;
  using TPosition = TCellPosition;
  using TCommentHandle = TItemHandle<TCellComments>;

  static constexpr uint32_t kCommentHashTableSize = 16383;

  explicit TCellComments(TSheet* ASheet);
  ~TCellComments();
  TCellComments(const TCellComments&) = delete;
  TCellComments& operator=(const TCellComments&) = delete;

  TSheet* Sheet() const { return FSheet; }
  // Stored comments.
  int Count() const { return FItems.Count(); }

  // The comment of a cell: the stored one, else the temporary one; throws
  // EXLSError EXLS_BADROWCOL for a column above the last of a sheet.
  // A position past the sheet throws EXLSError EXLS_BADROWCOL.
  TCommentHandle GetItem(int32_t ARow, int32_t AColumn);
  // The stored comment of a cell, or nullptr; valid until the store
  // changes.
  TCellComment* Find(uint16_t ARow, uint16_t AColumn) const;
  // The stored comment at 0..Count-1 in the order they were stored, valid
  // until the store changes; throws EListError outside.
  TCellComment* GetItemByIndex(int Index) const { return FItems.GetItem(Index); }
  // The comment of a position, made temporary when none is stored.
  TCellComment& ItemAt(TCellPosition APosition);

  // Gives ADest the text, author, rich format and box size of ASource
  // through its setters.
  void Copy(TCommentHandle ASource, TCommentHandle ADest);

  // Keeps a comment of this store that is not kept yet; the temporary
  // comment becomes a stored one.
  void StoreComment(TCellComment& AComment);
  // Removes and frees a stored comment; a temporary one is left alone.
  void DeleteComment(TCellComment& AComment);

 private:
  TSheet* FSheet;
  std::unique_ptr<TCellComment> FTmpItem;
  THashedList<TCellComment> FItems;
};

}  // namespace qm::xlswriter
