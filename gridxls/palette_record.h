// PALETTE: the workbook's colours 8 to 63 (engine colours 1 to 56), a
// count and one 32-bit colour per entry, bytes red, green, blue, 0. Colours
// are kept as 32-bit values with red in the low byte.
#pragma once

#include <cstdint>
#include <memory>

#include "gridxls/base_record.h"

namespace qm::gridxls {

namespace xlr {
inline constexpr uint16_t PALETTE = 0x0092;
}  // namespace xlr

inline constexpr int32_t StandardPaletteCount = 56;

class TPaletteRecord final : public TRecordKind<TPaletteRecord, TBaseRecord> {
 public:
  // Raises "Record with ID 0x.. is invalid" when the data does not hold
  // the colours it counts.
  TPaletteRecord(uint16_t aId, std::vector<uint8_t> aData);
  // A record holding the default palette.
  static std::unique_ptr<TPaletteRecord> CreateStandard();

  int32_t GetCount() const;
  // Raises "The index .. of the property "Palette Color Index" is not in
  // the range .." outside 0..count-1.
  uint32_t GetColor(int32_t i) const;
  // Raises "Too many entries for this kind of record" outside 0..count-1.
  void SetColor(int32_t i, uint32_t Color);
};

// Colour i (0..55) of the default palette; other indexes raise "The index
// .. of the property "Palette index" is not in the range 0-55".
uint32_t StandardPalette(int32_t i);

}  // namespace qm::gridxls
