// The caches through which every drawing record reaches the singletons and
// lookup lists of its drawing (TEscherDwgCache, one per sheet drawing) and
// of the workbook's drawing group (TEscherDwgGroupCache). Records register
// themselves when made and leave when freed; the caches own nothing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gridxls/sheet_info.h"

namespace qm::gridxls {

class TEscherBStoreRecord;
class TEscherDggRecord;
class TEscherDgRecord;
class TEscherSolverContainerRecord;
class TEscherSpgrContainerRecord;
class TEscherClientAnchorRecord;
class TEscherSPRecord;
class TEscherSheetSizes;
class TEscherOPTRecord;
class TEscherClientDataRecord;

template <class T>
class TEscherRecordCache {
 public:
  int32_t Count() const { return static_cast<int32_t>(fItems.size()); }
  T* Item(int32_t Index) const { return fItems.at(static_cast<std::size_t>(Index)); }
  void Add(T* aItem) { fItems.push_back(aItem); }
  void Remove(const T* aItem) {
    auto found = std::find(fItems.begin(), fItems.end(), aItem);
    if (found != fItems.end()) fItems.erase(found);
  }
  void ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos, int32_t aColCount,
                                const TSheetInfo& SheetInfo, bool Forced, TEscherSheetSizes* dSheet) {
    for (T* item : fItems)
      item->ArrangeInsertRowsAndCols(aRowPos, aRowCount, aColPos, aColCount, SheetInfo, Forced, dSheet);
  }

 protected:
  std::vector<T*> fItems;
};

using TEscherAnchorCache = TEscherRecordCache<TEscherClientAnchorRecord>;
// The drawing's objects: its client data and client text box atoms.
using TEscherObjCache = TEscherRecordCache<TEscherClientDataRecord>;

// The drawing's shapes, searchable by shape id.
class TEscherShapeCache : public TEscherRecordCache<TEscherSPRecord> {
 public:
  void Add(TEscherSPRecord* aItem) {
    TEscherRecordCache::Add(aItem);
    Sorted = false;
  }
  void Sort();
  // Binary search by shape id, sorting first; Index is the match or the
  // insertion point.
  bool Find(uint32_t aItem, int32_t& Index);

  bool Sorted = false;
};

// The drawing's property tables that refer to a picture, in the order they
// were registered: that order numbers the sheet's pictures.
class TEscherOPTCache : public TEscherRecordCache<TEscherOPTRecord> {
 public:
  void Add(TEscherOPTRecord* aItem) {
    TEscherRecordCache::Add(aItem);
    Sorted = false;
  }
  // By the first row of each shape's anchor.
  void Sort();
  bool Find(int32_t aRow, int32_t& Index);

  bool Sorted = false;
};

struct TEscherDwgGroupCache {
  TEscherBStoreRecord* BStore = nullptr;
  TEscherDggRecord* Dgg = nullptr;
};

struct TEscherDwgCache {
  // Set while the whole drawing is freed: records then leave the caches
  // and counters alone.
  bool Destroying = false;
  uint16_t MaxObjId = 0;
  TEscherDgRecord* Dg = nullptr;
  TEscherSolverContainerRecord* Solver = nullptr;
  TEscherSpgrContainerRecord* Patriarch = nullptr;
  TEscherAnchorCache Anchor;
  TEscherShapeCache Shape;
  TEscherOPTCache Blip;
  TEscherObjCache Obj;
  // The drawing group's own cache: its property tables refer to no picture
  // and are not read.
  bool GroupCache = false;
};

}  // namespace qm::gridxls
