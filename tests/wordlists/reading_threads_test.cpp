// Texts read on worker threads give the same word list, statistics and
// saved file, byte for byte, as texts read one by one on the main thread.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "datamodel/batch_procedures.h"
#include "platform/rt/files.h"
#include "platform/toolhub/toolhub.h"
#include "platform/text/code_pages.h"
#include "tests/wordlists/wordlist_test_support.h"
#include "textinput/file_details.h"
#include "textinput/kinds_marks.h"

namespace qm::wordlists::testing {
namespace {

class ReadingThreadsTest : public WordlistTest {
protected:
  // Texts of every kind a run meets: 8-bit, UTF-16, markup, numbers,
  // sentences and paragraphs, a text without words and words repeated
  // across texts; texts from the fifth on switch the run to UTF-16.
  std::vector<std::string> Corpus(bool with_unicode) {
    std::vector<std::string> files;
    for (int i = 0; i < 14; ++i) {
      std::string text;
      for (int line = 0; line < 30 + 7 * i; ++line)
        text += "The cat " + std::to_string(line % 5) + " sat on the mat, didn't it? Text " +
                std::string(1, static_cast<char>('a' + i)) + " <b>bold</b> well-known words.\r\n\r\n";
      if (i == 3) text = "... !!! ---\r\n";
      const std::string path = PathOf("text" + std::to_string(100 + i) + ".txt");
      if (with_unicode && i >= 5 && i % 2 == 1) {
        EXPECT_TRUE(platform::WriteUTF16TextFile(path, u"caf\u00E9 na\u00EFve " + platform::ConvertedToWideString(1252, text)));
      } else {
        std::ofstream(path, std::ios::binary) << text;
      }
      files.push_back(path);
    }
    return files;
  }

  // The saved file of the word list of files made with threads threads,
  // after set_up has had its say on the holder.
  std::string SavedList(const std::vector<std::string>& files, int32_t threads, const std::string& name,
                        const std::function<void(T_WholeWordlistHolder&)>& set_up = {}) {
    auto h = NewHolder();
    h->ReadingThreads = threads;
    if (set_up) set_up(*h);
    textinput::TQMFileDetails texts(false, platform::current_tool_var, nullptr);
    for (const std::string& f : files) EXPECT_TRUE(texts.ToolAddAFile(f));
    int32_t converted = 0;
    EXPECT_TRUE(h->MakeWordlist(texts, platform::TBatchMode::NotInBatch, platform::list_type::WordList, converted));
    EXPECT_TRUE(h->SaveToFile(PathOf(name), 0, 0));
    std::ifstream in(h->SavedFilename(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(ReadingThreadsTest, SavedWordListIsTheSameOnOneThreadAndOnSeveral) {
  for (const bool with_unicode : {false, true}) {
    const std::vector<std::string> files = Corpus(with_unicode);
    const std::string one = SavedList(files, 1, "one");
    ASSERT_GT(one.size(), 1000u);
    EXPECT_EQ(SavedList(files, 4, "four"), one) << (with_unicode ? "with UTF-16 texts" : "8-bit texts");
  }
}

// Two spellings of a word that collate alike (precomposed and with a
// combining accent) are two rows with one collation key: only the order
// the rows came in decides theirs, which must not depend on the threads.
// Some pairs differ only after their first four characters, which alone do
// not order them.
TEST_F(ReadingThreadsTest, WordsThatCollateAlikeKeepOneOrderOnOneThreadAndOnSeveral) {
  std::vector<std::string> files;
  for (int i = 0; i < 16; ++i) {
    std::string text = "\xEF\xBB\xBF";
    for (int w = 0; w < 90; ++w)
      text += std::string("word") + static_cast<char>('a' + (w + i) % 26) + static_cast<char>('a' + w / 26) + " ";
    text += "caf\xC3\xA9 cafe\xCC\x81 na\xC3\xAFve nai\xCC\x88ve r\xC3\xA9sum\xC3\xA9 re\xCC\x81sume\xCC\x81\r\n";
    text += "resum\xC3\xA9 resume\xCC\x81 expos\xC3\xA9 expose\xCC\x81 fianc\xC3\xA9 fiance\xCC\x81 prot\xC3\xA9g\xC3\xA9 "
            "prote\xCC\x81ge\xCC\x81 souffl\xC3\xA9 souffle\xCC\x81 entr\xC3\xA9" "e entre\xCC\x81" "e\r\n";
    const std::string path = PathOf("alike" + std::to_string(100 + i) + ".txt");
    std::ofstream(path, std::ios::binary) << text;
    files.push_back(path);
  }
  // A run that starts in UTF-16 counts every text on the workers; one that
  // switches at its first text reads again those read before the switch.
  for (const bool unicode_from_the_start : {false, true}) {
    const auto set_up = [&](T_WholeWordlistHolder& h) {
      if (unicode_from_the_start) h.SetTextSettingsMustUseUnicode(true);
    };
    const std::string one = SavedList(files, 1, "alike-one", set_up);
    ASSERT_GT(one.size(), 1000u);
    for (const int32_t threads : {2, 4})
      EXPECT_EQ(SavedList(files, threads, "alike-more", set_up), one)
          << threads << " threads" << (unicode_from_the_start ? ", in UTF-16 from the start" : "");
  }
}

// A batch saves one list per text: each file the same on several threads.
TEST_F(ReadingThreadsTest, BatchFilesAreTheSameOnOneThreadAndOnSeveral) {
  const std::vector<std::string> files = Corpus(true);
  const auto batch = [&](int32_t threads) {
    const std::filesystem::path results = folder / ("batch" + std::to_string(threads));
    datamodel::BatchProcedures = datamodel::TBatchProceduresRec{};
    datamodel::BatchProcedures.BatchRootFolder = results.u16string();
    auto h = NewHolder();
    h->ReadingThreads = threads;
    textinput::TQMFileDetails texts(false, platform::current_tool_var, nullptr);
    for (const std::string& f : files) EXPECT_TRUE(texts.ToolAddAFile(f));
    int32_t converted = 0;
    EXPECT_TRUE(h->MakeWordlist(texts, platform::TBatchMode::OnePerText, platform::list_type::WordList, converted));
    datamodel::BatchProcedures = datamodel::TBatchProceduresRec{};
    // Every list of the batch keeps the type/token basis, not only the first.
    EXPECT_EQ(h->Stats().Overall_stats.sttr_basis, h->WordlistSettings.type_token_basis);
    std::map<std::string, std::string> saved;
    for (const auto& file : std::filesystem::directory_iterator(results)) {
      std::ifstream in(file.path(), std::ios::binary);
      saved[file.path().filename().string()] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    return saved;
  };
  const std::map<std::string, std::string> one = batch(1);
  EXPECT_EQ(one.size(), files.size());
  EXPECT_TRUE(batch(4) == one);
}

// One long text read in small chunks: with several threads the words of
// the chunks ahead are found on helpers while the next are decoded, and the
// list, its statistics (units, type/token ratio, word lengths) and the file
// must be those of one thread reading and counting chunk after chunk.
struct TLongTextCase {
  const char* name;
  enum { EightBit, Utf16, Utf8 } form;
  std::function<void(T_WholeWordlistHolder&)> set_up;
};

void PrintTo(const TLongTextCase& c, std::ostream* os) { *os << c.name; }

class LongTextReadAheadTest : public ReadingThreadsTest, public ::testing::WithParamInterface<TLongTextCase> {
protected:
  // Words new to the run come all through it, so that chunks far into it
  // still add words (spelt from the line's number in letters).
  std::string LongText() {
    std::u16string text;
    for (int line = 0; line < 900; ++line) {
      const std::u16string n = platform::ConvertedToWideString(1252, std::to_string(line % 37));
      std::u16string fresh = u"new";
      for (const char digit : std::to_string(line)) fresh += static_cast<char16_t>(u'a' + (digit - '0'));
      text += u"The Cat " + n + u" sat on the " + fresh + u" mat, didn't it? <b>Bold</b> well-known caf\u00E9 words" +
              u" 3.5 or 1,000 ." + n + u"," +
              u" \U00010400\U00010428'\U0001F600";
      if (line % 11 == 0)
        text += u" extraordinarily.</p>\r\n<h>A heading. Of words</h>\r\n";
      else
        text += line % 3 == 0 ? u". A b cc.\r\n" : u" and";
      text += u" line" + n + u" ";
    }
    const std::string path = PathOf("long.txt");
    switch (GetParam().form) {
      case TLongTextCase::Utf16:
        EXPECT_TRUE(platform::WriteUTF16TextFile(path, text));
        break;
      case TLongTextCase::Utf8:
        std::ofstream(path, std::ios::binary)
            << "\xEF\xBB\xBF" + platform::ConvertedToAnsiString(platform::kUTF8CodePage, text);
        break;
      case TLongTextCase::EightBit:
        std::ofstream(path, std::ios::binary) << platform::ConvertedToAnsiString(1252, text);
        break;
    }
    return path;
  }
};

TEST_P(LongTextReadAheadTest, SavedWordListIsTheSameOnOneThreadAndOnSeveral) {
  const std::vector<std::string> files{LongText()};
  // Sentences, paragraphs and headings are marked, so that the units'
  // statistics are kept.
  platform::textsett_rec32 shared;
  platform::GetTextSettings(shared);
  const platform::textsett_rec32 before = shared;
  shared.SetMarkerAutomatic(textinput::kSentenceMarker, true);
  shared.SetMarkerText(textinput::kSentenceMarker + 2, u"</p>");
  shared.SetMarkerText(textinput::kSentenceMarker + 3, u"<h>");
  shared.SetMarkerText(textinput::kSentenceMarker + 4, u"</h>");
  platform::SetTextSettings(shared);
  const auto set_up = [](T_WholeWordlistHolder& h) {
    h.ReadChunkBytes = 1000;
    h.WordlistSettings.type_token_basis = 50;
    if (GetParam().set_up) GetParam().set_up(h);
  };
  const std::string one = SavedList(files, 1, "long-one", set_up);
  ASSERT_GT(one.size(), 1000u);
  // Eight threads find each chunk's words in six parts.
  for (const int32_t threads : {2, 4, 8})
    EXPECT_EQ(SavedList(files, threads, "long-more", set_up), one) << threads << " threads";
  platform::SetTextSettings(before);
}

// A stop while the text is read ahead ends the reading and the counting
// (without waiting for the rest of the text) and leaves the run short.
TEST_P(LongTextReadAheadTest, StopLevelEndsTheReadingAhead) {
  const std::string path = LongText();
  const auto counted_words = [&](bool stop) {
    auto h = NewHolder();
    h->ReadingThreads = 4;
    h->ReadChunkBytes = 1000;
    textinput::TQMFileDetails texts(false, platform::current_tool_var, nullptr);
    EXPECT_TRUE(texts.ToolAddAFile(path));
    int yields = 0;
    const platform::TYieldHook old = platform::SetYieldHook([&yields, stop] {
      if (++yields == 100 && stop) platform::panic_mode = 2;
    });
    int32_t converted = 0;
    h->MakeWordlist(texts, platform::TBatchMode::NotInBatch, platform::list_type::WordList, converted);
    platform::SetYieldHook(old);
    platform::panic_mode = 0;
    return h->WordlistSettings.running_words;
  };
  EXPECT_LT(counted_words(true), counted_words(false));
}

INSTANTIATE_TEST_SUITE_P(
    FormsAndSettings, LongTextReadAheadTest,
    ::testing::Values(TLongTextCase{"EightBit", TLongTextCase::EightBit, {}},
                      TLongTextCase{"Utf16", TLongTextCase::Utf16, {}},
                      TLongTextCase{"Utf8", TLongTextCase::Utf8, {}},
                      TLongTextCase{"ShortWordsOutLongWordsCutNumbersOut", TLongTextCase::EightBit,
                                    [](T_WholeWordlistHolder& h) {
                                      h.WordlistSettings.min_word_length = 2;
                                      h.WordlistSettings.max_word_length = 6;
                                      platform::textsett_rec32 text = h.TextSettings();
                                      text.SetNumbersIncluded(false);
                                      h.SetTextSettings(text);
                                    }},
                      TLongTextCase{"CaseSensitive", TLongTextCase::Utf16,
                                    [](T_WholeWordlistHolder& h) { h.WordlistSettings.case_sensitive = true; }},
                      // Chunks long enough for their characters to be
                      // classified, filtered and upper-cased in parts.
                      TLongTextCase{"EightBitInCharacterParts", TLongTextCase::EightBit,
                                    [](T_WholeWordlistHolder& h) { h.ReadChunkBytes = 20000; }},
                      TLongTextCase{"Utf16InCharacterParts", TLongTextCase::Utf16,
                                    [](T_WholeWordlistHolder& h) { h.ReadChunkBytes = 40000; }}),
    [](const auto& info) { return std::string(info.param.name); });

// Texts at the edges of the reading: none, one chunk, four chunks and a
// half (the shortest text read ahead), and chunks cut
// inside a word that runs on for more than a chunk, inside a UTF-8
// character or a UTF-16 surrogate pair. Whether a list is made, and its
// file, are those of one thread.
TEST_F(ReadingThreadsTest, EdgeTextsGiveTheSameListOnOneThreadAndOnSeveral) {
  struct TCase {
    const char* name;
    std::string bytes;
    int32_t chunk_bytes;
  };
  std::string utf8_run = "\xEF\xBB\xBF";
  std::u16string utf16_run;
  for (int line = 0; line < 6; ++line) {
    utf8_run += "start of line " + std::to_string(line) + " x";
    for (int i = 0; i < 1501; ++i) utf8_run += "\xC3\xA9";
    utf8_run += " end.\r\n";
    utf16_run += u"start x";
    for (int i = 0; i < 701; ++i) utf16_run += u"\U00010400";
    utf16_run += u" end.\r\n";
  }
  std::string one_chunk;
  for (int line = 0; line < 20; ++line) one_chunk += "The cat sat. The cat ran.\r\n";
  std::string four_and_a_half;  // in chunks of 1,080 bytes
  for (int i = 0; i < 9; ++i) four_and_a_half += one_chunk;
  // Without a signature a text is UTF-8 when its first chunk's bytes say
  // so; read ahead, its chunks are smaller, and the first accent comes
  // after the first of them.
  std::string late_accent;
  for (int line = 0; line < 50; ++line) late_accent += "The cat ran.\r\n";
  for (int line = 0; line < 200; ++line) late_accent += "Le caf\xC3\xA9 \xC3\xA9tait ferm\xC3\xA9.\r\n";
  // One line without a blank, its words and numbers parted by commas
  // alone: a chunk's words are found in parts cut after a comma, never
  // inside a number that commas join.
  std::string commas;
  for (int i = 0; i < 12000; ++i) commas += "1,2,3,4,5,6,7,8,9,x" + std::to_string(i % 10) + ",";
  // Its tags blanked in the parts that classify it.
  std::string html = "<html><body>";
  for (int i = 0; i < 12000; ++i) html += "<a href=\"#\">ab</a>,<i>1,00" + std::to_string(i % 10) + "</i>,";
  const TCase cases[] = {
      {"empty", "", 1000},
      {"one chunk", one_chunk, 0x100000},
      {"four chunks and a half", four_and_a_half, 1080},
      {"UTF-8 without a signature, its first accent after half a chunk", late_accent, 1000},
      {"UTF-8 word longer than a chunk", utf8_run, 1000},
      {"words and numbers parted by commas alone", commas, 20000},
      {"HTML without a blank outside its tags", html, 20000},
      {"UTF-16 word longer than a chunk", "\xFF\xFE" + std::string(reinterpret_cast<const char*>(utf16_run.data()),
                                                                  utf16_run.size() * 2),
       1001},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = PathOf("edge.txt");
    std::ofstream(path, std::ios::binary) << c.bytes;
    const auto made = [&](int32_t threads) {
      auto h = NewHolder();
      h->ReadingThreads = threads;
      h->ReadChunkBytes = c.chunk_bytes;
      // Numbers keep the commas and points between their digits, where no
      // part of a chunk may be cut.
      platform::textsett_rec32 text = h->TextSettings();
      text.SetNumbersIncluded(true);
      text.SetMiddleCharsInNumbers(true);
      h->SetTextSettings(text);
      textinput::TQMFileDetails texts(false, platform::current_tool_var, nullptr);
      // An empty text is not taken.
      if (!texts.ToolAddAFile(path)) return std::string("not taken");
      int32_t converted = 0;
      if (!h->MakeWordlist(texts, platform::TBatchMode::NotInBatch, platform::list_type::WordList, converted))
        return std::string("not made");
      EXPECT_TRUE(h->SaveToFile(PathOf("edge-" + std::to_string(threads)), 0, 0));
      std::ifstream in(h->SavedFilename(), std::ios::binary);
      return std::to_string(h->WordlistSettings.running_words) + " words: " +
             std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string one = made(1);
    if (!c.bytes.empty()) {
      EXPECT_NE(one.find(" words: "), std::string::npos) << one;
    }
    for (const int32_t threads : {2, 4, 8}) EXPECT_EQ(made(threads), one) << threads << " threads";
  }
}

// The words of a list are those of the texts it counted: its rows' frequencies
// add up to its running words.
int32_t FrequenciesAddedUp(const TQMWordList& words) {
  int32_t sum = 0;
  for (int32_t i = 0; i < words.Count(); ++i) sum += words.Entry(i)->data.f;
  return sum;
}

TEST_F(ReadingThreadsTest, StopLevelEndsARunOnSeveralThreads) {
  const std::vector<std::string> files = Corpus(false);
  // Stopped at the first yield, or once three texts are counted in, while
  // the workers read the texts after them.
  for (const int32_t texts_before_stop : {0, 3}) {
    auto h = NewHolder();
    h->ReadingThreads = 4;
    textinput::TQMFileDetails texts(false, platform::current_tool_var, nullptr);
    for (const std::string& f : files) ASSERT_TRUE(texts.ToolAddAFile(f));
    // Only the main thread yields (also while it waits for the workers):
    // the stop comes from there, as a user's would.
    const platform::TYieldHook old = platform::SetYieldHook([&h, texts_before_stop] {
      if (h->Stats().Count() >= texts_before_stop) platform::panic_mode = 2;
    });
    int32_t converted = 0;
    h->MakeWordlist(texts, platform::TBatchMode::NotInBatch, platform::list_type::WordList, converted);
    platform::SetYieldHook(old);
    platform::panic_mode = 0;
    EXPECT_LT(h->Stats().Count(), static_cast<int32_t>(files.size()));
    if (texts_before_stop > 0) {
      EXPECT_EQ(h->Stats().Count(), texts_before_stop);
    }
    // The texts read ahead of the stop are not in the list.
    EXPECT_EQ(FrequenciesAddedUp(h->Words()), h->WordlistSettings.running_words)
        << "stopped after " << texts_before_stop << " texts";
  }
}

}  // namespace
}  // namespace qm::wordlists::testing
