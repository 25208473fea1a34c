// TKWWordKeyedList: what the link list and the cluster list share in their
// sorts and cells. Each row has one text (a key word or a phrase) compared
// in the list's language, in the custom order when the list has custom sort
// strings, or by its category; a data cell of a row is a number, coloured
// when it is a percentage, or a text the list gives.
#pragma once

#include <cstdint>
#include <string>

#include "datamodel/base_list.h"

namespace qm::keywords {

class TKWWordKeyedList : public datamodel::TQMBaseList {
public:
  using TQMBaseList::TQMBaseList;

  datamodel::drawgrid_data_rec DrawgridDataRec(int32_t ACol, int32_t& ARow, datamodel::grid_alternatives aGridKind,
                                               bool textOnly) final;

protected:
  // The text of a text column at entry row `row`.
  virtual std::u16string EntryText(int32_t column, int32_t row) const = 0;
  // The row's text as the list stores it.
  virtual const datamodel::TStoredWord& KeyWordOf(datamodel::TQMBaseListObject* item) const = 0;

  // The item's text against the base word; turned round for a typed search
  // of a descending list.
  int32_t CompareKeyWords(datamodel::TQMBaseListObject* item) const;
  int32_t CompareCustomKeys(datamodel::TQMBaseListObject* item) const;
  // The text normalised for the custom order.
  std::u16string CustomSortKey(const datamodel::TStoredWord& w) const;
  bool HasCustomSorting() const { return !CustomSortStringList.empty(); }
  // Installs routine at level, making the level available.
  void InstallLevel(datamodel::TSortLevel level, datamodel::TQMBaseListSortCompare routine, bool ascending);
};

}  // namespace qm::keywords
