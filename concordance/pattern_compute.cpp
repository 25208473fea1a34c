// Counting each position's words and laying them out in rows.
#include "concordance/pattern_compute.h"

#include <algorithm>
#include <map>

#include "concordance/counted_lines.h"
#include "concordance/derived_row_of.h"
#include "concordance/word_at_position.h"
#include "platform/text/languages.h"

namespace qm::concordance {

namespace {

// The value of BiDiModeFromLCID for which PatternPositionOfColumn reverses the columns.
constexpr int kRightToLeft = 1;

struct TPatternTreeRec {
  std::u16string w;
  int32_t freq = 0;
};

// The qualifying words of one position, most frequent first (ties keep the
// words' order).
std::vector<TPatternTreeRec> RankedWords(const std::map<std::u16string, int32_t>& counts,
                                         const platform::TConcSettingsRec32& s) {
  std::vector<TPatternTreeRec> ranked;
  // The frequency limit is inclusive but the length limit is not: with limits of 5 and 1, a word
  // seen 5 times stays, while a word of one UTF-16 unit is dropped.
  for (const auto& [w, freq] : counts)
    if (freq >= s.MinCollocateFrequency() && static_cast<int64_t>(w.size()) > s.MinCollocateLength())
      ranked.push_back({w, freq});
  // The map hands the words over in key order and the stable sort keeps that order among equals: a
  // 7, of 7, the 9 becomes the, a, of.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const TPatternTreeRec& a, const TPatternTreeRec& b) { return a.freq > b.freq; });
  return ranked;
}

const TPatternEntry* PatternRow(const TPatternsList& list, int32_t row) {
  return DerivedRowOf<TPatternEntry>(list, row);
}

}  // namespace

// The old rows go first, so with an empty concordance the list is left empty, and
// Patterns_computed is not set.
bool ComputePatterns(T_WholeConcordHolder& holder) {
  TPatternsList& list = holder.PatternsList();
  list.ClearButNotGridHeadings();
  list.SetUnicode(holder.ConcordanceList().OperatingInUnicode());
  if (holder.ConcordanceList().Count() == 0) return false;

  std::array<std::map<std::u16string, int32_t>, kFixedPositions> counts;
  ForEachCountedLine(holder, holder.Settings().KeepCollocateCase(),
                     [&](const TConcordEntryRec& line, const std::u16string& text) {
                       for (int p = kFirstFixedPosition; p <= kLastFixedPosition; ++p) {
                         std::u16string w = WordAtPosition(text, line, p);
                         // A position without a word on this line is not counted, so empty strings
                         // never compete for a rank.
                         if (!w.empty()) ++counts[static_cast<std::size_t>(p - kFirstFixedPosition)][std::move(w)];
                       }
                     });

  std::array<std::vector<TPatternTreeRec>, kFixedPositions> ranked;
  std::size_t rows = 0;
  for (std::size_t i = 0; i < ranked.size(); ++i) {
    ranked[i] = RankedWords(counts[i], holder.Settings());
    // The position with the most qualifying words sets the number of rows: lists of 12, 5 and 0
    // words give 12 rows.
    rows = std::max(rows, ranked[i].size());
  }
  // Each position is ranked on its own, so the words in one row share a rank and need not have
  // occurred together in any line.
  for (std::size_t r = 0; r < rows; ++r) {
    auto entry = std::make_unique<TPatternEntry>(&list, list.OperatingInUnicode());
    for (std::size_t i = 0; i < ranked.size(); ++i) {
      // This position has run out of words; its cell stays as the entry was constructed.
      if (r >= ranked[i].size()) continue;
      entry->data.words[i] = ranked[i][r].w;
      entry->data.freqs[i] = ranked[i][r].freq;
    }
    list.Add(std::move(entry));
  }
  // Set even when no word qualified; the result tells whether there are rows.
  holder.work_done.Patterns_computed = true;
  return list.Count() > 0;
}

// Entries are stored by position whatever the language, and only this mapping is mirrored: column
// 0 is the first position from left to right and the last from right to left.
int32_t PatternPositionOfColumn(const TPatternsList& list, int32_t c) {
  return platform::BiDiModeFromLCID(list.LCID()) == kRightToLeft ? kLastFixedPosition - c : kFirstFixedPosition + c;
}

std::u16string PatternWord(const TPatternsList& list, int32_t row, int32_t c) {
  const TPatternEntry* entry = PatternRow(list, row);
  const int32_t p = PatternPositionOfColumn(list, c);
  // Checking the position after the mapping catches a column that is too small or too large in
  // both directions.
  if (entry == nullptr || p < kFirstFixedPosition || p > kLastFixedPosition) return {};
  return entry->data.words[static_cast<std::size_t>(p - kFirstFixedPosition)];
}

// Uses the same mapping as PatternWord, so the same row and c give a word and its own count.
int32_t PatternFrequency(const TPatternsList& list, int32_t row, int32_t c) {
  const TPatternEntry* entry = PatternRow(list, row);
  const int32_t p = PatternPositionOfColumn(list, c);
  if (entry == nullptr || p < kFirstFixedPosition || p > kLastFixedPosition) return 0;
  return entry->data.freqs[static_cast<std::size_t>(p - kFirstFixedPosition)];
}

float PatternValue(const TPatternsList& list, int32_t column, int32_t row) {
  // Column 0 holds the row number counted from 1, so the frequency columns are shifted by one:
  // column 1 reads c 0.
  if (column == 0) return static_cast<float>(row + 1);
  if (column < 1 || column >= kFixedPositions) return 1;
  return static_cast<float>(PatternFrequency(list, row, column - 1));
}

}  // namespace qm::concordance
