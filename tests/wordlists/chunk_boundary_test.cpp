// A text read in many chunks gives the word list of the same words counted
// in memory, whatever the chunk size and encoding: no word is cut in two
// where a chunk ends, also when a chunk holds no line break at all; a word
// longer than a chunk is counted once; and its sentences are those of the
// whole text, also where a chunk ends between a full stop and the word that
// tells whether it ends a sentence; and its encoding is told as the first
// chunk of the usual size tells it.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <random>

#include "platform/rt/utf.h"
#include "platform/text/code_pages.h"
#include "platform/toolhub/toolhub.h"
#include "tests/wordlists/wordlist_test_support.h"
#include "textinput/file_details.h"
#include "textinput/kinds_marks.h"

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

class ChunkedReadingTest : public WordlistTest {
protected:
  // The word list of the text at path, read in chunks of chunk_bytes.
  std::unique_ptr<T_WholeWordlistHolder> ReadInChunks(const std::string& path, int64_t chunk_bytes) {
    auto h = NewHolder();
    h->ReadChunkBytes = chunk_bytes;
    textinput::TQMFileDetails texts(false, platform::current_tool_var, nullptr);
    EXPECT_TRUE(texts.ToolAddAFile(path));
    int32_t converted = 0;
    EXPECT_TRUE(h->MakeWordlist(texts, platform::TBatchMode::NotInBatch, platform::list_type::WordList, converted));
    return h;
  }
};

class ChunkBoundaryTest : public ChunkedReadingTest, public ::testing::WithParamInterface<TBoundaryCase> {};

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
    const auto h = ReadInChunks(path, chunk_bytes);
    std::map<std::u16string, int32_t> listed;
    for (const TRow& row : RowsOf(h->Words())) listed[row.word] = row.f;
    EXPECT_EQ(listed, g.counts) << "chunks of " << chunk_bytes << " bytes";
    EXPECT_EQ(h->WordlistSettings.running_words, tokens) << "chunks of " << chunk_bytes << " bytes";
  }
}

// A run of letters longer than several chunks, with no break in it, is one
// word, listed as a whole reading lists it, in every encoding.
TEST_P(ChunkBoundaryTest, WordLongerThanAChunkIsCountedOnce) {
  const TBoundaryCase& c = GetParam();
  std::u16string text = u"before ";
  for (int k = 0; k < 2'500; ++k) text += u"caf\u00E9";
  text += u" after, end";
  const std::string path = PathOf("long-word.txt");
  std::ofstream(path, std::ios::binary) << Encoded(text, c.form);

  const auto listed = [&](int64_t chunk_bytes) {
    std::map<std::u16string, int32_t> words;
    for (const TRow& row : RowsOf(ReadInChunks(path, chunk_bytes)->Words())) words[row.word] = row.f;
    return words;
  };
  const std::map<std::u16string, int32_t> whole = listed(1 << 20);
  ASSERT_EQ(whole.size(), 4U);
  for (const auto& [word, n] : whole) EXPECT_EQ(n, 1) << platform::Utf16ToUtf8(word);
  for (const int64_t chunk_bytes : {1000, 4099})
    EXPECT_EQ(listed(chunk_bytes), whole) << "chunks of " << chunk_bytes << " bytes";
}

// A text read on one thread is read in chunks smaller than the usual
// size, but told by as many bytes as a first chunk of that size holds: UTF-8
// saved without a signature whose first accented letter comes after the
// first small chunk is read as UTF-8.
TEST_F(ChunkedReadingTest, UnsignedUtf8IsToldByAChunkOfTheUsualSize) {
  std::u16string text;
  while (text.size() < 600'000) text += u"plain words first, ";
  text += u"then caf\u00E9 and na\u00EFve.";
  const std::string path = PathOf("late-accents.txt");
  std::ofstream(path, std::ios::binary) << platform::ConvertedToAnsiString(platform::kUTF8CodePage, text);

  std::map<std::u16string, int32_t> listed;
  for (const TRow& row : RowsOf(ReadInChunks(path, textinput::kChunkBytes)->Words())) listed[row.word] = row.f;
  EXPECT_EQ(listed[u"CAF\u00C9"], 1);
  EXPECT_EQ(listed[u"NA\u00CFVE"], 1);
}

// Sentences of a few words, each closed by a terminator and a capitalised
// word, among full stops that close none: an abbreviation before a
// lower-case word and a decimal point. Line breaks follow terminators of
// both kinds, so that chunks end right after them. The text ends with a
// sentence's end.
struct TSentences {
  std::u16string text;
  int32_t ends = 0;
};

TSentences Sentences(std::size_t units) {
  static const std::u16string kLowerCase[] = {u"alpha", u"caf\u00E9", u"\u00E9clair", u"na\u00EFve", u"gamma"};
  static const std::u16string kCapitalised[] = {u"Beta", u"\u00C9lan", u"Zo\u00EB", u"Delta"};
  static const std::u16string kEnds[] = {u". ", u"? ", u"!\r\n", u".\r\n", u". <b>", u".\r\n\r\n"};
  static const std::u16string kNoEnds[] = {u" etc. ", u" etc.\r\n", u" e.g.\r\n<i>", u" 3.5 "};
  std::mt19937 random(11);
  TSentences s;
  while (s.text.size() < units) {
    s.text += kCapitalised[random() % std::size(kCapitalised)];
    for (std::size_t words = random() % 6; words > 0; --words) {
      s.text += random() % 4 == 0 ? kNoEnds[random() % std::size(kNoEnds)] : u" ";
      s.text += kLowerCase[random() % std::size(kLowerCase)];
    }
    s.text += kEnds[random() % std::size(kEnds)];
    ++s.ends;
  }
  s.text += u"Omega.";
  ++s.ends;
  return s;
}

class ChunkSentencesTest : public ChunkedReadingTest, public ::testing::WithParamInterface<TForm> {};

TEST_P(ChunkSentencesTest, SentencesAreTheSameWhateverTheChunkSize) {
  const TSentences g = Sentences(20'000);
  const std::string path = PathOf("sentences.txt");
  std::ofstream(path, std::ios::binary) << Encoded(g.text, GetParam());
  platform::textsett_rec32 shared;
  platform::GetTextSettings(shared);
  const platform::textsett_rec32 before = shared;
  shared.SetMarkerAutomatic(textinput::kSentenceMarker, true);
  platform::SetTextSettings(shared);

  const auto sentences = [&](int64_t chunk_bytes) {
    return ReadInChunks(path, chunk_bytes)->Stats().Overall_stats.sentences;
  };
  const platform::TCountMeanSD whole = sentences(1 << 20);
  EXPECT_EQ(whole.count, g.ends);
  for (const int64_t chunk_bytes : {61, 257, 1000, 4099}) {
    const platform::TCountMeanSD chunked = sentences(chunk_bytes);
    EXPECT_EQ(chunked.count, whole.count) << "chunks of " << chunk_bytes << " bytes";
    EXPECT_FLOAT_EQ(chunked.mean, whole.mean) << "chunks of " << chunk_bytes << " bytes";
  }
  platform::SetTextSettings(before);
}

INSTANTIATE_TEST_SUITE_P(Forms, ChunkBoundaryTest,
                         ::testing::Values(TBoundaryCase{"EightBitOneLine", TForm::EightBit, false},
                                           TBoundaryCase{"EightBitLines", TForm::EightBit, true},
                                           TBoundaryCase{"Utf8OneLine", TForm::Utf8, false},
                                           TBoundaryCase{"Utf16OneLine", TForm::Utf16, false},
                                           TBoundaryCase{"Utf16Lines", TForm::Utf16, true},
                                           TBoundaryCase{"Utf16BigEndianOneLine", TForm::Utf16BigEndian, false}),
                         [](const auto& info) { return std::string(info.param.name); });

std::string FormName(const ::testing::TestParamInfo<TForm>& info) {
  static const char* const kNames[] = {"EightBit", "Utf8", "Utf16", "Utf16BigEndian"};
  return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Forms, ChunkSentencesTest,
                         ::testing::Values(TForm::EightBit, TForm::Utf8, TForm::Utf16, TForm::Utf16BigEndian),
                         FormName);

}  // namespace
}  // namespace qm::wordlists::testing
