// The routines a list selects by its character mode: whole-word comparison
// in the list's language and the part-word test of finds, one of each for
// UTF-16 words and for 8-bit words.
#pragma once

#include <cstdint>

#include "datamodel/stored_word.h"

namespace qm::datamodel {

// -1, 0 or 1 by the collation of lcid, with the default sort flags.
int CompareWideWords(uint32_t lcid, const TStoredWord& a, const TStoredWord& b);
int CompareAnsiWords(uint32_t lcid, const TStoredWord& a, const TStoredWord& b);

// 0 when word matches base, else 1. is_number: word holds a digit 0-9;
// at_start: word begins with base; at_end: word ends with base; neither:
// base occurs anywhere in word. A missing word or base never matches.
int ComparePosWide(const TStoredWord& word, const TStoredWord& base, bool at_start, bool at_end,
                   bool is_number);
int ComparePosAnsi(const TStoredWord& word, const TStoredWord& base, bool at_start, bool at_end,
                   bool is_number);

}  // namespace qm::datamodel
