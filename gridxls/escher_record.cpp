// Loading, measuring, splitting, writing and copying the drawing record tree.
#include "gridxls/escher_record.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "gridxls/biff_fields.h"
#include "gridxls/escher_break_list.h"
#include "gridxls/escher_caches.h"
#include "gridxls/escher_ids.h"
#include "gridxls/escher_loader.h"
#include "gridxls/ole2_file.h"
#include "gridxls/record_readers.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// Carries the tree of drawing records from the workbook's records into memory and back. Load may
// stop when the input runs out and go on in a later call; LoadedDataSize tells how far each record
// has come. Saving takes two passes: SplitRecords measures the tree and notes in a TBreakList
// where a new workbook record must start, then SaveToStream writes the tree and puts the headers
// in at those places. Both passes must go through the same bytes in the same order. During a copy,
// CopiedTo leads from each original to its copy, which is how copied children find their new
// parent.
constexpr uint16_t ContinueId = xlr::CONTINUE;

int32_t BytesLeftInChain(const TBaseRecord* aRecord, int32_t aPos) { return aRecord->TotalSizeNoHeaders() - aPos; }

// Takes 64 bits so that the difference of two 32-bit sizes cannot overflow before its sign is
// taken.
int32_t Sign(int64_t v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

}  // namespace

// Size is stored unsigned but kept signed, so a length from 0x80000000 up turns negative, which
// the constructor and the loader refuse.
TEscherRecordHeader EscherHeaderFromBytes(std::span<const uint8_t, EscherHeaderSize> Bytes) {
  return {GetWord(Bytes, 0), GetWord(Bytes, 2), static_cast<int32_t>(GetCardinal(Bytes, 4))};
}

std::array<uint8_t, EscherHeaderSize> EscherHeaderToBytes(const TEscherRecordHeader& Header) {
  std::array<uint8_t, EscherHeaderSize> bytes{};
  SetWord(bytes, 0, Header.Pre);
  SetWord(bytes, 2, Header.Id);
  SetCardinal(bytes, 4, static_cast<uint32_t>(Header.Size));
  return bytes;
}

// ---- TEscherRecord ----

TEscherRecord::TEscherRecord(const TEscherRecordHeader& aEscherHeader, TEscherDwgGroupCache* aDwgGroupCache,
                             TEscherDwgCache* aDwgCache, TEscherContainerRecord* aParent)
    : FParent(aParent),
      DwgCache(aDwgCache),
      DwgGroupCache(aDwgGroupCache),
      Pre(aEscherHeader.Pre),
      Id(aEscherHeader.Id),
      TotalDataSize(aEscherHeader.Size) {
  if (TotalDataSize < 0) RaiseXls(msg::ErrorLoadingEscher);
}

TEscherRecord::~TEscherRecord() = default;

TEscherRecordHeader TEscherRecord::Header() const { return {Pre, Id, TotalDataSize}; }

// Static so that a null source can be passed; it simply gives null.
std::unique_ptr<TEscherRecord> TEscherRecord::CopyTo(const TEscherRecord* aRecord, TEscherDwgCache* NewDwgCache,
                                                     int32_t RowOfs, int32_t ColOfs, TEscherSheetSizes* dSheet) {
  if (aRecord == nullptr) return nullptr;
  return aRecord->DoCopyTo(NewDwgCache, RowOfs, ColOfs, dSheet);
}

std::unique_ptr<TEscherRecord> TEscherRecord::DoCopyTo(TEscherDwgCache* NewDwgCache, int32_t, int32_t,
                                                       TEscherSheetSizes*) const {
  // No parent is passed, so the constructor cannot register the copy with the original's
  // container.
  std::unique_ptr<TEscherRecord> copy = CreateLike(Header(), DwgGroupCache, NewDwgCache, nullptr);
  // Set before a container copies its children, because they look here for their new parent.
  CopiedTo = copy.get();
  copy->LoadedDataSize = LoadedDataSize;
  // A parent with a copy hands that copy on; otherwise the new record stays under the original
  // parent. A CopiedTo left over from an earlier pass would be mistaken for this one's, hence
  // ClearCopiedTo.
  if (FParent != nullptr)
    copy->FParent =
        FParent->CopiedTo != nullptr ? static_cast<TEscherContainerRecord*>(FParent->CopiedTo) : FParent;
  return copy;
}

// A record of size 0 counts as loaded from the start.
bool TEscherRecord::Loaded() const {
  if (LoadedDataSize > TotalDataSize) RaiseXls(msg::LogicalError);
  return LoadedDataSize == TotalDataSize;
}

// Adds n bytes to the plan. NextPos is the fill of the current workbook record, and RealSize is
// the total with record headers. If 10 bytes are free and n is 25, one break is noted, NextPos
// becomes 15 and RealSize grows by 25 + RecordHeaderSize. A record that is exactly full is not
// broken until another byte follows, so no empty continuation arises. Without a BreakList it only
// measures.
void TEscherRecord::CheckSplit(int32_t n, int32_t& NextPos, int32_t& RealSize, TBreakList* BreakList) {
  if (NextPos > MaxRecordDataSize) RaiseXls(msg::LogicalError);
  NextPos += n;
  RealSize += n;
  while (NextPos > MaxRecordDataSize) {
    NextPos -= MaxRecordDataSize;
    RealSize += RecordHeaderSize;
    if (BreakList != nullptr) BreakList->Add(ContinueId, MaxRecordDataSize);
  }
}

void TEscherRecord::SplitRecords(int32_t& NextPos, int32_t& RealSize, int32_t& NextDwg, TBreakList* BreakList) const {
  // A positive NextDwg is the id of a workbook record that has to begin at this point. The size
  // reached so far goes into the list, counting restarts at 0, and -1 keeps the records after this
  // one from starting it again.
  if (NextDwg > 0) {
    if (BreakList != nullptr) BreakList->Add(NextDwg, NextPos);
    RealSize += RecordHeaderSize;
    NextPos = 0;
    NextDwg = -1;
  }
  // The 8 header bytes are counted like any content, so a break may fall inside them.
  CheckSplit(EscherHeaderSize, NextPos, RealSize, BreakList);
}

// AcumSize is the stream position at which the next record header is due. Being beyond it means
// that measuring and writing disagreed, and the file would be corrupt.
void TEscherRecord::BreakIfDue(TOle2File& DataStream, TBreakList& BreakList) {
  const int64_t boundary = BreakList.AcumSize();
  const int64_t position = DataStream.Position();
  if (position > boundary) RaiseXls(msg::LogicalError);
  if (position < boundary) return;
  DataStream.WriteHeader(static_cast<uint16_t>(BreakList.CurrentId()), static_cast<uint16_t>(BreakList.CurrentSize()));
  BreakList.IncCurrent();
}

// Writes up to the next break, lets BreakIfDue put in the header, and goes on: 20 bytes with 12
// before the break go out as 12, a header, then 8. The room is taken after BreakIfDue, which moves
// both the position and the break. Empty input writes no header, which matches CheckSplit leaving
// a full record unbroken.
void TEscherRecord::WriteAcross(TOle2File& DataStream, TBreakList& BreakList, std::span<const uint8_t> Bytes) {
  std::size_t done = 0;
  while (done < Bytes.size()) {
    BreakIfDue(DataStream, BreakList);
    const int64_t room = BreakList.AcumSize() - DataStream.Position();
    const auto n = static_cast<std::size_t>(std::min<int64_t>(room, static_cast<int64_t>(Bytes.size() - done)));
    DataStream.WriteMem(Bytes.data() + done, static_cast<int32_t>(n));
    done += n;
  }
}

void TEscherRecord::SaveToStream(TOle2File& DataStream, TBreakList& BreakList) {
  if (!Loaded()) RaiseXls(msg::EscherNotFullyLoaded);
  // The size is computed anew and not taken from TotalDataSize, because children may have been
  // added or removed since loading. The size field leaves out the record's own 8-byte header.
  const int64_t size = TotalSizeNoSplit() - EscherHeaderSize;
  if (size > std::numeric_limits<int32_t>::max()) RaiseXls(msg::LogicalError);
  const auto bytes = EscherHeaderToBytes({Pre, Id, static_cast<int32_t>(size)});
  WriteAcross(DataStream, BreakList, bytes);
}

void TEscherRecord::ArrangeInsertRowsAndCols(int32_t, int32_t, int32_t, int32_t, const TSheetInfo&, bool,
                                             TEscherSheetSizes*) {}

TEscherRecord* TEscherRecord::FindRecWhere(const std::function<bool(const TEscherRecord&)>&) const { return nullptr; }

// Orders by type, then Pre, then size. Data records go on to compare their bytes, so there 0 means
// equal content and not just equal headers.
int32_t TEscherRecord::CompareRec(const TEscherRecord& aRecord) const {
  if (Id != aRecord.Id) return Sign(int64_t{Id} - aRecord.Id);
  if (Pre != aRecord.Pre) return Sign(int64_t{Pre} - aRecord.Pre);
  return Sign(int64_t{TotalDataSize} - aRecord.TotalDataSize);
}

TEscherRecord* TEscherRecord::Patriarch() const {
  if (DwgCache == nullptr) return nullptr;
  return DwgCache->Patriarch;
}

// Climbs to the ancestor that sits directly below the patriarch, which is the whole top-level
// shape. The patriarch itself has no such ancestor and gives null, while a record without a
// drawing cache is its own root.
TEscherRecord* TEscherRecord::FindRoot() {
  if (DwgCache == nullptr) return this;
  const TEscherRecord* patriarch = Patriarch();
  if (patriarch == nullptr) return nullptr;
  for (TEscherRecord* r = this; r != nullptr; r = r->FParent)
    if (r->FParent == patriarch) return r;
  return nullptr;
}

// Copies the whole top-level shape even when called on a record deep inside it. The result is this
// record's counterpart in the new shape, which the copying of the tree has left in CopiedTo.
TEscherRecord* TEscherRecord::CopyDwg(int32_t RowOfs, int32_t ColOfs, TEscherSheetSizes* dSheet) {
  TEscherSpgrContainerRecord* patriarch = DwgCache != nullptr ? DwgCache->Patriarch : nullptr;
  const TEscherRecord* root = FindRoot();
  if (patriarch == nullptr || root == nullptr) RaiseXls(msg::ErrorLoadingEscher);
  patriarch->ContainedRecords().Add(CopyTo(root, DwgCache, RowOfs, ColOfs, dSheet));
  return CopiedTo;
}

// ---- TEscherDataRecordBase ----

std::unique_ptr<TEscherRecord> TEscherDataRecordBase::DoCopyTo(TEscherDwgCache* NewDwgCache, int32_t RowOfs,
                                                               int32_t ColOfs, TEscherSheetSizes* dSheet) const {
  std::unique_ptr<TEscherRecord> copy = TEscherRecord::DoCopyTo(NewDwgCache, RowOfs, ColOfs, dSheet);
  static_cast<TEscherDataRecordBase&>(*copy).Data = Data;
  return copy;
}

// For records built in memory: gives zeroed bytes of the declared size and marks them as loaded,
// without which saving would be refused.
void TEscherDataRecordBase::ClearData() {
  Data.assign(static_cast<std::size_t>(TotalDataSize), 0);
  LoadedDataSize = TotalDataSize;
}

// Takes what is available and may be called again for the rest: of 100 bytes with 60 at hand it
// reads 60, and the next call asks for at most 40. A call with nothing left to read is an error,
// unless the record is empty.
void TEscherDataRecordBase::Load(const TBaseRecord*& aRecord, int32_t& aPos) {
  if (TotalDataSize == 0) return;
  int32_t n = BytesLeftInChain(aRecord, aPos);
  if (n <= 0) RaiseXls(msg::ErrorLoadingEscher);
  n = std::min(n, TotalDataSize - LoadedDataSize);
  // The buffer grows with the bytes that are really there, so a huge declared size does not
  // reserve memory up front.
  Data.resize(static_cast<std::size_t>(LoadedDataSize) + static_cast<std::size_t>(n));
  ReadRecordData(aRecord, aPos, n, Data.data() + LoadedDataSize);
  LoadedDataSize += n;
}

void TEscherDataRecordBase::SaveToStream(TOle2File& DataStream, TBreakList& BreakList) {
  TEscherRecord::SaveToStream(DataStream, BreakList);
  WriteAcross(DataStream, BreakList, Data);
}

void TEscherDataRecordBase::SplitRecords(int32_t& NextPos, int32_t& RealSize, int32_t& NextDwg,
                                         TBreakList* BreakList) const {
  TEscherRecord::SplitRecords(NextPos, RealSize, NextDwg, BreakList);
  // Measures TotalDataSize, whereas SaveToStream writes Data. The two must stay equal, or the
  // breaks fall in the wrong places.
  CheckSplit(TotalDataSize, NextPos, RealSize, BreakList);
}

int32_t TEscherDataRecordBase::CompareRec(const TEscherRecord& aRecord) const {
  const int32_t byHeader = TEscherRecord::CompareRec(aRecord);
  if (byHeader != 0) return byHeader;
  const auto* other = dynamic_cast<const TEscherDataRecordBase*>(&aRecord);
  if (other == nullptr) return 0;
  const std::size_t n = std::min(Data.size(), other->Data.size());
  const int c = n == 0 ? 0 : std::memcmp(Data.data(), other->Data.data(), n);
  // When the common bytes agree, the shorter data comes first. The test for n == 0 keeps memcmp
  // from getting the null pointer an empty vector may return.
  return c != 0 ? Sign(c) : Sign(static_cast<int64_t>(Data.size()) - static_cast<int64_t>(other->Data.size()));
}

// ---- TEscherRecordList ----

void TEscherRecordList::Add(std::unique_ptr<TEscherRecord> aRecord) {
  AddItem(std::move(aRecord));
  Sorted = false;
}

void TEscherRecordList::Insert(int32_t Index, std::unique_ptr<TEscherRecord> aRecord) {
  // Leaves Sorted as it is, unlike Add, so in a sorted list Index must be the place that Find
  // gave.
  InsertItem(Index, std::move(aRecord));
}

void TEscherRecordList::Delete(int32_t Index) { ExtractItem(Index).reset(); }

void TEscherRecordList::Clear() {
  // From the end, so that each destructor finds the records before it.
  while (Count() > 0) Delete(Count() - 1);
}

void TEscherRecordList::Sort() {
  std::stable_sort(Entries().begin(), Entries().end(),
                   [](const auto& a, const auto& b) { return a->CompareRec(*b) < 0; });
  Sorted = true;
}

// Index is set even when nothing matches: it is then the position where aItem has to be inserted
// to keep the order.
bool TEscherRecordList::Find(const TEscherRecord& aItem, int32_t& Index) {
  if (!Sorted) Sort();
  const auto& items = Entries();
  auto at = std::lower_bound(items.begin(), items.end(), &aItem,
                             [](const auto& entry, const TEscherRecord* key) { return entry->CompareRec(*key) < 0; });
  Index = static_cast<int32_t>(at - items.begin());
  return at != items.end() && (*at)->CompareRec(aItem) == 0;
}

int64_t TEscherRecordList::TotalSizeNoSplit() const {
  int64_t size = 0;
  for (const auto& item : Entries())
    if (item) size += item->TotalSizeNoSplit();
  return size;
}

void TEscherRecordList::SaveToStream(TOle2File& DataStream, TBreakList& BreakList) {
  for (const auto& item : Entries())
    if (item) item->SaveToStream(DataStream, BreakList);
}

void TEscherRecordList::CopyFrom(const TEscherRecordList* aEscherRecordList, TEscherDwgCache* NewDwgCache,
                                 int32_t RowOfs, int32_t ColOfs, TEscherSheetSizes* dSheet) {
  if (aEscherRecordList == nullptr) return;
  // Null entries are copied as null, so the copies keep the positions of their originals.
  for (const auto& item : aEscherRecordList->Entries())
    Add(TEscherRecord::CopyTo(item.get(), NewDwgCache, RowOfs, ColOfs, dSheet));
}

// Looks for the very same object, not for one with equal content as Find does.
int32_t TEscherRecordList::IndexOf(const TEscherRecord* aRecord) const {
  const auto& items = Entries();
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].get() == aRecord) return static_cast<int32_t>(i);
  return -1;
}

// ---- TEscherContainerRecordBase ----

TEscherContainerRecordBase::~TEscherContainerRecordBase() { FreeChildren(); }

std::unique_ptr<TEscherRecord> TEscherContainerRecordBase::DoCopyTo(TEscherDwgCache* NewDwgCache, int32_t RowOfs,
                                                                    int32_t ColOfs, TEscherSheetSizes* dSheet) const {
  std::unique_ptr<TEscherRecord> copy = TEscherRecord::DoCopyTo(NewDwgCache, RowOfs, ColOfs, dSheet);
  static_cast<TEscherContainerRecordBase&>(*copy).FContainedRecords.CopyFrom(&FContainedRecords, NewDwgCache, RowOfs,
                                                                              ColOfs, dSheet);
  return copy;
}

TEscherRecord* TEscherContainerRecordBase::LastRecord() const {
  if (FContainedRecords.Count() == 0) RaiseXls(msg::ErrorLoadingEscher);
  return FContainedRecords[FContainedRecords.Count() - 1];
}

// Each round either reads the header of a new child or goes on with the last one if it is still
// incomplete. That is how a child cut off by the end of the input is resumed in the next call.
void TEscherContainerRecordBase::Load(const TBaseRecord*& aRecord, int32_t& aPos) {
  if (BytesLeftInChain(aRecord, aPos) < 0) RaiseXls(msg::ExcelFileInvalid);
  while (!Loaded() && BytesLeftInChain(aRecord, aPos) > 0) {
    if (FContainedRecords.Count() == 0 || LastRecord()->Loaded()) {
      std::array<uint8_t, EscherHeaderSize> bytes{};
      ReadRecordData(aRecord, aPos, EscherHeaderSize, bytes.data());
      const TEscherRecordHeader header = EscherHeaderFromBytes(bytes);
      // A child must fit in what its container has left, or the sizes of
      // the tree contradict each other.
      const int32_t room = TotalDataSize - LoadedDataSize - EscherHeaderSize;
      // With 100 bytes declared and 60 loaded, 40 are left and 8 go to the child's header, so a
      // child of up to 32 bytes fits. A negative room means that not even a header fits.
      if (room < 0 || header.Size < 0 || header.Size > room) RaiseXls(msg::ErrorLoadingEscher);
      FContainedRecords.Add(
          MakeEscherRecord(header, DwgGroupCache, DwgCache, static_cast<TEscherContainerRecord*>(this)));
    }
    TEscherRecord* child = LastRecord();
    child->Load(aRecord, aPos);
    if (child->Loaded()) {
      // A child counts only once it is complete, and with its own header. AfterCreate therefore
      // runs once per child, after the child's own children have had theirs.
      LoadedDataSize += static_cast<int32_t>(child->TotalSizeNoSplit());
      child->AfterCreate();
    }
  }
}

void TEscherContainerRecordBase::SaveToStream(TOle2File& DataStream, TBreakList& BreakList) {
  TEscherRecord::SaveToStream(DataStream, BreakList);
  FContainedRecords.SaveToStream(DataStream, BreakList);
}

// Adds up the children as they are now: two atoms with 16 bytes of data each give 8 + 24 + 24 =
// 56.
int64_t TEscherContainerRecordBase::TotalSizeNoSplit() const {
  return EscherHeaderSize + FContainedRecords.TotalSizeNoSplit();
}

void TEscherContainerRecordBase::SplitRecords(int32_t& NextPos, int32_t& RealSize, int32_t& NextDwg,
                                              TBreakList* BreakList) const {
  // The container's header comes first, then the children in list order, with null ones skipped,
  // exactly as in SaveToStream.
  TEscherRecord::SplitRecords(NextPos, RealSize, NextDwg, BreakList);
  for (int32_t i = 0; i < FContainedRecords.Count(); ++i)
    if (const TEscherRecord* child = FContainedRecords[i]) child->SplitRecords(NextPos, RealSize, NextDwg, BreakList);
}

void TEscherContainerRecordBase::ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos,
                                                          int32_t aColCount, const TSheetInfo& SheetInfo, bool Forced,
                                                          TEscherSheetSizes* dSheet) {
  TEscherRecord::ArrangeInsertRowsAndCols(aRowPos, aRowCount, aColPos, aColCount, SheetInfo, Forced, dSheet);
  for (int32_t i = 0; i < FContainedRecords.Count(); ++i)
    if (TEscherRecord* child = FContainedRecords[i])
      child->ArrangeInsertRowsAndCols(aRowPos, aRowCount, aColPos, aColCount, SheetInfo, Forced, dSheet);
}

// Clears the whole subtree, so that the next copy pass does not hang its records under copies made
// by an earlier one.
void TEscherContainerRecordBase::ClearCopiedTo() {
  TEscherRecord::ClearCopiedTo();
  for (int32_t i = 0; i < FContainedRecords.Count(); ++i)
    if (TEscherRecord* child = FContainedRecords[i]) child->ClearCopiedTo();
}

// Looks only at direct children, not deeper down, and returns the first match in list order.
TEscherRecord* TEscherContainerRecordBase::FindRecWhere(
    const std::function<bool(const TEscherRecord&)>& Matches) const {
  for (int32_t i = 0; i < FContainedRecords.Count(); ++i) {
    TEscherRecord* child = FContainedRecords[i];
    if (child != nullptr && Matches(*child)) return child;
  }
  return nullptr;
}

}  // namespace qm::gridxls
