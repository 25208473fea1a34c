// The 25-byte set of menu command numbers.
#include "app/menu_tag_set.h"

#include <algorithm>

namespace qm::app {

namespace {

// Every access to fBits by tag goes through this test: 200 tags fill 25 bytes exactly, so a tag
// that passes gives a byte index of 0 to 24.
bool InRange(int32_t tag) { return tag >= 0 && tag < TMenuTagSet::kTagCount; }
// Tag 114 is 14 * 8 + 2, so it is bit 2 (mask 4) of byte 14. A negative tag would give a negative
// shift, so InRange comes first.
uint8_t Bit(int32_t tag) { return static_cast<uint8_t>(1u << (tag % 8)); }

}  // namespace

TMenuTagSet::TMenuTagSet(std::initializer_list<int32_t> tags) {
  for (int32_t tag : tags) Include(tag);
}

bool TMenuTagSet::Contains(int32_t tag) const { return InRange(tag) && (fBits[tag / 8] & Bit(tag)) != 0; }

void TMenuTagSet::Include(int32_t tag) {
  if (InRange(tag)) fBits[tag / 8] |= Bit(tag);
}

void TMenuTagSet::Exclude(int32_t tag) {
  if (InRange(tag)) fBits[tag / 8] &= static_cast<uint8_t>(~Bit(tag));
}

bool TMenuTagSet::Empty() const {
  return std::all_of(fBits.begin(), fBits.end(), [](uint8_t b) { return b == 0; });
}

std::vector<int32_t> TMenuTagSet::Tags() const {
  std::vector<int32_t> tags;
  for (int32_t tag = 0; tag < kTagCount; ++tag) {
    if (Contains(tag)) tags.push_back(tag);
  }
  return tags;
}

TMenuTagSet& TMenuTagSet::operator|=(const TMenuTagSet& other) {
  for (int i = 0; i < kByteCount; ++i) fBits[i] |= other.fBits[i];
  return *this;
}

TMenuTagSet& TMenuTagSet::operator-=(const TMenuTagSet& other) {
  // The complement is computed as an int with its high bits set; the cast brings it back to one
  // byte.
  for (int i = 0; i < kByteCount; ++i) fBits[i] &= static_cast<uint8_t>(~other.fBits[i]);
  return *this;
}

}  // namespace qm::app
