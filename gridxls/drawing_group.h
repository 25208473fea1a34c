// TDrawingGroup: the workbook's drawing group, the tree of its
// MSODRAWINGGROUP records (the Dgg atom with its id clusters, the blip
// store of every picture, default shape properties and split-menu colours)
// with the cache its records reach.
#pragma once

#include <memory>

#include "gridxls/escher_caches.h"
#include "gridxls/escher_record.h"

namespace qm::gridxls {

class TDrawingGroup {
 public:
  TDrawingGroup();
  ~TDrawingGroup();
  TDrawingGroup(const TDrawingGroup&) = delete;
  TDrawingGroup& operator=(const TDrawingGroup&) = delete;

  // First is the MSODRAWINGGROUP just read; RecordHeader the header after
  // it. Further MSODRAWINGGROUP records are read until the tree is whole.
  void LoadFromStream(TOle2File& DataStream, TRecordHeader& RecordHeader, std::unique_ptr<TBaseRecord> First);
  void SaveToStream(TOle2File& DataStream);
  int64_t TotalSize() const;
  // Frees the tree.
  void Clear() { FDggContainer.reset(); }
  // Adds what a workbook with objects needs and the group lacks.
  void EnsureDwgGroup();

  bool HasTree() const { return FDggContainer != nullptr; }
  TEscherRecord* DggContainer() const { return FDggContainer.get(); }
  TEscherDwgGroupCache& RecordCache() { return FRecordCache; }

 private:
  // Declared first so that the tree, freed before them, still finds them.
  TEscherDwgGroupCache FRecordCache;
  TEscherDwgCache FEmptyDwgCache;
  std::unique_ptr<TEscherRecord> FDggContainer;
};

}  // namespace qm::gridxls
