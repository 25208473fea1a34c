// The silent engine for context words and the yes-or-no engine for
// word-list search words.
#include "platform/text/case_mapping.h"
#include "textinput/search_engine.h"

namespace qm::textinput {

// Two variants of the engine: one sets the flag that keeps SearchFrom from logging, the other
// answers whether a word occurs without calling any event. For the second, SetSearchWord must come
// before QuickSearchFoundIgnoringTags.
TAdditionalSearchAndDoEngine::TAdditionalSearchAndDoEngine(bool ABufferInUnicode, bool ASearchWordsInUnicode,
                                                           uint32_t AnLCID, std::span<uint16_t> ABufferDetails)
    : TSearchAndDoEngine(ABufferInUnicode, ASearchWordsInUnicode, AnLCID, ABufferDetails) {
  IsAdditionalEngine = true;
}

void TWLSearchAndDo::SetSearchWord(const std::u16string& aSearchWord, TMySearchFlags AFlags) {
  flags = AFlags;
  if (AFlags & kExactCaseFlag) {
    search_text = lo_copy = title_copy = aSearchWord;
    return;
  }
  // The case forms follow the locale held now; a later change of locale does not remake them.
  search_text = platform::WinUpperCased(aSearchWord, fLCID);
  lo_copy = platform::WinLowerCased(aSearchWord, fLCID);
  title_copy = platform::TitleCase(aSearchWord, fLCID);
}

bool TWLSearchAndDo::QuickSearchFoundIgnoringTags() {
  // A closing "*" only says the word may go on.
  std::size_t len = search_text.size();
  // A word that is nothing but the closing code comes down to length 0 and is not found.
  if (len > 0 && search_text.back() == kWordRunCode) --len;
  if (!fHasBuffer || len == 0 || static_cast<std::size_t>(fBuffer_Characters) < len) return false;
  const auto cut = [len](const std::u16string& s) { return s.substr(0, len); };
  const TWantedCopies copies = CopiesForBuffer(cut(search_text), cut(lo_copy), cut(title_copy), false);
  // Fresh kinds are made from the text, so a caller's array plays no part.
  ClassifyBuffer(fBufferPWChar);
  // A local scan leaves the engine's running counts alone.
  TBufferScan scan;
  TBufferHit hit;
  const bool found = FindInBuffer(copies, flags, fBufferPWChar, 0, TBufferSearchOptions{}, scan, hit);
  fBufferPWChar.clear();
  return found;
}

}  // namespace qm::textinput
