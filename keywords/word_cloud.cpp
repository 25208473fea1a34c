// Drawing a word cloud and finding the word under a point.
#include "keywords/word_cloud.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qm::keywords {

using platform::TBrushStyle;
using platform::TCanvas;
using platform::TRect;
using platform::TTextSize;

namespace {

constexpr int32_t kVerticalOrientation = -900;
constexpr int32_t kRoundedCorner = 8;
constexpr int32_t kEllipseInflation = 2;
// Marks the blocks of a word whose source gave no row: they are taken,
// but no row details belong to them.
constexpr int32_t kMarkWithoutRow = -1;

TRect Scaled(const TRect& blocks) {
  return {blocks.Left * kCloudBlockPixels, blocks.Top * kCloudBlockPixels, blocks.Right * kCloudBlockPixels,
          blocks.Bottom * kCloudBlockPixels};
}

}  // namespace

TWordCloud::TWordCloud(int32_t Ahoriz_size, int32_t Avert_size, int32_t Amin_freq, int32_t Amax_freq,
                       TWordCloudWordGetNext AOnWordCloudWordGetNext)
    : fOnWordCloudWordGetNext(std::move(AOnWordCloudWordGetNext)),
      fMinFreq(Amin_freq),
      fMaxFreq(Amax_freq),
      fHorizPixels(std::max(Ahoriz_size, 0)),
      fVertPixels(std::max(Avert_size, 0)) {
  ComputeScale();
  fOccupied.Resize(fBlocksHoriz, fBlocksVert);
}

void TWordCloud::ComputeScale() {
  // The range never counts as below 1, so equal weights (or a single word)
  // get the smallest size instead of a division by zero.
  const int64_t range = std::max<int64_t>(1, static_cast<int64_t>(fMaxFreq) - fMinFreq);
  fMultiplier = static_cast<float>(static_cast<double>(max_font_size - min_font_size) / static_cast<double>(range));
  fBlocksHoriz = fHorizPixels / kCloudBlockPixels;
  fBlocksVert = fVertPixels / kCloudBlockPixels;
  fMidblock = {fBlocksHoriz / 2, fBlocksVert / 2};
  fMidpixel = {fHorizPixels / 2, fVertPixels / 2};
}

void TWordCloud::Clear() {
  fSavedRect.Left = kNothingHighlighted;
  fOccupied.Resize(fBlocksHoriz, fBlocksVert);
}

void TWordCloud::SetMinWordFreq(int32_t v) {
  fMinFreq = v;
  ComputeScale();
}

void TWordCloud::SetMaxWordFreq(int32_t v) {
  fMaxFreq = v;
  ComputeScale();
}

int32_t TWordCloud::FontSizeOfWeight(int32_t w) const {
  // A weight outside the range (possible in source order) is held to the
  // smallest and largest sizes rather than giving a size of 0 or below.
  const double steps = std::nearbyint((static_cast<double>(w) - fMinFreq) * static_cast<double>(fMultiplier));
  const double size = min_font_size + std::clamp(steps, -1.0 * max_font_size, 1.0 * max_font_size);
  return std::clamp(static_cast<int32_t>(size), min_font_size, max_font_size);
}

void TWordCloud::DisplayFramingRect(TCanvas& canvas) {
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.Brush.Color = scrollbox_background_colour;
  canvas.Pen.Color = pencolour;
  canvas.Rectangle({1, 1, fHorizPixels - 1, fVertPixels - 1});
}

void TWordCloud::DisplayTheWords(TCanvas& canvas, bool resort, int32_t ATotalCount) {
  Clear();
  canvas.Font.Color = wordcolour;
  canvas.Brush.Style = TBrushStyle::bsClear;
  fMisfits = 0;
  fWordsPlaced = 0;
  if (!fOnWordCloudWordGetNext) return;
  if (resort)
    DisplaySorted(canvas, ATotalCount);
  else
    DisplayInSourceOrder(canvas, ATotalCount);
}

void TWordCloud::DisplaySorted(TCanvas& canvas, int32_t ATotalCount) {
  TWordFreqAndSourceNumList words;
  int32_t smallest = 0;
  int32_t largest = 0;
  for (int64_t i = 0; i <= ATotalCount; ++i) {
    const TWordFreqAndSourceNum rec = fOnWordCloudWordGetNext();
    if (rec.weight <= 0 || rec.word.empty()) continue;
    smallest = words.Count() == 0 ? rec.weight : std::min(smallest, rec.weight);
    largest = words.Count() == 0 ? rec.weight : std::max(largest, rec.weight);
    words.Add(rec);
  }
  if (words.Count() == 0) return;
  SetMinWordFreq(smallest);
  SetMaxWordFreq(largest);
  words.SortByWeightDescending();
  for (int32_t i = 0; i < words.Count() && fMisfits < kMaxMisfits; ++i) TryToPlace(canvas, words.Items(i), i + 1);
}

// Lists end their words with a record of weight 0; reading no more than
// ATotalCount + 1 records also stops a source that never ends.
void TWordCloud::DisplayInSourceOrder(TCanvas& canvas, int32_t ATotalCount) {
  int32_t n = 0;
  for (int64_t i = 0; i <= ATotalCount && fMisfits < kMaxMisfits; ++i) {
    const TWordFreqAndSourceNum rec = fOnWordCloudWordGetNext();
    if (EndsCloudSource(rec)) break;
    if (rec.weight > 0) TryToPlace(canvas, rec, ++n);
  }
}

void TWordCloud::TryToPlace(TCanvas& canvas, const TWordFreqAndSourceNum& rec, int32_t n) {
  if (PlaceWord(canvas, rec, n))
    ++fWordsPlaced;
  else
    ++fMisfits;
}

bool TWordCloud::PlaceWord(TCanvas& canvas, const TWordFreqAndSourceNum& rec, int32_t n) {
  const std::u16string text = u" " + rec.word + u" ";
  canvas.Font.Size = FontSizeOfWeight(rec.weight);
  const bool vertical = words_alternately_vertical ? n % 2 == 1 : words_vertical;
  canvas.Font.Orientation = vertical ? kVerticalOrientation : 0;
  TTextSize size = platform::TextSizeOfString(canvas, text);
  if (vertical) std::swap(size.cx, size.cy);

  const bool with_shape = background >= TCloudShape::filled_rectangle && background <= TCloudShape::ellipse;
  const int32_t mark = rec.source_num > 0 ? rec.source_num : kMarkWithoutRow;
  TRect place;
  if (!FindPlaceForText(fOccupied, fMidblock, size.cx, size.cy, with_shape, mark, place)) return false;

  // Centred in its place whichever way the word runs; turned text hangs
  // to the left of its starting point, hence the extra width.
  const int32_t x_offset = (place.Width() - size.cx) / 2;
  const int32_t y_offset = (place.Height() - size.cy) / 2;
  DrawBackgroundShape(canvas, place);
  canvas.TextOut(place.Left + x_offset + (vertical ? size.cx : 0), place.Top + y_offset, text);
  return true;
}

void TWordCloud::DrawBackgroundShape(TCanvas& canvas, const TRect& r) {
  canvas.Pen.Color = pencolour;
  switch (background) {
    case TCloudShape::filled_rectangle:
      // The word is then written on a cell of the fill colour.
      canvas.Brush.Style = TBrushStyle::bsSolid;
      canvas.Brush.Color = pencolour;
      canvas.Rectangle(r);
      canvas.Brush.Color = shapefillcolour;
      break;
    case TCloudShape::rounded_rectangle:
      canvas.RoundRect(r, kRoundedCorner, kRoundedCorner);
      break;
    case TCloudShape::circle: {
      TRect square = r;
      while (square.Width() < square.Height()) {
        --square.Left;
        ++square.Right;
      }
      while (square.Height() < square.Width()) {
        --square.Top;
        ++square.Bottom;
      }
      canvas.Ellipse(square);
      break;
    }
    case TCloudShape::ellipse:
      canvas.Ellipse({r.Left - kEllipseInflation, r.Top - kEllipseInflation, r.Right + kEllipseInflation,
                      r.Bottom + kEllipseInflation});
      break;
    case TCloudShape::none:
      break;
  }
}

int32_t TWordCloud::ItemAt(TCanvas& canvas, int32_t x, int32_t y) {
  if (x < 0 || y < 0) return 0;
  const int32_t bx = x / kCloudBlockPixels;
  const int32_t by = y / kCloudBlockPixels;
  if (!fOccupied.Inside(bx, by)) return 0;
  canvas.Brush.Style = TBrushStyle::bsClear;
  TryToClearAnyHighlightedRect(canvas);
  const int32_t v = fOccupied.At(bx, by);
  if (v <= 0) return 0;
  HighlightWord(canvas, bx, by);
  return v;
}

void TWordCloud::HighlightWord(TCanvas& canvas, int32_t bx, int32_t by) {
  const TRect r = Scaled(fOccupied.ExtentOfMarkAt(bx, by));
  if (!platform::CopyCanvasRectToBitmap(canvas, r.Left, r.Top, r.Width(), r.Height(), CopyBitmap)) return;
  fSavedRect = r;
  // Recolouring the background would also fill the corners outside a
  // circle or an ellipse, so those words are not recoloured.
  if (background == TCloudShape::circle || background == TCloudShape::ellipse) return;
  ColourInBitmap = CopyBitmap;
  ColourInBitmap.ReplaceColour(scrollbox_background_colour, shapefillcolour);
  platform::DrawBitmapInRect(fSavedRect, ColourInBitmap, canvas);
}

void TWordCloud::TryToClearAnyHighlightedRect(TCanvas& canvas) {
  if (fSavedRect.Left == kNothingHighlighted) return;
  platform::DrawBitmapInRect(fSavedRect, CopyBitmap, canvas);
  fSavedRect.Left = kNothingHighlighted;
}

void TWordCloud::DisplayGridOfSquares(TCanvas& canvas) {
  constexpr int32_t kCentre = kCloudBlockPixels / 2;
  for (int32_t bx = 0; bx < fBlocksHoriz; ++bx)
    for (int32_t by = 0; by < fBlocksVert; ++by)
      canvas.SetPixel(bx * kCloudBlockPixels + kCentre, by * kCloudBlockPixels + kCentre, platform::clRed);
}

}  // namespace qm::keywords
