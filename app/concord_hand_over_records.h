// The records a key-word list hands to the concordance tool: which parts the
// hand-over file holds (TConcordInclusionsRec), what to find for one word
// (TConcordInfoRec) and where in which text an instance lies
// (TConcordJumpTo), with the lists an item carries. Each fixed part is
// written and read field by field at its offsets, little-endian.
//
//   TConcordInclusionsRec (36 bytes)   TConcordInfoRec, fixed part (36 bytes)
//     0 spares (28 bytes)                0 spares (24 bytes)
//    28 version_number int32            24 spares_b (3 bytes)
//    32 free_stats                      27 case_sensitive
//    33 include_context_words           28 instances_to_find int32
//    34 include_stats                   32 n_texts_to_get int32
//    35 include_jumps
//
//   TConcordJumpTo (8 bytes): 0 file_number int32, 4 byte_position uint32.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/rt/longint_list.h"
#include "platform/rt/stream.h"

namespace qm::app {

struct TConcordJumpTo {
  static constexpr std::size_t kFileNumberOffset = 0;
  static constexpr std::size_t kBytePositionOffset = 4;
  static constexpr std::size_t kSize = 8;

  int32_t file_number = 0;
  uint32_t byte_position = 0;

  bool SaveToStream(platform::TStream& s) const;
  bool ReadFromStream(platform::TStream& s);
  bool operator==(const TConcordJumpTo&) const = default;
};
static_assert(TConcordJumpTo::kBytePositionOffset + sizeof(uint32_t) == TConcordJumpTo::kSize);

// The places of one word's instances. Saved as int32 n and n pairs, in the
// order of their byte positions (stably, so equal positions keep their
// texts' order).
class TConcordJumpToList {
public:
  int32_t Count() const { return static_cast<int32_t>(fJumps.size()); }
  const TConcordJumpTo& Items(int32_t index) const { return fJumps.at(static_cast<std::size_t>(index)); }
  void Add(const TConcordJumpTo& jump) { fJumps.push_back(jump); }
  void Clear() { fJumps.clear(); }
  // The distinct file numbers in list order.
  platform::TQMLongintList Filenumbers() const;

  bool SaveToStream(platform::TStream& s) const;
  // Replaces the list; on failure the list is left empty.
  bool ReadFromStream(platform::TStream& s);

private:
  std::vector<TConcordJumpTo> fJumps;
};

// Context words: int32 n, then n counted strings.
class TContextWideStringList {
public:
  std::vector<std::u16string> Strings;

  bool SaveToStream(platform::TStream& s) const;
  // Replaces the strings; on failure the list is left empty.
  bool ReadFromStream(platform::TStream& s);
};

struct TConcordInclusionsRec {
  static constexpr std::size_t kSparesSize = 28;
  static constexpr std::size_t kVersionNumberOffset = 28;
  static constexpr std::size_t kFreeStatsOffset = 32;
  static constexpr std::size_t kIncludeContextWordsOffset = 33;
  static constexpr std::size_t kIncludeStatsOffset = 34;
  static constexpr std::size_t kIncludeJumpsOffset = 35;
  static constexpr std::size_t kSize = 36;

  std::array<uint8_t, kSparesSize> spares{};
  int32_t version_number = 0;
  bool free_stats = false;
  bool include_context_words = false;
  bool include_stats = false;
  bool include_jumps = false;

  bool SaveToStream(platform::TStream& s) const;
  bool ReadFromStream(platform::TStream& s);
};
static_assert(TConcordInclusionsRec::kVersionNumberOffset == TConcordInclusionsRec::kSparesSize);
static_assert(TConcordInclusionsRec::kIncludeJumpsOffset + 1 == TConcordInclusionsRec::kSize);

struct TConcordInfoRec {
  static constexpr std::size_t kSparesSize = 24;
  static constexpr std::size_t kSparesBOffset = 24;
  static constexpr std::size_t kSparesBSize = 3;
  static constexpr std::size_t kCaseSensitiveOffset = 27;
  static constexpr std::size_t kInstancesToFindOffset = 28;
  static constexpr std::size_t kNTextsToGetOffset = 32;
  // The fixed part that goes to the file; the rest is written after it.
  static constexpr std::size_t kFixedSize = 36;

  std::array<uint8_t, kSparesSize> spares{};
  std::array<uint8_t, kSparesBSize> spares_b{};
  bool case_sensitive = false;
  int32_t instances_to_find = 0;
  int32_t n_texts_to_get = 0;
  std::u16string word;
  TContextWideStringList context_words;
  TConcordJumpToList jumplist;

  bool SaveFixedPart(platform::TStream& s) const;
  bool ReadFixedPart(platform::TStream& s);
};
static_assert(TConcordInfoRec::kSparesBOffset == TConcordInfoRec::kSparesSize);
static_assert(TConcordInfoRec::kCaseSensitiveOffset == TConcordInfoRec::kSparesBOffset + TConcordInfoRec::kSparesBSize);
static_assert(TConcordInfoRec::kNTextsToGetOffset + sizeof(int32_t) == TConcordInfoRec::kFixedSize);

}  // namespace qm::app
