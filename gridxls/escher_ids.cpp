// Drawing ids, shape-id clusters and shape counts.
#include "gridxls/escher_ids.h"

#include <algorithm>
#include <limits>

#include "gridxls/biff_fields.h"
#include "gridxls/escher_anchor.h"
#include "gridxls/escher_caches.h"
#include "gridxls/escher_rules.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// Hands out drawing ids and shape ids from a table of clusters, 1024 ids to a cluster, kept in the
// drawing group's record. A request for a shape id goes from the drawing's record to that table,
// which continues the drawing's current cluster or opens another, and the shape counts of both
// records rise together. Records enter the caches when constructed and withdraw when destroyed, so
// a drawing's record has to be registered before shapes copied into it can get fresh ids.
constexpr std::u16string_view AssertionFailure = u"Assertion failure";
// Four 32-bit counters precede the cluster entries: highest shape id at 0, clusters at 4, shapes
// at 8 and drawings at 12. An entry holds its owner's drawing id, 0 when free, and then its used
// count.
constexpr int32_t DggFixedSize = 16;
constexpr int32_t ClusterEntrySize = 8;
constexpr int64_t IdsPerCluster = 1024;

uint32_t DecClamped(uint32_t v) { return v == 0 ? 0 : v - 1; }

}  // namespace

// ---- TEscherShapeCache ----

void TEscherShapeCache::Sort() {
  std::stable_sort(fItems.begin(), fItems.end(),
                   [](const TEscherSPRecord* a, const TEscherSPRecord* b) { return a->ShapeId() < b->ShapeId(); });
  Sorted = true;
}

bool TEscherShapeCache::Find(uint32_t aItem, int32_t& Index) {
  if (!Sorted) Sort();
  auto at = std::lower_bound(fItems.begin(), fItems.end(), aItem,
                             [](const TEscherSPRecord* sp, uint32_t id) { return sp->ShapeId() < id; });
  // With ids 1025 and 1027, a search for 1026 gives Index 1 and false; when all ids are smaller,
  // Index equals Count().
  Index = static_cast<int32_t>(at - fItems.begin());
  return at != fItems.end() && (*at)->ShapeId() == aItem;
}

// ---- TEscherDggRecord ----

TEscherDggRecord::TEscherDggRecord(const TEscherRecordHeader& aEscherHeader, TEscherDwgGroupCache* aDwgGroupCache,
                                   TEscherDwgCache* aDwgCache, TEscherContainerRecord* aParent)
    : TEscherKind(aEscherHeader, aDwgGroupCache, aDwgCache, aParent) {
  if (DwgGroupCache == nullptr) return;
  if (DwgGroupCache->Dgg != nullptr) RaiseXls(msg::DuplicatedDgg);
  DwgGroupCache->Dgg = this;
}

TEscherDggRecord::~TEscherDggRecord() {
  if (DwgGroupCache != nullptr && DwgGroupCache->Dgg == this) DwgGroupCache->Dgg = nullptr;
}

std::unique_ptr<TEscherDggRecord> TEscherDggRecord::CreateFromData(TEscherDwgGroupCache* aDwgGroupCache,
                                                                   TEscherDwgCache* aDwgCache,
                                                                   TEscherContainerRecord* aParent) {
  auto dgg = std::make_unique<TEscherDggRecord>(TEscherRecordHeader{0, escher::Dgg, DggFixedSize}, aDwgGroupCache,
                                                aDwgCache, aParent);
  dgg->ClearData();
  dgg->SetField(0, 2);
  // The cluster counter is 1 while the table is still empty; AllocCluster adds one per appended
  // entry, so it stays one ahead of the table.
  dgg->SetField(4, 1);
  dgg->AfterCreate();
  return dgg;
}

uint32_t TEscherDggRecord::Field(int32_t Pos) const { return GetCardinal(Data, Pos); }
void TEscherDggRecord::SetField(int32_t Pos, uint32_t Value) { SetCardinal(Data, Pos, Value); }

int32_t TEscherDggRecord::ClusterCount() const {
  const auto size = static_cast<int32_t>(Data.size());
  // A trailing partial entry is not counted: 36 bytes hold (36 - 16) / 8 = 2 clusters.
  return size < DggFixedSize ? 0 : (size - DggFixedSize) / ClusterEntrySize;
}

uint32_t TEscherDggRecord::ClusterOwner(int32_t Index) const {
  return Field(DggFixedSize + Index * ClusterEntrySize);
}
uint32_t TEscherDggRecord::ClusterUsed(int32_t Index) const {
  return Field(DggFixedSize + Index * ClusterEntrySize + 4);
}

// Claims a free entry or appends one, and returns the first shape id of its cluster. DgId is an
// output for a new drawing, otherwise an input.
void TEscherDggRecord::AllocCluster(int32_t& DgId, bool NewDg, int64_t ShapeCount, int64_t& FirstShapeId) {
  const int32_t count = ClusterCount();
  int32_t slot = -1;
  if (NewDg) {
    int64_t newId = 1;
    for (int32_t k = 0; k < count; ++k) {
      const uint32_t owner = ClusterOwner(k);
      if (owner == 0 && slot < 0) slot = k;
      // New ids go one above the highest owner and gaps stay unused: owners 1 and 4 give 5.
      if (newId <= owner) newId = int64_t{owner} + 1;
    }
    // A table whose owners leave no drawing id free cannot number another drawing.
    if (newId > std::numeric_limits<int32_t>::max()) RaiseXls(msg::ErrorProcessingEscher);
    DgId = static_cast<int32_t>(newId);
  } else {
    // Walking back from the end stops at the drawing's own last cluster, so the next cluster lies
    // above it and the drawing's ids keep rising. With owners 1, 0, 2, drawing 1 takes entry 1,
    // while drawing 2 gets an appended entry 3.
    for (int32_t k = count - 1; k >= 0; --k) {
      const uint32_t owner = ClusterOwner(k);
      if (DgId >= 0 && owner == static_cast<uint32_t>(DgId)) break;
      if (owner == 0 && slot < 0) slot = k;
    }
  }
  if (slot < 0) {
    Data.resize(Data.size() + ClusterEntrySize, 0);
    TotalDataSize += ClusterEntrySize;
    LoadedDataSize += ClusterEntrySize;
    SetField(4, FIDclCount() + 1);
    slot = ClusterCount() - 1;
  }
  const int32_t offset = DggFixedSize + slot * ClusterEntrySize;
  if (offset <= 0 || offset + ClusterEntrySize > static_cast<int32_t>(Data.size())) RaiseXls(AssertionFailure);
  SetField(offset, static_cast<uint32_t>(DgId));
  SetField(offset + 4, static_cast<uint32_t>(ShapeCount));
  // Position alone fixes a cluster's ids: entry 0 covers 1024 to 2047, entry 2 starts at 3072.
  // This table gives out no id below 1024.
  FirstShapeId = (int64_t{slot} + 1) * IdsPerCluster;
}

void TEscherDggRecord::GetNewDgIdAndCluster(int32_t& DgId, int64_t& FirstShapeId) {
  AllocCluster(DgId, true, 0, FirstShapeId);
  SetField(12, DwgSaved() + 1);
}

void TEscherDggRecord::AddNewCluster(int32_t DgId, int64_t ShapeCount, int64_t& FirstShapeId) {
  AllocCluster(DgId, false, ShapeCount, FirstShapeId);
}

// The last id tells which cluster to continue: 1030 gives k = 0, and with 7 ids used there the
// next id is 1024 + 7 = 1031. A last id below 1024 gives k = -1 and leads to a new cluster.
int64_t TEscherDggRecord::AddImage(int32_t DgId, int64_t LastImageId) {
  const int64_t k = LastImageId / IdsPerCluster - 1;
  const bool ownCluster = k >= 0 && k < ClusterCount() && DgId >= 0 &&
                          ClusterOwner(static_cast<int32_t>(k)) == static_cast<uint32_t>(DgId);
  int64_t id = 0;
  if (ownCluster && ClusterUsed(static_cast<int32_t>(k)) < IdsPerCluster) {
    const uint32_t used = ClusterUsed(static_cast<int32_t>(k));
    id = (k + 1) * IdsPerCluster + used;
    SetField(DggFixedSize + static_cast<int32_t>(k) * ClusterEntrySize + 4, used + 1);
  } else {
    // A full cluster, or one owned by another drawing, is left alone. The new one starts with a
    // used count of 1 because its first id is returned here.
    AddNewCluster(DgId, 1, id);
  }
  SetField(8, ShapesSaved() + 1);
  if (id + 1 > int64_t{MaxShapeId()}) SetField(0, static_cast<uint32_t>(id + 1));
  return id;
}

// Counters never wrap below zero: a file whose counts are already too low
// would otherwise be written with counts near four billion.
void TEscherDggRecord::RemoveImage(int32_t) { SetField(8, DecClamped(ShapesSaved())); }

// Entries are freed by zeroing the owner, not erased: erasing one would shift those behind it and
// change the ids their clusters stand for. The old used count stays until AllocCluster overwrites
// it.
void TEscherDggRecord::DestroyClusters(int32_t DgId) {
  if (DgId >= 0)
    for (int32_t k = 0; k < ClusterCount(); ++k)
      if (ClusterOwner(k) == static_cast<uint32_t>(DgId)) SetField(DggFixedSize + k * ClusterEntrySize, 0);
  SetField(12, DecClamped(DwgSaved()));
}

// ---- TEscherDgRecord ----

TEscherDgRecord::TEscherDgRecord(const TEscherRecordHeader& aEscherHeader, TEscherDwgGroupCache* aDwgGroupCache,
                                 TEscherDwgCache* aDwgCache, TEscherContainerRecord* aParent)
    : TEscherKind(aEscherHeader, aDwgGroupCache, aDwgCache, aParent) {
  if (DwgCache == nullptr) return;
  if (DwgCache->Dg != nullptr) RaiseXls(msg::DuplicatedDg);
  DwgCache->Dg = this;
}

TEscherDgRecord::~TEscherDgRecord() {
  // A Dg that never finished loading owns no clusters worth releasing.
  if (TEscherDggRecord* dgg = Dgg(); dgg != nullptr && Data.size() >= 8) dgg->DestroyClusters(Instance());
  // Shapes destroyed later then find no drawing record and skip their count.
  if (DwgCache != nullptr && DwgCache->Dg == this) DwgCache->Dg = nullptr;
}

std::unique_ptr<TEscherDgRecord> TEscherDgRecord::CreateFromData(uint32_t csp, uint32_t cspidCur,
                                                                 int64_t FirstShapeId,
                                                                 TEscherDwgGroupCache* aDwgGroupCache,
                                                                 TEscherDwgCache* aDwgCache,
                                                                 TEscherContainerRecord* aParent) {
  // The drawing id goes into the upper twelve bits of the header word, so id 3 gives 0x0030.
  auto dg = std::make_unique<TEscherDgRecord>(
      TEscherRecordHeader{static_cast<uint16_t>(cspidCur << 4), escher::Dg, 8}, aDwgGroupCache, aDwgCache, aParent);
  dg->ClearData();
  dg->SetShapeCount(csp);
  // This value only has to lie inside the cluster for AddImage to find it; the next id comes from
  // the cluster's used count.
  dg->SetMaxSpId(static_cast<uint32_t>(FirstShapeId + 1));
  dg->AfterCreate();
  return dg;
}

std::unique_ptr<TEscherRecord> TEscherDgRecord::DoCopyTo(TEscherDwgCache* NewDwgCache, int32_t RowOfs, int32_t ColOfs,
                                                         TEscherSheetSizes* dSheet) const {
  std::unique_ptr<TEscherRecord> copy = TEscherDataRecord::DoCopyTo(NewDwgCache, RowOfs, ColOfs, dSheet);
  auto& dg = static_cast<TEscherDgRecord&>(*copy);
  // Copied shapes count themselves through IncMaxShapeId, so keeping the source's count would
  // count them twice.
  dg.SetShapeCount(0);
  // Without a group record the copy keeps the source's drawing id and highest shape id.
  if (TEscherDggRecord* dgg = Dgg()) {
    int32_t newId = 0;
    int64_t firstShapeId = 0;
    dgg->GetNewDgIdAndCluster(newId, firstShapeId);
    dg.Pre = static_cast<uint16_t>(newId << 4);
    dg.SetMaxSpId(static_cast<uint32_t>(firstShapeId + 1));
  }
  return copy;
}

TEscherDggRecord* TEscherDgRecord::Dgg() const { return DwgGroupCache != nullptr ? DwgGroupCache->Dgg : nullptr; }
uint32_t TEscherDgRecord::ShapeCount() const { return GetCardinal(Data, 0); }
uint32_t TEscherDgRecord::MaxSpId() const { return GetCardinal(Data, 4); }
void TEscherDgRecord::SetShapeCount(uint32_t Value) { SetCardinal(Data, 0, Value); }
void TEscherDgRecord::SetMaxSpId(uint32_t Value) { SetCardinal(Data, 4, Value); }

uint32_t TEscherDgRecord::IncMaxShapeId() {
  SetShapeCount(ShapeCount() + 1);
  TEscherDggRecord* dgg = Dgg();
  const int64_t id = dgg != nullptr ? dgg->AddImage(Instance(), MaxSpId()) : int64_t{MaxSpId()} + 1;
  SetMaxSpId(static_cast<uint32_t>(id));
  return static_cast<uint32_t>(id);
}

void TEscherDgRecord::DecShapeCount() {
  // The freed id is not reused: the highest id and the cluster's used count stay as they are.
  SetShapeCount(DecClamped(ShapeCount()));
  if (TEscherDggRecord* dgg = Dgg()) dgg->RemoveImage(Instance());
}

// ---- TEscherSPRecord ----

TEscherSPRecord::TEscherSPRecord(const TEscherRecordHeader& aEscherHeader, TEscherDwgGroupCache* aDwgGroupCache,
                                 TEscherDwgCache* aDwgCache, TEscherContainerRecord* aParent)
    : TEscherKind(aEscherHeader, aDwgGroupCache, aDwgCache, aParent) {
  if (DwgCache != nullptr) DwgCache->Shape.Add(this);
  fShape.Attach(this, aParent);
}

TEscherSPRecord::~TEscherSPRecord() {
  if (DwgCache != nullptr && !DwgCache->Destroying) {
    // Only a shape whose id was loaded was ever counted.
    if (DwgCache->Dg != nullptr && Data.size() >= 8) DwgCache->Dg->DecShapeCount();
    DwgCache->Shape.Remove(this);
    if (DwgCache->Solver != nullptr) DwgCache->Solver->DeleteRef(this);
  }
  fShape.Detach(this);
}

std::unique_ptr<TEscherSPRecord> TEscherSPRecord::CreateFromData(uint16_t aPre, uint32_t aShapeId, uint32_t Flags,
                                                                 TEscherDwgGroupCache* aDwgGroupCache,
                                                                 TEscherDwgCache* aDwgCache,
                                                                 TEscherContainerRecord* aParent) {
  // The id is taken as given rather than requested from the drawing record. The destructor counts
  // the shape down, so the id should be one that IncMaxShapeId has counted.
  auto sp = std::make_unique<TEscherSPRecord>(TEscherRecordHeader{aPre, escher::SP, 8}, aDwgGroupCache, aDwgCache,
                                              aParent);
  sp->ClearData();
  sp->SetShapeId(aShapeId);
  SetCardinal(sp->Data, 4, Flags);
  sp->AfterCreate();
  return sp;
}

std::unique_ptr<TEscherRecord> TEscherSPRecord::DoCopyTo(TEscherDwgCache* NewDwgCache, int32_t RowOfs, int32_t ColOfs,
                                                         TEscherSheetSizes* dSheet) const {
  std::unique_ptr<TEscherRecord> copy = TEscherDataRecord::DoCopyTo(NewDwgCache, RowOfs, ColOfs, dSheet);
  auto& sp = static_cast<TEscherSPRecord&>(*copy);
  // A copy needs an id of its own, taken and counted by the target drawing. Without a target
  // drawing record, or with incomplete data, the bytes stay as copied.
  if (NewDwgCache != nullptr && NewDwgCache->Dg != nullptr && sp.Data.size() >= 8)
    sp.SetShapeId(NewDwgCache->Dg->IncMaxShapeId());
  sp.fShape.Attach(&sp, sp.FParent);
  return copy;
}

uint32_t TEscherSPRecord::ShapeId() const { return Data.size() >= 4 ? GetCardinal(Data, 0) : 0; }

void TEscherSPRecord::SetShapeId(uint32_t Value) {
  SetCardinal(Data, 0, Value);
  if (DwgCache != nullptr) DwgCache->Shape.Sorted = false;
}

// ---- Containers ----

TEscherSpgrContainerRecord::TEscherSpgrContainerRecord(const TEscherRecordHeader& aEscherHeader,
                                                       TEscherDwgGroupCache* aDwgGroupCache,
                                                       TEscherDwgCache* aDwgCache, TEscherContainerRecord* aParent)
    : TEscherKind(aEscherHeader, aDwgGroupCache, aDwgCache, aParent) {
  // The first group container made becomes the patriarch; nested groups find the place taken,
  // which is no error, unlike a second drawing record or solver.
  if (DwgCache != nullptr && DwgCache->Patriarch == nullptr) DwgCache->Patriarch = this;
}

TEscherSpgrContainerRecord::~TEscherSpgrContainerRecord() {
  // Children are freed while this object is still complete and the cache still points to it.
  FreeChildren();
  if (DwgCache != nullptr && DwgCache->Patriarch == this) DwgCache->Patriarch = nullptr;
}

int32_t TEscherSpContainerRecord::Col() const { return ClientAnchor != nullptr ? ClientAnchor->Col() : 0; }
int32_t TEscherSpContainerRecord::Row() const { return ClientAnchor != nullptr ? ClientAnchor->Row() : 0; }

TEscherSolverContainerRecord::TEscherSolverContainerRecord(const TEscherRecordHeader& aEscherHeader,
                                                           TEscherDwgGroupCache* aDwgGroupCache,
                                                           TEscherDwgCache* aDwgCache, TEscherContainerRecord* aParent)
    : TEscherKind(aEscherHeader, aDwgGroupCache, aDwgCache, aParent) {
  if (DwgCache == nullptr) return;
  if (DwgCache->Solver != nullptr) RaiseXls(msg::DuplicatedSolverContainer);
  DwgCache->Solver = this;
}

TEscherSolverContainerRecord::~TEscherSolverContainerRecord() {
  FreeChildren();
  if (DwgCache != nullptr && DwgCache->Solver == this) DwgCache->Solver = nullptr;
}

void TEscherSolverContainerRecord::CheckMax(uint32_t aRuleId) { MaxRuleId = std::max(MaxRuleId, aRuleId); }

uint32_t TEscherSolverContainerRecord::IncMaxRuleId() {
  // Ids advance in steps of two: after a highest id of 4 come 6 and 8.
  MaxRuleId += 2;
  return MaxRuleId;
}

void TEscherSolverContainerRecord::DeleteRef(const TEscherSPRecord* aShape) {
  TEscherRecordList& rules = ContainedRecords();
  // Walking backwards keeps the remaining indexes valid when a rule is deleted. Other kinds of
  // child are passed over.
  for (int32_t i = rules.Count() - 1; i >= 0; --i)
    if (auto* rule = dynamic_cast<TRuleRecord*>(rules[i]); rule != nullptr && rule->DeleteRef(aShape))
      rules.Delete(i);
}

void TEscherSolverContainerRecord::FixPointers() {
  for (int32_t i = 0; i < ContainedRecords().Count(); ++i)
    if (auto* rule = dynamic_cast<TRuleRecord*>(ContainedRecords()[i])) rule->FixPointers();
}

void TEscherSolverContainerRecord::ArrangeCopyRowsAndCols(TEscherSheetSizes* dSheet) {
  // The count is taken before the loop, so rules appended while copying are not copied in turn.
  const int32_t present = ContainedRecords().Count();
  for (int32_t i = 0; i < present; ++i)
    if (auto* rule = dynamic_cast<TRuleRecord*>(ContainedRecords()[i])) rule->ArrangeCopyRowsAndCols(dSheet);
}

void TEscherSolverContainerRecord::SaveToStream(TOle2File& DataStream, TBreakList& BreakList) {
  // The header word is rebuilt at each save, before the base class writes the record, because
  // rules may have been deleted since. The upper twelve bits hold the child count and the low four
  // mark a container: 3 children give 0x003F.
  Pre = static_cast<uint16_t>(((ContainedRecords().Count() & 0x0FFF) << 4) | 0x000F);
  TEscherContainerRecord::SaveToStream(DataStream, BreakList);
}

}  // namespace qm::gridxls
