// The blip store of a workbook's drawing group: one BSE atom per distinct
// picture, holding the picture's bytes and a count of the shapes that use
// it. Shapes refer to a picture by its 1-based position in the store; the
// positions are renumbered just before the store is written.
#pragma once

#include <cstdint>
#include <vector>

#include "gridxls/blip_image_types.h"
#include "gridxls/escher_record.h"
#include "platform/rt/stream.h"

namespace qm::gridxls {

namespace escher {
inline constexpr uint16_t BSE = 0xF007;
}  // namespace escher

// Where the fields of a BSE atom's data lie.
namespace bse {
inline constexpr int32_t WinType = 0;
inline constexpr int32_t Uid = 2;
inline constexpr int32_t RefCount = 24;
inline constexpr int32_t HeaderSize = 36;
inline constexpr int32_t BlipData = 44;  // after the embedded record's header
}  // namespace bse

class TEscherBSERecord : public TEscherKind<TEscherBSERecord, TEscherDataRecord> {
 public:
  using TEscherKind::TEscherKind;

  void AddRef();
  // One reference less; at none the picture leaves the store and is freed.
  static void Release(TEscherBSERecord* aBSE);
  uint32_t References() const;
  // By size, then by the picture digest.
  int32_t CompareRec(const TEscherRecord& aRecord) const override;
  void CopyFromData(std::span<const uint8_t, bse::HeaderSize> BSEHeader, const TEscherRecordHeader& BlipHeader,
                    std::span<const uint8_t> BlipData);
  // The picture as a file of its kind.
  void SaveGraphicToStream(platform::TStream& aData, TXlsImgTypes& aDataType) const;

  int32_t BStorePos = 0;
};

class TEscherBStoreRecord : public TEscherKind<TEscherBStoreRecord, TEscherContainerRecord> {
 public:
  TEscherBStoreRecord(const TEscherRecordHeader& aEscherHeader, TEscherDwgGroupCache* aDwgGroupCache,
                      TEscherDwgCache* aDwgCache, TEscherContainerRecord* aParent);
  ~TEscherBStoreRecord() override;

  void AddRef(int32_t BlipPos);
  void Release(int32_t BlipPos);
  // The BSE at a 1-based position; a position outside the store raises.
  TEscherBSERecord* BSE(int32_t BlipPos) const;
  void SaveToStream(TOle2File& DataStream, TBreakList& BreakList) override;
};

}  // namespace qm::gridxls
