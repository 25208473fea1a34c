// Copying, compacting and measuring the text of a concordance line.
#include "concordance/line_text.h"

#include <algorithm>

#include "concordance/line_kinds.h"
#include "datamodel/colours.h"
#include "textinput/tag_colours.h"

namespace qm::concordance {

namespace {

// These three codes all lie below 0x20, so CompactLine has to test them before its white-space
// branch, or dropped characters and tag brackets would turn into spaces.
constexpr char16_t kDroppedCode = 1;
constexpr char16_t kTagStartCode = 25;
constexpr char16_t kTagEndCode = 24;

// Going through the unsigned type keeps 8-bit characters above 0x7F from being sign-extended where
// char is signed: byte 0xE9 gives 0x00E9, not 0xFFE9.
template <typename Ch>
char16_t Code(Ch c) {
  return static_cast<char16_t>(static_cast<std::make_unsigned_t<Ch>>(c));
}

}  // namespace

template <typename Ch>
void MarkIgnoredTagCharacters(std::basic_string<Ch>& line, std::vector<uint16_t>& kinds, int32_t& hit,
                              int32_t& hit_characters, uint16_t unwanted, Ch replacement, int32_t n) {
  n = std::min({n, static_cast<int32_t>(line.size()), static_cast<int32_t>(kinds.size())});
  int32_t start = std::min(hit, n);
  // The hit grows leftward over the tag that touches it. With the hit at 10, 4 characters long,
  // and unwanted kinds at 7 to 9, it ends up at 7 with 7 characters.
  while (start > 0 && kinds[static_cast<std::size_t>(start - 1)] == unwanted) {
    --start;
    kinds[static_cast<std::size_t>(start)] = kKeptMarkupKind;
  }
  // The length is adjusted while hit still holds its old value; swapping these two lines would add
  // nothing.
  hit_characters += hit - start;
  hit = start;
  // Characters taken into the hit above already carry the kept kind, so this pass skips them.
  // Kinds inside the hit change but their text stays; outside it the text changes and the kind
  // stays.
  for (int32_t i = 0; i < n; ++i) {
    if (kinds[static_cast<std::size_t>(i)] != unwanted) continue;
    if (i >= hit && i < hit + hit_characters)
      kinds[static_cast<std::size_t>(i)] = kKeptMarkupKind;
    else
      line[static_cast<std::size_t>(i)] = replacement;
  }
}

// Compaction works in place because write never gets ahead of read. Text and kinds move together,
// so each kept character still has its own kinds word at the same index.
template <typename Ch>
int32_t CompactLine(int32_t hit_start, int32_t hit_end, std::basic_string<Ch>& line, std::vector<uint16_t>& kinds,
                    int32_t n, int32_t& white_in_hit) {
  n = std::min({n, static_cast<int32_t>(line.size()), static_cast<int32_t>(kinds.size())});
  white_in_hit = 0;
  int32_t midpoint = -1;
  int32_t write = 0;
  int32_t read = 0;
  bool last_written_space = false;
  for (; read < n; ++read) {
    const char16_t c = Code(line[static_cast<std::size_t>(read)]);
    const uint16_t k = kinds[static_cast<std::size_t>(read)];
    if (c == 0) break;
    if (read >= hit_start && read < hit_end) {
      // Noted before the character is kept or dropped, so if the hit's first character vanishes,
      // the midpoint falls on the next one written.
      if (midpoint < 0) midpoint = write;
      if (IsWhiteKind(k)) ++white_in_hit;
    }
    Ch out;
    // Tested before the character codes so that a structure marker above 0x8800 keeps a cell and
    // its kinds word, even right after a space; the barrier walks later read the boundary from it.
    if (k > kTextMarkerRunKind) {
      out = static_cast<Ch>(' ');
    } else if (c == kDroppedCode) {
      // Skipping leaves last_written_space alone, so a space on each side of a vanished tag still
      // collapses into one.
      continue;
    } else if (c == kTagStartCode) {
      out = static_cast<Ch>('<');
    } else if (c == kTagEndCode) {
      out = static_cast<Ch>('>');
    } else if (c <= 0x20) {
      // Only the first of a run of control codes and spaces is written, with its own kinds word: a
      // space and a tab between two words leave one space with the kind of the first.
      if (last_written_space) continue;
      out = static_cast<Ch>(' ');
    } else {
      out = line[static_cast<std::size_t>(read)];
    }
    last_written_space = out == static_cast<Ch>(' ');
    line[static_cast<std::size_t>(write)] = out;
    kinds[static_cast<std::size_t>(write)] = k;
    ++write;
  }
  // The freed cells get kinds of 0, which is what ends the rightward walks. If 10 characters were
  // read and 8 written, cells 8 and 9 become spaces and cell 10, if there is one, becomes NUL.
  if (write < read) {
    for (int32_t i = write; i < read; ++i) {
      line[static_cast<std::size_t>(i)] = static_cast<Ch>(' ');
      kinds[static_cast<std::size_t>(i)] = 0;
    }
    if (read < static_cast<int32_t>(line.size())) line[static_cast<std::size_t>(read)] = Ch(0);
  }
  return std::max(midpoint, 0);
}

template <typename Ch>
TLineCopy<Ch> CopyContextAroundHit(std::basic_string_view<Ch> text, std::span<const uint16_t> chunk_kinds,
                                   int32_t hit, int32_t hit_characters, int32_t characters_kept,
                                   int32_t spaces_in_sw, bool marking_ignore_tags) {
  TLineCopy<Ch> copy;
  const int32_t n = std::max(characters_kept, 0);
  // Near the start of the text the window is not moved back below 0, so the hit sits further left
  // in the copy. Keeping 200, a hit at 500 starts the copy at 400 and lands at 100; a hit at 30
  // starts it at 0 and lands at 30.
  const int32_t start = std::max(hit - n / 2, 0);
  // With two more kinds words than characters, the copy can reach one position past the text; the
  // loop below puts a NUL there.
  const int32_t copy_length = std::min(n, static_cast<int32_t>(chunk_kinds.size()) - 1 - start);
  if (copy_length < 1) return copy;

  std::basic_string<Ch> line(static_cast<std::size_t>(n) + 1, Ch(0));
  std::vector<uint16_t> kinds(static_cast<std::size_t>(n) + 2, 0);
  for (int32_t i = 0; i < copy_length; ++i) {
    const auto at = static_cast<std::size_t>(start + i);
    line[static_cast<std::size_t>(i)] = at < text.size() ? text[at] : Ch(0);
    kinds[static_cast<std::size_t>(i)] = chunk_kinds[at];
  }
  int32_t hit_in_line = hit - start;
  // Marking comes before compaction, which removes the replaced characters. It may also move the
  // hit's start and lengthen it, and CompactLine must be given those new values.
  if (marking_ignore_tags)
    MarkIgnoredTagCharacters(line, kinds, hit_in_line, hit_characters, kMarkupKindBit, static_cast<Ch>(kDroppedCode),
                             copy_length);
  int32_t white = 0;
  copy.midpoint = static_cast<int16_t>(CompactLine(hit_in_line, hit_in_line + hit_characters, line, kinds,
                                                   copy_length, white));
  copy.extra_spaces = static_cast<int16_t>(white - spaces_in_sw);

  // When there is no NUL, find returns npos and the minimum falls back to copy_length.
  line.resize(std::min<std::size_t>(line.find(Ch(0)), static_cast<std::size_t>(copy_length)));
  // Clears the kinds of whatever was cut off, so that the walks stop at the end of the line; at
  // least two zeros always remain.
  std::fill(kinds.begin() + static_cast<std::ptrdiff_t>(line.size()), kinds.end(), uint16_t{0});
  copy.line = std::move(line);
  copy.kinds = std::move(kinds);
  return copy;
}

void ComputeSortPositions(std::span<const uint16_t> kinds, int32_t midpoint, int32_t extra_spaces,
                          int32_t hit_characters, int32_t characters_kept, TSortPositionsArray& positions,
                          int32_t left_bound, int32_t right_bound, bool sw_has_tag) {
  left_bound = std::max(left_bound, 0);
  right_bound = std::min(right_bound, kSortPositions - 1);
  // Start positions are offsets from the midpoint. Positions that are never reached keep length 0
  // and point to the edges: with midpoint 80 and 200 characters kept, -80 on the left and 120 on
  // the right.
  for (int32_t p = 0; p < kSortPositions; ++p)
    positions[static_cast<std::size_t>(p)] = {static_cast<int16_t>(p < kHitPosition ? -midpoint
                                                                                  : characters_kept - midpoint),
                                              0, 0};

  // Leftward: each word's start and length, and the boundary between it and
  // the word to its right.
  int32_t index = midpoint;
  uint8_t level = 0;
  for (int32_t p = kHitPosition;;) {
    int32_t markup = 0;
    const int32_t length = WordLengthLeftward(kinds, index, markup);
    const uint16_t k = KindAt(kinds, midpoint);
    // A hit that starts with a tag starts at the tag: the search word's own,
    // or one kept with the hit.
    const bool tag_at_hit = p == kHitPosition && ((sw_has_tag && k > kMarkupKindBit && k < kStructureKindBit) ||
                                                  k == kKeptMarkupKind);
    TSortInfoRec& rec = positions[static_cast<std::size_t>(p)];
    // The walk stops one cell before the word, and adding the markup count steps over tag
    // characters ahead of it. With midpoint 20, a two-character tag at 12 and a word at 14 to 16,
    // index is 11 and the start becomes -6.
    rec.start_position = static_cast<int16_t>(index + 1 + (tag_at_hit ? 0 : markup) - midpoint);
    rec.word_length = static_cast<int16_t>(length);
    rec.barrier = level;
    if (p <= left_bound) break;
    --p;
    bool at_start = false;
    // Leaves index on the last character of the next word to the left; the level found is stored
    // with that word on the next pass.
    level = BarrierLeftward(kinds, index, at_start);
    if (at_start || index < 0) break;
  }

  // Rightward: the hit spans however many words it covers, then one word
  // per position.
  if (right_bound < kHitPosition + 1) return;
  // The hit's length was measured before compaction, so the spaces that collapsed inside it are
  // taken off to find its end in the compacted line.
  const int32_t hit_end = midpoint + hit_characters - extra_spaces;
  index = midpoint;
  level = 0;
  int32_t p = kHitPosition;
  int32_t word_start = midpoint;
  for (;;) {
    int32_t markup = 0;
    // The returned length is not used, since a hit of several words is measured from word_start to
    // word_end instead.
    WordLengthRightward(kinds, index, markup);
    const int32_t word_end = index;
    TSortInfoRec& current = positions[static_cast<std::size_t>(p)];
    bool at_end = KindAt(kinds, index) == 0;
    if (!at_end) level = BarrierRightward(kinds, index, at_end);
    if (at_end) {
      // The last word of the text still has its length.
      current.word_length = static_cast<int16_t>(word_end - word_start);
      current.barrier = level;
      return;
    }
    // Still inside the hit, so its position stays open. For "in the end" at 20, hit_end is 30: the
    // walk lands on 23 and 27 and goes on, then lands on 31 and closes the hit with length 10.
    if (index < hit_end) continue;
    current.word_length = static_cast<int16_t>(word_end - word_start);
    current.barrier = level;
    // Checked before p moves on, so no position beyond right_bound, and none outside the array, is
    // started.
    if (p + 1 > right_bound) return;
    ++p;
    word_start = index;
    positions[static_cast<std::size_t>(p)].start_position = static_cast<int16_t>(index - midpoint);
  }
}

void BuildTagPositions(TTagPositionsList& list, std::span<const uint16_t> kinds, const TextTagArray& tag_file_tags,
                       bool& tag_file_tag_seen) {
  const int32_t n = static_cast<int32_t>(kinds.size());
  for (int32_t i = 0; i < n;) {
    const uint16_t w = kinds[static_cast<std::size_t>(i)];
    int32_t number = 0;
    int32_t run_start = i;
    int32_t j = i + 1;
    // Markup whose low bits are all 0 carries no tag number and gets no record, unless it is the
    // kept kind, which is recorded as number 0.
    if (w == kKeptMarkupKind || (IsMarkupKind(w) && (w & 0x07FF) != 0)) {
      // A run is a stretch of equal kinds words: five cells of 0x0803 make one record with number
      // 3 and length 5, while a neighbouring 0x0804 starts another.
      number = w == kKeptMarkupKind ? 0 : (w & 0x07FF);
      while (j < n && kinds[static_cast<std::size_t>(j)] == w) ++j;
    } else if (IsStructureKind(w) && KindAt(kinds, i + 1) == kTextMarkerRunKind) {
      // The added 0x0800 keeps these numbers above those of markup, which end at 0x07FF: a marker
      // of 0x8011 becomes 0x0811. The run includes the marker's own cell.
      number = (w & 0x07FF) | 0x0800;
      while (j < n && kinds[static_cast<std::size_t>(j)] == kTextMarkerRunKind) ++j;
    } else {
      i = j;
      continue;
    }
    TTagPositionRec rec;
    rec.used_length = static_cast<int16_t>(j - run_start);
    rec.tag_position = static_cast<int16_t>(run_start);
    rec.tag_number = static_cast<int16_t>(number);
    datamodel::TColor foreground = textinput::kDefaultTagForeground;
    datamodel::TColor background = textinput::kDefaultTagBackground;
    // Tag numbers count from 1 and the array from 0. Number 0 and numbers beyond the array keep
    // the default colours and leave tag_file_tag_seen as it was.
    if (number >= 1 && number <= static_cast<int32_t>(tag_file_tags.size())) {
      foreground = tag_file_tags[static_cast<std::size_t>(number - 1)].foreground_colour;
      background = tag_file_tags[static_cast<std::size_t>(number - 1)].background_colour;
      tag_file_tag_seen = true;
    }
    datamodel::ForceColoursToDiffer(foreground, background);
    rec.foreground = static_cast<int32_t>(foreground);
    rec.background = static_cast<int32_t>(background);
    list.Add(rec);
    i = j;
  }
}

// The templates are defined in this source file, so other sources can link only to the character
// types instantiated here; another width needs its own lines.
template TLineCopy<char> CopyContextAroundHit(std::string_view, std::span<const uint16_t>, int32_t, int32_t, int32_t,
                                              int32_t, bool);
template TLineCopy<char16_t> CopyContextAroundHit(std::u16string_view, std::span<const uint16_t>, int32_t, int32_t,
                                                  int32_t, int32_t, bool);
template void MarkIgnoredTagCharacters(std::string&, std::vector<uint16_t>&, int32_t&, int32_t&, uint16_t, char,
                                       int32_t);
template void MarkIgnoredTagCharacters(std::u16string&, std::vector<uint16_t>&, int32_t&, int32_t&, uint16_t, char16_t,
                                       int32_t);
template int32_t CompactLine(int32_t, int32_t, std::string&, std::vector<uint16_t>&, int32_t, int32_t&);
template int32_t CompactLine(int32_t, int32_t, std::u16string&, std::vector<uint16_t>&, int32_t, int32_t&);

}  // namespace qm::concordance
