// Key words of many texts compared on worker threads give the same files,
// byte for byte, as a run that compares them one by one: texts of both
// character modes (a UTF-16 text switches the run to UTF-16 half-way),
// one and two passes, in a batch and outside one; and a batch whose plots
// are found on the workers, one text long enough for its plot's rows to
// be made in parts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "datamodel/batch_procedures.h"
#include "keywords/keywords_holder.h"
#include "keywords/kw_plot_holder.h"
#include "tests/keywords/kw_counted_words.h"
#include "platform/rt/utf.h"
#include "platform/toolhub/toolhub.h"
#include "tests/keywords/kw_test_support.h"
#include "tests/keywords/kw_wordlist_fixture.h"

namespace qm::keywords::testing {
namespace {

using platform::list_type;

// Two threads keep six texts ahead: the texts asked for after the UTF-16
// one is compared are converted on the workers.
constexpr int kTexts = 12;
constexpr int kUnicodeText = 2;
constexpr int kThreads = 2;
constexpr int kVocabulary = 60;

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class KeyWordThreadsTest : public KeywordsTest {
protected:
  void SetUp() override {
    KeywordsTest::SetUp();
    TWordListFixture reference{{}, 0, {u"/ref/corpus.txt"}, false};
    for (int w = 0; w < kVocabulary; ++w) {
      reference.words.push_back({u"WORD" + platform::Utf8ToUtf16(std::to_string(w)), 50 + (w * 37) % 900, 1});
      reference.tokens += reference.words.back().freq;
    }
    fReference = SavedWordList(reference, PathOf("reference.lst"));
    for (int t = 0; t < kTexts; ++t) {
      TWordListFixture text{{}, 0, {u"/texts/text" + platform::Utf8ToUtf16(std::to_string(t)) + u".txt"},
                         t == kUnicodeText};
      for (int w = t; w < kVocabulary; w += 1 + t % 3) {
        text.words.push_back({u"WORD" + platform::Utf8ToUtf16(std::to_string(w)), 1 + (w * (t + 3)) % 97, 1});
        text.tokens += text.words.back().freq;
      }
      // Words the reference lacks, one of them beyond 8-bit in the UTF-16 text.
      text.words.push_back({t == kUnicodeText ? u"\u0151ZE" : u"OWN", 40, 1});
      text.tokens += 40;
      fTexts.push_back(SavedWordList(text, PathOf("text" + std::to_string(t) + ".lst")));
    }
  }
  void TearDown() override {
    datamodel::BatchProcedures = datamodel::TBatchProceduresRec{};
    platform::SetReadingThreads(0);
    KeywordsTest::TearDown();
  }

  // The files a run on `threads` threads wrote: the batch's key-word
  // files of the texts named `stem` and a number, or the holder saved
  // after a run outside a batch.
  std::vector<std::string> Run(int32_t threads, platform::TBatchMode batch, TKWHandlingAmount amount,
                               const std::string& folder, const std::string& stem = "text", int texts = kTexts) {
    platform::SetReadingThreads(threads);
    const std::string root = PathOf(folder);
    std::filesystem::create_directories(root);
    datamodel::BatchProcedures.BatchRootFolder = platform::Utf8ToUtf16(root);
    T_WholeKeywordsHolder h(nullptr, nullptr, nullptr, list_type::KeyWords, false, false, nullptr);
    EXPECT_TRUE(h.ComputeKWs(fTexts, fReference, "", batch, amount, list_type::KeyWords, false));
    std::vector<std::string> files;
    if (batch == platform::TBatchMode::NotInBatch) {
      // The notes carry the run's timings: the lists are what must agree.
      h.MainNotes().Clear();
      EXPECT_TRUE(h.SaveToFile(root + "/last", 0, 0));
      files.push_back(Contents(h.SavedFilename()));
      return files;
    }
    for (int t = 0; t < texts; ++t) {
      std::string saved;
      for (const auto& e : std::filesystem::directory_iterator(root))
        if (e.path().filename().string().starts_with(stem + std::to_string(t) + ".")) saved = e.path().string();
      EXPECT_FALSE(saved.empty()) << "no key-word file of text " << t;
      files.push_back(Contents(saved));
    }
    return files;
  }

  std::string fReference;
  std::vector<std::string> fTexts;
};

TEST_F(KeyWordThreadsTest, FilesAreTheSameOnOneThreadAndOnSeveral) {
  struct TCase {
    platform::TBatchMode batch;
    TKWHandlingAmount amount;
  };
  for (const TCase c : {TCase{platform::TBatchMode::OnePerText, TKWHandlingAmount::OnePass},
                        TCase{platform::TBatchMode::OnePerText, TKWHandlingAmount::TwoPasses},
                        TCase{platform::TBatchMode::NotInBatch, TKWHandlingAmount::OnePass}}) {
    const std::string name = std::to_string(static_cast<int>(c.batch)) + "_" + std::to_string(static_cast<int>(c.amount));
    const std::vector<std::string> one = Run(1, c.batch, c.amount, "one_" + name);
    const std::vector<std::string> several = Run(kThreads, c.batch, c.amount, "several_" + name);
    ASSERT_EQ(one.size(), several.size());
    for (std::size_t i = 0; i < one.size(); ++i) {
      EXPECT_GT(one[i].size(), 500u) << name << " file " << i;
      EXPECT_TRUE(one[i] == several[i]) << name << ": file " << i << " differs";
    }
  }
}

// Texts of their own words among common ones; the last is long, with
// tens of thousands of hits.
std::string PlottedText(int t, int lines) {
  const std::string letter(1, static_cast<char>('a' + t));
  const std::string own[] = {"apple" + letter, "river" + letter, "stone" + letter};
  const char* const common[] = {"the", "of", "and", "a", "to", "in"};
  std::string text;
  for (int j = 0; j < lines; ++j)
    text += std::string(common[j % 6]) + " " + own[j % 3] + " of " + own[(j + t) % 3] + (j % 9 == 0 ? ".\n" : " ");
  return text;
}

TEST_F(KeyWordThreadsTest, PlotsFoundOnTheWorkersAreThoseOfOneThread) {
  constexpr int kPlottedTexts = 5;
  std::vector<std::string> lists;
  for (int t = 0; t < kPlottedTexts; ++t) {
    const std::string name = "plotted" + std::to_string(t);
    std::ofstream(PathOf(name + ".txt"), std::ios::binary) << PlottedText(t, t == kPlottedTexts - 1 ? 12000 : 200);
    lists.push_back(SavedWordListOfText(PathOf(name + ".txt"), PathOf(name)));
  }
  std::string reference_text;
  for (int j = 0; j < 20000; ++j) reference_text += "the of and a to in were was ";
  std::ofstream(PathOf("plotted_reference.txt"), std::ios::binary) << reference_text << "applea stonea\n";
  fReference = SavedWordListOfText(PathOf("plotted_reference.txt"), PathOf("plotted_reference"));
  fTexts = lists;
  const TKWPlotComputer computer = KWPlotComputer;
  InstallKeyWordPlotComputer();
  const auto plotted = [&](int threads) {
    return Run(threads, platform::TBatchMode::OnePerText, TKWHandlingAmount::OnePass,
               "plots_" + std::to_string(threads), "plotted", kPlottedTexts);
  };
  const std::vector<std::string> one = plotted(1);
  const std::vector<std::string> several = plotted(kThreads);
  KWPlotComputer = computer;
  ASSERT_EQ(one.size(), static_cast<std::size_t>(kPlottedTexts));
  ASSERT_EQ(several.size(), one.size());
  for (std::size_t i = 0; i < one.size(); ++i) EXPECT_TRUE(one[i] == several[i]) << "file " << i << " differs";
  // The long text's plot was made: its file holds every hit's position.
  EXPECT_GT(one.back().size(), 4u * 24000u);
}

}  // namespace
}  // namespace qm::keywords::testing
