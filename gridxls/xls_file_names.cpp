// TGxXLSFile: the workbook's defined names, numbered from 1, with the
// bounds of the area each refers to, and the column bounds a name sets
// for the ...CellData... operations.
#include "gridxls/name_formula_context.h"
#include "gridxls/xls_file.h"

namespace qm::gridxls {

namespace {

TNameRecord& NameAt(TGxWorkbook& Model, int32_t index) { return *Model.Globals().Names().Items(index - 1); }

}  // namespace

int32_t TGxXLSFile::GetExcelNameCount() { return Model().Globals().Names().Count(); }

std::u16string TGxXLSFile::GetRangeName(int32_t index) { return NameAt(Model(), index).Name(); }

int32_t TGxXLSFile::GetRangeR1(int32_t index) { return NameAt(Model(), index).GetR1() + 1; }
int32_t TGxXLSFile::GetRangeR2(int32_t index) { return NameAt(Model(), index).GetR2() + 1; }
int32_t TGxXLSFile::GetRangeC1(int32_t index) { return NameAt(Model(), index).GetC1() + 1; }
int32_t TGxXLSFile::GetRangeC2(int32_t index) { return NameAt(Model(), index).GetC2() + 1; }
void TGxXLSFile::SetRangeR1(int32_t index, int32_t Value) { NameAt(Model(), index).SetR1(Value - 1); }
void TGxXLSFile::SetRangeR2(int32_t index, int32_t Value) { NameAt(Model(), index).SetR2(Value - 1); }
void TGxXLSFile::SetRangeC1(int32_t index, int32_t Value) { NameAt(Model(), index).SetC1(Value - 1); }
void TGxXLSFile::SetRangeC2(int32_t index, int32_t Value) { NameAt(Model(), index).SetC2(Value - 1); }

int32_t TGxXLSFile::GetRangeSheet(int32_t index) {
  TReferences& references = Model().Globals().References();
  return NameAt(Model(), index).RefersToSheet([&references](uint16_t SheetRef) {
    return references.GetSheet(SheetRef);
  }) + 1;
}

void TGxXLSFile::AddRange(TXlsNamedRange& NamedRange) {
  if (ActiveWorkSheet() == nullptr) return;
  TWorkbookGlobals& globals = Model().Globals();
  TNameFormulaContext context(globals);
  // The workbook counts sheets from 0 and gives a workbook name -1; the
  // caller's record is handed back with its own numbering, also on failure.
  const int32_t sheetIndex = NamedRange.NameSheetIndex;
  NamedRange.NameSheetIndex = sheetIndex - 1;
  try {
    globals.AddName(NamedRange, context);
  } catch (...) {
    NamedRange.NameSheetIndex = sheetIndex;
    throw;
  }
  NamedRange.NameSheetIndex = sheetIndex;
}

void TGxXLSFile::SetBounds(int32_t aRangePos) {
  FirstColumn = GetRangeC1(aRangePos) - 1;
  LastColumn = GetRangeC2(aRangePos) - 1;
}

int32_t TGxXLSFile::CellCount(int32_t aRow) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (sheet == nullptr || aRow < 1 || aRow > sheet->Cells().CellList().Count()) return 0;
  return LastColumn - FirstColumn + 1;
}

}  // namespace qm::gridxls
