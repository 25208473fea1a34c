// A worksheet's automatic filter, kept in its AUTOFILTERINFO, AUTOFILTER
// and FILTERMODE records, in the sheet's filter-database name and in the
// drop-down buttons of its drawing.
#include "gridxls/sheet_autofilter.h"

#include "gridxls/formula_tokens.h"
#include "gridxls/sheet_sections.h"
#include "gridxls/workbook_globals.h"
#include "gridxls/worksheet_sizes.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// Sets, clears and looks up a sheet's filter, whose state is spread over several places.
// FAutoFilterInfo points at a record owned by FMiscRecords1, and its being non-null is what counts
// as having a filter. The filtered range is read back from a workbook name, so the range lookups
// need the sheet's index. Setting a filter writes the name, then the record, then the buttons.
constexpr uint16_t kFilterMode = 0x009B;
constexpr uint16_t kAutoFilter = 0x009E;
constexpr int32_t kAutoFilterInfoSize = 2;
// The built-in name of a sheet's filtered range: hidden and built in.
constexpr char16_t kFilterDatabaseName = 13;
constexpr uint16_t kFilterDatabaseFlags = 0x0021;

// Turns zero-based indexes into an absolute reference: row 4, column 2 gives $C$5.
std::u16string AbsoluteCell(int32_t Row, int32_t Col) {
  return u"$" + ColumnLetters(Col + 1) + u"$" + platform::IntToDecStr(int64_t{Row} + 1);
}

}  // namespace

void TSheetAutoFilter::SetAutoFilter(int32_t SheetIndex, int32_t Row, int32_t Col1, int32_t Col2) {
  if (Col2 < Col1) {
    RemoveAutoFilter();
    return;
  }
  CheckRowCol(Row, Col1);
  CheckRowCol(Row, Col2);
  // The name comes first: a sheet index the workbook does not have leaves
  // the sheet as it was.
  TXlsNamedRange name{std::u16string(1, kFilterDatabaseName),
                      u"=" + AbsoluteCell(Row, Col1) + u":" + AbsoluteCell(Row, Col2), kFilterDatabaseFlags,
                      SheetIndex};
  FSheet.FWorkbookGlobals.AddName(name, FSheet.Cells().CellList());
  if (FSheet.FAutoFilterInfo == nullptr) {
    TBaseRecordList& list = FSheet.FMiscRecords1;
    int32_t at = list.Count();
    // The record goes in front of DEFCOLWIDTH, or last when the list has none.
    for (int32_t i = 0; i < list.Count(); ++i)
      if (list.Items(i) != nullptr && list.Items(i)->Id() == xlr::DEFCOLWIDTH) {
        at = i;
        break;
      }
    auto info =
        std::make_unique<TAutoFilterInfoRecord>(xlr::AUTOFILTERINFO, std::vector<uint8_t>(kAutoFilterInfoSize, 0));
    // Taken before the move, which leaves info null; the list owns the record from then on.
    FSheet.FAutoFilterInfo = info.get();
    list.Insert(at, std::move(info));
  }
  // Both ends count: columns 2 to 5 give 4.
  FSheet.FAutoFilterInfo->SetDropDownCount(static_cast<uint16_t>(Col2 - Col1 + 1));
  // Buttons of an earlier filter go first, or a second call would leave them beside the new ones.
  FSheet.FDrawing.RemoveAutoFilter();
  const TWorkSheetSizes sizes(FSheet);
  FSheet.FDrawing.AddAutoFilter(Row, Col1, Col2, &sizes);
}

void TSheetAutoFilter::RemoveAutoFilter() {
  // Each list is walked backwards so that a deletion does not shift the entries still to be
  // visited.
  for (TBaseRecordList* list : {&FSheet.FMiscRecords1, &FSheet.FMiscAfterCells, &FSheet.FMiscRecords2})
    for (int32_t i = list->Count() - 1; i >= 0; --i) {
      const TBaseRecord* record = list->Items(i);
      if (record == nullptr) continue;
      const uint16_t id = record->Id();
      if (id == kAutoFilter || id == xlr::AUTOFILTERINFO || id == kFilterMode) list->Delete(i);
    }
  // The record it pointed at has just been deleted, and HasAutoFilter reads this pointer.
  FSheet.FAutoFilterInfo = nullptr;
  FSheet.FDrawing.RemoveAutoFilter();
}

bool TSheetAutoFilter::HasAutoFilter() const { return FSheet.FAutoFilterInfo != nullptr; }

TXlsCellRange TSheetAutoFilter::GetAutoFilterRange(int32_t SheetIndex) const {
  // The name outlives RemoveAutoFilter, so it is looked up only while the sheet has a filter.
  const TNameRecord* name =
      HasAutoFilter() ? FSheet.FWorkbookGlobals.GetName(SheetIndex, std::u16string(1, kFilterDatabaseName)) : nullptr;
  if (name == nullptr || name->GetR1() < 0) return {-1, -1, -1, -1};
  return {name->GetC1(), name->GetR1(), name->GetC2(), name->GetR2()};
}

bool TSheetAutoFilter::HasAutoFilter(int32_t SheetIndex, int32_t Row, int32_t Col) const {
  if (!HasAutoFilter()) return false;
  const TXlsCellRange range = GetAutoFilterRange(SheetIndex);
  return Row >= range.Top && Row <= range.Bottom && Col >= range.Left && Col <= range.Right;
}

}  // namespace qm::gridxls
