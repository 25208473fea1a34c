// TGvStringGrid's rich-text reading, its cells' sizes, rectangles and
// graphic print sizes worked out from its column widths, row heights and
// merged blocks, and its filling operations for a grid that takes no imported
// cells: each raises the same clear error, so that an import never seems to
// succeed on a grid that cannot hold what it read.
#include "gridxls/gv_string_grid.h"

#include <algorithm>
#include <cmath>

#include "gridxls/grid_excel_messages.h"
#include "gridxls/grid_export_texts.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// Works out cell and graphic geometry from the virtual getters alone, so a derived grid that
// supplies widths, heights and merged blocks gets sizes and rectangles without more code. CellRect
// builds on CellSize, and both call the getters anew each time, keeping nothing between calls. The
// filling operations all end in this one function, which does not return; a derived grid that
// accepts imports has to override them and make CanImport answer true.
[[noreturn]] void Refuse() { RaiseXls(msg::CannotTakeImportedCells); }

}  // namespace

std::u16string TGvStringGrid::RichTextToPlain(const std::string& Rtf) const { return RtfToPlainText(Rtf); }

// Scale is an upper limit: the graphic is shrunk to the box but not enlarged to fill it. A 200 x
// 100 graphic at Scale 1 in a 100 x 100 box gets the factor min(0.5, 1) = 0.5 and prints at 100 x
// 50; in a 300 x 300 box it stays 200 x 100.
void TGvStringGrid::GetPrintGraphicSize(int32_t Col, int32_t Row, int32_t Width, int32_t Height, double Scale,
                                        int32_t& PrintWidth, int32_t& PrintHeight) const {
  const std::optional<TGvGraphic> graphic = CellGraphicObject(*this, Col, Row);
  // Without a graphic the size is 0 x 0, and so is the result, since the factor then multiplies
  // zero.
  const TGvSize own = graphic ? GraphicSize(*graphic) : TGvSize{};
  double scale = Scale;
  // The scaled size is compared with the box, not the graphic's own. Testing both sides for more
  // than zero first keeps the division below from dividing by zero.
  if (own.Width > 0 && own.Height > 0 && (own.Width * scale > Width || own.Height * scale > Height))
    scale = std::min(static_cast<double>(Width) / own.Width, static_cast<double>(Height) / own.Height);
  // Rounds to the nearest pixel, halves going to the even number under the default rounding mode:
  // 2.5 gives 2 and 3.5 gives 4.
  PrintWidth = static_cast<int32_t>(std::nearbyint(own.Width * scale));
  PrintHeight = static_cast<int32_t>(std::nearbyint(own.Height * scale));
}

// Spans count the further columns and rows, hence the inclusive loops: a block at column 3 with
// SpanX 2 adds columns 3, 4 and 5. Without a block the span is 0 and just the cell itself is
// measured.
TGvSize TGvStringGrid::CellSize(int32_t Col, int32_t Row) const {
  const std::optional<TCellProperties> block = GetGridObject(Col, Row);
  TGvSize size;
  for (int32_t c = Col; c <= Col + (block ? block->SpanX : 0); ++c) size.Width += GetAllColWidths(c);
  for (int32_t r = Row; r <= Row + (block ? block->SpanY : 0); ++r) size.Height += GetRowHeights(r);
  return size;
}

// Col is a real column, so hidden ones before it are passed over: with widths of 64 and column 1
// hidden, column 3 starts at 128. Rows need no such test, as row indexes are always visible rows.
// Right and Bottom are Left and Top plus the size, one past the last pixel.
platform::TRect TGvStringGrid::CellRect(int32_t Col, int32_t Row) const {
  platform::TRect rect;
  for (int32_t c = 0; c < Col; ++c)
    if (!IsHiddenColumn(c)) rect.Left += GetAllColWidths(c);
  for (int32_t r = 0; r < Row; ++r) rect.Top += GetRowHeights(r);
  const TGvSize size = CellSize(Col, Row);
  rect.Right = rect.Left + size.Width;
  rect.Bottom = rect.Top + size.Height;
  return rect;
}

// From here on each operation raises before touching anything, so calling one on a grid that only
// shows data leaves that grid as it was.
void TGvStringGrid::ClearAll() { Refuse(); }
void TGvStringGrid::SetDefRowHeightEx(int32_t) { Refuse(); }
void TGvStringGrid::SetDefaultColWidth(int32_t) { Refuse(); }
void TGvStringGrid::SetRowHeights(int32_t, int32_t) { Refuse(); }
void TGvStringGrid::SetColWidths(int32_t, int32_t) { Refuse(); }
void TGvStringGrid::SetRowColor(int32_t, TGvColor) { Refuse(); }
void TGvStringGrid::SetRowFontColor(int32_t, TGvColor) { Refuse(); }
void TGvStringGrid::MergeCells(int32_t, int32_t, int32_t, int32_t) { Refuse(); }
void TGvStringGrid::SetReadOnly(int32_t, int32_t, bool) { Refuse(); }
// A getter, yet refused like the setters. It needs no return statement because Refuse is marked
// noreturn.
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
TGvCellPicture& TGvStringGrid::CreatePicture(int32_t, int32_t, bool, int32_t, int32_t, TGvGraphicHAlign,
                                             TGvGraphicVAlign) {
  // No picture exists to return a reference to; raising is the only way out.
  Refuse();
}
void TGvStringGrid::RemovePicture(int32_t, int32_t) { Refuse(); }

}  // namespace qm::gridxls
