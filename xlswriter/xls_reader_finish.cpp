// The workbook reader's finishing step: what needs the whole file before
// it becomes part of the model (defined names, formulas, drawings).
#include <charconv>
#include <string>

#include "xlswriter/ptg_parser.h"
#include "xlswriter/xls_cell_ref.h"
#include "xlswriter/xls_error.h"
#include "xlswriter/xls_reader.h"
#include "xlswriter/xls_workbook.h"

namespace qm::xlswriter {

namespace {


// Print titles are whole rows (a rectangle across every column) and whole
// columns (one down every row); each rectangle says which it is.
void ApplyPrintTitles(TPageSetup& APage, const TRangeRects& AArea) {
  for (int i = 0; i < AArea.RectsCount(); ++i) {
    const TRangeRect& rect = AArea.Rect(i);
    if (rect.ColumnFrom == 0 && rect.ColumnTo == kLastColumn) {
      APage.PrintTitleRows(rect.RowFrom, rect.RowTo);
    } else if (rect.RowFrom == 0 && rect.RowTo == kLastRow) {
      APage.PrintTitleColumns(rect.ColumnFrom, rect.ColumnTo);
    }
  }
}

void AddNamedRange(TSheet& ASheet, const TXLSLinkName& AName) {
  // A name without an area, one no formula could use, or one the sheet
  // already has, makes no range.
  if (AName.Area.RectsCount() == 0 || !IsValidRangeName(AName.Name) ||
      ASheet.Ranges().FindByName(AName.Name) != nullptr)
    return;
  TRange& range = ASheet.Ranges().Add();
  range.AddRangeRects(AName.Area);
  range.SetName(AName.Name);
}

}  // namespace

void TXLSReader::Finish() {
  ApplyDefinedNames();
  DecodeFormulas();
  FWorkbook.XFTable().UpdateDefaultIndex();
  FLinkTable.ClearLocalDocumentData();
  if (FOptions.ReadDrawings) ApplyDrawings();
}

void TXLSReader::ApplyDefinedNames() {
  const TXLSLinkDocument& local = FLinkTable.LocalDocument();
  TSheets& sheets = FWorkbook.Sheets();
  for (int n = 0; n < local.NamesCount(); ++n) {
    const TXLSLinkName& name = local.Name(n);
    if (name.SheetIndex >= sheets.Count()) continue;
    TSheet& sheet = sheets.GetItem(name.SheetIndex);
    switch (name.BuiltInName) {
      case TXLSBuiltInName::binPrintArea: sheet.PageSetup().PrintArea().AddRangeRects(name.Area); break;
      case TXLSBuiltInName::binPrintTitles: ApplyPrintTitles(sheet.PageSetup(), name.Area); break;
      case TXLSBuiltInName::binNoName: AddNamedRange(sheet, name); break;
      default: break;
    }
  }
}

void TXLSReader::DecodeFormulas() {
  if (FFormulas.empty()) return;
  TPtgParser& parser = PtgParser();
  TSheets& sheets = FWorkbook.Sheets();
  for (int32_t s = 0; s < sheets.Count(); ++s) {
    const TCells& cells = sheets.GetItem(s).Cells();
    for (int i = 0; i < cells.Count(); ++i) {
      TCell& cell = *cells.GetItemByIndex(i);
      const std::string& entry = cell.Formula();
      if (entry.empty()) continue;
      size_t index = 0;
      const auto [end, error] = std::from_chars(entry.data(), entry.data() + entry.size(), index);
      bool decoded = false;
      if (error == std::errc() && end == entry.data() + entry.size() && index < FFormulas.size()) {
        const TRawFormula& formula = FFormulas[index];
        try {
          decoded = parser.Parse(static_cast<uint16_t>(s), cell.Row(), static_cast<uint8_t>(cell.Col()),
                                 formula.Options, formula.Bytes) == TPtgParser::kParsed;
        } catch (const Exception&) {
          decoded = false;
        }
      }
      if (decoded) {
        cell.SetFormula(parser.Expression());
      } else if (FOptions.RaiseErrorOnReadUnknownFormula) {
        throw EXLSError(TXLSErrorCode::EXLS_UNKNOWNFORMULA);
      } else {
        cell.SetFormula({});
      }
    }
  }
}

}  // namespace qm::xlswriter
