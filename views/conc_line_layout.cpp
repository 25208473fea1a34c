// Wrapping the chunks of a concordance line around the cell's centre.
#include "views/conc_line_layout.h"

#include <algorithm>

namespace qm::views {

namespace {

// Room from the centre to the margin the chunks run towards.
int32_t RoomFromCentre(const TConcLineGeometry& g, bool forward) {
  // Forward runs right in left-to-right text and left otherwise; backward is the mirror of that.
  // Comparing the two flags covers all four cases: backward in right-to-left text compares false
  // with false and so runs right.
  const bool towards_right = forward == (g.direction == kLeftToRight);
  return towards_right ? g.rect.Right - kConcLineMargin - g.x0 : g.x0 - (g.rect.Left + kConcLineMargin);
}

// Fills rows in one direction from the centre. A forward and a backward filler write to the same
// layout in turn, so the second sees a rectangle the first may have enlarged. It keeps references
// only and must not outlive its arguments.
class TRowFiller {
public:
  TRowFiller(const TWordChunkList& chunks, const TConcLineGeometry& g, bool forward, TConcLineLayout& out)
      : fChunks(chunks), fG(g), fForward(forward), fOut(out) {}

  // Places the chunks in the order given, wrapping when a row is full.
  void Fill(const std::vector<int32_t>& order) {
    // Both directions begin with a row 0, the two halves of the centre line. Forward rows then
    // count 1, 2 and on, backward rows -1, -2 and on.
    TConcLineRow row{0, fForward, false, {}};
    int32_t room = RoomFromCentre(fG, fForward);
    int32_t used = 0;
    for (const int32_t i : order) {
      const int32_t width = fChunks.Chunk(i).pixel_width + fG.gap;
      // With room for 100, 60 used and a chunk of 50, the sum of 110 starts a new row. The test
      // for an empty row lets a chunk wider than the room stand alone; otherwise empty rows would
      // be finished.
      if (used + width > room && !row.chunks.empty()) {
        Finish(row);
        // When no further row can be had, this chunk and the rest are left out, while the rows
        // already finished stay in the layout.
        if (!StartRow(row.row + (fForward ? 1 : -1))) return;
        row = TConcLineRow{row.row + (fForward ? 1 : -1), fForward, false, {}};
        // Only row 0 starts at the centre; a wrapped row has the full width between the margins.
        room = fG.rect.Width() - 2 * kConcLineMargin;
        used = 0;
      }
      row.chunks.push_back(i);
      used += width;
    }
    if (!row.chunks.empty()) Finish(row);
  }

private:
  // Whether the row fits in the rectangle, growing it while measuring.
  bool StartRow(int32_t row) {
    if (RowFits(row)) return true;
    // Growth happens only while measuring and is capped for each filler, so a very long text still
    // ends. A forward filler moves the bottom edge down, a backward one the top edge up.
    if (fG.just_measuring && fGrown < kMaxMeasuredGrowth) {
      ++fGrown;
      if (fForward) fOut.rect.Bottom += fG.line_height;
      else fOut.rect.Top -= fG.line_height;
      return true;
    }
    fOut.text_fits_within_Rect = false;
    return false;
  }

  // Each direction checks only the edge it moves towards. With y0 100, line height 20 and a
  // spacing of 2, row 2 would run from 144 to 164 and needs a bottom of at least 164.
  bool RowFits(int32_t row) const {
    const int32_t top = fG.y0 + row * (fG.line_height + kConcLineSpacing);
    return fForward ? top + fG.line_height <= fOut.rect.Bottom : top >= fOut.rect.Top;
  }

  void Finish(TConcLineRow& row) {
    // A backward row was collected from the centre outwards, as 4, 3, 2, and is put back into text
    // order 2, 3, 4. ReverseOddRuns works on that order, so the sort has to come first.
    std::sort(row.chunks.begin(), row.chunks.end());
    // One chunk within the coloured range is enough to mark the row. Forward rows lie at or after
    // the search chunk, so only the range's end is tested; backward rows test only its start.
    row.coloured = std::any_of(row.chunks.begin(), row.chunks.end(), [&](int32_t i) {
      return fForward ? i <= fChunks.last_coloured : i >= fChunks.first_coloured;
    });
    if (fChunks.has_odd_directions) ReverseOddRuns(fChunks, row.chunks);
    fOut.rows.push_back(row);
  }

  const TWordChunkList& fChunks;
  const TConcLineGeometry& fG;
  const bool fForward;
  TConcLineLayout& fOut;
  int32_t fGrown = 0;
};

}  // namespace

// The search chunk leads the forward part and so sits at the centre. With search chunk 3 of 6,
// forward takes 3, 4, 5 and backward 2, 1, 0, nearest first, so the chunks lost for lack of room
// are the farthest ones. An index outside the list gives a layout with the rectangle and no rows
// added.
TConcLineLayout LayOutConcLine(const TWordChunkList& chunks, int32_t search_chunk, const TConcLineGeometry& g) {
  TConcLineLayout layout;
  layout.rect = g.rect;
  if (search_chunk < 0 || search_chunk >= chunks.Count()) return layout;
  std::vector<int32_t> after;
  for (int32_t i = search_chunk; i < chunks.Count(); ++i) after.push_back(i);
  TRowFiller(chunks, g, true, layout).Fill(after);
  std::vector<int32_t> before;
  for (int32_t i = search_chunk - 1; i >= 0; --i) before.push_back(i);
  TRowFiller(chunks, g, false, layout).Fill(before);
  return layout;
}

}  // namespace qm::views
