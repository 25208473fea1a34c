// A text read for showing with its words marked finds exactly what its
// word list counts: for each text of the table (encodings told without a
// byte-order mark, a word past the longest length, bytes that are not
// UTF-8 in an Arabic setting, accents typed as separate marks in a
// single-byte page, a word joined across markup, a zero-width
// joiner, character entities of HTML), the places found for a word are as
// many as the word list's frequency of it, each standing where the word
// does in the text shown; and the frequencies counted for the Details
// window are the word list's.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/rt/utf.h"
#include "platform/toolhub/toolhub.h"
#include "platform/text/case_mapping.h"
#include "tests/wordlists/wordlist_test_support.h"
#include "textinput/file_details.h"
#include "wordlists/text_as_counted.h"
#include "wordlists/wordlist_one_text.h"

namespace qm::wordlists::testing {
namespace {

std::string Utf16Bytes(const std::u16string& text, bool big_endian) {
  std::string bytes;
  for (const char16_t c : text) {
    const char low = static_cast<char>(c & 0xFF), high = static_cast<char>(c >> 8);
    bytes += big_endian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

std::string Repeated(const std::string& line, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += line;
  return text;
}

const std::string kLongWord(70, 'q');

struct TCase {
  const char* what;
  std::string bytes;
  std::u16string word;                   // as the word list holds it
  std::vector<std::u16string> shown;     // the text shown at each place, in order
  std::function<void(platform::textsett_rec32&)> settings = [](platform::textsett_rec32&) {};
};

class TextAsCountedTest : public WordlistTest {
protected:
  // The word's frequency in the word list of the text.
  int32_t FrequencyInWordList(const std::string& path, const std::u16string& word) {
    auto holder = NewHolder();
    textinput::TQMFileDetails texts(false, platform::current_tool_var, nullptr);
    EXPECT_TRUE(texts.ToolAddAFile(path));
    int32_t converted = 0;
    EXPECT_TRUE(holder->MakeWordlist(texts, platform::TBatchMode::NotInBatch, platform::list_type::WordList, converted));
    for (const TRow& row : RowsOf(holder->Words()))
      if (row.word == word) return row.f;
    return 0;
  }
};

TEST_F(TextAsCountedTest, ThePlacesOfAWordAreThoseItsWordListCounted) {
  const std::vector<TCase> cases = {
      {"UTF-16 little-endian without a byte-order mark",
       Utf16Bytes(u"the zorblax river, the zorblax water\r\n", false), u"ZORBLAX", {u"zorblax", u"zorblax"}},
      {"UTF-16 big-endian without a byte-order mark", Utf16Bytes(u"the zorblax river, the zorblax water\r\n", true),
       u"ZORBLAX", {u"zorblax", u"zorblax"}},
      {"a word longer than the longest kept, held cut with a +",
       "a " + kLongWord + " b " + kLongWord + "\n", std::u16string(49, u'Q') + u"+",
       {platform::Utf8ToUtf16(kLongWord), platform::Utf8ToUtf16(kLongWord)}},
      {"a word beside bytes that are not UTF-8, in an Arabic setting",
       Repeated(" river water field\n", 7) + " river\xFE\xFF water\n", u"RIVER",
       std::vector<std::u16string>(8, u"river"),
       [](platform::textsett_rec32& t) {
         t.SetLCID(1025);
         t.SetCodePage(1256);
       }},
      {"accents typed as separate marks in a single-byte page, joined to their letters",
       "the ca\xCC river, the ca\xCC water\n", u"C\u00C0", {u"c\u00E0", u"c\u00E0"},
       [](platform::textsett_rec32& t) {
         t.SetLCID(1066);
         t.SetCodePage(1258);
         t.SetRequiresPrecomposed(true);
       }},
      {"a word joined across markup", "alpha delta<b>x</b> delta\n", u"DELTAX", {u"delta<b>x</b>"}},
      {"a zero-width joiner makes another word", platform::Utf16ToUtf8(u"zorblax\u200D zorblax zorblax\n"),
       u"ZORBLAX", {u"zorblax", u"zorblax"}, [](platform::textsett_rec32& t) { t.SetRequiresPrecomposed(true); }},
      {"an apostrophe written as an entity in HTML",
       "<html><body>THAT&#39;S it, IT&#39;S here, WE&#39;VE come; that's all</body></html>\n", u"THAT'S",
       {u"THAT'S", u"that's"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    platform::ResetSettingsToDefaults();
    platform::textsett_rec32 settings = platform::SharedTextSettings();
    c.settings(settings);
    platform::SetTextSettings(settings);
    const std::string path = PathOf("text.txt");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;

    const std::optional<TTextAsCounted> read = TextAsCounted(path, platform::SharedTextSettings(), nullptr);
    ASSERT_TRUE(read.has_value());
    std::vector<std::u16string> shown;
    for (const TCountedPlace& place : read->places)
      if (read->words[static_cast<std::size_t>(place.word)] == c.word)
        shown.push_back(read->text.substr(static_cast<std::size_t>(place.start), static_cast<std::size_t>(place.length)));
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(static_cast<int32_t>(shown.size()), FrequencyInWordList(path, c.word));
    // The Details window counts the same, not regarding case.
    const std::u16string lower = platform::WinLowerCased(c.word, static_cast<uint32_t>(settings.LCID()));
    EXPECT_EQ(WordFrequenciesInText(path, {lower, u"absent"}, platform::SharedTextSettings()), (std::vector<double>{static_cast<double>(shown.size()), 0}));
  }
}

TEST_F(TextAsCountedTest, TheTextShownIsTheTextReadEntitiesAsTheirCharacters) {
  const std::string path = PathOf("page.txt");
  std::ofstream(path, std::ios::binary) << "<html><p>IT&#39;S <i>here</i>\r\nnow</p></html>";
  const std::optional<TTextAsCounted> read = TextAsCounted(path, platform::SharedTextSettings(), nullptr);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->text, u"<html><p>IT'S <i>here</i>\r\nnow</p></html>");
  std::ofstream(PathOf("empty.txt"));
  ASSERT_TRUE(TextAsCounted(PathOf("empty.txt"), platform::SharedTextSettings(), nullptr).has_value());
  EXPECT_TRUE(TextAsCounted(PathOf("empty.txt"), platform::SharedTextSettings(), nullptr)->text.empty());
  EXPECT_FALSE(TextAsCounted(PathOf("missing.txt"), platform::SharedTextSettings(), nullptr).has_value());
}

// A text of many chunks, stopped by its progress after the first: the
// text and places so far stay, and none lies beyond the text kept.
TEST_F(TextAsCountedTest, StoppingKeepsWhatWasReadSoFar) {
  const std::string path = PathOf("long.txt");
  std::ofstream(path, std::ios::binary) << Repeated("alpha beta gamma delta\n", 100000);
  int calls = 0;
  const std::optional<TTextAsCounted> read = TextAsCounted(path, platform::SharedTextSettings(), [&](int64_t, int64_t) { return ++calls < 2; });
  ASSERT_TRUE(read.has_value());
  EXPECT_GT(read->text.size(), 0U);
  EXPECT_LT(read->text.size(), 2300000U);
  ASSERT_FALSE(read->places.empty());
  const TCountedPlace& last = read->places.back();
  EXPECT_LE(static_cast<std::size_t>(last.start + last.length), read->text.size());
}

}  // namespace
}  // namespace qm::wordlists::testing
