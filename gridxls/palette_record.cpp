// The PALETTE record and the default palette.
#include "gridxls/palette_record.h"

#include <array>

#include "gridxls/biff_fields.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// Red, green and blue of colour indexes 8 to 63, as 0xRRGGBB.
constexpr std::array<uint32_t, StandardPaletteCount> kDefaultPalette{
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
    0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
    0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
    0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
    0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

// The count takes the first two bytes, so colour i starts at 2 + 4 * i.
constexpr int32_t kCountPos = 0;
constexpr int32_t kFirstColorPos = 2;

// 0xRRGGBB as red in the low byte.
constexpr uint32_t RedLow(uint32_t rgb) { return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16); }

}  // namespace

// The table is written as 0xRRGGBB, so each colour is turned round on the way out: entry 2,
// 0xFF0000, is returned as 0x0000FF.
uint32_t StandardPalette(int32_t i) {
  if (i < 0 || i >= StandardPaletteCount)
    RaiseXls(msg::PropertyIndexOutOfRange,
             {int64_t{i}, std::u16string(u"Palette index"), int64_t{0}, int64_t{StandardPaletteCount - 1}});
  return RedLow(kDefaultPalette[static_cast<std::size_t>(i)]);
}

TPaletteRecord::TPaletteRecord(uint16_t aId, std::vector<uint8_t> aData) : TRecordKind(aId, std::move(aData)) {
  // The first test must come first, since GetCount reads the two count bytes. A count of 56 needs
  // 2 + 4 * 56 = 226 bytes; longer data are accepted.
  if (DataSize() < kFirstColorPos || DataSize() < kFirstColorPos + 4 * GetCount())
    RaiseXls(msg::InvalidRecordId, {int64_t{Id()}});
}

std::unique_ptr<TPaletteRecord> TPaletteRecord::CreateStandard() {
  std::vector<uint8_t> data(kFirstColorPos + 4 * StandardPaletteCount, 0);
  SetWord(data, kCountPos, StandardPaletteCount);
  for (int32_t i = 0; i < StandardPaletteCount; ++i) SetCardinal(data, kFirstColorPos + 4 * i, StandardPalette(i));
  return std::make_unique<TPaletteRecord>(xlr::PALETTE, std::move(data));
}

// Read from the data at each call; the constructor has checked that this many colours are there.
int32_t TPaletteRecord::GetCount() const { return GetWord(Data(), kCountPos); }

uint32_t TPaletteRecord::GetColor(int32_t i) const {
  if (i < 0 || i >= GetCount())
    RaiseXls(msg::PropertyIndexOutOfRange,
             {int64_t{i}, std::u16string(u"Palette Color Index"), int64_t{0}, int64_t{GetCount() - 1}});
  // The mask drops the entry's fourth byte, leaving the three colour bytes.
  return GetCardinal(Data(), kFirstColorPos + 4 * i) & 0xFFFFFF;
}

// Overwrites an entry in place; the count never grows, so an index equal to it is refused.
void TPaletteRecord::SetColor(int32_t i, uint32_t Color) {
  if (i < 0 || i >= GetCount()) RaiseXls(msg::TooManyEntries, {int64_t{i}, int64_t{GetCount() - 1}});
  // The entry's fourth byte is written as 0 whatever Color holds there.
  SetCardinal(Data(), kFirstColorPos + 4 * i, Color & 0xFFFFFF);
}

}  // namespace qm::gridxls
