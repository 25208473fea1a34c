// A text read in many chunks gives the word list of the same words counted
// in memory, whatever the chunk size and encoding: no word is cut in two
// where a chunk ends, also when a chunk holds no line break at all.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <random>

#include "platform/text/code_pages.h"
#include "tests/wordlists/wordlist_test_support.h"
#include "textinput/file_details.h"

namespace qm::wordlists::testing {
namespace {

enum class TForm { EightBit, Utf8, Utf16, Utf16BigEndian };

struct TBoundaryCase {
  const char* name;
  TForm form;
  bool line_breaks;
};

void PrintTo(const TBoundaryCase& c, std::ostream* os) { *os << c.name; }

struct TVocabularyWord {
  std::u16string text;
  std::u16string listed;  // as the word list (not case sensitive) holds it
};

const TVocabularyWord kVocabulary[] = {
    {u"alpha", u"ALPHA"},           {u"Beta", u"BETA"},
    {u"caf\u00E9", u"CAF\u00C9"},   {u"na\u00EFve", u"NA\u00CFVE"},
    {u"Zo\u00EB", u"ZO\u00CB"},     {u"don't", u"DON'T"},
    {u"well-known", u"WELL-KNOWN"}, {u"extraordinarily", u"EXTRAORDINARILY"},
    {u"a", u"A"},                   {u"gamma", u"GAMMA"}};

struct TGeneratedText {
  std::u16string text;
  std::map<std::u16string, int32_t> counts;
};

// About units characters of words from the vocabulary, separated by one
// space, a comma now and then, and, when asked, a line break now and then.
TGeneratedText Generated(std::size_t units, bool line_breaks) {
  std::mt19937 random(7);
  TGeneratedText g;
  for (int words = 1; g.text.size() < units; ++words) {
    const TVocabularyWord& w = kVocabulary[random() % std::size(kVocabulary)];
    g.text += w.text;
    ++g.counts[w.listed];
    g.text += (line_breaks && words % 97 == 0) ? u"\r\n" : words % 13 == 0 ? u", " : u" ";
  }
  return g;
}

std::string Encoded(const std::u16string& text, TForm form) {
  switch (form) {
    case TForm::EightBit:
      return platform::ConvertedToAnsiString(1252, text);
    case TForm::Utf8:
      return "\xEF\xBB\xBF" + platform::ConvertedToAnsiString(platform::kUTF8CodePage, text);
    case TForm::Utf16:
    case TForm::Utf16BigEndian:
      break;
  }
  const bool big_endian = form == TForm::Utf16BigEndian;
  std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char16_t c : text) {
    const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    bytes.push_back(big_endian ? hi : lo);
    bytes.push_back(big_endian ? lo : hi);
  }
  return bytes;
}

class ChunkBoundaryTest : public WordlistTest, public ::testing::WithParamInterface<TBoundaryCase> {};

TEST_P(ChunkBoundaryTest, WordListIsTheSameWhateverTheChunkSize) {
  const TBoundaryCase& c = GetParam();
  const TGeneratedText g = Generated(40'000, c.line_breaks);
  const std::string path = PathOf("long.txt");
  std::ofstream(path, std::ios::binary) << Encoded(g.text, c.form);
  int32_t tokens = 0;
  for (const auto& [word, n] : g.counts) tokens += n;

  // Odd sizes put the cuts everywhere, also inside UTF-8 and UTF-16
  // characters; the smallest makes a chunk of a few words.
  for (const int64_t chunk_bytes : {61, 257, 1000, 4099, 65536}) {
    auto h = NewHolder();
    h->ReadChunkBytes = chunk_bytes;
    textinput::TQMFileDetails texts(false, platform::current_tool_var, nullptr);
    ASSERT_TRUE(texts.ToolAddAFile(path));
    int32_t converted = 0;
    ASSERT_TRUE(h->MakeWordlist(texts, platform::TBatchMode::NotInBatch, platform::list_type::WordList, converted));
    std::map<std::u16string, int32_t> listed;
    for (const TRow& row : RowsOf(h->Words())) listed[row.word] = row.f;
    EXPECT_EQ(listed, g.counts) << "chunks of " << chunk_bytes << " bytes";
    EXPECT_EQ(h->WordlistSettings.running_words, tokens) << "chunks of " << chunk_bytes << " bytes";
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, ChunkBoundaryTest,
                         ::testing::Values(TBoundaryCase{"EightBitOneLine", TForm::EightBit, false},
                                           TBoundaryCase{"EightBitLines", TForm::EightBit, true},
                                           TBoundaryCase{"Utf8OneLine", TForm::Utf8, false},
                                           TBoundaryCase{"Utf16OneLine", TForm::Utf16, false},
                                           TBoundaryCase{"Utf16Lines", TForm::Utf16, true},
                                           TBoundaryCase{"Utf16BigEndianOneLine", TForm::Utf16BigEndian, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm::wordlists::testing
