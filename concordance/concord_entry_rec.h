// The record of one concordance line: where its hit lies in its text, the
// line's text and midpoint, its word positions, tag positions and tag
// context. The first 224 bytes are the line's fixed part in files; the
// lists and texts after them are streamed in the line block
// (concordance_entry.h).
#pragma once

#include <array>
#include <cstdint>

#include "concordance/sort_info.h"
#include "concordance/tag_positions.h"
#include "datamodel/stored_word.h"
#include "platform/rt/stream.h"
#include "textinput/search_stats.h"

namespace qm::concordance {

// Positions 45..55 live in the record itself.
inline constexpr int kFirstFixedPosition = 45;
inline constexpr int kLastFixedPosition = 55;
inline constexpr int kFixedPositions = kLastFixedPosition - kFirstFixedPosition + 1;

struct TConcordEntryRec {
  static constexpr std::size_t kFixedSize = 224;
  static constexpr int32_t kSentinel = 500;
  static constexpr uint8_t kExtraDataNumber = 2;  // extras holds 60 bytes

  int32_t sentinel = 0;                          // @0
  uint32_t byte_position = 0;                    // @4: of the hit in its source text
  int32_t hit_characters = 0;                    // @8
  int32_t word_num = 0;                          // @12
  int32_t filename_num = 0;                      // @16: 1-based row of the file-name list
  int32_t sw_number = 0;                         // @20: 0-based search word
  int32_t concordance_line_mean_word_rank = 0;   // @24
  uint8_t percent_of_file = 0;                   // @28
  bool has_percent = false;                      // @29
  uint8_t ExtraConcordEntryDatNum = 0;           // @30
  uint8_t tag_context_sort_Ptrpos = 0;           // @31
  int16_t midpoint = 0;                          // @32: where the hit starts in the line
  std::array<TSortInfoRec, kFixedPositions> fixed_sort_positions{};  // @34
  int32_t tag_context_distance_from_SW = 0;      // @100
  int16_t sw_starts = 0;                         // @104
  int16_t sw_finishes = 0;                       // @106
  bool ColouringTag_at_centre_word = false;      // @108
  bool showing_empty_tag_by_SW = false;          // @109
  bool sw_contains_a_tag = false;                // @110
  uint8_t spareB = 0;                            // @111
  int32_t spare_int = 0;                         // @112
  int32_t conc_line_chars = 0;                   // @116: characters kept for the line
  std::array<uint8_t, 32> spare{};               // @120
  double textfile_date = 0;                      // @152
  textinput::TSearchStatsRec extras;             // @160
  // @220 held a reference in the original layout: written as zeros, never
  // read back.

  TSortInfoRecList other_context_words;
  TTagPositionsList tag_positions_in_line;
  TSortInfoRecList other_left_collocs;   // position 44 first, then 43...
  TSortInfoRecList other_right_collocs;  // position 56 first, then 57...
  datamodel::TStoredWord tag_context;
  datamodel::TStoredWord conc_line;

  bool operator==(const TConcordEntryRec&) const = default;
};

// The 224 fixed bytes, field by field.
bool WriteConcordEntryFixedPart(platform::TStream& s, const TConcordEntryRec& rec);
bool ReadConcordEntryFixedPart(platform::TStream& s, TConcordEntryRec& rec);

// The word-position record of sort position p; zeroed when the line keeps
// no word there.
TSortInfoRec SortInfoAtPosition(const TConcordEntryRec& rec, int32_t p);
// Stores r as sort position p: 45..55 in the record, beyond that appended
// to the left or right list (callers add positions nearest first).
void StoreSortInfoAtPosition(TConcordEntryRec& rec, int32_t p, const TSortInfoRec& r);

// The last position reached walking out from 50 towards limit, stopping
// before a position without a word or, when barrier_level is not 0, one
// whose barrier reaches that level.
int32_t ExtentFromCentre(bool to_the_right, int32_t limit, uint8_t barrier_level, const TConcordEntryRec& rec);

// A line of the old layout (no sentinel; its first int32 is the hit
// length). Every count is checked against the bytes left.
bool ReadOldConcordEntry(platform::TStream& s, bool use_Unicode, int32_t list_version, TConcordEntryRec& rec);

}  // namespace qm::concordance
