// The installed-languages list.
#include "textinput/installed_languages.h"

#include <algorithm>

#include "platform/rt/log.h"

namespace qm::textinput {

// Builds the list of languages on offer, one entry for each distinct shortened name, from the
// locales the platform reports. The first locale that brings a name makes its entry; later ones
// with that name only add their identifier to all_LCIDS. RemoveFromAvailable afterwards takes
// entries out by the same name.
TAllInstalledLanguages::TAllInstalledLanguages() {
  if (platform::keeping_log) platform::AddToLogFile(u"system languages: ");
  const uint32_t user_lcid = platform::UserDefaultLCID();
  for (const platform::TLanguageInfo& language : platform::AllLanguages()) {
    all_LCIDS.push_back(language.lcid);
    const std::u16string name = platform::ShortenedSysLanguageName(platform::LanguageNameOfLCID(language.lcid));
    const bool listed = std::any_of(ListOfAllNames.begin(), ListOfAllNames.end(),
                                    [&](const platform::TMyLangRecHolder& h) { return h.name == name; });
    if (listed) continue;
    platform::TMyLangRecHolder holder;
    holder.name = name;
    // With 0x0C07 (German, Austria) as the user's identifier, the entry made from 0x0407 (German,
    // Germany) gets 0x0C07.
    holder.lcid = platform::SamePrimaryLanguage(user_lcid, language.lcid) ? user_lcid : language.lcid;
    holder.installed = platform::IsValidLocale(language.lcid);
    ListOfAllNames.push_back(std::move(holder));
    if (platform::keeping_log) platform::AddToLogFile(u"\t" + name);
  }
  std::sort(ListOfAllNames.begin(), ListOfAllNames.end(),
            [](const platform::TMyLangRecHolder& a, const platform::TMyLangRecHolder& b) { return a.name < b.name; });
  Modified = false;
}

// For the program's list, a function's static, this runs at normal program end.
TAllInstalledLanguages::~TAllInstalledLanguages() { platform::LogUnitQuit("language_detailsU"); }

void TAllInstalledLanguages::RemoveFromAvailable(const platform::fixed_lang_details_rec32& rec) {
  const std::u16string name = rec.LanguageName();
  const auto found = std::find_if(ListOfAllNames.begin(), ListOfAllNames.end(),
                                  [&](const platform::TMyLangRecHolder& h) { return h.name == name; });
  // The constructor lets a name in once, so one erase is enough; all_LCIDS keeps the identifier.
  if (found != ListOfAllNames.end()) ListOfAllNames.erase(found);
}

TAllInstalledLanguages& AllInstalledLanguages() {
  static TAllInstalledLanguages languages;
  return languages;
}

}  // namespace qm::textinput
