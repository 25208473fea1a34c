// What a concordance line keeps of its text: the characters around the hit
// copied from the chunk and compacted (control codes and runs of them become
// single spaces, ignored tags vanish), the midpoint where the hit starts in
// that copy, the 102 word positions around the hit and the tags in the line.
// Each routine works on 8-bit or UTF-16 characters alike; the kinds words
// beside them are always 16-bit.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "concordance/sort_info.h"
#include "concordance/tag_positions.h"

namespace qm::concordance {

using TSortPositionsArray = std::array<TSortInfoRec, kSortPositions>;

// The most characters a line copy keeps: its midpoint is a 16-bit number.
inline constexpr int32_t kLongestLineCopy = 32767;

template <typename Ch>
struct TLineCopy {
  std::basic_string<Ch> line;    // up to its first NUL
  std::vector<uint16_t> kinds;   // one per character of line, then zeros
  int16_t midpoint = 0;
  int16_t extra_spaces = 0;      // white space inside the hit beyond the search word's own
};

// Copies up to characters_kept characters of text around the hit (half of
// them before it, fewer near the start of the text) with their kinds,
// blanks ignored tags when marking_ignore_tags, and compacts the copy.
// chunk_kinds holds one word per character of text and two more.
template <typename Ch>
TLineCopy<Ch> CopyContextAroundHit(std::basic_string_view<Ch> text, std::span<const uint16_t> chunk_kinds,
                                   int32_t hit, int32_t hit_characters, int32_t characters_kept,
                                   int32_t spaces_in_sw, bool marking_ignore_tags);

// The run of unwanted kinds just before the hit joins the hit as kept
// markup; later runs inside the hit become kept markup, runs outside it get
// the replacement character (which compaction drops).
template <typename Ch>
void MarkIgnoredTagCharacters(std::basic_string<Ch>& line, std::vector<uint16_t>& kinds, int32_t& hit,
                              int32_t& hit_characters, uint16_t unwanted, Ch replacement, int32_t n);

// Compacts the first n characters of line in place (see the file comment);
// the line keeps its length by trailing spaces. Returns where the first
// character read inside [hit_start, hit_end) landed; white_in_hit counts
// the white space read there.
template <typename Ch>
int32_t CompactLine(int32_t hit_start, int32_t hit_end, std::basic_string<Ch>& line, std::vector<uint16_t>& kinds,
                    int32_t n, int32_t& white_in_hit);

// Fills the 102 word positions of a compacted line: the hit (however many
// words it has) at 50, its neighbours outward as far as the bounds.
void ComputeSortPositions(std::span<const uint16_t> kinds, int32_t midpoint, int32_t extra_spaces,
                          int32_t hit_characters, int32_t characters_kept, TSortPositionsArray& positions,
                          int32_t left_bound, int32_t right_bound, bool sw_has_tag);

// Adds a tag position for each run of markup in the line's kinds. Tags
// numbered 1..tag_file_tags.size() take their colours (and set
// tag_file_tag_seen); other markup gets the default tag colours.
void BuildTagPositions(TTagPositionsList& list, std::span<const uint16_t> kinds, const TextTagArray& tag_file_tags,
                       bool& tag_file_tag_seen);

}  // namespace qm::concordance
