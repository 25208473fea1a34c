// The sheet list of a workbook: adding, moving, copying and deleting sheets
// under the sheet-name rule.
#include "xlswriter/xls_sheets.h"

#include <algorithm>
#include <numeric>

#include "platform/text/collation.h"
#include "xlswriter/xls_sheet_name.h"
#include "xlswriter/xls_text.h"

namespace qm::xlswriter {

// Keeps the workbook's sheets in one vector that owns them, while each sheet carries its own
// position in FIndex. Add and Copy have the name checked before they touch the list, so a refused
// name leaves it unchanged. Move, Copy and Delete end in Renumber, which brings FIndex back in
// line with the vector. Rearranging moves only the owning pointers, so a reference to a sheet
// holds until that sheet is deleted.
TSheet& TSheets::GetItem(int32_t Index) const {
  if (Index < 0 || Index >= Count())
    throw Exception("List index (" + std::to_string(Index) + ") out of bounds !");
  return *FSheets[static_cast<size_t>(Index)];
}

std::unique_ptr<TSheet> TSheets::MakeNamedSheet(const std::u16string& ASheetName) {
  const TXLSErrorCode Code = CheckSheetName(ASheetName);
  if (Code != TXLSErrorCode::EXLS_NOERROR) throw EXLSError(Code);
  auto Sheet = std::make_unique<TSheet>(FWbk);
  Sheet->SetName(ASheetName);
  return Sheet;
}

TSheet& TSheets::Add(const std::u16string& ASheetName) {
  FSheets.push_back(MakeNamedSheet(ASheetName));
  FSheets.back()->FIndex = Count() - 1;
  return *FSheets.back();
}

TSheet& TSheets::AddTo(int32_t ADestInd, const std::u16string& ASheetName) {
  // Count() is allowed and means the end. Checking before Add keeps a bad index from leaving a new
  // sheet behind.
  CheckListIndex(ADestInd, Count());
  TSheet& Sheet = Add(ASheetName);
  Move(Count() - 1, ADestInd);
  return Sheet;
}

void TSheets::Move(int32_t ASourceInd, int32_t ADestInd) {
  CheckListIndex(ASourceInd, Count() - 1);
  CheckListIndex(ADestInd, Count() - 1);
  std::unique_ptr<TSheet> Sheet = std::move(FSheets[static_cast<size_t>(ASourceInd)]);
  FSheets.erase(FSheets.begin() + ASourceInd);
  // ADestInd is the position after the removal: moving 0 to 2 in A B C D gives B C A D.
  FSheets.insert(FSheets.begin() + ADestInd, std::move(Sheet));
  Renumber();
}

TSheet& TSheets::Copy(int32_t ASourceInd, int32_t ADestInd, const std::u16string& ANewSheetName) {
  const TSheet& Source = GetItem(ASourceInd);
  CheckListIndex(ADestInd, Count());
  std::unique_ptr<TSheet> Sheet = MakeNamedSheet(ANewSheetName);
  Sheet->Assign(Source);
  // Taken before the pointer is moved into the list, after which Sheet is null.
  TSheet& Result = *Sheet;
  FSheets.insert(FSheets.begin() + ADestInd, std::move(Sheet));
  Renumber();
  return Result;
}

void TSheets::Delete(int32_t Ind) {
  CheckListIndex(Ind, Count() - 1);
  FSheets.erase(FSheets.begin() + Ind);
  Renumber();
}

void TSheets::DeleteByName(const std::u16string& ASheetName) {
  // An unknown name does nothing.
  if (const TSheet* Sheet = FindByName(ASheetName)) Delete(Sheet->Index());
}

// Compares letter case exactly, while CheckSheetName counts "data" and "Data" as the same name.
TSheet* TSheets::FindByName(const std::u16string& ASheetName) const {
  for (const auto& Sheet : FSheets)
    if (Sheet->Name() == ASheetName) return Sheet.get();
  return nullptr;
}

TXLSErrorCode TSheets::CheckSheetName(const std::u16string& AName, const TSheet* AExcept) const {
  const TXLSErrorCode FormError = SheetNameFormError(AName);
  if (FormError != TXLSErrorCode::EXLS_NOERROR) return FormError;
  // AExcept lets a sheet being renamed keep its own name or change only its case.
  for (const auto& Sheet : FSheets)
    if (Sheet.get() != AExcept && SameNameIgnoringCase(Sheet->Name(), AName))
      return TXLSErrorCode::EXLS_BADSHEETNAME;
  return TXLSErrorCode::EXLS_NOERROR;
}

std::vector<int32_t> TSheets::IndexesInNameOrder() const {
  std::vector<std::string> Names;
  for (const auto& Sheet : FSheets) Names.push_back(WideToAnsi(Sheet->Name()));
  std::vector<int32_t> Indexes(FSheets.size());
  std::iota(Indexes.begin(), Indexes.end(), 0);
  // Sorts positions, not sheets: names b, a, c give 1, 0, 2. Names that collate as equal stay in
  // list order.
  std::stable_sort(Indexes.begin(), Indexes.end(), [&](int32_t A, int32_t B) {
    return platform::AnsiStrComp(Names[static_cast<size_t>(A)], Names[static_cast<size_t>(B)]) <
           0;
  });
  return Indexes;
}

void TSheets::CheckListIndex(int32_t Index, int32_t AUpperBound) const {
  // The bound is inclusive; for an empty list Count() - 1 is -1, so every index throws.
  if (Index < 0 || Index > AUpperBound) throw EListError(Index);
}

void TSheets::Renumber() {
  for (size_t Position = 0; Position < FSheets.size(); ++Position)
    FSheets[Position]->FIndex = static_cast<int32_t>(Position);
}

}  // namespace qm::xlswriter
