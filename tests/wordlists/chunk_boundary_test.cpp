// A text read in many chunks gives the word list of the same words counted
// in memory, whatever the chunk size and encoding: no word is cut in two
// where a chunk ends, also when a chunk holds no line break at all; a word
// longer than a chunk is counted once; and its sentences are those of the
// whole text, also where a chunk ends between a full stop and the word that
// tells whether it ends a sentence; and its encoding is told as the first
// chunk of the usual size tells it. A text with no blank for many chunks,
// its words parted by punctuation alone, loses no word where a chunk ends;
// and texts of numbers, entities and tags without blanks or over lines
// give the words of their whole reading at every chunk size and on any
// number of threads.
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
#include "wordlists/wordlist_one_text.h"

namespace qm::wordlists::testing {
namespace {

enum class TForm { EightBit, Utf8, Utf8Unsigned, Utf16, Utf16BigEndian };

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
    case TForm::Utf8Unsigned:
      return platform::ConvertedToAnsiString(platform::kUTF8CodePage, text);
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
  // The word list of the texts at paths, read on threads threads in
  // chunks of chunk_bytes.
  std::unique_ptr<T_WholeWordlistHolder> ReadInChunks(const std::vector<std::string>& paths, int64_t chunk_bytes,
                                                      int32_t threads) {
    auto h = NewHolder();
    h->ReadChunkBytes = chunk_bytes;
    h->ReadingThreads = threads;
    textinput::TQMFileDetails texts(false, platform::current_tool_var, nullptr);
    for (const std::string& path : paths) EXPECT_TRUE(texts.ToolAddAFile(path));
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

// A run of words with no blank between them, each followed by punctuation
// (as Chinese and Japanese are written, or words joined by commas), many
// chunks long, between "start " and " end start end".
struct TRunCase {
  const char* name;
  std::u16string repeated;  // a word and the punctuation after it
  std::u16string listed;    // the word as the word list holds it
  TForm form;
};

void PrintTo(const TRunCase& c, std::ostream* os) { *os << c.name; }

class RunWithoutBlanksTest : public ChunkedReadingTest, public ::testing::WithParamInterface<TRunCase> {};

// Every word of the run is counted once, as often as the text holds it,
// wherever a chunk ends: read alone, read ahead (helpers finding each
// chunk's words in parts), or as one of two texts read on workers. Chunk
// sizes one byte apart end the first chunk at every byte of a character
// and right after a word or its punctuation.
TEST_P(RunWithoutBlanksTest, EveryWordIsCountedOnceWhereverAChunkEnds) {
  const TRunCase& c = GetParam();
  constexpr int32_t kRepeats = 1000;
  std::u16string text = u"start ";
  for (int32_t i = 0; i < kRepeats; ++i) text += c.repeated;
  text += u" end start end\n";
  std::vector<std::string> paths;
  for (const char* name : {"run-1.txt", "run-2.txt"}) {
    paths.push_back(PathOf(name));
    std::ofstream(paths.back(), std::ios::binary) << Encoded(text, c.form);
  }
  struct TReading {
    const char* how;
    int32_t threads;
    std::size_t texts;
  };
  for (const TReading& r : {TReading{"alone", 1, 1}, TReading{"read ahead", 4, 1}, TReading{"on workers", 4, 2}}) {
    const auto texts = static_cast<int32_t>(r.texts);
    const std::map<std::u16string, int32_t> counted = {
        {u"START", 2 * texts}, {u"END", 2 * texts}, {c.listed, kRepeats * texts}};
    for (const int64_t chunk_bytes : {61, 62, 63, 64, 65, 66, 67, 68, 1000}) {
      const auto h = ReadInChunks(std::vector<std::string>(paths.begin(), paths.begin() + r.texts), chunk_bytes,
                                  r.threads);
      std::map<std::u16string, int32_t> listed;
      for (const TRow& row : RowsOf(h->Words())) listed[row.word] = row.f;
      EXPECT_EQ(listed, counted) << r.how << ", chunks of " << chunk_bytes << " bytes";
      EXPECT_EQ(h->WordlistSettings.running_words, (kRepeats + 4) * texts)
          << r.how << ", chunks of " << chunk_bytes << " bytes";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RunWithoutBlanksTest,
    ::testing::Values(TRunCase{"CommasEightBit", u"a,", u"A", TForm::EightBit},
                      TRunCase{"CommasUtf16", u"a,", u"A", TForm::Utf16},
                      TRunCase{"CommasUtf16BigEndian", u"a,", u"A", TForm::Utf16BigEndian},
                      TRunCase{"EuroSignsEightBit", u"a\u20AC", u"A", TForm::EightBit},
                      TRunCase{"EuroSignsUtf8Unsigned", u"a\u20AC", u"A", TForm::Utf8Unsigned},
                      TRunCase{"TwoByteLettersUtf8", u"\u00E9,", u"\u00C9", TForm::Utf8},
                      TRunCase{"TwoByteLettersEightBit", u"\u00E9,", u"\u00C9", TForm::EightBit},
                      TRunCase{"ChineseUtf8Unsigned", u"\u6F22\u3001", u"\u6F22", TForm::Utf8Unsigned},
                      TRunCase{"ChineseWordsOfTwoUtf16", u"\u6F22\u5B57\u3001", u"\u6F22\u5B57", TForm::Utf16},
                      TRunCase{"FourByteLettersUtf8", u"\U00020000\u3001", u"\U00020000", TForm::Utf8},
                      TRunCase{"FourByteLettersUtf16", u"\U00020000\u3001", u"\U00020000", TForm::Utf16}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs without a blank whose punctuation the reading may join into words
// or sentences: an apostrophe inside a word, a hyphen, a comma and a full
// stop inside a number, a full stop or a question mark before a digit,
// markup around letters. Read in chunks, they give the words and sentences
// of the text read whole.
TEST_F(ChunkedReadingTest, RunsWhosePunctuationJoinsReadAsTheWholeTextReadsThem) {
  struct TJoinCase {
    const char* name;
    std::u16string repeated;
  };
  const TJoinCase cases[] = {{"apostrophes inside words", u"don't,"},
                             {"hyphens inside words", u"well-known;"},
                             {"numbers", u"1,000.5;"},
                             {"terminators before digits", u"Go.2?3!Up."},
                             {"markup around letters", u"<b>x</b>y,"}};
  platform::textsett_rec32 shared;
  platform::GetTextSettings(shared);
  const platform::textsett_rec32 before = shared;
  shared.SetMarkerAutomatic(textinput::kSentenceMarker, true);
  shared.SetMiddleCharsInNumbers(true);
  shared.SetNumbersIncluded(true);
  platform::SetTextSettings(shared);
  for (const TJoinCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::u16string text = u"Start ";
    for (int32_t i = 0; i < 1000; ++i) text += c.repeated;
    text += u" end.\n";
    const std::string path = PathOf("joined.txt");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << Encoded(text, TForm::EightBit);
    const auto read = [&](int64_t chunk_bytes) {
      const auto h = ReadInChunks(path, chunk_bytes);
      std::map<std::u16string, int32_t> listed;
      for (const TRow& row : RowsOf(h->Words())) listed[row.word] = row.f;
      return std::pair{listed, h->Stats().Overall_stats.sentences.count};
    };
    const auto whole = read(1 << 20);
    for (int64_t chunk_bytes = 61; chunk_bytes <= 72; ++chunk_bytes)
      EXPECT_EQ(read(chunk_bytes), whole) << "chunks of " << chunk_bytes << " bytes";
  }
  platform::SetTextSettings(before);
}

// A text whose reading forms words, numbers, entities and tags over
// punctuation, markup and line breaks, or with no blank for long: prefix,
// repeated some times, suffix; in a UTF-8 text, stray bytes that are not
// UTF-8 may stand after the first half of the repeats.
struct TWholeReadingCase {
  const char* name;
  std::u16string prefix;
  std::u16string repeated;
  std::u16string suffix;
  TForm form;
  std::string stray = {};
};

void PrintTo(const TWholeReadingCase& c, std::ostream* os) { *os << c.name; }

std::u16string TextOf(const TWholeReadingCase& c, std::size_t repeats) {
  std::u16string text = c.prefix;
  for (std::size_t i = 0; i < repeats; ++i) text += c.repeated;
  return text + c.suffix;
}

// The bytes of the text of repeats, with the case's stray bytes.
std::string BytesOf(const TWholeReadingCase& c, std::size_t repeats) {
  std::string bytes = Encoded(TextOf(c, repeats), c.form);
  if (!c.stray.empty()) {
    TWholeReadingCase first_half = c;
    first_half.suffix.clear();
    bytes.insert(Encoded(TextOf(first_half, repeats / 2), c.form).size(), c.stray);
  }
  return bytes;
}

class WholeReadingTest : public ChunkedReadingTest, public ::testing::WithParamInterface<TWholeReadingCase> {
protected:
  // The words of the text at path and its running words, read in chunks
  // of chunk_bytes on threads threads (0: as many as the machine has).
  std::pair<std::map<std::u16string, int32_t>, int32_t> Read(const std::string& path, int64_t chunk_bytes,
                                                              int32_t threads) {
    const auto h = ReadInChunks(std::vector<std::string>{path}, chunk_bytes, threads);
    std::map<std::u16string, int32_t> listed;
    for (const TRow& row : RowsOf(h->Words())) listed[row.word] = row.f;
    return {listed, h->WordlistSettings.running_words};
  }
  // Numbers counted as words, or not.
  void CountNumbers(bool numbers) {
    platform::textsett_rec32 shared;
    platform::GetTextSettings(shared);
    shared.SetNumbersIncluded(numbers);
    platform::SetTextSettings(shared);
  }
  void SetUp() override {
    ChunkedReadingTest::SetUp();
    platform::GetTextSettings(fSettingsBefore);
  }
  void TearDown() override {
    platform::SetTextSettings(fSettingsBefore);
    ChunkedReadingTest::TearDown();
  }
  platform::textsett_rec32 fSettingsBefore;
};

// Whatever the chunk size and the threads, the words are those of the
// text read whole: chunk sizes a byte apart end chunks at every place of
// a character, a number, an entity or a tag.
TEST_P(WholeReadingTest, WordsAreTheWholeReadingsWhereverAChunkEnds) {
  const TWholeReadingCase& c = GetParam();
  const std::string path = PathOf("text.txt");
  std::ofstream(path, std::ios::binary) << BytesOf(c, 1500);
  for (const bool numbers : {true, false}) {
    CountNumbers(numbers);
    const auto whole = Read(path, 1 << 30, 1);
    EXPECT_FALSE(whole.first.empty());
    for (const int32_t threads : {1, 3, 0})
      for (const int64_t chunk_bytes : {61, 62, 63, 64, 257, 1000, 4099})
        EXPECT_EQ(Read(path, chunk_bytes, threads), whole)
            << "numbers " << numbers << ", " << threads << " threads, chunks of " << chunk_bytes << " bytes";
  }
}

// At the sizes the readers use: 256 KiB read alone, a megabyte read ahead,
// two on workers.
TEST_P(WholeReadingTest, WordsAreTheWholeReadingsInTheReadersChunks) {
  const TWholeReadingCase& c = GetParam();
  CountNumbers(true);
  const std::string path = PathOf("long.txt");
  const std::size_t once = Encoded(TextOf(c, 2), c.form).size() - Encoded(TextOf(c, 1), c.form).size();
  std::ofstream(path, std::ios::binary) << BytesOf(c, (textinput::kChunkBytes + 4096) / once);
  const auto whole = Read(path, 1 << 30, 0);
  for (const int32_t threads : {1, 3, 0})
    EXPECT_EQ(Read(path, textinput::kChunkBytes, threads), whole) << threads << " threads";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, WholeReadingTest,
    ::testing::Values(
        TWholeReadingCase{"NumbersPartedByCommas", u"start ", u"1,", u" end start end", TForm::EightBit},
        TWholeReadingCase{"NumbersPartedByFullStops", u"start ", u"1.", u" end start end", TForm::EightBit},
        TWholeReadingCase{"NumbersPartedByHyphens", u"start ", u"1-", u" end start end", TForm::EightBit},
        TWholeReadingCase{"NumbersPartedByApostrophes", u"start ", u"1'", u" end start end", TForm::EightBit},
        TWholeReadingCase{"NumbersEndingSentences", u"start ", u"12!", u" end start end", TForm::EightBit},
        TWholeReadingCase{"ArabicIndicDigits", u"start ", u"\u0661,", u" end start end", TForm::Utf8Unsigned},
        TWholeReadingCase{"DevanagariDigits", u"start ", u"\u0967,", u" end start end", TForm::Utf8},
        TWholeReadingCase{"IdeographicFullStops", u"start ", u"1\u3002", u" end start end", TForm::Utf8},
        TWholeReadingCase{"FullWidthFullStops", u"start ", u"1\uFF0E", u" end start end", TForm::Utf16},
        TWholeReadingCase{"ChineseUtf8", u"", u"\u6F22\u3001", u"", TForm::Utf8Unsigned},
        TWholeReadingCase{"ChineseUtf16BigEndian", u"", u"\u6F22\u5B57\u3001", u"", TForm::Utf16BigEndian},
        TWholeReadingCase{"WordLongerThanAChunk", u"before ", u"caf\u00E9", u" after, end", TForm::Utf8},
        TWholeReadingCase{"HtmlSemicolons", u"<html><body>", u"a;", u"</body></html>", TForm::EightBit},
        TWholeReadingCase{"HtmlAmpersands", u"<html><body>", u"ab&", u"</body></html>", TForm::EightBit},
        TWholeReadingCase{"HtmlEntities", u"<html><body>\n", u"x&lt;b&gt;y&#233;z&#32;w&#10;v&amp;", u"</body></html>",
                          TForm::Utf8Unsigned},
        TWholeReadingCase{"TagsOverTwoLines", u"", u"kludge <tag\nhidden> ", u"", TForm::EightBit},
        TWholeReadingCase{"TagsOverTwoLinesUtf16", u"", u"kludge <tag\r\nhidden> ", u"", TForm::Utf16},
        TWholeReadingCase{"MarkupAroundLetters", u"Start ", u"<b>x</b>y,", u" end.\n", TForm::EightBit},
        TWholeReadingCase{"HtmlTagsWithoutBlanksBetween", u"<html><body>", u"<a href=\"#\">ab</a>,", u"</body></html>",
                          TForm::EightBit},
        TWholeReadingCase{"Utf8WithAStrayByteLine", u"", u"f\u00FCr gr\u00F6\u00DFe\n", u"", TForm::Utf8Unsigned,
                          "\xFF\n"},
        TWholeReadingCase{"Utf8WithAStrayByteInARun", u"start ", u"f\u00FCr,gr\u00F6\u00DFe;", u" end",
                          TForm::Utf8Unsigned, "\xFF"},
        TWholeReadingCase{"Utf8WithABrokenCharacter", u"", u"\u6F22\u5B57\u3001", u"", TForm::Utf8, "\xE6\xBC"},
        TWholeReadingCase{"HtmlUtf8WithAStrayByte", u"<html><body>", u"<i>caf\u00E9</i>;&amp;", u"</body></html>",
                          TForm::Utf8Unsigned, "\xFF"}),
    [](const auto& info) { return std::string(info.param.name); });

// A UTF-8 text with one line of a byte that is not UTF-8 halfway through
// is UTF-8 throughout: every word of it is counted as the independent
// count has it, whatever the chunks and threads; the byte is a character
// of its own.
TEST_F(ChunkedReadingTest, AByteThatIsNotUtf8LeavesTheRestUtf8) {
  constexpr int32_t kLines = 40'000;
  std::string bytes;
  for (int32_t i = 0; i < kLines; ++i) {
    bytes += platform::Utf16ToUtf8(u"f\u00FCr gr\u00F6\u00DFe\n");
    if (i == kLines / 2) bytes += "\xFF\n";
  }
  const std::string path = PathOf("bad.txt");
  std::ofstream(path, std::ios::binary) << bytes;
  for (const int32_t threads : {1, 3, 8})
    for (const int64_t chunk_bytes : {int64_t{4099}, int64_t{65536}, textinput::kChunkBytes}) {
      const auto h = ReadInChunks(std::vector<std::string>{path}, chunk_bytes, threads);
      std::map<std::u16string, int32_t> listed;
      for (const TRow& row : RowsOf(h->Words())) listed[row.word] = row.f;
      EXPECT_EQ(listed[u"F\u00DCR"], kLines) << threads << " threads, chunks of " << chunk_bytes << " bytes";
      EXPECT_EQ(listed.size(), 2U) << threads << " threads, chunks of " << chunk_bytes << " bytes";
      EXPECT_EQ(h->WordlistSettings.running_words, 2 * kLines);
    }
  // The Details viewer counts the text's words as its word list does.
  EXPECT_EQ(WordFrequenciesInText(path, {u"f\u00FCr"}, platform::SharedTextSettings()),
            std::vector<double>{kLines});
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
  static const char* const kNames[] = {"EightBit", "Utf8", "Utf8Unsigned", "Utf16", "Utf16BigEndian"};
  return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Forms, ChunkSentencesTest,
                         ::testing::Values(TForm::EightBit, TForm::Utf8, TForm::Utf16, TForm::Utf16BigEndian),
                         FormName);

}  // namespace
}  // namespace qm::wordlists::testing
