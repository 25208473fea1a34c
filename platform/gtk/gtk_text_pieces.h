// Where a text view's long paragraph is cut, unseen, into pieces its text
// library lays out one at a time. The library measures a paragraph in runs
// of one look, in 32-bit units of 1/1024 pixel: a run of some 300,000
// characters overflows them (the paragraph is drawn on one row, its end
// over its start), and each row wrapped out of a run shapes the rest of
// the run again, so that laying a long run out takes time growing with the
// square of its length. A tag that changes no look, on every other piece,
// ends the runs there; the text, its offsets and its look stay as they are.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qm::platform::gtk {

// The most characters laid out as one run: rows of a few dozen characters
// each shape a little of their run again, and the view's store walks a
// paragraph's pieces one by one, so neither many nor long pieces pay.
inline constexpr std::size_t kLongestLaidOutPiece = 250;

// The ends of the paragraph's pieces in UTF-16 units, the last its length:
// one piece when it is no longer than kLongestLaidOutPiece, else pieces of
// at most that many units, each ending after a blank where its second half
// holds one, else before a character the cursor stops at (no mark on the
// one before, no half of a surrogate pair).
std::vector<std::size_t> LaidOutPieceEnds(const std::u16string& paragraph);

}  // namespace qm::platform::gtk
