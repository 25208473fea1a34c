// The languages the suite knows, identified as the suite's saved files
// identify them: by a 32-bit language identifier (LCID). One static table
// ties each identifier to its ICU locale, English name, 8-bit code page,
// writing direction and whether its texts use combining marks.
//
// An identifier that is not in the table is treated as its primary language
// (the low 10 bits) when that is listed, and otherwise as US English, so a
// damaged or foreign identifier in a file never stops a run.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qm::platform {

inline constexpr uint32_t kDefaultLCID = 1033;  // English (United States)

struct TLanguageInfo {
  uint32_t lcid;
  const char* icuLocale;    // e.g. "sv_SE", "es_ES@collation=traditional"
  const char* englishName;  // language name without region, e.g. "Swedish"
  uint32_t codePage;        // 8-bit code page; 65001 for Unicode-only scripts
  bool rightToLeft;
  bool hasCombiningCharacters;
};

std::span<const TLanguageInfo> AllLanguages();

// The table entry for lcid, its primary language's entry, or nullptr.
const TLanguageInfo* FindLanguage(uint32_t lcid);
// As FindLanguage, falling back to kDefaultLCID's entry; never null.
const TLanguageInfo& LanguageOrDefault(uint32_t lcid);

// True when lcid (exactly) is in the table.
bool IsValidLocale(uint32_t lcid);

uint32_t LCIDToCodePage(uint32_t lcid);
std::string LCIDToLocaleName(uint32_t lcid);
// The identifier of an ICU or POSIX locale name ("de_AT", "de-AT",
// "de_AT.UTF-8"); the language alone when the region is not listed; 0 when
// the language is unknown.
uint32_t LocaleNameToLCID(std::string_view localeName);

// The user's language from the environment (LC_ALL, LC_MESSAGES, LANG),
// kDefaultLCID when it names none we know.
uint32_t UserDefaultLCID();
// The system's default language: that of LANG, the locale every category
// falls back to whatever the user sets over it; kDefaultLCID when it names
// none we know.
uint32_t SystemDefaultLCID();

bool SamePrimaryLanguage(uint32_t lcid1, uint32_t lcid2);
bool LanguageHasCombiningCharacters(uint32_t lcid);
// 1 for a right-to-left language, 0 otherwise.
int BiDiModeFromLCID(uint32_t lcid);

std::u16string LanguageNameOfLCID(uint32_t lcid);
// "English (United Kingdom)" -> "English": the language without its region.
std::u16string ShortenedSysLanguageName(std::u16string_view name);

// One language offered to the user: its name, the identifier to use for it
// and whether the system can handle it.
struct TMyLangRecHolder {
  std::u16string name;
  uint32_t lcid = kDefaultLCID;
  bool installed = false;
};

}  // namespace qm::platform
