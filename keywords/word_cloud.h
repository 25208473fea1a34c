// TWordCloud: draws the words of a source in a picture, each in a font
// size that grows with its weight, packed outward from the middle on a
// grid of 4-pixel blocks, and tells which word lies under a point. It
// knows nothing of lists beyond its source of words.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "keywords/word_cloud_blocks.h"
#include "keywords/word_cloud_data.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/canvas.h"

namespace qm::keywords {

// The shape drawn behind each word.
enum class TCloudShape : uint8_t {
  none = 0,
  filled_rectangle = 1,
  rounded_rectangle = 2,
  circle = 3,
  ellipse = 4,
};

class TWordCloud {
public:
  static constexpr int32_t kNothingHighlighted = std::numeric_limits<int32_t>::max();
  // After this many words that find no room, no further word is tried.
  static constexpr int32_t kMaxMisfits = 10;

  // Black pen and words on white, white highlight, no shape, words across.
  TWordCloud(int32_t Ahoriz_size, int32_t Avert_size, int32_t Amin_freq, int32_t Amax_freq,
             TWordCloudWordGetNext AOnWordCloudWordGetNext);

  // No highlight; every block free.
  void Clear();
  void SetMinWordFreq(int32_t v);
  void SetMaxWordFreq(int32_t v);

  // The picture's background, framed in the pen colour.
  void DisplayFramingRect(platform::TCanvas& canvas);
  // Draws the words of the source: all of them, sorted heaviest first
  // (ATotalCount + 1 records are read and the weight range taken from them)
  // when resort is set, else in source order until the source ends. Either
  // way it stops after kMaxMisfits words that find no room.
  void DisplayTheWords(platform::TCanvas& canvas, bool resort, int32_t ATotalCount);
  // The source number of the word under pixel (x, y), highlighted; 0, with
  // any highlight removed, when no word is there.
  int32_t ItemAt(platform::TCanvas& canvas, int32_t x, int32_t y);
  // Draws back what was under the highlighted word.
  void TryToClearAnyHighlightedRect(platform::TCanvas& canvas);
  // A red pixel at the centre of every block.
  void DisplayGridOfSquares(platform::TCanvas& canvas);

  // The point size a word of weight w is drawn at.
  int32_t FontSizeOfWeight(int32_t w) const;

  float multiplier() const { return fMultiplier; }
  int32_t min_freq() const { return fMinFreq; }
  int32_t max_freq() const { return fMaxFreq; }
  int32_t blocks_horiz() const { return fBlocksHoriz; }
  int32_t blocks_vert() const { return fBlocksVert; }
  platform::TIntPoint midblock() const { return fMidblock; }
  platform::TIntPoint midpixel() const { return fMidpixel; }
  int32_t horiz_pixels() const { return fHorizPixels; }
  int32_t vert_pixels() const { return fVertPixels; }
  const platform::TRect& saved_rect() const { return fSavedRect; }
  const TOccupiedBlocks& occupied() const { return fOccupied; }
  // Words placed and words dropped for want of room by the last drawing.
  int32_t WordsPlaced() const { return fWordsPlaced; }
  int32_t Misfits() const { return fMisfits; }

  const int32_t max_font_size = 40;
  const int32_t min_font_size = 8;
  TWordCloudWordGetNext fOnWordCloudWordGetNext;
  platform::TColor pencolour = platform::clBlack;
  platform::TColor scrollbox_background_colour = platform::clWhite;
  platform::TColor wordcolour = platform::clBlack;
  platform::TColor shapefillcolour = platform::clWhite;
  TCloudShape background = TCloudShape::none;
  bool words_vertical = false;
  bool words_alternately_vertical = false;

private:
  void ComputeScale();
  // Places and draws word number n; false when it found no room.
  bool PlaceWord(platform::TCanvas& canvas, const TWordFreqAndSourceNum& rec, int32_t n);
  void DrawBackgroundShape(platform::TCanvas& canvas, const platform::TRect& r);
  void TryToPlace(platform::TCanvas& canvas, const TWordFreqAndSourceNum& rec, int32_t n);
  void DisplaySorted(platform::TCanvas& canvas, int32_t ATotalCount);
  void DisplayInSourceOrder(platform::TCanvas& canvas, int32_t ATotalCount);
  void HighlightWord(platform::TCanvas& canvas, int32_t bx, int32_t by);

  TOccupiedBlocks fOccupied;
  float fMultiplier = 0;
  int32_t fMinFreq;
  int32_t fMaxFreq;
  int32_t fHorizPixels;
  int32_t fVertPixels;
  int32_t fBlocksHoriz = 0;
  int32_t fBlocksVert = 0;
  platform::TIntPoint fMidblock;
  platform::TIntPoint fMidpixel;
  platform::TBitmap CopyBitmap;
  platform::TBitmap ColourInBitmap;
  platform::TRect fSavedRect{kNothingHighlighted, 0, 0, 0};
  int32_t fWordsPlaced = 0;
  int32_t fMisfits = 0;
};

}  // namespace qm::keywords
