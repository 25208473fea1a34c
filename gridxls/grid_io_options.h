// TGridIOOptions: the switches of the workbook bridge (TGvGridExcelIO):
// what an import takes from a sheet and what an export writes into one.
#pragma once

#include <cstdint>
#include <string>

namespace qm::gridxls {

// What an export does when the target file exists.
enum class TOverwriteMode : uint8_t {
  omNever,   // keep it and export into it
  omAlways,  // delete it first
  omWarn     // ask; delete it when the user agrees, else give up
};

// How an export into an existing sheet treats the sheet.
enum class TInsertInSheet : uint8_t {
  InsertInSheet_Clear,
  InsertInSheet_OverwriteCells,
  InsertInSheet_InsertRows,
  InsertInSheet_InsertCols,
  InsertInSheet_InsertRowsExceptFirstAndSecond,
  InsertInSheet_InsertColsExceptFirstAndSecond
};

struct TGridIOOptions {
  bool ImportCellProperties = false;
  bool ImportCellSizes = true;
  bool ImportCellFormats = true;
  bool ImportClearCells = true;
  bool ImportFormulas = true;
  bool ImportImages = true;
  bool ImportPrintOptions = true;
  bool ImportActiveSheet = false;
  bool ExportCellSizes = true;
  bool ExportCellFormats = true;
  bool ExportFormulas = true;
  bool ExportCellProperties = true;
  bool ExportWordWrapped = false;
  bool ExportHTMLTags = true;
  bool ExportImages = true;
  bool ExportRawRTF = false;
  bool ExportHiddenColumns = false;
  bool ExportShowInExcel = false;
  // "\r" is a carriage return; "%s" takes the file name.
  std::u16string ExportOverwriteMessage = u"File %s already exists\rOk to overwrite ?";
  TOverwriteMode ExportOverwrite = TOverwriteMode::omNever;
  bool ExportHardBorders = false;
  bool UseExcelStandardColorPalette = true;
  bool ExportShowGridLines = true;
  bool ImportLockedCellsAsReadonly = false;
  bool ExportReadonlyCellsAsLocked = false;
  bool ExportPrintOptions = true;
  bool ExportSummaryRowsBelowDetail = false;
  bool ExportCellMargins = false;

  // Copies the seven import switches that say what is imported (cell
  // properties, formats, sizes, images, clearing, print options and the
  // active sheet) and nothing else.
  void Assign(const TGridIOOptions& Source) {
    ImportCellProperties = Source.ImportCellProperties;
    ImportCellFormats = Source.ImportCellFormats;
    ImportCellSizes = Source.ImportCellSizes;
    ImportImages = Source.ImportImages;
    ImportClearCells = Source.ImportClearCells;
    ImportPrintOptions = Source.ImportPrintOptions;
    ImportActiveSheet = Source.ImportActiveSheet;
  }
};

}  // namespace qm::gridxls
