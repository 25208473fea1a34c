// Counting the words and text units that the buffer search passes.
#include "textinput/search_buffer.h"
#include "textinput/search_word_kinds.h"

namespace qm::textinput {

TStructureEndProc HandleSentenceEndProc;
TStructureEndProc HandleParagraphEndProc;
TStructureEndProc HandleHeadingEndProc;
TStructureEndProc HandleSectionEndProc;

namespace {

const TStructureEndProc& EndProcOf(int unit) {
  switch (unit) {
    case kSentenceUnit: return HandleSentenceEndProc;
    case kParagraphUnit: return HandleParagraphEndProc;
    case kHeadingUnit: return HandleHeadingEndProc;
    default: return HandleSectionEndProc;
  }
}

// Ends the current unit of its kind when it holds any words, and starts the
// next one at the current word count.
void CloseUnit(int unit, TBufferScan& scan) {
  TSearchStatsRec& stats = scan.stats;
  const int32_t length = stats.Words() - scan.unit_start_words[static_cast<std::size_t>(unit)];
  if (length > 0) {
    if (const TStructureEndProc& proc = EndProcOf(unit)) proc(stats.UnitNumber(unit), length);
    ++stats.UnitNumber(unit);
  }
  stats.UnitLength(unit) = 0;
  scan.unit_start_words[static_cast<std::size_t>(unit)] = stats.Words();
}

// Markers 14..21 in pairs: an even number starts a unit, the odd one after it
// ends it. Without end marks in the text, a start closes the unit before it.
// Sentence ends inside a heading do not make sentences.
void PassMarker(int marker, const TBufferSearchOptions& options, TBufferScan& scan) {
  if (marker < kFirstTextMarker || marker > kLastTextMarker) return;
  const int unit = (marker - kFirstTextMarker) / 2 + 1;
  const bool is_end = (marker - kFirstTextMarker) % 2 == 1;
  if (unit == kHeadingUnit) scan.in_heading = !is_end;
  const bool closes = is_end || !options.unit_ends_marked[static_cast<std::size_t>(unit - 1)];
  if (unit == kSentenceUnit && scan.in_heading) {
    scan.unit_start_words[kSentenceUnit] = scan.stats.Words();
    return;
  }
  if (closes)
    CloseUnit(unit, scan);
  else
    scan.unit_start_words[static_cast<std::size_t>(unit)] = scan.stats.Words();
}

}  // namespace

void CountBufferUpTo(std::span<const uint16_t> kinds, int32_t to, const TBufferSearchOptions& options,
                     TBufferScan& scan) {
  for (; scan.counted_to < to; ++scan.counted_to) {
    const std::size_t i = static_cast<std::size_t>(scan.counted_to);
    const uint16_t k = i < kinds.size() ? kinds[i] : 0;
    if (IsTextMarkerKind(k)) {
      scan.in_word = false;
      if (k != kTextMarkerKind) PassMarker(k & 0x7FF, options, scan);
      continue;
    }
    if (scan.in_word) {
      scan.in_word = ContinuesWordKind(k);
      continue;
    }
    if (!StartsWordKind(k)) continue;
    scan.in_word = true;
    TSearchStatsRec& stats = scan.stats;
    ++stats.Words();
    for (int unit = 1; unit <= kUnitKinds; ++unit)
      stats.UnitLength(unit) = stats.Words() - scan.unit_start_words[static_cast<std::size_t>(unit)];
  }
}

}  // namespace qm::textinput
