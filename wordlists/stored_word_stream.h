// A list entry's word in list streams: a counted word, of bytes in an 8-bit
// list and of UTF-16 units in a Unicode one.
#pragma once

#include "datamodel/stored_word.h"
#include "platform/rt/stream.h"

namespace qm::wordlists {

// Reads a counted word of the list's width into w; false, with w as it
// was, on a short read or a count beyond the stream.
bool ReadStoredWord(platform::TStream& s, bool unicode, datamodel::TStoredWord& w);
// Writes w as a counted word of its own width (an absent word as an empty
// 8-bit one).
bool WriteStoredWord(platform::TStream& s, const datamodel::TStoredWord& w);

}  // namespace qm::wordlists
