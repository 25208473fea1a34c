// TCell::ApplyLineFormats: a new cell takes the format of its row, of its
// column, or, when both have one, a merge of the two attribute by
// attribute in which the row wins wherever it differs from the default.
#include "xlswriter/xls_cell.h"
#include "xlswriter/xls_cells.h"
#include "xlswriter/xls_format.h"
#include "xlswriter/xls_item_stores.h"

namespace qm::xlswriter {
namespace {

// Works out the starting format of a cell from the lines it lies on, so its row and column must be
// set before the call. The XF indexes are compared first: when at most one line has its own
// format, that index is copied whole. Only when both do are the attributes read one by one and
// written through the cell's ordinary setters, which build the merged entry in the XF table.
constexpr TCellBorderIndex kEdges[] = {TCellBorderIndex::xlBorderLeft, TCellBorderIndex::xlBorderRight,
                                       TCellBorderIndex::xlBorderTop, TCellBorderIndex::xlBorderBottom};

// The row's value unless it is the default's, else the column's.
template <class T>
T RowUnlessDefault(T RowValue, T ColumnValue, T DefaultValue) {
  // With default 0, row 0 and column 45 give 45, while row 90 and column 45 give 90. A row set
  // back to the default counts as not set.
  return RowValue == DefaultValue ? ColumnValue : RowValue;
}

}  // namespace

void TCell::ApplyLineFormats() {
  auto* cells = static_cast<TCells*>(Owner());
  TSheetItemStores* sheet = cells ? cells->Owner() : nullptr;
  // A cell outside any sheet has no lines to take from and keeps its format.
  if (!sheet) return;
  const TRow* row = sheet->Rows().Find(FData.Row);
  const TColumn* column = sheet->Columns().Find(FData.Col);
  const int32_t defaultXF = CommonCellData()->XFTable->DefaultIndex();
  const int32_t rowXF = row ? row->XFTableIndex() : defaultXF;
  const int32_t columnXF = column ? column->XFTableIndex() : defaultXF;
  // Also covers both lines being default. The index is written directly because SetXFTableIndex
  // would store the cell.
  if (rowXF == defaultXF) {
    SetXFTableIndexField(columnXF);
    return;
  }
  if (columnXF == defaultXF) {
    SetXFTableIndexField(rowXF);
    return;
  }

  // The setters below call Store, which the guard holds off for this scope. Both pointers are
  // non-null from here on, since a non-default index can only come from a line that was found.
  TCustomXLSItems::TPreventStoreGuard guard(*cells);
  // Edge by edge, because xlBorderAll reads as a fixed value and not as the line's own.
  for (TCellBorderIndex edge : kEdges)
    SetBorderColorIndex(edge, RowUnlessDefault(row->BorderColorIndex(edge), column->BorderColorIndex(edge),
                                               kAutomaticBackgroundColorIndex));
  for (TCellBorderIndex edge : kEdges)
    SetBorderStyle(
        edge, RowUnlessDefault(row->BorderStyle(edge), column->BorderStyle(edge), TXLBorderStyle::bsNone));
  SetFillPatternBGColorIndex(RowUnlessDefault(
      row->FillPatternBGColorIndex(), column->FillPatternBGColorIndex(), kAutomaticBackgroundColorIndex));
  SetFillPatternFGColorIndex(RowUnlessDefault(
      row->FillPatternFGColorIndex(), column->FillPatternFGColorIndex(), kAutomaticForegroundColorIndex));
  SetFillPattern(RowUnlessDefault(row->FillPattern(), column->FillPattern(), TXLPattern::xlPatternNone));
  SetFormatStringIndex(RowUnlessDefault(row->FormatStringIndex(), column->FormatStringIndex(), 0));
  SetHAlign(RowUnlessDefault(row->HAlign(), column->HAlign(), TCellHAlignment::xlHAlignGeneral));
  SetVAlign(RowUnlessDefault(row->VAlign(), column->VAlign(), TCellVAlignment::xlVAlignBottom));
  // For flags whose default is false, "or" gives the same result as RowUnlessDefault.
  SetWrap(row->Wrap() || column->Wrap());
  SetRotation(RowUnlessDefault(row->Rotation(), column->Rotation(), uint8_t{0}));
  SetIndent(RowUnlessDefault(row->Indent(), column->Indent(), uint8_t{0}));
  SetFontBold(row->FontBold() || column->FontBold());
  SetFontItalic(row->FontItalic() || column->FontItalic());
  SetFontUnderline(row->FontUnderline() || column->FontUnderline());
  SetFontStrikeOut(row->FontStrikeOut() || column->FontStrikeOut());
  SetFontUnderlineStyle(RowUnlessDefault(row->FontUnderlineStyle(), column->FontUnderlineStyle(),
                                         TXLFontUnderlineStyle::xlFontUnderlineNone));
  SetFontSSStyle(RowUnlessDefault(row->FontSSStyle(), column->FontSSStyle(), TXLFontSSStyle::xlFontSSNone));
  SetFontName(RowUnlessDefault(row->FontName(), column->FontName(), GetFontName(TFontData{})));
  SetFontColorIndex(
      RowUnlessDefault(row->FontColorIndex(), column->FontColorIndex(), kAutomaticForegroundColorIndex));
  SetFontHeight(RowUnlessDefault(row->FontHeight(), column->FontHeight(), TFontData{}.Height));
}

}  // namespace qm::xlswriter
