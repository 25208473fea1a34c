// A concordance line cut into chunks, each drawn as a unit: cuts fall at
// changes of writing direction, at spaces and at separators, while numbers
// written with a comma or point between digits and tags in angle brackets
// stay whole. Each chunk knows its look, its measured width, and whether
// its direction differs from the line's base direction (such chunks are
// later drawn in reverse order).
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "views/extra_font_list.h"

namespace qm::views {

inline constexpr int32_t kLeftToRight = 0;
inline constexpr int32_t kRightToLeft = 1;

struct TWordChunk {
  std::u16string w;
  int32_t pixel_width = 0;
  bool odd_direction = false;
  // The first is the chunk's look; a second one adds a band under it.
  std::vector<TExtraFontRec> colourAndFont;
  // 1-based positions of the chunk's first and last character in the line.
  int32_t first_char = 0;
  int32_t last_char = 0;
};

// Pixel width of a text in the font being drawn with.
using TTextMeasurer = std::function<int32_t(const std::u16string&)>;

class TWordChunkList {
public:
  TWordChunkList(const TExtraFontRec& e, bool is_concordancing, char16_t APad_character);

  // Cuts the_lot into chunks. midpoint is the 1-based position of the
  // search word's first character and hit_characters its length. Returns
  // the index of the chunk holding midpoint, the last chunk's index when
  // none holds it and midpoint >= 0, else -1 (also for a line of spaces).
  // With pad_SWord the search word is shown between two padding
  // characters. fonts may be null.
  int32_t LoadFrom(const std::u16string& the_lot, int32_t midpoint, int32_t hit_characters,
                   const TExtraFontList* fonts, const TTextMeasurer& measure, uint32_t TheLCID,
                   int32_t aBaseDirection, bool pad_SWord);

  virtual ~TWordChunkList() = default;
  virtual void Clear() { fChunks.clear(); }

  int32_t Count() const { return static_cast<int32_t>(fChunks.size()); }
  const TWordChunk& Chunk(int32_t i) const { return fChunks.at(static_cast<std::size_t>(i)); }
  // Pixel widths of chunks first..last plus gap after each.
  int32_t WidthOfRun(int32_t first, int32_t last, int32_t gap) const;

  TExtraFontRec fdefault_ColoursAndFont;
  char16_t searchword_padding_character;
  bool concordancing;
  // Highest and lowest index of a chunk that took a stretch's look.
  int32_t last_coloured = -1;
  int32_t first_coloured = INT32_MAX;
  bool has_odd_directions = false;

private:
  friend class TChunkCutter;
  std::vector<TWordChunk> fChunks;
};

// Within indexes (chunk indexes of one drawn line, in drawing order), each
// maximal run of consecutive odd-direction chunks is reversed in place.
void ReverseOddRuns(const TWordChunkList& chunks, std::vector<int32_t>& indexes);

}  // namespace qm::views
