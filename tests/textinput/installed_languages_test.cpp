// The installed-languages list.
#include <gtest/gtest.h>

#include <algorithm>

#include "textinput/installed_languages.h"

namespace qm::textinput {
namespace {

TEST(InstalledLanguages, OneSortedEntryPerLanguageName) {
  TAllInstalledLanguages languages;
  ASSERT_GT(languages.AllLanguagesCount(), 1);
  // Several LCIDs may share one language name, so there can be more LCIDs than names but not
  // fewer.
  EXPECT_GE(languages.all_LCIDS.size(), languages.ListOfAllNames.size());
  const auto& names = languages.ListOfAllNames;
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.name < b.name; }));
  // adjacent_find compares neighbours only, which is enough to find any duplicate because the
  // names are sorted.
  EXPECT_TRUE(std::adjacent_find(names.begin(), names.end(), [](const auto& a, const auto& b) {
                return a.name == b.name;
              }) == names.end());
  EXPECT_FALSE(languages.Modified);
}

TEST(InstalledLanguages, ALanguageCanBeTakenOffTheList) {
  TAllInstalledLanguages languages;
  const int32_t before = languages.AllLanguagesCount();
  platform::fixed_lang_details_rec32 rec;
  // Only the name is set in the record, so the name alone must be enough to find the entry.
  rec.SetLanguageName(languages.ListOfAllNames.front().name);
  languages.RemoveFromAvailable(rec);
  EXPECT_EQ(languages.AllLanguagesCount(), before - 1);
  // Removing an unknown name must leave the list as it was.
  rec.SetLanguageName(u"No Such Language");
  languages.RemoveFromAvailable(rec);
  EXPECT_EQ(languages.AllLanguagesCount(), before - 1);
}

}  // namespace
}  // namespace qm::textinput
