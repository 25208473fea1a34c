// The sheet-name index and the making of valid sheet names.
#include "gridxls/sheet_names.h"

#include "gridxls/xls_messages.h"
#include "platform/rt/format.h"

namespace qm::gridxls {

namespace {

// Keeps sheet names sorted by full name, so that one binary search both tells whether a name is
// taken and gives the place to insert it. Adding, renaming and deleting rely on that search, and a
// position it returns holds only until the list next changes. Making a valid name is separate and
// does not look at the list.
constexpr std::size_t kMaxSheetNameLength = 31;

// Upper case of the letters of the Latin, Greek and Cyrillic blocks, the
// scripts whose case a workbook's sheet names most often differ in.
char16_t FoldCase(char16_t c) {
  // 0x00F7 is the division sign, which has no case.
  if ((c >= u'a' && c <= u'z') || (c >= 0x00E0 && c <= 0x00FE && c != 0x00F7)) return static_cast<char16_t>(c - 0x20);
  // 0x03C2 is the final sigma; subtracting 0x20 would give an unassigned code.
  if ((c >= 0x03B1 && c <= 0x03C9 && c != 0x03C2) || (c >= 0x0430 && c <= 0x044F))
    return static_cast<char16_t>(c - 0x20);
  if (c >= 0x0450 && c <= 0x045F) return static_cast<char16_t>(c - 0x50);
  return c;
}

}  // namespace

int32_t CompareSheetNames(std::u16string_view A, std::u16string_view B) {
  // Length decides first, so "Z" orders before "AA".
  if (A.size() != B.size()) return A.size() < B.size() ? -1 : 1;
  for (std::size_t i = 0; i < A.size(); ++i) {
    const char16_t a = FoldCase(A[i]);
    const char16_t b = FoldCase(B[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  return 0;
}

std::u16string TWideContainer::FullName() const {
  return n == 0 ? S : S + platform::IntToDecStr(n);
}

template <class TKey>
bool TSheetNameList::Search(std::u16string_view S, int32_t& Index, TKey Key) const {
  int32_t low = 0;
  int32_t high = Count() - 1;
  bool found = false;
  while (low <= high) {
    const int32_t middle = (low + high) / 2;
    const int32_t order = CompareSheetNames(Key(*Item(middle)), S);
    if (order < 0) {
      low = middle + 1;
    } else {
      // A match does not end the search: it goes on to the left, so Index ends on the first of
      // several equal keys.
      high = middle - 1;
      if (order == 0) found = true;
    }
  }
  Index = low;
  return found;
}

bool TSheetNameList::FindFullString(std::u16string_view S, int32_t& Index) const {
  return Search(S, Index, [](const TWideContainer& e) { return e.FullName(); });
}

bool TSheetNameList::FindRootString(std::u16string_view S, int32_t& Index) const {
  return Search(S, Index, [](const TWideContainer& e) { return e.S; });
}

void TSheetNameList::Add(std::u16string_view aName) {
  int32_t index = 0;
  if (FindFullString(aName, index)) RaiseXls(msg::DuplicatedSheetName, {std::u16string(aName)});
  // The whole name becomes the root, so "Sheet2" added here does not match a search for the root
  // "Sheet".
  InsertItem(index, std::make_unique<TWideContainer>(TWideContainer{std::u16string(aName), 0}));
}

std::u16string TSheetNameList::AddUniqueName(std::u16string_view aName) {
  const std::u16string root(aName);
  int32_t index = 0;
  int32_t k = 0;
  if (FindRootString(root, index)) {
    // With Sheet and Sheet1 present, k starts at 1, Sheet1 is found taken, and Sheet2 is added.
    // The search that fails leaves index at the place to insert.
    k = Item(index)->n + 1;
    while (FindFullString(root + platform::IntToDecStr(k), index)) ++k;
  }
  auto entry = std::make_unique<TWideContainer>(TWideContainer{root, k});
  std::u16string name = entry->FullName();
  InsertItem(index, std::move(entry));
  return name;
}

void TSheetNameList::DeleteSheet(std::u16string_view SheetName) {
  int32_t index = 0;
  if (!FindFullString(SheetName, index)) RaiseXls(msg::InvalidSheet, {std::u16string(SheetName)});
  ExtractItem(index);
}

void TSheetNameList::Rename(std::u16string_view OldName, std::u16string_view NewName) {
  if (OldName == NewName) return;
  int32_t oldIndex = 0;
  if (!FindFullString(OldName, oldIndex)) RaiseXls(msg::InvalidSheet, {std::u16string(OldName)});
  // A sheet may change the letter case of its own name.
  if (int32_t newIndex = 0; FindFullString(NewName, newIndex) && CompareSheetNames(OldName, NewName) != 0)
    RaiseXls(msg::DuplicatedSheetName, {std::u16string(NewName)});
  // The old entry goes before Add, which would otherwise refuse a change from "data" to "DATA" as
  // a duplicate.
  ExtractItem(oldIndex);
  Add(NewName);
}

void TSheetNameList::Clear() { Entries().clear(); }

std::u16string MakeValidSheetName(std::u16string_view aName) {
  std::u16string name(aName.substr(0, kMaxSheetNameLength));
  for (char16_t& c : name) {
    if (c == u'/' || c == u'\\' || c == u'?' || c == u'[' || c == u']' || c == u'*') c = u'_';
    else if (c == u':') c = u'.';
  }
  // Trimming follows the cut to length, since the cut can leave an apostrophe at the end.
  const std::size_t first = name.find_first_not_of(u'\'');
  // Covers an empty name as well as one made of apostrophes alone.
  if (first == std::u16string::npos) return std::u16string(msg::NewSheetNameStart);
  const std::size_t last = name.find_last_not_of(u'\'');
  return name.substr(first, last - first + 1);
}

}  // namespace qm::gridxls
