// The text settings a key-word list's texts are read with: the word list's
// own while the run that made the list lasts; of a list read from a file,
// the shared ones with the word list's language block and the numbers
// setting the key words show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keywords/kw_texts_reading.h"
#include "platform/toolhub/toolhub.h"
#include "tests/keywords/kw_test_support.h"

namespace qm::keywords::testing {
namespace {

class KWTextsReadingTest : public KeywordsTest {
protected:
  void SetUp() override {
    KeywordsTest::SetUp();
    platform::textsett_rec32 shared = platform::SharedTextSettings();
    shared.SetHyphensSeparateWords(false);
    shared.SetNumbersIncluded(false);
    shared.SetTagsTreatment(1);
    platform::SetTextSettings(shared);
  }

  // A list as read from a file: its settings' language block is the word
  // list's, hyphens separating words.
  std::unique_ptr<TKeyWordList> ListOf(const std::vector<std::u16string>& words) {
    auto kws = NewList();
    std::vector<TKeyWordRow> rows;
    for (const std::u16string& word : words) rows.push_back(KW(word, 10.0f));
    Fill(*kws, rows);
    platform::textsett_rec32 made_with = platform::SharedTextSettings();
    made_with.SetHyphensSeparateWords(true);
    kws->Settings.SetLanguageBlock(made_with.LanguageBlock());
    return kws;
  }
};

TEST_F(KWTextsReadingTest, AListReadFromAFileTakesWhatItKeepsOfTheWordListsSettings) {
  struct TCase {
    const char* key_words_are;
    std::vector<std::u16string> words;
    bool numbers_included;
  };
  const TCase cases[] = {
      {"words and the numbers' word", {u"ENDIAN", u"#"}, false},
      {"words and a number", {u"ENDIAN", u"1999"}, true},
      {"words and a word holding a digit", {u"A4", u"ENDIAN"}, true},
      {"words alone: the setting in use", {u"ENDIAN"}, false},
  };
  for (const TCase& c : cases) {
    const platform::textsett_rec32 read = TextSettingsOfTheTexts(*ListOf(c.words));
    EXPECT_TRUE(read.HyphensSeparateWords()) << c.key_words_are;
    EXPECT_EQ(read.NumbersIncluded(), c.numbers_included) << c.key_words_are;
    EXPECT_EQ(read.TagsTreatment(), 1) << c.key_words_are;
  }
}

TEST_F(KWTextsReadingTest, AListMadeInThisRunTakesTheWordListsOwnUntilItIsReadAgain) {
  auto kws = ListOf({u"ENDIAN"});
  platform::textsett_rec32 made_with = platform::SharedTextSettings();
  made_with.SetNumbersIncluded(true);
  made_with.SetTagsTreatment(2);
  kws->WordListTextSettings = made_with;
  EXPECT_EQ(TextSettingsOfTheTexts(*kws).bytes, made_with.bytes);

  platform::TMemoryStream stream;
  ASSERT_TRUE(kws->SaveToStream(stream));
  ASSERT_TRUE(stream.Seek(0));
  ASSERT_TRUE(kws->ReadFromStream(stream));
  EXPECT_FALSE(kws->WordListTextSettings.has_value());
  EXPECT_EQ(TextSettingsOfTheTexts(*kws).TagsTreatment(), 1);
}

}  // namespace
}  // namespace qm::keywords::testing
