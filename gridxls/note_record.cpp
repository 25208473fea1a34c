// Cell comments: NOTE records linked to their shapes.
#include "gridxls/note_record.h"

#include "gridxls/biff_fields.h"
#include "gridxls/client_data_records.h"
#include "gridxls/drawing.h"
#include "gridxls/escher_caches.h"
#include "gridxls/escher_ids.h"
#include "gridxls/rowcol_records.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// Keeps each cell comment's record in step with its shape in the sheet's drawing. A new comment
// gets its shape first, and the shape's object id then goes into the record's bytes; FixDwgIds
// later uses that id to find the shape again. Text access, row and column moves and copying all
// reach the shape through the unowned Dwg link and leave the drawing alone when it is null.
// TNoteList holds the notes of a sheet in cell order.
constexpr int32_t kObjIdPos = 6;
constexpr int32_t kNewNoteSize = 12;

void CheckRange(int32_t aValue, std::u16string_view aName, int32_t aMax) {
  if (aValue < 0 || aValue > aMax)
    RaiseXls(msg::PropertyIndexOutOfRange, {int64_t{aValue}, std::u16string(aName), int64_t{0}, int64_t{aMax}});
}

}  // namespace

// Only a shape that is a direct child of the Patriarch is removed; IndexOf gives the place to
// delete. The drawing must still be alive here, because Dwg is followed without any other check
// than for null.
TNoteRecord::~TNoteRecord() {
  if (Dwg == nullptr || Dwg->DwgCache == nullptr || Dwg->DwgCache->Patriarch == nullptr) return;
  TEscherRecord* shape = Dwg->FindRoot();
  TEscherRecordList& shapes = Dwg->DwgCache->Patriarch->ContainedRecords();
  const int32_t index = shape != nullptr ? shapes.IndexOf(shape) : -1;
  if (index >= 0) shapes.Delete(index);
}

std::unique_ptr<TNoteRecord> TNoteRecord::CreateFromData(int32_t aRow, int32_t aCol, std::u16string_view aTxt,
                                                         TDrawing& Drawing, const TClientAnchor& aAnchor,
                                                         const TEscherSheetSizes* sSheet) {
  // Checked while still int32_t: after the narrowing to 16 bits below, a negative row would look
  // like a large valid one.
  CheckRange(aRow, u"Row", MaxRow);
  CheckRange(aCol, u"Column", MaxCol);
  auto note = std::make_unique<TNoteRecord>(xlr::NOTE, std::vector<uint8_t>(kNewNoteSize, 0));
  note->SetRow(static_cast<uint16_t>(aRow));
  note->SetColumn(static_cast<uint16_t>(aCol));
  // The link must be set before the two calls below: the object id is read from it, and SetText
  // drops the text silently when there is no shape.
  note->Dwg = Drawing.AddNewComment(aAnchor, sSheet);
  SetWord(note->Data(), kObjIdPos, note->Dwg->ObjId());
  note->SetText(aTxt);
  return note;
}

// The id takes bytes 6 and 7, so a record shorter than 8 bytes has none and reads as 0.
uint16_t TNoteRecord::ObjId() const { return DataSize() >= kObjIdPos + 2 ? GetWord(Data(), kObjIdPos) : 0; }

void TNoteRecord::FixDwgIds(const TDrawing& Drawing) { Dwg = Drawing.FindObjId(ObjId()); }

// Gives null when the link, the root shape or the text box is absent; Text then returns an empty
// string and SetText does nothing.
TEscherClientTextBoxRecord* TNoteRecord::TextBox() const {
  if (Dwg == nullptr) return nullptr;
  TEscherRecord* shape = Dwg->FindRoot();
  return shape != nullptr ? shape->FindRec<TEscherClientTextBoxRecord>() : nullptr;
}

std::u16string TNoteRecord::Text() const {
  TEscherClientTextBoxRecord* textBox = TextBox();
  return textBox != nullptr ? textBox->Value() : std::u16string();
}

void TNoteRecord::SetText(std::u16string_view Value) {
  if (TEscherClientTextBoxRecord* textBox = TextBox()) textBox->SetValue(Value);
}

std::unique_ptr<TBaseRecord> TNoteRecord::DoCopyTo() const {
  std::unique_ptr<TBaseRecord> copy = TBaseRowColRecord::DoCopyTo();
  // Shares the shape until it is re-linked or given its own copy.
  static_cast<TNoteRecord&>(*copy).Dwg = Dwg;
  return copy;
}

void TNoteRecord::ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos, int32_t aColCount,
                                           const TSheetInfo& SheetInfo) {
  TBaseRowColRecord::ArrangeInsertRowsAndCols(aRowPos, aRowCount, aColPos, aColCount, SheetInfo);
  if (Dwg == nullptr) return;
  if (TEscherRecord* shape = Dwg->FindRoot())
    shape->ArrangeInsertRowsAndCols(aRowPos, aRowCount, aColPos, aColCount, SheetInfo, true, nullptr);
}

void TNoteRecord::ArrangeCopyRowsAndCols(int32_t RowOffset, int32_t ColOffset) {
  if (Dwg != nullptr) {
    // Stale copy links would misplace the copy's parent.
    if (Dwg->DwgCache != nullptr && Dwg->DwgCache->Patriarch != nullptr) Dwg->DwgCache->Patriarch->ClearCopiedTo();
    // When CopyDwg gives back no client data record, the link and the stored id stay those of the
    // source shape.
    if (auto* copy = dynamic_cast<TEscherClientDataRecord*>(Dwg->CopyDwg(RowOffset, ColOffset, nullptr))) {
      Dwg = copy;
      // The stored id must follow the new link, or a later FixDwgIds would look up the source's
      // shape.
      SetWord(Data(), kObjIdPos, Dwg->ObjId());
    }
  }
  TBaseRowColRecord::ArrangeCopyRowsAndCols(RowOffset, ColOffset);
}

// ---- TNoteList ---------------------------------------------------------------

void TNoteList::AddRecord(std::unique_ptr<TNoteRecord> aRecord) {
  // The column takes the low 8 bits: row 2, column 3 gives 515 and sorts before row 3, column 0 at
  // 768. The search runs from the end, so notes added in cell order cost one comparison each.
  const auto key = [](const TNoteRecord& r) { return (int32_t{r.Row()} << 8) | r.Column(); };
  int32_t at = Count();
  while (at > 0 && key(*Items(at - 1)) > key(*aRecord)) --at;
  Insert(at, std::move(aRecord));
}

void TNoteList::CopyFrom(const TNoteList& aList) {
  // Appended without a search, so aList's order carries over. This list stays sorted only if it
  // was empty or held earlier cells.
  for (int32_t i = 0; i < aList.Count(); ++i) TBaseRecordList::Add(aList.Items(i)->CopyTo());
}

void TNoteList::FixDwgIds(const TDrawing& Drawing) {
  for (int32_t i = 0; i < Count(); ++i) Items(i)->FixDwgIds(Drawing);
}

TNoteRecord& TNoteList::AddNewComment(int32_t Row, int32_t Col, std::u16string_view Txt, TDrawing& Drawing,
                                      const TClientAnchor& aAnchor, const TEscherSheetSizes* sSheet) {
  std::unique_ptr<TNoteRecord> note = TNoteRecord::CreateFromData(Row, Col, Txt, Drawing, aAnchor, sSheet);
  // Taken before the move, which hands over the pointer and leaves the note where it is.
  TNoteRecord& result = *note;
  AddRecord(std::move(note));
  return result;
}

}  // namespace qm::gridxls
