// TWorkbookGlobals: the workbook's defined names added or replaced by their
// scope and text, and found.
#include <algorithm>

#include "gridxls/range_name_rules.h"
#include "gridxls/workbook_globals.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

constexpr uint16_t kCountry = 0x008C;

}  // namespace

void TWorkbookGlobals::AddName(TXlsNamedRange& Range, TFormulaContext& CellList) {
  auto flags = static_cast<uint16_t>(Range.OptionFlags);
  const bool valid = IsValidRangeName(Range.Name, flags);
  Range.OptionFlags = flags;
  const std::u16string sheetName = SheetCount() > 0 ? SheetName(std::max(Range.NameSheetIndex, 0)) : std::u16string();
  // The new record is whole before anything changes: a formula that does
  // not parse leaves the names as they were.
  auto made = [&] {
    return TNameRecord::CreateFromData(Range.Name, Range.RangeFormula, Range.NameSheetIndex, flags, sheetName, CellList);
  };
  for (int32_t i = 0; i < FNames.Count(); ++i) {
    const TNameRecord& name = *FNames.Items(i);
    if (name.RangeSheet() != Range.NameSheetIndex || CompareSheetNames(name.Name(), Range.Name) != 0) continue;
    std::unique_ptr<TNameRecord> record = made();
    FNames.Delete(i);
    FNames.Insert(i, std::move(record));
    return;
  }
  if (!valid) RaiseXls(msg::InvalidNamedRange, {Range.Name});
  FNames.Add(made());
  CheckInternalNames(flags);
}

TNameRecord* TWorkbookGlobals::GetName(int32_t NameSheetIndex, std::u16string_view aName) const {
  for (int32_t i = FNames.Count() - 1; i >= 0; --i) {
    TNameRecord* name = FNames.Items(i);
    if (name->RangeSheet() == NameSheetIndex && CompareSheetNames(name->Name(), aName) == 0) return name;
  }
  return nullptr;
}

void TWorkbookGlobals::CheckInternalNames(uint16_t OptionFlags) {
  if ((OptionFlags & BuiltInNameFlag) != 0) DeleteCountry();
}

void TWorkbookGlobals::DeleteCountry() {
  for (int32_t i = FMiscRecords.Count() - 1; i >= 0; --i)
    if (FMiscRecords.Items(i) != nullptr && FMiscRecords.Items(i)->Id() == kCountry) {
      FMiscRecords.Delete(i);
      // A new PALETTE still goes where it would have gone.
      if (i < FPaletteIndex) --FPaletteIndex;
      return;
    }
}

}  // namespace qm::gridxls
