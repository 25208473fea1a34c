// Counted words of list streams; see stored_word_stream.h.
#include "wordlists/stored_word_stream.h"

#include <string>

#include "platform/rt/strings.h"

namespace qm::wordlists {

// The flag picks both the string that is filled and the one moved into w, so it must match the
// width the stream was written in.
bool ReadStoredWord(platform::TStream& s, bool unicode, datamodel::TStoredWord& w) {
  std::string word8;
  std::u16string word16;
  if (!platform::ReadUnknownLengthPointer(s, unicode, word8, word16)) return false;
  w = unicode ? datamodel::TStoredWord(std::move(word16)) : datamodel::TStoredWord(std::move(word8));
  return true;
}

// The width comes from w, not from the list, so it must agree with the flag later given to
// ReadStoredWord.
bool WriteStoredWord(platform::TStream& s, const datamodel::TStoredWord& w) {
  return w.IsUnicode() ? platform::WriteUnknownLengthPointer(s, w.Wide())
                       : platform::WriteUnknownLengthPointer(s, w.Ansi());
}

}  // namespace qm::wordlists
