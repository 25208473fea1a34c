// The property table of a shape (the OPT atom): which picture of the blip
// store the shape shows and its name, the references kept right as the
// store changes, and the fixed tables the engine writes for new pictures,
// comments and autofilter buttons. Also the drawing group's split-menu
// colours atom.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "gridxls/blip_image_types.h"
#include "gridxls/blip_store.h"
#include "gridxls/escher_anchor.h"
#include "gridxls/escher_ids.h"

namespace qm::gridxls {

class TEscherOPTRecord : public TEscherKind<TEscherOPTRecord, TEscherDataRecord> {
 public:
  TEscherOPTRecord(const TEscherRecordHeader& aEscherHeader, TEscherDwgGroupCache* aDwgGroupCache,
                   TEscherDwgCache* aDwgCache, TEscherContainerRecord* aParent);
  ~TEscherOPTRecord() override;

  // A picture shape showing aPict, stored once in the workbook's blip store.
  static std::unique_ptr<TEscherOPTRecord> CreateFromDataImg(std::span<const uint8_t> aPict, TXlsImgTypes aPicType,
                                                             std::u16string_view PicName,
                                                             TEscherDwgGroupCache* aDwgGroupCache,
                                                             TEscherDwgCache* aDwgCache,
                                                             TEscherContainerRecord* aParent);
  static std::unique_ptr<TEscherOPTRecord> GroupCreateFromData(TEscherDwgGroupCache* aDwgGroupCache,
                                                               TEscherDwgCache* aDwgCache,
                                                               TEscherContainerRecord* aParent);
  static std::unique_ptr<TEscherOPTRecord> CreateFromDataNote(TEscherDwgGroupCache* aDwgGroupCache,
                                                              TEscherDwgCache* aDwgCache,
                                                              TEscherContainerRecord* aParent);
  static std::unique_ptr<TEscherOPTRecord> CreateFromDataAutoFilter(TEscherDwgGroupCache* aDwgGroupCache,
                                                                    TEscherDwgCache* aDwgCache,
                                                                    TEscherContainerRecord* aParent);

  // Reads the table: picture references and the shape name.
  void AfterCreate() override;
  std::unique_ptr<TEscherRecord> DoCopyTo(TEscherDwgCache* NewDwgCache, int32_t RowOfs, int32_t ColOfs,
                                          TEscherSheetSizes* dSheet) const override;
  void SaveToStream(TOle2File& DataStream, TBreakList& BreakList) override;

  int32_t Row() const;
  int32_t Col() const;
  TClientAnchor GetAnchor() const;
  void SetAnchor(const TClientAnchor& aAnchor, const TEscherSheetSizes* sSheet);
  void GetImageFromStream(platform::TStream& Data, TXlsImgTypes& DataType) const;
  void ReplaceImg(std::span<const uint8_t> Data, TXlsImgTypes DataType);
  void ChangeRef(TEscherBSERecord* aBSE);
  const std::u16string& ShapeName() const { return FShapeName; }

  std::vector<TEscherBSERecord*> BlipPtr;  // not owned: the store's
  std::vector<int32_t> BlipPos;
  std::u16string FShapeName;

 private:
  TEscherBSERecord* ResolveBlip(uint32_t Value) const;
  TEscherClientAnchorRecord* ShapeAnchor() const;
  bool ReadsTable() const;

  TShapeLink<TEscherOPTRecord, &TEscherSpContainerRecord::Opt> fShape;
};

// Puts a picture into the workbook's blip store, or finds it there, adds a
// reference and returns its 0-based position.
int32_t AddBlip(std::span<const uint8_t> aPict, TXlsImgTypes aPicType, TEscherDwgGroupCache* aDwgGroupCache,
                TEscherDwgCache* aDwgCache);

class TEscherSplitMenuRecord : public TEscherKind<TEscherSplitMenuRecord, TEscherDataRecord> {
 public:
  using TEscherKind::TEscherKind;
  static std::unique_ptr<TEscherSplitMenuRecord> CreateFromData(TEscherDwgGroupCache* aDwgGroupCache,
                                                                TEscherDwgCache* aDwgCache,
                                                                TEscherContainerRecord* aParent);
};

}  // namespace qm::gridxls
