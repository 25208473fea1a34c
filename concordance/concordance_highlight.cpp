// Counting the highlighted word in each concordance line: the positions of
// the line that hold it, within the collocation extents around the hit.
#include "concordance/conc_holder.h"
#include "concordance/concordance_list.h"
#include "platform/text/collation.h"

namespace qm::concordance {

namespace {

// Finds at which sort positions of a concordance line the highlighted word stands. A candidate
// position is turned into a slice of the line's text and compared with HighlightRec.w; matches go
// into the line's position set, and the size of that set becomes the cached count. The cache must
// be cleared whenever the word, the extents or the compare flags change.
constexpr int32_t kLeftmostPosition = 0;
constexpr int32_t kRightmostPosition = 101;

}  // namespace

int32_t TConcordanceList::CountHighlightMatches(const TConcordanceEntry& line) const {
  // A negative number means not yet counted; zero is a valid cached result and is returned as it
  // is.
  if (line.Highlight_number >= 0) return line.Highlight_number;
  const TConcordEntryRec& d = line.fData;
  const std::u16string text = line.LineText();
  const auto matches = [&](int32_t p) {
    const TSortInfoRec word = SortInfoAtPosition(d, p);
    const int64_t start = int64_t{d.midpoint} + word.start_position;
    if (word.word_length <= 0 || start < 0 || start >= static_cast<int64_t>(text.size())) return false;
    const std::u16string_view found =
        std::u16string_view(text).substr(static_cast<std::size_t>(start), static_cast<std::size_t>(word.word_length));
    // The flags are those of the main sort level, so whether case counts here follows the main
    // sort.
    return platform::CompareStringW(LCID(), fSpecialCmpFlags[0], found, HighlightRec.w) == 0;
  };

  int32_t left_limit = kLeftmostPosition;
  int32_t right_limit = kRightmostPosition;
  if (fpatrao != nullptr) {
    left_limit = fpatrao->CollocateList().spans.left;
    right_limit = fpatrao->CollocateList().spans.right;
  }
  const uint8_t stop_at = fSettings.CollocatesStopAt();
  const int32_t left = ExtentFromCentre(false, left_limit, stop_at, d);
  const int32_t right = ExtentFromCentre(true, right_limit, stop_at, d);

  line.Highlight_span_pos_set.reset();
  const auto enter = [&](int32_t p) {
    if (matches(p)) line.Highlight_span_pos_set.set(static_cast<std::size_t>(p));
  };
  if (HighlightRec.span_pos == TConcordanceHighlightRec::kAnyPosition) {
    // The hit itself is tried even with only_left or only_right, which just leave out the other
    // side.
    enter(kHitPosition);
    if (!HighlightRec.only_right)
      for (int32_t p = kHitPosition - 1; p >= left; --p) enter(p);
    if (!HighlightRec.only_left)
      for (int32_t p = kHitPosition + 1; p <= right; ++p) enter(p);
  } else if (HighlightRec.span_pos >= left && HighlightRec.span_pos <= right) {
    enter(HighlightRec.span_pos);
  }
  line.Highlight_number = static_cast<int32_t>(line.Highlight_span_pos_set.count());
  return line.Highlight_number;
}

}  // namespace qm::concordance
