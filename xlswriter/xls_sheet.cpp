// A sheet: its name, protection, copying, outline grouping, merged-cell
// look-ups and the used area.
#include "xlswriter/xls_sheet.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "xlswriter/xls_workbook.h"

namespace qm::xlswriter {

namespace {

// One outline step for every line AFirst..ALast of a row or column store.
template <class TLines>
void StepOutlineLevels(TLines& ALines, int32_t AFirst, int32_t ALast, void (TCustomRowCol::*AStep)()) {
  // The counter is wider than the line index, so a range ending at 65535 still ends the loop; a
  // 16-bit counter would wrap to 0 and go on.
  for (int32_t Index = AFirst; Index <= ALast; ++Index)
    (ALines.ItemAt(static_cast<uint16_t>(Index)).*AStep)();
}

// A picture of its own with the same bytes or file and the same placement:
// over a rectangle of cells, or at a cell with pixel offsets and size.
std::unique_ptr<TXLSImage> CopyOf(const TXLSImage& AImage) {
  // One corner coordinate other than kImageNotStretched is enough to treat the picture as placed
  // over a rectangle.
  const bool Stretched = AImage.RightColumn() != kImageNotStretched || AImage.BottomRow() != kImageNotStretched;
  // Without bytes in memory the copy is made from the file name; otherwise the bytes are
  // duplicated below.
  if (AImage.ImageData() == nullptr) {
    if (Stretched)
      return std::make_unique<TXLSImage>(AImage.FileName(), AImage.LeftColumn(), AImage.TopRow(),
                                         AImage.RightColumn(), AImage.BottomRow());
    return TXLSImage::CreatePx(AImage.FileName(), AImage.LeftColumn(), AImage.TopRow(), AImage.LeftColumnOffsetPx(),
                               AImage.TopRowOffsetPx(), AImage.StretchToWidthPx(), AImage.StretchToHeightPx());
  }
  // The new picture takes ownership of this stream, so the bytes are written into a fresh one and
  // the source keeps its own.
  auto Bytes = std::make_unique<TEasyStream>();
  const std::vector<uint8_t>& Source = AImage.ImageData()->Bytes();
  Bytes->WriteBytes(Source.data(), static_cast<int32_t>(Source.size()));
  if (Stretched)
    return TXLSImage::CreateFromStream(std::move(Bytes), AImage.LeftColumn(), AImage.TopRow(), AImage.RightColumn(),
                                       AImage.BottomRow());
  return TXLSImage::CreateFromStreamPx(std::move(Bytes), AImage.LeftColumn(), AImage.TopRow(),
                                       AImage.LeftColumnOffsetPx(), AImage.TopRowOffsetPx(), AImage.StretchToWidthPx(),
                                       AImage.StretchToHeightPx());
}

}  // namespace

// AWbk must not be null, since its cell data is fetched at once. Members are built in the order
// the class declares them: the item stores need the cell data pointer and the address of FRanges.
// Members given this receive a sheet still under construction.
TSheet::TSheet(TWorkbook* AWbk)
    : FWbk(AWbk),
      FCommonWorkbookCellData(AWbk->CommonWorkbookCellData()),
      FRanges(this),
      FItemStores(FCommonWorkbookCellData, &FRanges),
      FPageSetup(this),
      FImages(this),
      FCellValidations(this),
      FCellComments(this) {}

void TSheet::SetName(const std::u16string& Value) {
  // Setting the current name again returns before the name rule is applied, so it cannot throw.
  if (Value == FName) return;
  const TXLSErrorCode Code = FWbk->Sheets().CheckSheetName(Value, this);
  if (Code != TXLSErrorCode::EXLS_NOERROR) throw EXLSError(Code);
  FName = Value;
}

void TSheet::Protect(const std::string& APassword) {
  ProtectWithMode(APassword, kDefaultSheetProtectMode);
}

void TSheet::ProtectWithMode(const std::string& APassword, uint16_t AProtectMode) {
  // Comes first because it may throw; the mode must change only once the password is accepted.
  FProtection.Protect(APassword);
  FProtectMode = AProtectMode;
}

bool TSheet::UnProtect(const std::string& APassword) {
  if (!FProtection.Matches(APassword)) return false;
  UnProtectWithoutPassword();
  return true;
}

void TSheet::UnProtectWithoutPassword() {
  FProtection.Clear();
  FProtectMode = kDefaultSheetProtectMode;
}

// Adds to what the sheet already holds: stored cells are written at the same coordinates, while
// ranges and pictures are appended to the existing ones. No step here empties the sheet first, so
// cells the source lacks are not removed by these loops.
void TSheet::Assign(const TSheet& ASource) {
  // Needed for more than speed: the range and picture loops read the source's count on each pass,
  // and on the same sheet that count would grow with every item added.
  if (&ASource == this) return;
  const TCells& SourceCells = ASource.Cells();
  for (int Index = 0; Index < SourceCells.Count(); ++Index) {
    const TCell* SourceCell = SourceCells.GetItemByIndex(Index);
    Cells().ItemAt({SourceCell->Row(), SourceCell->Col()}).AssignData(SourceCell);
  }
  for (int Index = 0; Index < ASource.Rows().Count(); ++Index) {
    const TRow* SourceRow = ASource.Rows().GetItemByIndex(Index);
    Rows().ItemAt(SourceRow->Index()).Assign(*SourceRow);
  }
  for (int Index = 0; Index < ASource.Columns().Count(); ++Index) {
    const TColumn* SourceColumn = ASource.Columns().GetItemByIndex(Index);
    Columns().ItemAt(SourceColumn->Index()).Assign(*SourceColumn);
  }
  for (int Index = 0; Index < ASource.Ranges().RangesCount(); ++Index)
    FRanges.Add().Assign(ASource.Ranges().GetItem(Index));
  FPageSetup.Assign(ASource.FPageSetup);
  FPageBreaks.AddCellCoords(ASource.FPageBreaks);
  // Each picture is rebuilt through CopyOf, because this sheet's list needs an object of its own.
  for (int Index = 0; Index < ASource.Images().Count(); ++Index)
    FImages.AddItem(CopyOf(ASource.Images().Item(Index)));
  WindowOptions = ASource.WindowOptions;
}

// Levels add up over nested calls: grouping rows 2..5 and then 3..4 on a fresh sheet leaves rows 2
// and 5 at level 1 and rows 3 and 4 at level 2.
void TSheet::GroupRows(uint16_t ARowFrom, uint16_t ARowTo) {
  StepOutlineLevels(Rows(), ARowFrom, ARowTo, &TCustomRowCol::IncOutlineLevel);
}

// Lowers each row by one level rather than clearing it, so an outer group survives. Rows already
// at level 0 stay there.
void TSheet::UnGroupRows(uint16_t ARowFrom, uint16_t ARowTo) {
  StepOutlineLevels(Rows(), ARowFrom, ARowTo, &TCustomRowCol::DecOutlineLevel);
}

void TSheet::GroupColumns(uint8_t AColumnFrom, uint8_t AColumnTo) {
  StepOutlineLevels(Columns(), AColumnFrom, AColumnTo, &TCustomRowCol::IncOutlineLevel);
}

void TSheet::UnGroupColumns(uint8_t AColumnFrom, uint8_t AColumnTo) {
  StepOutlineLevels(Columns(), AColumnFrom, AColumnTo, &TCustomRowCol::DecOutlineLevel);
}

bool TSheet::FindMergedRectContainingCellCoord(uint16_t ARow, uint8_t AColumn,
                                               TRangeRect& ARect) const {
  for (int Index = 0; Index < FRanges.RangesCount(); ++Index) {
    const TRange& Range = FRanges.GetItem(Index);
    // Ranges that are not merged are skipped before the look-up, so they cannot write to ARect.
    if (Range.Merged() && Range.FindRectContainingCellCoord(ARow, AColumn, ARect)) return true;
  }
  return false;
}

bool TSheet::FindMergedRectContainingCell(const TCell& ACell, TRangeRect& ARect) const {
  // Refused before the cast to 8 bits, which would wrap a larger column: 256 would be looked up as
  // column 0.
  if (ACell.Col() > TCells::kMaxColumn) return false;
  return FindMergedRectContainingCellCoord(ACell.Row(), static_cast<uint8_t>(ACell.Col()), ARect);
}

bool TSheet::GetUsedRect(TRangeRect& ARect) const {
  const TCells& StoredCells = Cells();
  if (StoredCells.Count() == 0) return false;
  // Starts inside out, lowest bounds at their maximum and highest at 0, so the first cell sets all
  // four. Cells at row 2, column 3 and at row 7, column 1 give rows 2..7 and columns 1..3.
  TRangeRect Used{UINT16_MAX, 0, UINT8_MAX, 0, 0};
  for (int Index = 0; Index < StoredCells.Count(); ++Index) {
    const TCell* Cell = StoredCells.GetItemByIndex(Index);
    const auto Column = static_cast<uint8_t>(Cell->Col());
    Used.RowFrom = std::min(Used.RowFrom, Cell->Row());
    Used.RowTo = std::max(Used.RowTo, Cell->Row());
    Used.ColumnFrom = std::min(Used.ColumnFrom, Column);
    Used.ColumnTo = std::max(Used.ColumnTo, Column);
  }
  // Handed over only when complete.
  ARect = Used;
  return true;
}

// Only records the point in the window options, where Assign copies it along. Freeze(1, 0) keeps
// row 0 in view and no column.
void TSheet::Freeze(uint16_t ARow, uint8_t AColumn) {
  WindowOptions.FreezePoint.Row = ARow;
  WindowOptions.FreezePoint.Column = AColumn;
}

}  // namespace qm::xlswriter
