// The store under the font and cell-format tables: byte strings kept in
// order of addition, found by value. An entry's index is its position.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qm::xlswriter {

class TVirtualDataTable {
public:
  void Clear();
  int Count() const { return static_cast<int>(FItems.size()); }
  // The entry at Index; throws EListError outside the table.
  const std::string& GetItem(int Index) const;

  // The index of an entry equal to AItem, else appends it.
  int AddItem(std::string_view AItem);
  // Always appends.
  int AddItemWithDuplicates(std::string_view AItem);
  // The index of the first entry equal to AItem, or -1.
  int FindItem(std::string_view AItem) const;
  // AddItem(AItem) when the two differ; FindItem(AOldItem) when they are
  // equal.
  int ChangeItem(std::string_view AOldItem, std::string_view AItem);

private:
  std::vector<std::string> FItems;
  std::unordered_map<std::string, int> FFirstIndex;
};

}  // namespace qm::xlswriter
