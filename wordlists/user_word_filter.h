// The user's word filter: a shared library, named in the settings, whose
// function WordlistChangeWord sees every word before it becomes a row of a
// word list and keeps it, changes it or drops it.
//
// The library's function, with C linkage:
//   const void* WordlistChangeWord(const void* word, uint32_t lcid, int32_t unicode);
// word is zero-terminated, UTF-16 when unicode is -1 and 8-bit when it is 0;
// the result is the word to keep in the same form (zero-terminated, valid
// until the next call), or null to drop the word.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "datamodel/stored_word.h"

namespace qm::wordlists {

class TUserWordFilter {
public:
  // The filter the shared settings ask for, or nothing when they ask for
  // none, or the library or its function cannot be found.
  static std::unique_ptr<TUserWordFilter> FromSettings();
  static std::unique_ptr<TUserWordFilter> FromLibrary(const std::string& path);
  ~TUserWordFilter();
  TUserWordFilter(const TUserWordFilter&) = delete;
  TUserWordFilter& operator=(const TUserWordFilter&) = delete;

  // The word to keep in w's form, or nothing to drop it.
  std::optional<datamodel::TStoredWord> Filtered(const datamodel::TStoredWord& w, uint32_t lcid) const;

private:
  using TChangeWord = const void* (*)(const void* word, uint32_t lcid, int32_t unicode);
  TUserWordFilter(void* library, TChangeWord change) : fLibrary(library), fChangeWord(change) {}

  void* fLibrary;
  TChangeWord fChangeWord;
};

}  // namespace qm::wordlists
