// TGvStringGrid's rich-text reading, and its filling operations for a grid that takes no imported
// cells: each raises the same clear error, so that an import never seems to
// succeed on a grid that cannot hold what it read.
#include "gridxls/gv_string_grid.h"

#include "gridxls/grid_excel_messages.h"
#include "gridxls/grid_export_texts.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

[[noreturn]] void Refuse() { RaiseXls(msg::CannotTakeImportedCells); }

}  // namespace

std::u16string TGvStringGrid::RichTextToPlain(const std::string& Rtf) const { return RtfToPlainText(Rtf); }

void TGvStringGrid::ClearAll() { Refuse(); }
void TGvStringGrid::SetDefRowHeightEx(int32_t) { Refuse(); }
void TGvStringGrid::SetDefaultColWidth(int32_t) { Refuse(); }
void TGvStringGrid::SetRowHeights(int32_t, int32_t) { Refuse(); }
void TGvStringGrid::SetColWidths(int32_t, int32_t) { Refuse(); }
void TGvStringGrid::SetRowColor(int32_t, TGvColor) { Refuse(); }
void TGvStringGrid::SetRowFontColor(int32_t, TGvColor) { Refuse(); }
void TGvStringGrid::MergeCells(int32_t, int32_t, int32_t, int32_t) { Refuse(); }
void TGvStringGrid::SetReadOnly(int32_t, int32_t, bool) { Refuse(); }
TGvColor TGvStringGrid::GetFontColors(int32_t, int32_t) const { Refuse(); }
void TGvStringGrid::SetFontColors(int32_t, int32_t, TGvColor) { Refuse(); }
void TGvStringGrid::SetFontSizes(int32_t, int32_t, int32_t) { Refuse(); }
void TGvStringGrid::SetFontNames(int32_t, int32_t, const std::u16string&) { Refuse(); }
void TGvStringGrid::SetFontStyles(int32_t, int32_t, TGvFontStyle) { Refuse(); }
void TGvStringGrid::SetColors(int32_t, int32_t, TGvColor) { Refuse(); }
void TGvStringGrid::SetRotated(int32_t, int32_t, int32_t) { Refuse(); }
void TGvStringGrid::SetAlignments(int32_t, int32_t, TGvHAlignment) { Refuse(); }
void TGvStringGrid::SetWideCells(int32_t, int32_t, const std::u16string&) { Refuse(); }
void TGvStringGrid::SetCellEx(int32_t, int32_t, const std::u16string&) { Refuse(); }
void TGvStringGrid::SetInts(int32_t, int32_t, int32_t) { Refuse(); }
void TGvStringGrid::SetFloats(int32_t, int32_t, double) { Refuse(); }
void TGvStringGrid::SetDates(int32_t, int32_t, double) { Refuse(); }
void TGvStringGrid::SetTimes(int32_t, int32_t, double) { Refuse(); }
void TGvStringGrid::AddComment(int32_t, int32_t, const std::u16string&) { Refuse(); }
void TGvStringGrid::AddNode(int32_t, int32_t) { Refuse(); }
void TGvStringGrid::SetVAlignment(TGvVAlignment) { Refuse(); }

}  // namespace qm::gridxls
