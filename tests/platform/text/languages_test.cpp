// The language table: code pages, locales, fallbacks for identifiers that
// are not listed, and the name routines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <set>
#include <string>

#include "platform/text/code_pages.h"
#include "platform/text/languages.h"

namespace qm::platform {
namespace {

// A language identifier is looked up for its code page, locale name, direction and combining
// marks, and locale names are mapped back to identifiers. One parameterised test runs over listed
// identifiers and over unlisted ones that must fall back. The plain tests then walk the whole
// table, try the spellings of locale names and shorten language names. The last one changes the
// process environment and restores it before it ends.
struct LanguageCase {
  uint32_t lcid;
  uint32_t codePage;
  std::string locale;
  int bidi;
  bool combining;
};

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.lcid; }

class LanguageTable : public ::testing::TestWithParam<LanguageCase> {};

// The four lookups must agree on the same table entry, so an unlisted identifier has to fall back
// in the same way in each of them.
TEST_P(LanguageTable, GivesPageLocaleAndDirection) {
  const LanguageCase& c = GetParam();
  EXPECT_EQ(LCIDToCodePage(c.lcid), c.codePage);
  EXPECT_EQ(LCIDToLocaleName(c.lcid), c.locale);
  EXPECT_EQ(BiDiModeFromLCID(c.lcid), c.bidi);
  EXPECT_EQ(LanguageHasCombiningCharacters(c.lcid), c.combining);
}

INSTANTIATE_TEST_SUITE_P(
    Listed, LanguageTable,
    ::testing::Values(LanguageCase{1033, 1252, "en_US", 0, false},
                    LanguageCase{1053, 1252, "sv_SE", 0, false},
                    LanguageCase{1055, 1254, "tr_TR", 0, false},
                    LanguageCase{1049, 1251, "ru_RU", 0, false},
                    LanguageCase{1041, 932, "ja_JP", 0, false},
                    LanguageCase{2052, 936, "zh_CN", 0, false},
                    LanguageCase{1042, 949, "ko_KR", 0, false},
                    LanguageCase{1028, 950, "zh_TW", 0, false},
                    LanguageCase{1054, 874, "th_TH", 0, true},
                    LanguageCase{1066, 1258, "vi_VN", 0, true},
                    LanguageCase{1025, 1256, "ar_SA", 1, true},
                    LanguageCase{1037, 1255, "he_IL", 1, true},
                    LanguageCase{1081, 65001, "hi_IN", 0, true}));

// The fallback goes by the low ten bits: 0x0C07 + 0x1000 is 0x1C07, whose low bits are 7, the same
// as in German 1031 (0x0407). In the same way 0x3801 gives 1, as Arabic 1025 (0x0401) does.
INSTANTIATE_TEST_SUITE_P(
    NotListed, LanguageTable,
    ::testing::Values(
        // An unlisted region of a listed language takes the language.
        LanguageCase{0x0C07 + 0x1000, 1252, "de_DE", 0, false},
        LanguageCase{0x3801, 1256, "ar_SA", 1, true},
        // Nothing known at all: English, so a damaged file still reads.
        LanguageCase{0, 1252, "en_US", 0, false},
        LanguageCase{0xFFFFFFFF, 1252, "en_US", 0, false}));

TEST(LanguageTable, EveryEntryIsUsable) {
  std::set<uint32_t> seen;
  for (const TLanguageInfo& language : AllLanguages()) {
    // insert reports false in second when the identifier is already there, which catches a
    // duplicate entry.
    EXPECT_TRUE(seen.insert(language.lcid).second) << language.lcid;
    EXPECT_TRUE(IsSupportedCodePage(language.codePage)) << language.lcid;
    // The way back from the locale name must reach the same entry, so two entries cannot share one
    // name.
    EXPECT_EQ(LocaleNameToLCID(language.icuLocale), language.lcid)
        << language.icuLocale;
    EXPECT_TRUE(IsValidLocale(language.lcid));
  }
}

TEST(LanguageTable, LocaleNamesInEveryWritingFindTheirLanguage) {
  EXPECT_EQ(LocaleNameToLCID("de_AT"), 3079u);
  EXPECT_EQ(LocaleNameToLCID("de-AT"), 3079u);
  EXPECT_EQ(LocaleNameToLCID("sv_SE.UTF-8"), 1053u);
  EXPECT_EQ(LocaleNameToLCID("pt_BR.utf8@euro"), 1046u);
  // A region without an entry takes the identifier of de_DE.
  EXPECT_EQ(LocaleNameToLCID("de_LI"), 1031u);
  EXPECT_EQ(LocaleNameToLCID("sr_Cyrl_RS"), 3098u);
  // Without a script in the name, Serbian means the Latin entry, not the Cyrillic one above.
  EXPECT_EQ(LocaleNameToLCID("sr_RS"), 2074u);
  EXPECT_EQ(LocaleNameToLCID("es_ES"), 3082u);
  // Without a collation keyword the modern Spanish order is meant.
  EXPECT_TRUE(SamePrimaryLanguage(LocaleNameToLCID("es"), 3082));
  EXPECT_NE(LocaleNameToLCID("es"), 1034u);
  EXPECT_EQ(LocaleNameToLCID("es_ES@collation=traditional"), 1034u);
  // Zero means that the name gives no language; the default is not put in here.
  EXPECT_EQ(LocaleNameToLCID("C"), 0u);
  EXPECT_EQ(LocaleNameToLCID(""), 0u);
  // The lookups take this identifier for Arabic, but it is not valid, since it is not listed
  // itself.
  EXPECT_FALSE(IsValidLocale(0x3801));
}

TEST(LanguageTable, PrimaryLanguageIsTheLowTenBits) {
  EXPECT_TRUE(SamePrimaryLanguage(1033, 2057));
  EXPECT_TRUE(SamePrimaryLanguage(1034, 3082));
  EXPECT_FALSE(SamePrimaryLanguage(1033, 1031));
  // 1050 is 0x041A and 1051 is 0x041B: neighbouring numbers, but the low ten bits differ.
  EXPECT_FALSE(SamePrimaryLanguage(1050, 1051));
}

TEST(LanguageTable, NamesAreShortenedToTheLanguage) {
  EXPECT_EQ(LanguageNameOfLCID(2057), u"English");
  EXPECT_EQ(ShortenedSysLanguageName(u"English (United Kingdom)"), u"English");
  EXPECT_EQ(ShortenedSysLanguageName(u"Swedish"), u"Swedish");
  EXPECT_EQ(ShortenedSysLanguageName(u""), u"");
}

TEST(LanguageTable, UserLanguageComesFromTheEnvironment) {
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::string saved[3];
  bool had[3];
  // The value is copied before unsetenv, because the pointer from getenv need not stay good after
  // the environment changes. had tells a variable that was unset from one that was set but empty.
  for (int i = 0; i < 3; ++i) {
    const char* value = std::getenv(names[i]);
    had[i] = value != nullptr;
    if (had[i]) saved[i] = value;
    unsetenv(names[i]);
  }
  EXPECT_EQ(UserDefaultLCID(), kDefaultLCID);
  setenv("LANG", "tr_TR.UTF-8", 1);
  EXPECT_EQ(UserDefaultLCID(), 1055u);
  // LC_ALL outranks LANG, so the C locale gives the default although LANG still says Turkish.
  setenv("LC_ALL", "C.UTF-8", 1);
  EXPECT_EQ(UserDefaultLCID(), kDefaultLCID);
  // The checks above are EXPECT, not ASSERT, so a failure cannot skip this restoring and upset
  // later tests.
  for (int i = 0; i < 3; ++i) {
    if (had[i])
      setenv(names[i], saved[i].c_str(), 1);
    else
      unsetenv(names[i]);
  }
}

}  // namespace
}  // namespace qm::platform
