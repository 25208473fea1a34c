// The 8-bit string list and the string stack.
#include "xlswriter/xls_lists.h"

#include <algorithm>

#include "platform/text/collation.h"

namespace qm::xlswriter {

// Keeps 8-bit strings in an indexed list and in a stack whose top is the back of its vector;
// reading a bad index or an empty stack throws EListError.
const std::string& TAnsiStringList::GetString(int32_t Index) const {
  if (Index < 0 || Index >= Count()) throw EListError(Index);
  return FList[static_cast<size_t>(Index)];
}

// Unlike GetString, ignores an index outside the list.
void TAnsiStringList::Delete(int32_t Index) {
  if (Index < 0 || Index >= Count()) return;
  FList.erase(FList.begin() + Index);
}

// Compares exact bytes, unlike Sort, and returns the first match.
int32_t TAnsiStringList::IndexOf(std::string_view S) const {
  const auto hit = std::find(FList.begin(), FList.end(), S);
  return hit == FList.end() ? -1 : static_cast<int32_t>(hit - FList.begin());
}

void TAnsiStringList::Sort() {
  // Stable, so strings the collation holds equal keep their order.
  std::stable_sort(FList.begin(), FList.end(),
                   [](const std::string& a, const std::string& b) {
                     return platform::AnsiStrComp(a, b) < 0;
                   });
}

std::string TStringStack::Pop() {
  if (FList.empty()) throw EListError(-1);
  // Moved out first, because pop_back destroys the element.
  std::string top = std::move(FList.back());
  FList.pop_back();
  return top;
}

const std::string& TStringStack::Peek() const {
  if (FList.empty()) throw EListError(-1);
  return FList.back();
}

}  // namespace qm::xlswriter
