// The client data and client text box atoms of a sheet's drawing.
#include "gridxls/client_data_records.h"

#include <limits>

#include "gridxls/escher_break_list.h"
#include "gridxls/escher_caches.h"
#include "gridxls/obj_client.h"
#include "gridxls/ole2_file.h"
#include "gridxls/structure_records.h"
#include "gridxls/txo_text.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// The drawing group's records belong to no sheet drawing: they keep no
// objects.
bool KeepsObjects(const TEscherDwgCache* aDwgCache) { return aDwgCache != nullptr && !aDwgCache->GroupCache; }

}  // namespace

// Ties atoms of a sheet's drawing to the BIFF8 records that interrupt the drawing bytes: an OBJ
// for client data, a TXO for a text box. A loaded atom without client data reports which record id
// it waits for, NewClientData makes an empty object of the fitting kind, and AssignClientData
// takes ownership of it. Saving, sizing and cell changes are then passed on to that object. A
// client data atom also enters itself in its drawing's object list, and the drawing keeps the
// highest object id in use.
TEscherClientDataRecord::TEscherClientDataRecord(const TEscherRecordHeader& aEscherHeader,
                                                 TEscherDwgGroupCache* aDwgGroupCache, TEscherDwgCache* aDwgCache,
                                                 TEscherContainerRecord* aParent)
    : TEscherKind(aEscherHeader, aDwgGroupCache, aDwgCache, aParent) {
  if (KeepsObjects(DwgCache)) DwgCache->Obj.Add(this);
}

// Uses the same test as the constructor, so only an atom that was added is removed. While the
// cache itself is being destroyed the list is left alone. Otherwise the cache must still exist
// when the atom goes.
TEscherClientDataRecord::~TEscherClientDataRecord() {
  if (KeepsObjects(DwgCache) && !DwgCache->Destroying) DwgCache->Obj.Remove(this);
}

std::unique_ptr<TEscherClientDataRecord> TEscherClientDataRecord::CreateFromData(TEscherDwgGroupCache* aDwgGroupCache,
                                                                                 TEscherDwgCache* aDwgCache,
                                                                                 TEscherContainerRecord* aParent) {
  return std::make_unique<TEscherClientDataRecord>(TEscherRecordHeader{0x0000, escher::ClientData, 0},
                                                   aDwgGroupCache, aDwgCache, aParent);
}

void TEscherClientDataRecord::AssignClientData(std::unique_ptr<TBaseClientData> aClientData) {
  FClientData = std::move(aClientData);
  // The maximum only rises: at 7, an object with id 5 leaves it and one with id 9 makes it 9. Data
  // without an id returns 0 and never changes it.
  if (FClientData && DwgCache != nullptr && FClientData->Id() > DwgCache->MaxObjId)
    DwgCache->MaxObjId = FClientData->Id();
}

bool TEscherClientDataRecord::WaitingClientData(uint16_t& aClientRecordId) const {
  // Filled in even when the answer is false, so the id alone does not mean that the atom is
  // waiting.
  aClientRecordId = ClientRecordId();
  return Loaded() && !FClientData;
}

uint16_t TEscherClientDataRecord::ClientRecordId() const { return xlr::OBJ; }

std::unique_ptr<TBaseClientData> TEscherClientDataRecord::NewClientData() const { return std::make_unique<TMsObj>(); }

std::unique_ptr<TEscherRecord> TEscherClientDataRecord::DoCopyTo(TEscherDwgCache* NewDwgCache, int32_t RowOfs,
                                                                 int32_t ColOfs, TEscherSheetSizes* dSheet) const {
  std::unique_ptr<TEscherRecord> copy = TEscherDataRecordBase::DoCopyTo(NewDwgCache, RowOfs, ColOfs, dSheet);
  // The cast relies on the base copy being an atom of this family.
  auto& atom = static_cast<TEscherClientDataRecord&>(*copy);
  if (FClientData) {
    // The copied data still has the source's id here. With a maximum of 9, copying object 4 within
    // the same drawing leaves the maximum at 9, and ArrangeId then gives the copy 10. ArrangeId
    // takes the maximum by reference, so the next copy can go on from there.
    atom.AssignClientData(FClientData->CopyTo());
    // A copy inside the same sheet is a new object and needs an id of its
    // own; a copied sheet keeps the ids its notes refer to.
    if (NewDwgCache == DwgCache && NewDwgCache != nullptr) atom.FClientData->ArrangeId(NewDwgCache->MaxObjId);
  }
  // Comes after the client data is attached, because the shift does nothing on an atom without
  // any.
  atom.ArrangeCopyRowsAndCols(RowOfs, ColOfs);
  return copy;
}

void TEscherClientDataRecord::SaveToStream(TOle2File& DataStream, TBreakList& BreakList) {
  TEscherDataRecordBase::SaveToStream(DataStream, BreakList);
  if (!FClientData) return;
  const int64_t start = DataStream.Position();
  FClientData->SaveToStream(DataStream);
  // The client data's records lie in the stream among the drawing bytes without being part of
  // them. Their length, measured from what was really written, goes to the break list so that it
  // can allow for them.
  BreakList.AddToZeroPos(DataStream.Position() - start);
}

void TEscherClientDataRecord::SplitRecords(int32_t& NextPos, int32_t& RealSize, int32_t& NextDwg,
                                           TBreakList* BreakList) const {
  TEscherDataRecordBase::SplitRecords(NextPos, RealSize, NextDwg, BreakList);
  if (FClientData) {
    // Adds in 64 bits so that the limit is tested before narrowing: 2147483000 + 1000 gives
    // 2147484000, which is over 2147483647 and raises instead of wrapping. TotalSize has to agree
    // with what the client data's SaveToStream writes, or the computed size and the stream drift
    // apart.
    const int64_t size = int64_t{RealSize} + FClientData->TotalSize();
    if (size > std::numeric_limits<int32_t>::max()) RaiseXls(msg::LogicalError);
    RealSize = static_cast<int32_t>(size);
  }
  // Set after the base call, which receives the same variable, and set even without client data:
  // drawing bytes after this atom go on in a new MSODRAWING record.
  NextDwg = MsoDrawingRecordId;
}

void TEscherClientDataRecord::ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos,
                                                       int32_t aColCount, const TSheetInfo& SheetInfo, bool,
                                                       TEscherSheetSizes*) {
  if (FClientData) FClientData->ArrangeInsertRowsAndCols(aRowPos, aRowCount, aColPos, aColCount, SheetInfo);
}

void TEscherClientDataRecord::ArrangeCopyRowsAndCols(int32_t RowOfs, int32_t ColOfs) {
  if (FClientData) FClientData->ArrangeCopyRowsAndCols(RowOfs, ColOfs);
}

// ---- TEscherClientTextBoxRecord ----

std::unique_ptr<TEscherClientTextBoxRecord> TEscherClientTextBoxRecord::CreateFromData(
    TEscherDwgGroupCache* aDwgGroupCache, TEscherDwgCache* aDwgCache, TEscherContainerRecord* aParent) {
  return std::make_unique<TEscherClientTextBoxRecord>(TEscherRecordHeader{0x0000, escher::ClientTextbox, 0},
                                                      aDwgGroupCache, aDwgCache, aParent);
}

std::unique_ptr<TBaseClientData> TEscherClientTextBoxRecord::NewClientData() const { return std::make_unique<TTXO>(); }

uint16_t TEscherClientTextBoxRecord::ClientRecordId() const { return xlr::TXO; }

// Makes an atom of the same class from the given header; client data is not carried over, which
// DoCopyTo does separately.
std::unique_ptr<TEscherRecord> TEscherClientTextBoxRecord::CreateLike(const TEscherRecordHeader& aEscherHeader,
                                                                      TEscherDwgGroupCache* aDwgGroupCache,
                                                                      TEscherDwgCache* aDwgCache,
                                                                      TEscherContainerRecord* aParent) const {
  return std::make_unique<TEscherClientTextBoxRecord>(aEscherHeader, aDwgGroupCache, aDwgCache, aParent);
}

// Gives empty text both for an atom without a TXO and for a TXO whose text is empty, so callers
// cannot tell the two apart.
std::u16string TEscherClientTextBoxRecord::Value() const {
  auto* txo = dynamic_cast<TTXO*>(ClientData());
  return txo != nullptr ? txo->Value() : std::u16string();
}

void TEscherClientTextBoxRecord::SetValue(std::u16string_view Text) {
  auto* txo = dynamic_cast<TTXO*>(ClientData());
  if (txo == nullptr) {
    // Reached when there is no client data or when it is of another kind, which the new TXO then
    // replaces. The atom owns the new object, so its pointer is fetched back from the atom, and
    // the static cast holds because a TXO was just assigned.
    AssignClientData(TTXO::CreateFromData());
    txo = static_cast<TTXO*>(ClientData());
  }
  txo->SetValue(Text);
}

}  // namespace qm::gridxls
