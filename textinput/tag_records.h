// The records of the three tag lists and their swap-file forms.
//
// A stored tag is written as its 84 fixed bytes (tag_type @0, partner int16
// @1, isMediaTag @3, foreground int32 @4, background int32 @8, 72 bytes of
// added data @12; a version-0 file holds only the first 12) followed by the
// tag and its description as counted UTF-16 strings. A translation tag is
// written as short_form and short_C1 (two 16-bit values) and the long form as
// a counted string.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/rt/stream.h"

namespace qm::textinput {

enum class TTag_OnOffUnique : uint8_t { unique_tag = 0, on_tag = 1, off_tag = 2, on_middle_and_off_again_tag = 3 };

struct TAddedTagData {
  static constexpr std::size_t kSize = 72;
  bool isTagForTagStringOnlyDisplay = false;
  std::array<uint8_t, kSize - 1> extras{};  // further flags, carried unchanged
  bool operator==(const TAddedTagData&) const = default;
};

struct TStoredTagRec {
  static constexpr std::size_t kFixedBytes = 84;
  static constexpr std::size_t kVersion0FixedBytes = 12;

  TTag_OnOffUnique tag_type = TTag_OnOffUnique::unique_tag;
  int16_t partner = -1;
  bool isMediaTag = false;
  int32_t foreground_colour = 0;
  int32_t background_colour = 0;
  TAddedTagData added{};
  std::u16string tag{};
  std::u16string description{};
};

struct TTranslateTagRec {
  char16_t short_form = 0;
  uint16_t short_C1 = 0;
  std::u16string long_form;
  bool operator==(const TTranslateTagRec&) const = default;
};

bool WriteStoredTag(platform::TStream& s, const TStoredTagRec& rec);
// version 0 reads the short fixed part; every read must be complete.
bool ReadStoredTag(platform::TStream& s, int32_t version, TStoredTagRec& rec);

bool WriteTranslateTag(platform::TStream& s, const TTranslateTagRec& rec);
bool ReadTranslateTag(platform::TStream& s, TTranslateTagRec& rec);

}  // namespace qm::textinput
