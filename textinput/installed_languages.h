// The languages the system offers, by name, each with the language
// identifier to use for it: one entry per language name (the regions of a
// language share it), the user's own identifier preferred where it is of the
// same language.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/text/languages.h"
#include "platform/toolhub/records.h"

namespace qm::textinput {

class TAllInstalledLanguages {
public:
  // Lists every known locale (logging the names when logging is on).
  TAllInstalledLanguages();
  ~TAllInstalledLanguages();
  TAllInstalledLanguages(const TAllInstalledLanguages&) = delete;
  TAllInstalledLanguages& operator=(const TAllInstalledLanguages&) = delete;

  int32_t AllLanguagesCount() const { return static_cast<int32_t>(ListOfAllNames.size()); }
  // Takes the language named in the record (51 UTF-16 units at 936) off the list.
  void RemoveFromAvailable(const platform::fixed_lang_details_rec32& rec);

  std::vector<uint32_t> all_LCIDS;                      // every locale, listed name or not
  std::vector<platform::TMyLangRecHolder> ListOfAllNames;  // sorted by name
  bool Modified = false;
};

// The program's list, made on first use.
TAllInstalledLanguages& AllInstalledLanguages();

}  // namespace qm::textinput
