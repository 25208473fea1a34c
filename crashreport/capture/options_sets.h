// A set over an enumeration, bit n standing for the enumerator of ordinal n,
// held in the fixed number of bytes the set takes in the options stream.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace qm::crashreport {

template <typename TEnum, int StoredBytes>
class TOptionSet {
  // The members live in one uint64_t, which sets the limit of eight bytes.
  static_assert(StoredBytes >= 1 && StoredBytes <= 8);

public:
  static constexpr int kStoredBytes = StoredBytes;
  // Two stored bytes give 0xFFFF. Eight bytes are handled apart because shifting a 64-bit value by
  // 64 is undefined.
  static constexpr uint64_t kMask =
      StoredBytes == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * StoredBytes)) - 1;

  constexpr TOptionSet() = default;
  constexpr TOptionSet(std::initializer_list<TEnum> members) {
    for (TEnum member : members) Include(member);
  }
  // Bits beyond the stored width are dropped here, so with one stored byte 0x1FF becomes 0xFF.
  // Include does not mask, so a member whose ordinal is 8 * StoredBytes or more would be lost when
  // the set is stored.
  static constexpr TOptionSet FromBits(uint64_t bits) {
    TOptionSet set;
    set.fBits = bits & kMask;
    return set;
  }

  constexpr uint64_t Bits() const { return fBits; }
  constexpr bool Contains(TEnum member) const { return (fBits & Bit(member)) != 0; }
  constexpr void Include(TEnum member) { fBits |= Bit(member); }
  constexpr void Exclude(TEnum member) { fBits &= ~Bit(member); }
  constexpr void Set(TEnum member, bool included) {
    if (included) Include(member);
    else Exclude(member);
  }

  friend constexpr TOptionSet operator|(TOptionSet a, TOptionSet b) {
    return FromBits(a.fBits | b.fBits);
  }
  friend constexpr TOptionSet operator|(TOptionSet a, TEnum member) {
    return a | TOptionSet{member};
  }
  friend constexpr bool operator==(TOptionSet, TOptionSet) = default;

private:
  // The shifted 1 is 64 bits wide so that ordinals above 31 work; an ordinal must lie from 0 to
  // 63.
  static constexpr uint64_t Bit(TEnum member) {
    return uint64_t{1} << static_cast<std::underlying_type_t<TEnum>>(member);
  }

  uint64_t fBits = 0;
};

}  // namespace qm::crashreport
