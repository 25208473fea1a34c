// A set of menu command numbers 0..199, kept as 25 bytes with bit n of the
// set standing for command n (bit n % 8 of byte n / 8). Numbers outside
// 0..199 are never members.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace qm::app {

class TMenuTagSet {
public:
  static constexpr int32_t kTagCount = 200;
  static constexpr int32_t kByteCount = 25;

  TMenuTagSet() = default;
  TMenuTagSet(std::initializer_list<int32_t> tags);

  bool Contains(int32_t tag) const;
  // Changes nothing for a number outside 0..199.
  void Include(int32_t tag);
  void Exclude(int32_t tag);
  bool Empty() const;
  // The members in ascending order.
  std::vector<int32_t> Tags() const;
  const std::array<uint8_t, kByteCount>& Bytes() const { return fBits; }

  TMenuTagSet& operator|=(const TMenuTagSet& other);
  TMenuTagSet& operator-=(const TMenuTagSet& other);
  friend TMenuTagSet operator|(TMenuTagSet a, const TMenuTagSet& b) { return a |= b; }
  friend TMenuTagSet operator-(TMenuTagSet a, const TMenuTagSet& b) { return a -= b; }
  friend bool operator==(const TMenuTagSet&, const TMenuTagSet&) = default;

private:
  std::array<uint8_t, kByteCount> fBits{};
};

}  // namespace qm::app
