// TDrawing: one worksheet's drawing, the tree of its MSODRAWING records
// with the OBJ and TXO records of its objects woven in, and the cache of
// singletons and lookup lists its records reach. It needs the workbook's
// drawing group for every record it makes.
#pragma once

#include <cstdint>
#include <memory>

#include "gridxls/escher_anchor.h"
#include "gridxls/escher_caches.h"
#include "gridxls/escher_record.h"

namespace qm::gridxls {

class TDrawingGroup;
class TEscherClientDataRecord;
class TSST;

class TDrawing {
 public:
  explicit TDrawing(TDrawingGroup* aDrawingGroup);
  ~TDrawing();
  TDrawing(const TDrawing&) = delete;
  TDrawing& operator=(const TDrawing&) = delete;

  // First is the MSODRAWING just read; RecordHeader the header after it.
  // Reads on, through further MSODRAWING records and the OBJ and TXO
  // records of the objects, until the tree is whole.
  void LoadFromStream(TOle2File& DataStream, TRecordHeader& RecordHeader, std::unique_ptr<TBaseRecord> First,
                      TSST* SST);
  void SaveToStream(TOle2File& DataStream);
  int64_t TotalSize() const;
  // Frees the tree, keeping the drawing group's counts right.
  void Clear();

  // A new comment shape placed by aAnchor's cells and offsets (its flag is
  // set to 3); returns its client data atom, whose text box follows it.
  TEscherClientDataRecord* AddNewComment(const TClientAnchor& aAnchor, const TEscherSheetSizes* sSheet);
  // The first object whose OBJ carries ObjId; none when there is none.
  TEscherClientDataRecord* FindObjId(uint16_t ObjId) const;
  int32_t ObjectCount() const { return FRecordCache ? FRecordCache->Obj.Count() : 0; }

  bool HasTree() const { return FDgContainer != nullptr; }
  TEscherRecord* DgContainer() const { return FDgContainer.get(); }
  TEscherDwgCache* RecordCache() const { return FRecordCache.get(); }

 private:
  TEscherDwgGroupCache& GroupCache() const;
  void ResetCache();
  void CreateBasicDrawing();
  TEscherContainerRecord& PatriarchOrRaise() const;

  // Declared before the tree so that the tree, freed first, still finds it.
  std::unique_ptr<TEscherDwgCache> FRecordCache;
  std::unique_ptr<TEscherRecord> FDgContainer;
  TDrawingGroup* FDrawingGroup;  // not owned
};

}  // namespace qm::gridxls
