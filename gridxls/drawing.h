// TDrawing: one worksheet's drawing, the tree of its MSODRAWING records
// with the OBJ and TXO records of its objects woven in, and the cache of
// singletons and lookup lists its records reach. It needs the workbook's
// drawing group for every record it makes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/rt/stream.h"

#include "gridxls/blip_image_types.h"
#include "gridxls/escher_anchor.h"
#include "gridxls/escher_caches.h"
#include "gridxls/escher_record.h"

namespace qm::gridxls {

class TDrawingGroup;
class TEscherClientDataRecord;
class TEscherOPTRecord;
class TMsObj;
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

  // Replaces this drawing by a copy of aDrawing for another sheet: the copy
  // takes a new drawing id and cluster, and every shape a new shape id;
  // objects keep their object ids, so that the copied notes find them.
  void CopyFrom(const TDrawing& aDrawing, TEscherSheetSizes* dSheet);

  // Pictures, numbered from 0 in the order their properties were loaded or
  // made. An index not below DrawingCount raises "Index out of range".
  int32_t DrawingCount() const { return FRecordCache ? FRecordCache->Blip.Count() : 0; }
  TClientAnchor GetAnchor(int32_t Index) const;
  void SetAnchor(int32_t Index, const TClientAnchor& aAnchor, const TEscherSheetSizes* sSheet);
  void GetDrawingFromStream(int32_t Index, platform::TStream& Data, TXlsImgTypes& DataType) const;
  std::u16string GetDrawingName(int32_t Index) const;
  int32_t GetDrawingRow(int32_t Index) const;
  // Empty Data stands for the built-in empty bitmap.
  void AddImage(std::span<const uint8_t> Data, TXlsImgTypes DataType, std::u16string_view Name,
                const TClientAnchor& aAnchor, const TEscherSheetSizes* sSheet);
  void DeleteImage(int32_t Index);
  // Replaces the picture's data; empty Data clears it. The shape keeps its
  // place, name and id; a picture no shape shows any more leaves the store.
  void AssignDrawing(int32_t Index, std::span<const uint8_t> Data, TXlsImgTypes DataType);
  // The picture shows the built-in empty bitmap from now on.
  void ClearImage(int32_t Index);

  // Rows or columns inserted (positive counts) or deleted (negative) in
  // sheet SheetInfo.InsSheet.
  void ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos, int32_t aColCount,
                                const TSheetInfo& SheetInfo, TEscherSheetSizes* dSheet);
  // aRowCount copies of rows FirstRow..LastRow inserted at DestRow, then
  // aColCount copies of columns FirstCol..LastCol at DestCol: the objects
  // make room, and those that lie wholly in the copied block and follow
  // their cells (anchor flags 0 and 2) are copied with new shape and object
  // ids. Comment boxes are copied by their notes.
  void InsertAndCopyRowsAndCols(int32_t FirstRow, int32_t LastRow, int32_t DestRow, int32_t aRowCount,
                                int32_t FirstCol, int32_t LastCol, int32_t DestCol, int32_t aColCount,
                                const TSheetInfo& SheetInfo, TEscherSheetSizes* dSheet);
  // Objects that move and resize with their cells and lie wholly in the
  // deleted rows or columns go with them; the others move.
  void DeleteRows(int32_t aRow, int32_t aCount, const TSheetInfo& SheetInfo, TEscherSheetSizes* dSheet);
  void DeleteCols(int32_t aCol, int32_t aCount, const TSheetInfo& SheetInfo, TEscherSheetSizes* dSheet);

  // Every anchor records where its object lies on the sheet, so that an
  // object that keeps its size or place keeps it when rows and columns
  // change later.
  void SaveObjectCoords(const TEscherSheetSizes* sSheet);
  // Objects that keep their size or place are set again from where they
  // were recorded, once column widths or row heights have changed.
  void RestoreObjectCoords(const TEscherSheetSizes* dSheet);

  // A new comment shape placed by aAnchor's cells and offsets (its flag is
  // set to 3); returns its client data atom, whose text box follows it.
  TEscherClientDataRecord* AddNewComment(const TClientAnchor& aAnchor, const TEscherSheetSizes* sSheet);
  // The drop-down buttons of an automatic filter on row Row, one a column
  // from Col1 to Col2 (none when Col2 < Col1), each covering its cell.
  void AddAutoFilter(int32_t Row, int32_t Col1, int32_t Col2, const TEscherSheetSizes* sSheet);
  void AddAutoFilter(int32_t Row, int32_t Col, const TEscherSheetSizes* sSheet);
  // Removes every drop-down button of an automatic filter; pictures,
  // comments and charts stay.
  void RemoveAutoFilter();
  // The drawing's sheet is a fresh copy: its charts' references follow.
  void ArrangeCopySheet(const TSheetInfo& SheetInfo);
  // The defined names numbered DeletedNames (1-based, increasing) are gone:
  // the charts' references to later names follow.
  void ArrangeDeletedNames(const std::vector<int32_t>& DeletedNames);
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
  // What sets one kind of new shape apart: its properties and its object.
  using TShapeProperties = std::function<std::unique_ptr<TEscherOPTRecord>(
      TEscherDwgGroupCache* aDwgGroupCache, TEscherDwgCache* aDwgCache, TEscherContainerRecord* aParent)>;
  using TEmptyObj = std::unique_ptr<TMsObj> (*)(uint16_t& MaxId);
  enum class TShapeText { None, EmptyTextBox };
  // Adds a top-level shape of type ShapePre placed by aAnchor, with the
  // properties and object its kind makes, and the text box Text asks for;
  // returns its client data atom.
  TEscherClientDataRecord* AddShape(uint16_t ShapePre, const TShapeProperties& MakeProperties,
                                    const TClientAnchor& aAnchor, TEmptyObj MakeObj, TShapeText Text,
                                    const TEscherSheetSizes* sSheet);
  TEscherOPTRecord& Picture(int32_t Index) const;
  // Frees the top-level shape that holds aRecord.
  void RemoveShapeOf(TEscherRecord& aRecord);
  void DeleteInside(int32_t FirstRow, int32_t LastRow, int32_t FirstCol, int32_t LastCol);
  // The top-level shapes that are notes' comment boxes: their notes move,
  // copy and delete them.
  std::unordered_set<const TEscherRecord*> CommentBoxes() const;
  // One copy of the objects of the block (rows and columns inclusive),
  // moved by RowOfs rows and ColOfs columns.
  void CopyInside(int32_t FirstRow, int32_t LastRow, int32_t FirstCol, int32_t LastCol, int32_t RowOfs,
                  int32_t ColOfs, TEscherSheetSizes* dSheet);

  // Declared before the tree so that the tree, freed first, still finds it.
  std::unique_ptr<TEscherDwgCache> FRecordCache;
  std::unique_ptr<TEscherRecord> FDgContainer;
  TDrawingGroup* FDrawingGroup;  // not owned
};

}  // namespace qm::gridxls
