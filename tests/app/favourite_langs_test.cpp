// Favourite languages: the list's own rules, and its settings file written
// and read back, with the defaults a short or odd file falls back on.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/favourite_langs.h"
#include "tests/app/app_test_folder.h"

namespace qm::app {
namespace {

// Checks the list of favourite languages in memory and through its settings file, on records built
// by Language. The fixture writes small files by hand, reads saved ones back as text and lists the
// names in their present order. The custom sort strings are reached through the class and not
// through one list, so a test that sets them or reads a file changes them for other lists too; a
// record holds just a number that picks one of them.
fixed_lang_details_rec32 Language(const std::u16string& name, int32_t lcid, uint8_t preference = lp_available) {
  fixed_lang_details_rec32 rec;
  rec.SetLanguageName(name);
  rec.SetLCID(lcid);
  SetLanguagePreference(rec, preference);
  return rec;
}

class FavouriteLangsTest : public testing::AppFolderTest {
protected:
  void TearDown() override {
    fLangs.Clear();
    AppFolderTest::TearDown();
  }

  std::string Write(const std::string& text) const {
    const std::string path = PathOf("favourites.ini");
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // its path is handed back.
    std::ofstream(path) << text;
    return path;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::vector<std::u16string> Names() const {
    std::vector<std::u16string> names;
    for (int32_t i = 0; i < fLangs.Count(); ++i) names.push_back(fLangs.GetRecord(i).LanguageName());
    return names;
  }

  TFavouriteLangs fLangs;
};

TEST_F(FavouriteLangsTest, NamesAreFoundRegardlessOfCaseAndAddedOnce) {
  fLangs.AddToFavourites(Language(u"Swedish", 1053));
  fLangs.AddToFavourites(Language(u"\u00C9we", 1));
  // Equal to the first name but for case, so it is dropped although its LCID differs.
  fLangs.AddToFavourites(Language(u"SWEDISH", 2));
  EXPECT_EQ(fLangs.Count(), 2);
  // A letter outside ASCII, so the comparison must fold more than a to z.
  EXPECT_EQ(fLangs.IndexOf(u"\u00E9WE"), 1);
  EXPECT_EQ(fLangs.IndexOf(u"Danish"), -1);
  EXPECT_EQ(fLangs.GetNamesOfAllLanguages(), u"Swedish\t\u00C9we");
  // Index 2 is one past the last of two records: the answer is an empty record, and a preference
  // of 0 for -1, not a failure.
  EXPECT_EQ(fLangs.GetRecord(2), fixed_lang_details_rec32{});
  EXPECT_EQ(fLangs.GetPreference(-1), 0);
}

TEST_F(FavouriteLangsTest, TheCurrentLanguageFollowsLcidPreferenceAndRemovals) {
  fLangs.Add(Language(u"Danish", 1030));
  fLangs.Add(Language(u"French", 1036, lp_main));
  fLangs.Add(Language(u"German", 1031, lp_main));
  // French and German are both marked as main; the first of them wins, hence index 1.
  fLangs.SetCurrentNumToPreferred();
  EXPECT_EQ(fLangs.CurrentLangNum(), 1);
  fLangs.MatchCurrentLangNumToLCID(1031);
  EXPECT_EQ(fLangs.CurrentLangNum(), 2);
  // An LCID that is not in the list leaves the current language where it was.
  fLangs.MatchCurrentLangNumToLCID(9999);
  EXPECT_EQ(fLangs.CurrentLangNum(), 2);

  // The name alone decides, in any case: LCID 0 here does not match Danish's 1030.
  fLangs.RemoveFromFavourites(Language(u"danish", 0));
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"French", u"German"}));
  EXPECT_EQ(fLangs.CurrentLangNum(), 0);  // it stood past the end
  fLangs.Delete(5);
  EXPECT_EQ(fLangs.CurrentLangNum(), 0);
  // Deletes French, the current language. The index drops from 0 to -1 although German is still in
  // the list.
  fLangs.Delete(0);
  EXPECT_EQ(fLangs.CurrentLangNum(), -1);
  // Add puts Danish after German without sorting, so German, marked as main, is found at 0.
  fLangs.Add(Language(u"Danish", 1030));
  fLangs.SetCurrentNumToPreferred();
  EXPECT_EQ(fLangs.CurrentLangNum(), 0);
  // Removing the current language this way keeps index 0, which now means Danish; -1 comes when
  // the list is empty.
  fLangs.RemoveFromFavourites(Language(u"German", 0));
  EXPECT_EQ(fLangs.CurrentLangNum(), 0);
  fLangs.RemoveFromFavourites(Language(u"Danish", 0));
  EXPECT_EQ(fLangs.CurrentLangNum(), -1);
}

TEST_F(FavouriteLangsTest, TheFileKeepsEveryFieldAndOnlyTheSortStringsThatExist) {
  fixed_lang_details_rec32 own = Language(u"Scots", 2057, lp_alternative);
  SetCustomLanguage(own, true);
  own.SetHyphensSeparateWords(true);
  own.SetCodePage(1250);
  SetDosCodePage(own, 852);
  // In the file the blank and the backslash become four-digit hex codes, \0020 and \005C, while
  // the apostrophe and the middle dot stand as they are. The backslash has to be coded because it
  // opens a code itself.
  own.SetWordSymbols(u" \\'\u00B7");
  own.SetSymbolsAllowedAtStart(true);
  platform::TTypefaceRec typeface;
  typeface.SetFaceName(u"DejaVu Sans");
  typeface.SetCharset(238);
  typeface.SetPointSize(12);
  own.SetTypeface(typeface);
  TFavouriteLangs::CustomSortStrings() = {u"a b ch d"};
  // Counts from 1: 1 picks the first sort string and 0 means none, so with one string in the list
  // the 7 below points past its end.
  own.SetCustomSortCount(1);
  fLangs.Add(own);
  fixed_lang_details_rec32 english = Language(u"English", 1033, lp_main);
  english.SetSymbolsAllowedAtEnd(true);
  english.SetCustomSortCount(7);  // beyond the sort strings: not written
  english.SetCodePage(1252);
  SetDosCodePage(english, 850);
  fLangs.Add(english);

  const std::string path = PathOf("favourites.ini");
  ASSERT_TRUE(fLangs.SaveAllFavouritesToFile(path));
  // A language of the user's own gets a numbered section, the other one a section with its own
  // name. The sort string line appears for Scots alone.
  EXPECT_EQ(Read(path),
            "[Custom Language 1]\n"
            "language name=Scots\n"
            "sort as in=2057\n"
            "preference=alternative language\n"
            "hyphen breaks word=1\n"
            "Windows codepage=1250\n"
            "Dos codepage=852\n"
            "font name=DejaVu Sans\n"
            "font character set=238\n"
            "font size=12\n"
            "extra ANSI symbols within a word=\\0020\\005C'\u00B7\n"
            "allow extra symbols at start of word=1\n"
            "allow extra symbols at end of word=0\n"
            "custom sort string=a b ch d\n"
            "[English]\n"
            "language name=English\n"
            "sort as in=1033\n"
            "preference=main language\n"
            "hyphen breaks word=0\n"
            "Windows codepage=1252\n"
            "Dos codepage=850\n"
            "font name=\n"
            "font character set=0\n"
            "font size=0\n"
            "extra ANSI symbols within a word=\n"
            "allow extra symbols at start of word=0\n"
            "allow extra symbols at end of word=1\n");

  TFavouriteLangs read;
  // Reading sorts by name, so English, saved second, comes back as record 0 and Scots as record 1.
  ASSERT_TRUE(read.ReadAllFavouritesFromFile(path, {u"German", u"English"}));
  ASSERT_EQ(read.Count(), 2);
  // The 7 was not written, so the record read back has 0; the expected one is adjusted before
  // comparing.
  english.SetCustomSortCount(0);
  EXPECT_EQ(read.GetRecord(0), english);
  EXPECT_EQ(read.GetRecord(1), own);
  EXPECT_EQ(read.CurrentLangNum(), 0);
  // The string was already in the shared list before the read, and must not be there twice after
  // it.
  EXPECT_EQ(TFavouriteLangs::CustomSortStrings(), std::vector<std::u16string>{u"a b ch d"});
}

TEST_F(FavouriteLangsTest, ReadingKeepsTheFirstOfTwoEqualNamesAndSortsByName) {
  const std::string path = Write(
      "[Custom Language 1]\nlanguage name=welsh\ncustom sort string=  ll  \n"
      "[Custom Language 2]\nlanguage name=Welsh\nsort as in=7\n"
      "[Custom Language 3]\nlanguage name=Breton\npreference=main language\n"
      "[Zulu]\nlanguage name=Zulu\npreference=something else\n");
  ASSERT_TRUE(fLangs.ReadAllFavouritesFromFile(path, {u"Zulu", u"Xhosa"}));
  // Sorted regardless of case: by plain character codes the small "w" would come after "Zulu".
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Breton", u"welsh", u"Zulu"}));
  // Breton is the main language and stood third in the file, so the current index must fit the
  // sorted order.
  EXPECT_EQ(fLangs.CurrentLangNum(), 0);
  // The second Welsh had 7 here; 0 shows that nothing of the dropped section was merged into the
  // first.
  EXPECT_EQ(fLangs.GetRecord(1).LCID(), 0);
  EXPECT_EQ(fLangs.GetRecord(1).CustomSortCount(), 1);
  EXPECT_EQ(TFavouriteLangs::CustomSortStrings(), std::vector<std::u16string>{u"ll"});

  // A section named after its language is not one of the user's own; the
  // rest falls back on the defaults.
  const fixed_lang_details_rec32 zulu = fLangs.GetRecord(2);
  EXPECT_FALSE(IsCustomLanguage(zulu));
  EXPECT_TRUE(IsCustomLanguage(fLangs.GetRecord(0)));
  // A preference text it does not know counts as merely available.
  EXPECT_EQ(LanguagePreference(zulu), lp_available);
  EXPECT_EQ(zulu.CodePage(), 1252);
  EXPECT_EQ(DosCodePage(zulu), 850);
  EXPECT_EQ(zulu.Typeface().FaceName(), u"Tahoma");
  EXPECT_EQ(zulu.Typeface().PointSize(), 10);
  EXPECT_EQ(zulu.CustomSortCount(), 0);
}

TEST_F(FavouriteLangsTest, AMissingFileLeavesTheListAsItWas) {
  fLangs.Add(Language(u"Danish", 1030));
  fLangs.SetCurrentLangNum(0);
  EXPECT_FALSE(fLangs.ReadAllFavouritesFromFile(PathOf("none.ini"), {u"Danish"}));
  EXPECT_EQ(Names(), std::vector<std::u16string>{u"Danish"});
  EXPECT_EQ(fLangs.CurrentLangNum(), 0);
}

TEST_F(FavouriteLangsTest, ALongNameKeepsItsFirstFiftyCharacters) {
  const std::string path = Write("[Custom Language 1]\nlanguage name=" + std::string(60, 'x') + "\n");
  ASSERT_TRUE(fLangs.ReadAllFavouritesFromFile(path, {}));
  EXPECT_EQ(fLangs.GetRecord(0).LanguageName(), std::u16string(50, u'x'));
}

}  // namespace
}  // namespace qm::app
