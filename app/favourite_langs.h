// TFavouriteLangs: the suite's list of the user's favourite languages, each
// a 1,040-byte language record, with the current one and the custom sort
// strings the records number, and the settings file that keeps them.
//
// The file has a section per language: "Custom Language <k>" (k counting
// the user's own languages from 1) or the language's name, with the keys
// "language name", "sort as in" (LCID), "preference", "hyphen breaks word",
// "Windows codepage", "Dos codepage", "font name", "font character set",
// "font size", "extra ANSI symbols within a word", "allow extra symbols at
// start of word", "allow extra symbols at end of word" and, for a language
// that has one, "custom sort string". Booleans are 1 or 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/favourite_lang_fields.h"

namespace qm::app {

class TFavouriteLangs {
public:
  // Sections "Custom Language 1" to this number are read.
  static constexpr int32_t kMaxCustomLanguages = 21;

  int32_t Count() const { return static_cast<int32_t>(fLangs.size()); }
  // Returns the new entry's index.
  int32_t Add(const fixed_lang_details_rec32& rec);
  // Also empties the custom sort strings; no language is current.
  void Clear();
  // Ignored outside the list; afterwards no language is current.
  void Delete(int32_t Index);

  // A copy of entry i; all zero outside the list.
  fixed_lang_details_rec32 GetRecord(int32_t i) const;
  uint8_t GetPreference(int32_t i) const { return LanguagePreference(GetRecord(i)); }
  // The names, separated by tabs.
  std::u16string GetNamesOfAllLanguages() const;
  // The first entry with this name regardless of case; -1 when none.
  int32_t IndexOf(const std::u16string& name) const;

  int32_t CurrentLangNum() const { return fCurrentNum; }
  // The first entry with anLCID becomes current; unchanged when none has it.
  void MatchCurrentLangNumToLCID(int32_t anLCID);
  void SetCurrentLangNum(int32_t n) { fCurrentNum = n; }
  // The first main language becomes current; -1 when there is none.
  void SetCurrentNumToPreferred();

  // Added only when no entry has its name.
  void AddToFavourites(const fixed_lang_details_rec32& rec);
  // The entry with its name goes; a current index left past the end
  // becomes the first entry (-1 when none is left).
  void RemoveFromFavourites(const fixed_lang_details_rec32& rec);

  // Replaces the list with the file's user languages, then the languages of
  // ListOfAllNames that have a section, sorted by name regardless of case,
  // the main language current. False, the list unchanged, when the file is
  // missing or unreadable.
  bool ReadAllFavouritesFromFile(const std::string& filename, const std::vector<std::u16string>& ListOfAllNames);
  // Writes the list in its order; the old file stays until the new one is
  // complete.
  bool SaveAllFavouritesToFile(const std::string& filename) const;

  // The custom sort strings, shared by the process; a record's "custom sort
  // string number" is a 1-based index here, 0 for none.
  static std::vector<std::u16string>& CustomSortStrings();

private:
  std::vector<fixed_lang_details_rec32> fLangs;
  int32_t fCurrentNum = -1;
};

// The one list of the program.
TFavouriteLangs& FavouriteLangs();

// The user's favourites file, in the user's read/write folder.
std::string FavouritesFile();
// The names a language change offers, separated by tabs: the favourites
// file's (read into the program's list), or, when it holds none, the
// suite's settings.
std::u16string FavouriteLanguageNames();

}  // namespace qm::app
