// Where a walk over an index's tokens must stop: after a token that ends a
// unit of the chosen level. Levels: 0 no limit, 1 punctuation, 2 sentence,
// 3 paragraph, 4 heading, 5 section, 6 end of text; the end of a text always
// stops. Relationships test the single flag of the level; clusters read the
// four flags as a number, so a higher unit's end also ends the lower ones.
#pragma once

#include <cstdint>

#include "wordlists/index_records.h"

namespace qm::wordlists {

inline bool EndsUnitForRelationships(uint32_t token_type, uint8_t stop_at) {
  const uint8_t flags = TextFeatureOf(token_type);
  if (flags & kEndsText) return true;
  switch (stop_at) {
    case 1: return (flags & kFollowedByPunctuation) != 0;
    case 2: return (flags & kEndsSentence) != 0;
    case 3: case 4: case 5: return (flags & kEndsParagraphHeadingOrSection) != 0;
    default: return false;
  }
}

inline bool EndsUnitForClusters(uint32_t token_type, uint8_t stop_at) {
  const uint8_t flags = TextFeatureOf(token_type);
  if (flags & kEndsText) return true;
  switch (stop_at) {
    case 1: return flags >= 1;
    case 2: return flags >= 2;
    case 3: case 4: case 5: return flags >= 4;
    default: return false;
  }
}

}  // namespace qm::wordlists
