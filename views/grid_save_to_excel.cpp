// SaveToExcel: the list grid, seen through TListGridExcelSource, exported
// by the workbook bridge in the grid's file-export output mode.
#include "views/grid_save_to_excel.h"

#include "gridxls/xls_messages.h"
#include "platform/rt/messages.h"
#include "platform/rt/utf.h"
#include "views/grid_export_walk.h"

namespace qm::views {

namespace {

constexpr int32_t kFirstSheetRow = 3;

}  // namespace

bool SaveToExcel(TQMGvStringGrid& grid, const std::string& fileName, const TGridExcelRange& range,
                 gridxls::TGvGridExcelIO& io, bool withRow0, bool withCol0) {
  const TFileExportMode exporting(grid);
  TListGridExcelSource source(grid, range);
  io.SetGvStringGrid(&source);
  io.SetGridStartRow(withRow0 ? 0 : 1);
  io.SetGridStartCol(withCol0 ? 0 : 1);
  io.SetXlsStartRow(kFirstSheetRow);
  io.Options.ExportOverwrite = gridxls::TOverwriteMode::omAlways;
  io.Options.ExportHiddenColumns = false;
  io.Options.ExportImages = false;
  io.Options.ExportCellSizes = true;
  io.Options.ExportCellFormats = true;
  // Shown only when the user says so after the save, as every export is.
  io.Options.ExportShowInExcel = false;
  // The list's texts are data: a word that begins with "=" is no formula.
  // Only a formula the owner gives for a cell is written as one.
  const gridxls::TGxGetCellFormulaEvent ownerFormulas = io.OnGetCellFormula;
  io.OnGetCellFormula = [&ownerFormulas](gridxls::TGvStringGrid& Sender, int32_t GridCol, int32_t GridRow,
                                         const std::u16string& Value, std::u16string& Formula) {
    if (ownerFormulas) ownerFormulas(Sender, GridCol, GridRow, Value, Formula);
    if (Formula == Value) Formula.clear();
  };
  bool saved = false;
  try {
    saved = io.XLSExport(platform::Utf8ToUtf16(fileName));
  } catch (const gridxls::Exception& e) {
    platform::ShowErrorMessage(e.Message());
  } catch (const std::exception& e) {
    platform::ShowErrorMessage(platform::Utf8ToUtf16(e.what()));
  }
  io.OnGetCellFormula = ownerFormulas;
  io.SetGvStringGrid(nullptr);
  grid.Repaint();
  return saved;
}

bool SaveToExcel(TQMGvStringGrid& grid, const std::string& fileName, const TGridExcelRange& range, bool withRow0,
                 bool withCol0) {
  gridxls::TGvGridExcelIO io;
  return SaveToExcel(grid, fileName, range, io, withRow0, withCol0);
}

}  // namespace qm::views
