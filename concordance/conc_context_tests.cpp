// The context-word and exclusion-word tests of a new concordance line: the
// words searched in a window of the line around the hit.
#include <algorithm>

#include "concordance/conc_buffer_processor.h"
#include "concordance/conc_holder.h"
#include "concordance/line_kinds.h"
#include "platform/rt/log.h"
#include "platform/text/code_pages.h"

namespace qm::concordance {

namespace {

// A word character for counting word ends: a letter or a digit, not both.
bool CountsAsWordCharacter(uint16_t k) { return ((k & 0x100) != 0) != ((k & 0x004) != 0); }

}  // namespace

// Decides whether a new line survives its exclusion words and context words by searching a stretch
// of the line's own text around the hit. PassesContextAndExclusions runs the exclusion test first
// and the context test only if that finds nothing. Each test cuts its window with ContextWindow,
// loads it into an engine through PrepareWindowSearch and then runs its items one by one, while
// callbacks report through member flags. The sort positions, and for recording the character
// kinds, must already describe this line, since windows and word positions are worked out from
// them.
std::u16string TConcordBufferProcessor::ContextWindow(const TConcordEntryRec& d, TSpanPositions bounds,
                                                      int32_t& start) const {
  int32_t left = bounds.left;
  int32_t right = bounds.right;
  // A level of 0 means no cutting. Otherwise each side is scanned outwards from the hit, so the
  // nearest barrier decides.
  if (const uint8_t level = fHolder.Settings().BarrierLevel(); level != 0) {
    for (int32_t p = kHitPosition - 1; p >= left; --p)
      if (fTempSortPositionsArray[static_cast<std::size_t>(p)].barrier >= level) {
        // A barrier lies after the word of its position, so on the left that word is already
        // beyond the boundary and is left out.
        left = p + 1;
        break;
      }
    // The scan includes the hit, because a barrier right after it must end the window there. The
    // word carrying the barrier stays in, unlike on the left.
    for (int32_t p = kHitPosition; p <= right; ++p)
      if (fTempSortPositionsArray[static_cast<std::size_t>(p)].barrier >= level) {
        right = p;
        break;
      }
  }
  const std::u16string line = d.conc_line.ToWide(fList.Codepage);
  const TSortInfoRec& first = fTempSortPositionsArray[static_cast<std::size_t>(left)];
  const TSortInfoRec& last = fTempSortPositionsArray[static_cast<std::size_t>(right)];
  // Left positions are used as distances back from the midpoint, whatever their sign. Clamping
  // both ends keeps substr within the line, and an end before the start yields an empty window.
  start = std::clamp<int32_t>(d.midpoint - std::abs(first.start_position), 0, static_cast<int32_t>(line.size()));
  const int32_t end =
      std::clamp<int32_t>(d.midpoint + last.start_position + last.word_length, start, static_cast<int32_t>(line.size()));
  return line.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

// Must run before SearchAndDo for each new window. The text is held in a member in the width the
// engine is told to expect, so it is still there when the searches run after this call returns.
void TConcordBufferProcessor::PrepareWindowSearch(textinput::TSearchAndDoEngine& engine, const std::u16string& window,
                                                  textinput::TSearchFoundEvent found) {
  engine.fBufferInUnicode = fusing_Unicode;
  if (fusing_Unicode) {
    fWindow16 = window;
    engine.PrepareFirst(fWindow16, -1, 0, std::move(found));
  } else {
    fWindow8 = platform::ConvertedToAnsiString(fList.Codepage, window);
    engine.PrepareFirst(fWindow8, -1, 0, std::move(found));
  }
  engine.HandleAllowables(wide_allowables, text_settings.GetBool(0), text_settings.GetBool(1));
}

bool TConcordBufferProcessor::PassesContextAndExclusions(const textinput::new_search_word_format_rec& item,
                                                         TConcordEntryRec& d) {
  const platform::TConcSettingsRec32& settings = fHolder.Settings();
  const bool exclusions = settings.ExclusionsInUse() && fExclusionWordItems != nullptr && fExclusionEngine != nullptr;
  const bool context = item.has_context_word ||
                       (settings.ContextWordsInUse() && fContextWordItems != nullptr && fContextEngine != nullptr);
  if (!exclusions && !context) return true;
  // Reset for each line, because a search word with its own context words never sets it and would
  // otherwise inherit the demand for all words from an earlier line.
  fRequiring_all_context_words = false;
  fContextWordDetails.Clear();
  if (exclusions && ExclusionWordFound(d)) return false;
  return !context || ContextWordsFound(item, d);
}

bool TConcordBufferProcessor::ExclusionWordFound(const TConcordEntryRec& d) {
  int32_t start = 0;
  const std::u16string window = ContextWindow(d, fHolder.CollocateList().exclusion_span, start);
  fExclusionWordFound = false;
  PrepareWindowSearch(*fExclusionEngine, window, [this](textinput::TSearchAndDoEngine& sender, textinput::TSearchFound_Rec&) {
    // FoundEnough tells the engine to stop, and the flag ends the loop over the remaining words:
    // one exclusion word is enough to refuse the line.
    sender.FoundEnough();
    fExclusionWordFound = true;
    return true;
  });
  for (int32_t i = 0; i < fExclusionWordItems->Count() && !fExclusionWordFound; ++i)
    fExclusionEngine->SearchAndDo(fExclusionWordItems->SearchWordRecPtr(i));
  return fExclusionWordFound;
}

// Searches for the search word's own context words if it has them, else for the general list. When
// all words are required, the first missing one ends the loop and success is set only at the last
// item; otherwise the first hit succeeds. With no items or no engine the result is false and the
// line is refused.
bool TConcordBufferProcessor::ContextWordsFound(const textinput::new_search_word_format_rec& item, TConcordEntryRec& d) {
  const int64_t saved_jump = textinput::Global_LowestJumpTo;
  // This global is shared with other searches, so it is zeroed for the window and restored before
  // the only return. An early return added in between would leave it at 0.
  textinput::Global_LowestJumpTo = 0;
  textinput::TBaseSearchItems* items = fContextWordItems;
  textinput::TSearchAndDoEngine* engine = fContextEngine.get();
  if (item.has_context_word) {
    items = fSearchWordItems->TempContextWordItems();
    engine = fSearchWordItems->TempEngine();
  } else {
    fRequiring_all_context_words = fContextWordItems->require_all_context_words;
  }
  fAllContextWordsFound = false;
  fAContextWordFound = false;
  int32_t start = 0;
  const std::u16string window = ContextWindow(d, fHolder.CollocateList().context_span, start);
  if (items != nullptr && engine != nullptr) {
    PrepareWindowSearch(*engine, window, [this](textinput::TSearchAndDoEngine& sender, textinput::TSearchFound_Rec& hit) {
      fAContextWordFound = true;
      if (!fRequiring_all_context_words) {
        sender.FoundEnough();
        fAllContextWordsFound = true;
      }
      fContextWordDetails.Add(hit);
      return true;
    });
    for (int32_t i = 0; i < items->Count(); ++i) {
      fAContextWordFound = false;
      if (fAllContextWordsFound) break;
      engine->ClearChunkTextStats();
      engine->SearchAndDo(items->SearchWordRecPtr(i));
      if (!fAContextWordFound && fRequiring_all_context_words) break;
      if (fAContextWordFound && fRequiring_all_context_words && i == items->Count() - 1) fAllContextWordsFound = true;
    }
  }
  if (platform::keeping_log)
    platform::AddToLogFile((fAllContextWordsFound ? u"*** FOUND in " : u"not found in ") + window);
  if (fAllContextWordsFound) RecordContextWordPositions(start, d);
  textinput::Global_LowestJumpTo = saved_jump;
  return fAllContextWordsFound;
}

// Turns each hit into a sort position by walking from the midpoint to the hit and counting word
// ends. In "the black cat sat" with the midpoint at "cat", reaching "the" passes two spaces and
// gives the second position to the left, while "sat" gives the first to the right.
void TConcordBufferProcessor::RecordContextWordPositions(int32_t window_start, TConcordEntryRec& d) {
  const int32_t kinds_end = static_cast<int32_t>(fLineKinds.size());
  for (int32_t h = 0; h < fContextWordDetails.Count(); ++h) {
    const textinput::TSearchFound_Rec& hit = fContextWordDetails.Items(h).fData;
    // The hit's offset counts from the window, whereas the midpoint and the character kinds count
    // from the start of the line.
    const int32_t target = window_start + hit.hit_pos_in_wchar_kinds;
    const int32_t step = target < d.midpoint ? -1 : 1;
    int32_t word_ends = 0;
    // The walk begins inside the hit, so the first character outside a word already counts as one
    // word end.
    bool in_word = true;
    for (int32_t i = d.midpoint; i != target && i >= 0 && i < kinds_end; i += step) {
      const bool word = CountsAsWordCharacter(fLineKinds[static_cast<std::size_t>(i)]);
      if (!word && in_word) ++word_ends;
      in_word = word;
    }
    const int32_t position = kHitPosition + step * word_ends;
    // Hits further away than the sort positions reach are not recorded, though they still counted
    // towards passing the test.
    if (position < 0 || position >= kSortPositions) continue;
    const TSortInfoRec& at = fTempSortPositionsArray[static_cast<std::size_t>(position)];
    d.other_context_words.Add({at.start_position, static_cast<int16_t>(hit.hit_characters), at.barrier});
  }
  fContextWordDetails.Clear();
}

}  // namespace qm::concordance
