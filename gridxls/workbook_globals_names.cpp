// TWorkbookGlobals: adding or replacing a defined name.
#include "gridxls/range_name_rules.h"
#include "gridxls/workbook_globals.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

constexpr uint16_t COUNTRY = 0x008C;

}  // namespace

void TWorkbookGlobals::AddName(TXlsNamedRange& Range, TFormulaContext& CellList) {
  uint16_t optionFlags = static_cast<uint16_t>(Range.OptionFlags);
  const bool valid = IsValidRangeName(Range.Name, optionFlags);
  Range.OptionFlags = optionFlags;
  const std::u16string defaultSheet = SheetName(std::max(Range.NameSheetIndex, 0));
  auto made = [&] {
    return TNameRecord::CreateFromData(Range.Name, Range.RangeFormula, Range.NameSheetIndex,
                                       static_cast<uint32_t>(Range.OptionFlags), defaultSheet, CellList);
  };
  for (int32_t i = 0; i < FNames.Count(); ++i) {
    const TNameRecord* name = FNames.Items(i);
    if (name->RangeSheet() == Range.NameSheetIndex && CompareSheetNames(name->Name(), Range.Name) == 0) {
      FNames.SetItems(i, made());
      return;
    }
  }
  if (!valid) RaiseXls(msg::InvalidNamedRange, {Range.Name});
  FNames.Add(made());
  CheckInternalNames(optionFlags);
}

void TWorkbookGlobals::CheckInternalNames(uint16_t OptionFlags) {
  if ((OptionFlags & BuiltInNameFlag) == 0) return;
  for (int32_t i = FMiscRecords.Count() - 1; i >= 0; --i)
    if (FMiscRecords.Items(i)->Id() == COUNTRY) {
      FMiscRecords.Delete(i);
      return;
    }
}

}  // namespace qm::gridxls
