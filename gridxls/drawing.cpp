// A sheet's drawing loaded with its objects' records, written back, and
// given new shapes: comments among them.
#include "gridxls/drawing.h"

#include "gridxls/client_data_records.h"
#include "gridxls/drawing_group.h"
#include "gridxls/drawing_tree_io.h"
#include "gridxls/escher_ids.h"
#include "gridxls/escher_opt.h"
#include "gridxls/obj_client.h"
#include "gridxls/record_factory.h"
#include "gridxls/txo_text.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// Builds a sheet's drawing as one tree of atoms from a stream in which drawing bytes alternate
// with the objects' own records, saves that tree, and adds shapes to it. Loading feeds bytes to
// the root until the atom at its end waits for client data, reads that data from the stream and
// goes back to drawing bytes. The tree's atoms work with the sheet's cache, so the cache is made
// before the tree and freed after it. Loading and adding shapes need a drawing group and raise
// without one.
constexpr uint16_t kNoteShapePre = 0x0CA2;
constexpr uint16_t kNoteAnchorFlag = 3;
constexpr std::u16string_view kNoDrawingGroup = u"DrawingGroup can't be nil";

// The atom at the end of the tree when it has been loaded and its client
// data has still to be read.
TEscherClientDataRecord* WaitingAtom(TEscherRecord& aRoot, uint16_t& ClientRecordId) {
  // Bytes are loaded in order, so only the last atom can be waiting; the walk goes down through
  // the last child of each container until it meets an atom or an empty container.
  TEscherRecord* last = &aRoot;
  while (auto* container = dynamic_cast<TEscherContainerRecordBase*>(last)) {
    if (container->ContainedRecords().Count() == 0) return nullptr;
    last = container->LastRecord();
  }
  auto* atom = dynamic_cast<TEscherClientDataRecord*>(last);
  return atom != nullptr && atom->WaitingClientData(ClientRecordId) ? atom : nullptr;
}

}  // namespace

TDrawing::TDrawing(TDrawingGroup* aDrawingGroup) : FDrawingGroup(aDrawingGroup) {}

TDrawing::~TDrawing() {
  // Set before the tree goes, so that the atoms' destructors already find the flag up in the
  // cache.
  if (FRecordCache) FRecordCache->Destroying = true;
  FDgContainer.reset();
}

TEscherDwgGroupCache& TDrawing::GroupCache() const {
  if (FDrawingGroup == nullptr) RaiseXls(kNoDrawingGroup);
  return FDrawingGroup->RecordCache();
}

void TDrawing::ResetCache() { FRecordCache = std::make_unique<TEscherDwgCache>(); }

void TDrawing::Clear() {
  // The tree goes first, because its atoms hold pointers to the cache.
  FDgContainer.reset();
  FRecordCache.reset();
}

void TDrawing::LoadFromStream(TOle2File& DataStream, TRecordHeader& RecordHeader, std::unique_ptr<TBaseRecord> First,
                              TSST* SST) {
  // Raises for a missing drawing group before anything in this drawing has changed.
  TEscherDwgGroupCache& groupCache = GroupCache();
  // A sheet has one drawing, so a second one is refused and the first stays as it was.
  if (FDgContainer) RaiseXls(msg::ExcelFileInvalid);
  ResetCache();

  // Owns the bytes that link points at; link and pos together mark how far the drawing bytes have
  // been read.
  std::unique_ptr<TBaseRecord> held = std::move(First);
  const TBaseRecord* link = held.get();
  int32_t pos = 0;
  std::unique_ptr<TEscherRecord> root = MakeDrawingRoot(link, pos, &groupCache, FRecordCache.get());
  try {
    for (;;) {
      uint16_t clientRecordId = 0;
      TEscherClientDataRecord* waiting = WaitingAtom(*root, clientRecordId);
      // Both conditions are needed: the last atom can have all its own bytes while its OBJ or TXO
      // record is still to come.
      if (waiting == nullptr && root->Loaded()) break;
      if (waiting != nullptr) {
        // The object's own record must follow right where its atom ends.
        if (!RecordUsedUp(link, pos)) RaiseXls(msg::ExcelFileInvalid);
        held = LoadRecord(DataStream, RecordHeader);
        if (held->Id() != clientRecordId) RaiseXls(msg::UnsupportedDrawingRecord);
        // The atom picks the kind of client data, so this loop need not tell objects from text
        // boxes.
        std::unique_ptr<TBaseClientData> clientData = waiting->NewClientData();
        clientData->LoadFromStream(DataStream, RecordHeader, std::move(held), SST);
        // The client data can hand back a record it did not use itself; it has to be taken out
        // before the atom becomes the owner.
        held = std::move(clientData->RemainingData);
        waiting->AssignClientData(std::move(clientData));
        link = held.get();
        pos = 0;
        // A record handed back goes on with the drawing bytes at once. Without one, the next turn
        // finds out whether the tree is complete or needs another record.
        if (held) root->Load(link, pos);
        continue;
      }
      // The tree still wants bytes but the current record has none left, so the next record must
      // be a drawing record.
      if (RecordUsedUp(link, pos)) {
        held = LoadRecord(DataStream, RecordHeader);
        if (held->Id() != MsoDrawingId) RaiseXls(msg::ExcelFileInvalid);
        link = held.get();
        pos = 0;
      }
      root->Load(link, pos);
    }
    // An atom passed by while drawing bytes went on after it: its OBJ or TXO
    // was not where the file format puts it.
    for (int32_t i = 0; i < FRecordCache->Obj.Count(); ++i)
      if (FRecordCache->Obj.Item(i)->ClientData() == nullptr) RaiseXls(msg::ExcelFileInvalid);
  } catch (...) {
    // FDgContainer is set only after success, so a failed load leaves the drawing empty, with tree
    // and cache both gone.
    root.reset();
    FRecordCache.reset();
    throw;
  }
  FDgContainer = std::move(root);
  // Sorting waits for the whole tree, and the solver, which a drawing need not have, follows it.
  FRecordCache->Shape.Sort();
  if (FRecordCache->Solver != nullptr) FRecordCache->Solver->FixPointers();
}

void TDrawing::SaveToStream(TOle2File& DataStream) {
  if (FDgContainer) SaveDrawingTree(*FDgContainer, DataStream, MsoDrawingId);
}

int64_t TDrawing::TotalSize() const { return FDgContainer ? DrawingTreeSize(*FDgContainer, MsoDrawingId) : 0; }

void TDrawing::CreateBasicDrawing() {
  TEscherDwgGroupCache& groupCache = GroupCache();
  if (groupCache.Dgg == nullptr) RaiseXls(msg::ErrorLoadingEscher);
  // The old atoms must be gone before ResetCache replaces the cache they point to.
  FDgContainer.reset();
  ResetCache();
  TEscherDwgCache* cache = FRecordCache.get();

  auto root = std::make_unique<TEscherContainerRecord>(TEscherRecordHeader{0x000F, escher::DgContainer, 0},
                                                       &groupCache, cache, nullptr);
  int32_t dgId = 0;
  int64_t firstShapeId = 0;
  groupCache.Dgg->GetNewDgIdAndCluster(dgId, firstShapeId);
  // Comes before the shapes, because the group shape's id is taken from cache->Dg, which a fresh
  // cache does not have until this atom is made.
  root->ContainedRecords().Add(
      TEscherDgRecord::CreateFromData(0, static_cast<uint32_t>(dgId), firstShapeId, &groupCache, cache, root.get()));

  // Each container is made before its children, which take a pointer to it; moving the unique_ptr
  // into the parent later does not change that address.
  auto patriarch = std::make_unique<TEscherSpgrContainerRecord>(
      TEscherRecordHeader{0x000F, escher::SpgrContainer, 0}, &groupCache, cache, root.get());
  auto groupShape = std::make_unique<TEscherSpContainerRecord>(TEscherRecordHeader{0x000F, escher::SpContainer, 0},
                                                               &groupCache, cache, patriarch.get());
  auto groupAtom = std::make_unique<TEscherDataRecord>(TEscherRecordHeader{0x0001, 0xF009, 16}, &groupCache, cache,
                                                       groupShape.get());
  groupAtom->ClearData();
  groupShape->ContainedRecords().Add(std::move(groupAtom));
  groupShape->ContainedRecords().Add(
      TEscherSPRecord::CreateFromData(0x0002, cache->Dg->IncMaxShapeId(), 0x0005, &groupCache, cache,
                                      groupShape.get()));
  patriarch->ContainedRecords().Add(std::move(groupShape));
  root->ContainedRecords().Add(std::move(patriarch));
  // Set last, so a failure on the way leaves no tree, and the next AddShape starts the drawing
  // over.
  FDgContainer = std::move(root);
}

TEscherContainerRecord& TDrawing::PatriarchOrRaise() const {
  if (!FRecordCache || FRecordCache->Patriarch == nullptr) RaiseXls(msg::ErrorLoadingEscher);
  return *FRecordCache->Patriarch;
}

TEscherClientDataRecord* TDrawing::AddShape(uint16_t ShapePre, const TShapeProperties& MakeProperties,
                                            const TClientAnchor& aAnchor, TEmptyObj MakeObj, TShapeText Text,
                                            const TEscherSheetSizes* sSheet) {
  // Called for its check alone: it raises when there is no drawing group, before the next line
  // uses the pointer.
  GroupCache();
  FDrawingGroup->EnsureDwgGroup();
  if (!FDgContainer || !FRecordCache) CreateBasicDrawing();
  TEscherContainerRecord& patriarch = PatriarchOrRaise();
  TEscherDwgGroupCache& groupCache = GroupCache();
  TEscherDwgCache* cache = FRecordCache.get();

  // Built whole before it joins the patriarch: a failure frees it, and its
  // destructors undo the shape count.
  auto shape = std::make_unique<TEscherSpContainerRecord>(TEscherRecordHeader{0x000F, escher::SpContainer, 0},
                                                          &groupCache, cache, &patriarch);
  TEscherRecordList& parts = shape->ContainedRecords();
  parts.Add(TEscherSPRecord::CreateFromData(ShapePre, cache->Dg->IncMaxShapeId(), kObjectShapeFlags, &groupCache,
                                            cache, shape.get()));
  parts.Add(MakeProperties(&groupCache, cache, shape.get()));
  parts.Add(TEscherClientAnchorRecord::CreateFromData(aAnchor, &groupCache, cache, shape.get(), sSheet));
  auto clientData = TEscherClientDataRecord::CreateFromData(&groupCache, cache, shape.get());
  // MakeObj gets the highest object id so far, and AssignClientData then raises that mark to the
  // new object's id, so the next shape starts from there.
  clientData->AssignClientData(MakeObj(cache->MaxObjId));
  // Taken before the move; the atom stays owned by the tree, and the caller must not free it.
  TEscherClientDataRecord* result = clientData.get();
  parts.Add(std::move(clientData));
  if (Text == TShapeText::EmptyTextBox) {
    auto textBox = TEscherClientTextBoxRecord::CreateFromData(&groupCache, cache, shape.get());
    textBox->AssignClientData(TTXO::CreateFromData());
    parts.Add(std::move(textBox));
  }
  patriarch.ContainedRecords().Add(std::move(shape));
  return result;
}

TEscherClientDataRecord* TDrawing::AddNewComment(const TClientAnchor& aAnchor, const TEscherSheetSizes* sSheet) {
  // A copy, because the note's flag replaces whatever the caller's anchor holds.
  TClientAnchor anchor = aAnchor;
  anchor.Flag = kNoteAnchorFlag;
  return AddShape(kNoteShapePre, &TEscherOPTRecord::CreateFromDataNote, anchor, &TMsObj::CreateEmptyNote,
                  TShapeText::EmptyTextBox, sSheet);
}

TEscherClientDataRecord* TDrawing::FindObjId(uint16_t ObjId) const {
  if (!FRecordCache) return nullptr;
  // An atom without client data reports id 0, so a search for 0 can stop at such an atom.
  for (int32_t i = 0; i < FRecordCache->Obj.Count(); ++i)
    if (TEscherClientDataRecord* item = FRecordCache->Obj.Item(i); item->ObjId() == ObjId) return item;
  return nullptr;
}

}  // namespace qm::gridxls
