// The workbook's drawing group loaded, completed and written.
#include "gridxls/drawing_group.h"

#include "gridxls/blip_store.h"
#include "gridxls/drawing_tree_io.h"
#include "gridxls/escher_ids.h"
#include "gridxls/escher_opt.h"
#include "gridxls/record_factory.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

// The group's records take a per-sheet cache like other Escher records, though they belong to no
// sheet; this flag marks their cache as the group's own.
TDrawingGroup::TDrawingGroup() { FEmptyDwgCache.GroupCache = true; }

TDrawingGroup::~TDrawingGroup() {
  // Must be set before the tree is freed: record destructors look at this flag and, once it is
  // set, leave the cache's lists alone.
  FEmptyDwgCache.Destroying = true;
  FDggContainer.reset();
}

void TDrawingGroup::LoadFromStream(TOle2File& DataStream, TRecordHeader& RecordHeader,
                                   std::unique_ptr<TBaseRecord> First) {
  // A group is loaded once; a second one is refused instead of replacing the tree that sheets'
  // drawings depend on.
  if (FDggContainer) RaiseXls(msg::ExcelFileInvalid);
  std::unique_ptr<TBaseRecord> held = std::move(First);
  // link and pos are the reading place inside the record that held owns, so held must be replaced
  // before link is set again.
  const TBaseRecord* link = held.get();
  int32_t pos = 0;
  std::unique_ptr<TEscherRecord> root = MakeDrawingRoot(link, pos, &FRecordCache, &FEmptyDwgCache);
  try {
    // Load takes what the current record offers and may return with the tree still incomplete.
    // Only when that record is used up is the next one read, and it must be another
    // MSODRAWINGGROUP.
    while (!root->Loaded()) {
      if (RecordUsedUp(link, pos)) {
        held = LoadRecord(DataStream, RecordHeader);
        if (held->Id() != MsoDrawingGroupId) RaiseXls(msg::ExcelFileInvalid);
        link = held.get();
        pos = 0;
      }
      root->Load(link, pos);
    }
  } catch (...) {
    // The half-loaded tree leaves the caches as they were.
    root.reset();
    throw;
  }
  // The tree is stored only when whole, so a failed load leaves HasTree false.
  FDggContainer = std::move(root);
}

void TDrawingGroup::SaveToStream(TOle2File& DataStream) {
  if (FDggContainer) SaveDrawingTree(*FDggContainer, DataStream, MsoDrawingGroupId);
}

int64_t TDrawingGroup::TotalSize() const {
  return FDggContainer ? DrawingTreeSize(*FDggContainer, MsoDrawingGroupId) : 0;
}

void TDrawingGroup::EnsureDwgGroup() {
  if (!FDggContainer)
    FDggContainer = std::make_unique<TEscherContainerRecord>(
        TEscherRecordHeader{0x000F, escher::DggContainer, 0}, &FRecordCache, &FEmptyDwgCache, nullptr);
  // The cast relies on the root being a container: MakeDrawingRoot refuses any other header.
  auto* root = static_cast<TEscherContainerRecord*>(FDggContainer.get());
  TEscherRecordList& children = root->ContainedRecords();
  // Each part is added only if missing, so the method can be called again and never replaces what
  // a loaded file brought.
  if (root->FindRec<TEscherDggRecord>() == nullptr)
    children.Add(TEscherDggRecord::CreateFromData(&FRecordCache, &FEmptyDwgCache, root));
  if (root->FindRec<TEscherBStoreRecord>() == nullptr)
    children.Add(std::make_unique<TEscherBStoreRecord>(TEscherRecordHeader{0x002F, escher::BStoreContainer, 0},
                                                       &FRecordCache, &FEmptyDwgCache, root));
  if (root->FindRec<TEscherOPTRecord>() == nullptr)
    children.Add(TEscherOPTRecord::GroupCreateFromData(&FRecordCache, &FEmptyDwgCache, root));
  if (root->FindRec<TEscherSplitMenuRecord>() == nullptr)
    children.Add(TEscherSplitMenuRecord::CreateFromData(&FRecordCache, &FEmptyDwgCache, root));
}

}  // namespace qm::gridxls
