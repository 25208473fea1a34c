// The store under the font and cell-format tables: byte strings kept in
// order of addition, found by value through the CRC-32 hash of their
// bytes. An entry's index is its position.
#pragma once

#include <string>
#include <string_view>

#include "xlswriter/xls_hash_list.h"

namespace qm::xlswriter {

class TVirtualDataTable {
public:
  TVirtualDataTable();

  void Clear() { FDataTable.Clear(); }
  int Count() const { return FDataTable.Count(); }
  // The entry at Index; throws EListError outside the table.
  const std::string& GetItem(int Index) const { return FDataTable.GetString(Index); }

  // The index of an entry equal to AItem, else appends it.
  int AddItem(std::string_view AItem);
  // Always appends.
  int AddItemWithDuplicates(std::string_view AItem);
  // The index of the first entry equal to AItem, or -1.
  int FindItem(std::string_view AItem) const { return FDataTable.IndexByKey(AItem); }
  // AddItem(AItem) when the two differ; FindItem(AOldItem) when they are
  // equal.
  int ChangeItem(std::string_view AOldItem, std::string_view AItem);

private:
  THashedStringList FDataTable;
};

}  // namespace qm::xlswriter
