// The counts the buffer search keeps as it passes words and text units, and
// the copy of them that goes with every hit: 15 int32 values (60 bytes).
//
//   offset 0        words before the current place (before the hit)
//   offset 4u       number of the current unit u, counted from 0 per chunk
//   offset 20 + 4u  words of unit u before the hit
//   offset 40 + 4u  length of unit u in words
// for the units u = 1 sentence, 2 paragraph, 3 heading, 4 section. Offsets
// 20 and 40 are unused.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/rt/stream.h"

namespace qm::textinput {

inline constexpr int kSentenceUnit = 1;
inline constexpr int kParagraphUnit = 2;
inline constexpr int kHeadingUnit = 3;
inline constexpr int kSectionUnit = 4;
inline constexpr int kUnitKinds = 4;

struct TSearchStatsRec {
  static constexpr std::size_t kSize = 60;
  std::array<int32_t, kSize / 4> values{};

  // offset is a multiple of 4 below 60.
  int32_t& Int32At(std::size_t offset) { return values.at(offset / 4); }
  int32_t Int32At(std::size_t offset) const { return values.at(offset / 4); }

  int32_t& Words() { return values[0]; }
  int32_t Words() const { return values[0]; }
  int32_t& UnitNumber(int unit) { return Int32At(4 * static_cast<std::size_t>(unit)); }
  int32_t UnitNumber(int unit) const { return Int32At(4 * static_cast<std::size_t>(unit)); }
  int32_t& UnitWordPosition(int unit) { return Int32At(20 + 4 * static_cast<std::size_t>(unit)); }
  int32_t UnitWordPosition(int unit) const { return Int32At(20 + 4 * static_cast<std::size_t>(unit)); }
  int32_t& UnitLength(int unit) { return Int32At(40 + 4 * static_cast<std::size_t>(unit)); }
  int32_t UnitLength(int unit) const { return Int32At(40 + 4 * static_cast<std::size_t>(unit)); }

  bool operator==(const TSearchStatsRec&) const = default;
};

// The 60 bytes in order, little-endian; false on a short read or write.
bool ReadSearchStats(platform::TStream& s, TSearchStatsRec& rec);
bool WriteSearchStats(platform::TStream& s, const TSearchStatsRec& rec);

}  // namespace qm::textinput
