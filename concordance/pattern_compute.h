// Patterns of a concordance: for each of the eleven positions from five
// words left of the hit to five right of it (45..55), the words found there
// ranked by frequency; row i holds the (i+1)-th most frequent word of every
// position.
#pragma once

#include <cstdint>
#include <string>

#include "concordance/conc_holder.h"

namespace qm::concordance {

// Rebuilds the holder's pattern list. A word counts at a position when it
// occurs at least the minimum frequency and is longer than the minimum
// length. True when rows were made.
bool ComputePatterns(T_WholeConcordHolder& holder);

// Grid column index c (0-based data column) stands for position c + 45.
// For a right-to-left language the whole cell (word, frequency, edits)
// mirrors to position 55 - c, so that a word is never shown beside another
// position's number.
int32_t PatternPositionOfColumn(const TPatternsList& list, int32_t c);
std::u16string PatternWord(const TPatternsList& list, int32_t row, int32_t c);
int32_t PatternFrequency(const TPatternsList& list, int32_t row, int32_t c);
// Column 0 the row number, 1..10 the frequency of the column's position.
float PatternValue(const TPatternsList& list, int32_t column, int32_t row);

}  // namespace qm::concordance
