// TGxXLSFile: the active sheet's name, code name and visibility, clearing
// it, the template flag, and the picture index BeginSheet prepares.
#include "gridxls/xls_file.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

TGxSheet& TGxXLSFile::ActiveAnySheet() {
  TGxWorkbook& model = Model();
  if (FActiveSheet < 1 || FActiveSheet > model.SheetCount())
    RaiseXls(msg::InvalidSheetNumber, {FActiveSheet, 1, model.SheetCount()});
  return model.Sheets(FActiveSheet - 1);
}

void TGxXLSFile::SetActiveSheetName(const std::u16string& Value) {
  ActiveAnySheet();
  Model().Globals().SetSheetName(FActiveSheet - 1, Value);
}

std::u16string TGxXLSFile::GetActiveSheetCodeName() { return ActiveAnySheet().CodeName(); }

void TGxXLSFile::SetActiveSheetCodeName(const std::u16string& Value) {
  TGxSheet& active = ActiveAnySheet();
  TGxWorkbook& model = Model();
  for (int32_t i = 0; i < model.SheetCount(); ++i)
    if (model.Sheets(i).CodeName() == Value) RaiseXls(msg::DuplicatedSheetName, {Value});
  active.SetCodeName(Value);
}

TXlsSheetVisible TGxXLSFile::GetActiveSheetVisible() {
  ActiveAnySheet();
  return Model().Globals().GetSheetVisible(FActiveSheet - 1);
}

void TGxXLSFile::SetActiveSheetVisible(TXlsSheetVisible Value) {
  ActiveAnySheet();
  Model().Globals().SetSheetVisible(FActiveSheet - 1, Value);
}

void TGxXLSFile::ClearSheet() {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (sheet == nullptr) return;
  sheet->ClearValues();
  SelectSheet(FActiveSheet);
  IsFileModified = true;
}

// The workbook does not carry the sheets' drawings yet, so no picture can
// be found by row: the index starts empty on every sheet.
void TGxXLSFile::BeginSheet() {
  RowPictures = std::make_unique<TRowComments>();
  TWorkSheet* sheet = ActiveWorkSheet();
  if (sheet == nullptr) return;
  for (int32_t i = 0; i < sheet->Drawing().DrawingCount(); ++i)
    RowPictures->Add(sheet->Drawing().GetDrawingRow(i) + 1, i);
}

bool TGxXLSFile::GetIsXltTemplate() { return Model().Globals().IsXltTemplate(); }

void TGxXLSFile::SetIsXltTemplate(bool Value) { Model().Globals().SetIsXltTemplate(Value); }

}  // namespace qm::gridxls
