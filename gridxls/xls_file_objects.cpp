// TGxXLSFile: formula text, comments, pictures, hyperlinks and the
// autofilter of the active worksheet. Rows and columns are 1-based here and 0-based in the
// sheet; on a sheet that is no worksheet the queries give the interface's
// defaults and the changes do nothing.
#include <string>

#include "gridxls/picture_loading.h"
#include "gridxls/sheet_autofilter.h"
#include "gridxls/worksheet_sizes.h"
#include "gridxls/xls_file.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// The note at the cell, or none.
int32_t NoteIndex(const TNoteList& Notes, int32_t aRow, int32_t aCol) {
  // Row and column are 0-based here, as the notes store them. If several notes share a cell, the
  // first in the list is taken.
  for (int32_t i = 0; i < Notes.Count(); ++i)
    if (Notes.Items(i)->Row() == aRow && Notes.Items(i)->Column() == aCol) return i;
  return -1;
}

// The index in the list of the aPos-th note of the row (0-based), or none.
int32_t RowNoteIndex(const TNoteList& Notes, int32_t aRow, int32_t aPos) {
  // The row is tested first, so aPos counts down only on notes of that row. With aPos 1 and notes
  // on rows 5, 3, 5, a search for row 5 takes aPos to 0 at the first, skips the second and returns
  // index 2. Positions follow the list, not the columns, and a negative aPos finds nothing.
  for (int32_t i = 0; i < Notes.Count(); ++i)
    if (Notes.Items(i)->Row() == aRow && aPos-- == 0) return i;
  return -1;
}

// Properties' cells are 1-based, the anchor's 0-based.
TClientAnchor AnchorOf(const TImageProperties& Properties, uint16_t Flag) {
  // The casts are explicit because brace initialisation refuses a narrowing conversion. Cell
  // numbers must be at least 1, as 0 - 1 would wrap to 65535. The dx and dy offsets within the
  // cells keep their values.
  const auto word = [](int32_t v) { return static_cast<uint16_t>(v); };
  return {Flag,
          word(Properties.Col1 - 1),
          word(Properties.dx1),
          word(Properties.Row1 - 1),
          word(Properties.dy1),
          word(Properties.Col2 - 1),
          word(Properties.dx2),
          word(Properties.Row2 - 1),
          word(Properties.dy2)};
}

// Turns the anchor type into the flag stored first in the client anchor.
uint16_t AnchorFlag(TGxAnchorType Anchor) {
  switch (Anchor) {
    case TGxAnchorType::at_MoveAndResize:
      return 0;
    case TGxAnchorType::at_MoveAndDontResize:
      return 2;
    case TGxAnchorType::at_DontMoveAndDontResize:
      break;
  }
  // Reached by at_DontMoveAndDontResize and also by a value outside the enumeration, so such a
  // value fixes the object in place.
  return 3;
}

// Converts between the two numberings: By is 1 for ranges handed out and -1 for ranges coming in.
TXlsCellRange Shifted(const TXlsCellRange& Range, int32_t By) {
  return {Range.Left + By, Range.Top + By, Range.Right + By, Range.Bottom + By};
}

}  // namespace

std::u16string TGxXLSFile::GetCellFormula(int32_t aRow, int32_t aCol) {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet == nullptr ? std::u16string() : sheet->Cells().CellList().GetFormula(aRow - 1, aCol - 1);
}

void TGxXLSFile::SetCellFormula(int32_t aRow, int32_t aCol, const std::u16string& Formula) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (sheet == nullptr) return;
  sheet->Cells().CellList().SetFormula(aRow - 1, aCol - 1, Formula);
  IsFileModified = true;
}

void TGxXLSFile::SetCellFormulaX(int32_t aRow, int32_t aCol, const std::u16string& Formula,
                                 const TXlsVariant& Value) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (sheet == nullptr) return;
  // The formula is stored together with a value supplied by the caller, and the workbook's date
  // system goes along with that value.
  sheet->Cells().CellList().AssignFormulaX(aRow - 1, aCol - 1, Formula, Value, Options1904());
  IsFileModified = true;
}

// Counts with the same row test as RowNoteIndex, so valid positions for the row are 0 to this
// count minus 1.
int32_t TGxXLSFile::GetRowCommentCount(int32_t aRow) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (sheet == nullptr) return 0;
  int32_t count = 0;
  for (int32_t i = 0; i < sheet->Notes().Count(); ++i)
    if (sheet->Notes().Items(i)->Row() == aRow - 1) ++count;
  return count;
}

std::u16string TGxXLSFile::GetRowComment(int32_t aRow, int32_t aPos) {
  TWorkSheet* sheet = ActiveWorkSheet();
  // No worksheet gives index -1, the same as no such note. The one test of index below therefore
  // also keeps sheet from being dereferenced when it is null.
  const int32_t index = sheet == nullptr ? -1 : RowNoteIndex(sheet->Notes(), aRow - 1, aPos);
  return index < 0 ? std::u16string() : sheet->Notes().Items(index)->Text();
}

int32_t TGxXLSFile::GetRowCommentColumn(int32_t aRow, int32_t aPos) {
  TWorkSheet* sheet = ActiveWorkSheet();
  const int32_t index = sheet == nullptr ? -1 : RowNoteIndex(sheet->Notes(), aRow - 1, aPos);
  // The default is column 1, a valid 1-based column, so the result alone does not tell a missing
  // note from one in the first column.
  return index < 0 ? 1 : sheet->Notes().Items(index)->Column() + 1;
}

std::u16string TGxXLSFile::GetCellComment(int32_t aRow, int32_t aCol) {
  TWorkSheet* sheet = ActiveWorkSheet();
  const int32_t index = sheet == nullptr ? -1 : NoteIndex(sheet->Notes(), aRow - 1, aCol - 1);
  return index < 0 ? std::u16string() : sheet->Notes().Items(index)->Text();
}

// Empty text removes the note, other text replaces that of an existing note or creates one.
// Properties matter only for a new note; an existing one keeps its anchor.
void TGxXLSFile::SetCellComment(int32_t aRow, int32_t aCol, const std::u16string& Value,
                                const TImageProperties& Properties) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (sheet == nullptr) return;
  TNoteList& notes = sheet->Notes();
  const int32_t index = NoteIndex(notes, aRow - 1, aCol - 1);
  if (Value.empty()) {
    if (index >= 0) notes.Delete(index);
  } else if (index >= 0) {
    notes.Items(index)->SetText(Value);
  } else {
    // The sizes object is passed by address, so it has to live until the note has been added. The
    // anchor flag 0 is the one AnchorFlag gives for at_MoveAndResize.
    TWorkSheetSizes sizes(*sheet);
    notes.AddNewComment(aRow - 1, aCol - 1, Value, sheet->Drawing(), AnchorOf(Properties, 0), &sizes);
  }
  // Set on every path with a worksheet, even when empty text met a cell without a note.
  IsFileModified = true;
}

void TGxXLSFile::AssignComment(int32_t aRow, int32_t aPos, const std::u16string& Comment) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (sheet == nullptr) return;
  const int32_t index = RowNoteIndex(sheet->Notes(), aRow - 1, aPos);
  // Unlike GetRowComment, a position without a note is an error here. The message gives the valid
  // range; for a row with no notes that reads 0 to -1.
  if (index < 0) RaiseXls(msg::PropertyIndexOutOfRange, {int64_t{aPos}, std::u16string(u"CommentIndex"), int64_t{0},
                                                          int64_t{GetRowCommentCount(aRow) - 1}});
  // Deleting moves the later notes of the row one position down, so a caller removing several
  // should start from the last.
  if (Comment.empty())
    sheet->Notes().Delete(index);
  else
    sheet->Notes().Items(index)->SetText(Comment);
  IsFileModified = true;
}

// With a row above 0, aPos counts within that row and RowPictures translates it to the drawing's
// index. With row 0 or below, aPos already is the index among all drawings of the sheet.
int32_t TGxXLSFile::PicturePosition(int32_t aRow, int32_t aPos) const {
  return aRow > 0 ? RowPictures->GetRow(aRow).Items(aPos) : aPos;
}

int32_t TGxXLSFile::GetRowPictureCount(int32_t aRow) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (sheet == nullptr) return 0;
  // Makes the same distinction as PicturePosition, so the count matches the positions that method
  // accepts.
  return aRow > 0 ? RowPictures->GetRow(aRow).Count() : sheet->Drawing().DrawingCount();
}

std::u16string TGxXLSFile::GetRowPictureName(int32_t aRow, int32_t aPos) {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet == nullptr ? std::u16string() : sheet->Drawing().GetDrawingName(PicturePosition(aRow, aPos));
}

void TGxXLSFile::AssignPictureProperties(int32_t aRow, int32_t aPos, const TImageProperties& Props,
                                         TGxAnchorType Anchor) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (sheet == nullptr) return;
  TWorkSheetSizes sizes(*sheet);
  // The anchor is replaced as a whole, so Props must hold all cells and offsets and not only the
  // changed ones.
  sheet->Drawing().SetAnchor(PicturePosition(aRow, aPos), AnchorOf(Props, AnchorFlag(Anchor)), &sizes);
  IsFileModified = true;
}

void TGxXLSFile::GetPicture(int32_t aRow, int32_t aPos, platform::TStream* Pic, TXlsImgTypes& PicType,
                            TClientAnchor& Anchor) {
  // Cleared first, so that a sheet of another kind gives an empty anchor. PicType is not reset and
  // keeps the caller's value in that case.
  Anchor = {};
  TWorkSheet* sheet = ActiveWorkSheet();
  if (sheet == nullptr) return;
  const int32_t position = PicturePosition(aRow, aPos);
  // A null Pic asks for the anchor only; PicType is then left as it was.
  if (Pic != nullptr) sheet->Drawing().GetDrawingFromStream(position, *Pic, PicType);
  Anchor = sheet->Drawing().GetAnchor(position);
  // Reverses the cell part of AnchorOf; the offsets within the cells need no change.
  ++Anchor.Col1, ++Anchor.Col2, ++Anchor.Row1, ++Anchor.Row2;
}

void TGxXLSFile::AssignPicture(int32_t aRow, int32_t aPos, const ByteArray& Pic, TXlsImgTypes PicType) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (sheet == nullptr) return;
  const int32_t position = PicturePosition(aRow, aPos);
  // The check comes before the drawing is touched, so data it raises on replaces nothing. Empty
  // data skips the check and is passed on.
  if (!Pic.empty()) CheckPictureData(Pic, PicType);
  sheet->Drawing().AssignDrawing(position, Pic, PicType);
  IsFileModified = true;
}

void TGxXLSFile::AssignPicture(int32_t aRow, int32_t aPos, const ByteArray& Pic, TXlsImgTypes PicType,
                               const TImageProperties& Props, TGxAnchorType Anchor) {
  // The picture goes first: if its data is refused with an exception, the old anchor stays too.
  AssignPicture(aRow, aPos, Pic, PicType);
  AssignPictureProperties(aRow, aPos, Props, Anchor);
}

// Common entry of DeleteImage and ClearImage. Index counts from 0 over all drawings of the sheet,
// not within a row. A sheet of another kind gives null, which the callers take as nothing to do,
// while a bad index on a worksheet raises.
TDrawing* TGxXLSFile::ImageDrawing(int32_t Index) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (sheet == nullptr) return nullptr;
  const int32_t count = sheet->Drawing().DrawingCount();
  if (Index < 0 || Index >= count)
    RaiseXls(msg::PropertyIndexOutOfRange,
             {int64_t{Index}, std::u16string(u"ImageIndex"), int64_t{0}, int64_t{count - 1}});
  // Marked here on behalf of both callers, before they make their change.
  IsFileModified = true;
  return &sheet->Drawing();
}

void TGxXLSFile::DeleteImage(int32_t Index) {
  if (TDrawing* drawing = ImageDrawing(Index)) drawing->DeleteImage(Index);
}

void TGxXLSFile::ClearImage(int32_t Index) {
  if (TDrawing* drawing = ImageDrawing(Index)) drawing->ClearImage(Index);
}

void TGxXLSFile::AddImage(const ByteArray& Data, TXlsImgTypes DataType, const TImageProperties& Properties,
                          TGxAnchorType Anchor) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (sheet == nullptr) return;
  if (!Data.empty()) CheckPictureData(Data, DataType);
  // Like the other anchor operations, this one hands over the sheet's sizes by address, so the
  // object must outlive the call.
  TWorkSheetSizes sizes(*sheet);
  sheet->Drawing().AddImage(Data, DataType, Properties.FileName, AnchorOf(Properties, AnchorFlag(Anchor)), &sizes);
  IsFileModified = true;
}

int32_t TGxXLSFile::HyperLinkCount() {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet == nullptr ? 0 : sheet->HLinks().Count();
}

// Without a worksheet the count is 0, so every index raises here. That is why the active sheet can
// be dereferenced below without a test, and why reading or changing a link on such a sheet raises,
// while AddHyperLink just returns.
THLinkRecord& TGxXLSFile::HyperLinkRecord(int32_t Index) {
  const int32_t count = HyperLinkCount();
  if (Index < 1 || Index > count)
    RaiseXls(msg::PropertyIndexOutOfRange,
             {int64_t{Index}, std::u16string(u"HyperLinkIndex"), int64_t{1}, int64_t{count}});
  return *ActiveWorkSheet()->HLinks().Items(Index - 1);
}

THyperLink TGxXLSFile::GetHyperLink(int32_t Index) { return HyperLinkRecord(Index).GetProperties(); }

void TGxXLSFile::SetHyperLink(int32_t Index, const THyperLink& Value) {
  HyperLinkRecord(Index).SetProperties(Value);
  // Set only after the record was found and changed, so a refused index does not mark the file.
  IsFileModified = true;
}

TXlsCellRange TGxXLSFile::GetHyperLinkCellRange(int32_t Index) {
  return Shifted(HyperLinkRecord(Index).GetCellRange(), 1);
}

void TGxXLSFile::SetHyperLinkCellRange(int32_t Index, const TXlsCellRange& CellRange) {
  HyperLinkRecord(Index).SetCellRange(Shifted(CellRange, -1));
  IsFileModified = true;
}

void TGxXLSFile::AddHyperLink(const TXlsCellRange& CellRange, const THyperLink& Value) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (sheet == nullptr) return;
  sheet->HLinks().Add(THLinkRecord::CreateNew(Shifted(CellRange, -1), Value));
  IsFileModified = true;
}

void TGxXLSFile::DeleteHyperLink(int32_t Index) {
  // Called only for its index check; the record itself is not needed. Without it, an unchecked
  // Index - 1 would reach the list and the sheet could be null.
  HyperLinkRecord(Index);
  ActiveWorkSheet()->HLinks().Delete(Index - 1);
  IsFileModified = true;
}

void TGxXLSFile::SetAutoFilter(int32_t aRow, int32_t Col1, int32_t Col2) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (sheet == nullptr) return;
  // The helper is built for the one call and works on the sheet itself. It also needs the sheet's
  // number, which is 1-based in FActiveSheet and 0-based there.
  TSheetAutoFilter(*sheet).SetAutoFilter(FActiveSheet - 1, aRow - 1, Col1 - 1, Col2 - 1);
  IsFileModified = true;
}

void TGxXLSFile::RemoveAutoFilter() {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (sheet == nullptr) return;
  TSheetAutoFilter(*sheet).RemoveAutoFilter();
  IsFileModified = true;
}

bool TGxXLSFile::HasAutoFilter() {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet != nullptr && TSheetAutoFilter(*sheet).HasAutoFilter();
}

bool TGxXLSFile::HasAutoFilter(int32_t aRow, int32_t aCol) {
  TWorkSheet* sheet = ActiveWorkSheet();
  // Asks about one cell, so it passes the sheet number and position that the overload without
  // arguments does not need.
  return sheet != nullptr && TSheetAutoFilter(*sheet).HasAutoFilter(FActiveSheet - 1, aRow - 1, aCol - 1);
}

TXlsCellRange TGxXLSFile::GetAutoFilterRange() {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (sheet == nullptr) return {-1, -1, -1, -1};
  const TXlsCellRange range = TSheetAutoFilter(*sheet).GetAutoFilterRange(FActiveSheet - 1);
  // A negative Left means there is no filter and is returned as it is. Shifting {-1, -1, -1, -1}
  // would give {0, 0, 0, 0}, which no longer has the negative mark.
  return range.Left < 0 ? range : Shifted(range, 1);
}

}  // namespace qm::gridxls
