// The favourite-language list itself; its file is in favourite_langs_file.cpp.
#include "app/favourite_langs.h"

#include <algorithm>

#include "platform/text/collation.h"
#include "platform/toolhub/toolhub.h"
#include "textinput/installed_languages.h"

namespace qm::app {

// Holds the favourites as whole records in one vector, with the current language kept as a plain
// index into it, -1 for none. Entries are identified by name when favourites are added or removed,
// while Add appends without looking for a duplicate. FavouriteLanguageNames ties the parts
// together: it rereads the file into the program's one list, then joins the names found there.
int32_t TFavouriteLangs::Add(const fixed_lang_details_rec32& rec) {
  fLangs.push_back(rec);
  return Count() - 1;
}

void TFavouriteLangs::Clear() {
  fLangs.clear();
  // The records' sort numbers index these shared strings, so both go together; strings left behind
  // would shift the numbers given out by the next read.
  CustomSortStrings().clear();
  fCurrentNum = -1;
}

void TFavouriteLangs::Delete(int32_t Index) {
  if (Index < 0 || Index >= Count()) return;
  fLangs.erase(fLangs.begin() + Index);
  // Entries after Index have moved down by one, so an index kept from before could name another
  // language.
  fCurrentNum = -1;
}

fixed_lang_details_rec32 TFavouriteLangs::GetRecord(int32_t i) const {
  // The zeroed record lets GetPreference answer lp_not_installed (0) for an index outside the
  // list.
  return i >= 0 && i < Count() ? fLangs[static_cast<std::size_t>(i)] : fixed_lang_details_rec32{};
}

std::u16string TFavouriteLangs::GetNamesOfAllLanguages() const {
  std::u16string names;
  for (const fixed_lang_details_rec32& rec : fLangs) {
    if (!names.empty()) names += u'\t';
    names += rec.LanguageName();
  }
  return names;
}

int32_t TFavouriteLangs::IndexOf(const std::u16string& name) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (platform::SameText(fLangs[static_cast<std::size_t>(i)].LanguageName(), name)) return i;
  return -1;
}

void TFavouriteLangs::MatchCurrentLangNumToLCID(int32_t anLCID) {
  const auto found = std::find_if(fLangs.begin(), fLangs.end(),
                                  [anLCID](const fixed_lang_details_rec32& rec) { return rec.LCID() == anLCID; });
  if (found != fLangs.end()) fCurrentNum = static_cast<int32_t>(found - fLangs.begin());
}

void TFavouriteLangs::SetCurrentNumToPreferred() {
  const auto found = std::find_if(fLangs.begin(), fLangs.end(), [](const fixed_lang_details_rec32& rec) {
    return LanguagePreference(rec) == lp_main;
  });
  fCurrentNum = found != fLangs.end() ? static_cast<int32_t>(found - fLangs.begin()) : -1;
}

void TFavouriteLangs::AddToFavourites(const fixed_lang_details_rec32& rec) {
  if (IndexOf(rec.LanguageName()) < 0) Add(rec);
}

void TFavouriteLangs::RemoveFromFavourites(const fixed_lang_details_rec32& rec) {
  const int32_t index = IndexOf(rec.LanguageName());
  if (index < 0) return;
  fLangs.erase(fLangs.begin() + index);
  if (fCurrentNum >= Count()) fCurrentNum = Count() > 0 ? 0 : -1;
}

std::vector<std::u16string>& TFavouriteLangs::CustomSortStrings() {
  static std::vector<std::u16string> strings;
  return strings;
}

TFavouriteLangs& FavouriteLangs() {
  static TFavouriteLangs langs;
  return langs;
}

std::string FavouritesFile() { return platform::GetUserReadWriteFolder() + "/favourite languages.ini"; }

std::u16string FavouriteLanguageNames() {
  // Read each time, so that a file the user changed counts at once; a
  // missing one leaves the list as it was.
  TFavouriteLangs& langs = FavouriteLangs();
  // The reader finds a language that is not the user's own only by asking for a section of its
  // name, so it needs the installed names as candidates.
  std::vector<std::u16string> known;
  for (const platform::TMyLangRecHolder& lang : textinput::AllInstalledLanguages().ListOfAllNames)
    known.push_back(lang.name);
  langs.ReadAllFavouritesFromFile(FavouritesFile(), known);
  // Also reached when the read failed: the entries from an earlier read are then still offered.
  return langs.Count() > 0 ? langs.GetNamesOfAllLanguages() : platform::GetNamesOfFavouriteLanguages();
}

}  // namespace qm::app
