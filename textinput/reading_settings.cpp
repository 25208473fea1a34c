// Decoding of the stored selection records.
#include "textinput/reading_settings.h"

namespace qm::textinput {

namespace {

std::u16string WideTextAt(std::span<const uint8_t, TSelectionRecord::kSize> bytes, std::size_t offset) {
  std::u16string text;
  for (std::size_t i = 0; i < TSelectionRecord::kStringUnits; ++i) {
    const char16_t unit = static_cast<char16_t>(bytes[offset + 2 * i] | (bytes[offset + 2 * i + 1] << 8));
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}

}  // namespace

TSelectionRecord TSelectionRecord::FromBytes(std::span<const uint8_t, kSize> bytes) {
  TSelectionRecord rec;
  rec.text = WideTextAt(bytes, 0);
  rec.pattern = WideTextAt(bytes, 162);
  rec.follow_up = WideTextAt(bytes, 324);
  rec.length = static_cast<int32_t>(bytes[488] | (bytes[489] << 8) | (bytes[490] << 16) |
                                    (static_cast<uint32_t>(bytes[491]) << 24));
  rec.stored_flag = bytes[492];
  rec.test_pattern = bytes[493] != 0;
  return rec;
}

}  // namespace qm::textinput
