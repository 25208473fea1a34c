// FONT records and the workbook's list of them.
//
// FONT data: height in twentieths of a point, option flags (bit 1 italic,
// bit 3 strike-out), colour index, weight, escapement (1 superscript, 2
// subscript), underline code, family, character set, a reserved byte and
// the name as a BIFF8 string with an 8-bit count.
//
// BIFF8 never uses font index 4: list position p is index p below 4 and
// p + 1 from 4 on.
#pragma once

#include <cstdint>
#include <memory>

#include "gridxls/gx_format.h"
#include "gridxls/record_lists.h"

namespace qm::gridxls {

namespace xlr {
inline constexpr uint16_t FONT = 0x0031;
}  // namespace xlr

class TFontRecord final : public TRecordKind<TFontRecord, TBaseRecord> {
 public:
  // Raises "Record with ID 0x.. is invalid" below 15 data bytes.
  TFontRecord(uint16_t aId, std::vector<uint8_t> aData);
  // The name is written with 16-bit characters.
  static std::unique_ptr<TFontRecord> CreateFromGxFont(const TGxFont& aFont);
  TGxFont GxFont() const;

  std::u16string Name() const;
  uint16_t Height() const;
  // 1-based palette colour.
  int32_t ColorIndex() const;
};

class TFontRecordList final : public TBaseRecordList {
 public:
  TFontRecord* Items(int32_t Index) const { return static_cast<TFontRecord*>(Item(Index)); }
  int32_t Add(std::unique_ptr<TFontRecord> aRecord) { return TBaseRecordList::Add(std::move(aRecord)); }
  // The font index of a font equal to aFont, which is added when missing.
  int32_t AddFont(const TGxFont& aFont);
};

// The BIFF8 font index of list position Position, and the list position a
// font index of an XF selects (0 when outside a list of Count fonts).
int32_t FontPositionToIndex(int32_t Position);
int32_t FontIndexToPosition(int32_t FontIndex, int32_t Count);

}  // namespace qm::gridxls
