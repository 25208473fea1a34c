// A batch of key words made by the real `keywords` program plots every
// text, the plots found on the run's worker threads: each text's saved
// file is byte for byte the one the same batch on one thread saves, and
// each key word's plot holds as many hits as its frequency in the text.
// Stopped, such a batch ends after the text in hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "keywords/keywords_holder.h"
#include "keywords/kw_plot_holder.h"
#include "platform/rt/tables.h"
#include "tests/app/program_script_support.h"
#include "tests/keywords/kw_counted_words.h"

namespace qm::app::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kTexts = 6;
constexpr int kLines = 120;

const char* const kCommonWords[] = {"the", "of", "and", "a", "to", "in"};

// A text whose own words (apple, river, stone with its letter) and the
// shared gold and silver stand among common words; the reference has the
// common words, and the own words of the first text a few times.
std::string TextOf(int t) {
  const std::string letter(1, static_cast<char>('a' + t));
  const std::string own[] = {"apple" + letter, "river" + letter, "Stone" + letter};
  std::string text;
  for (int j = 0; j < kLines * (1 + t % 3); ++j)
    text += std::string(kCommonWords[j % 6]) + " " + own[j % 3] + " the of " + (j % (2 + t) == 0 ? "gold" : "silver") +
            " and " + own[(j + t) % 3] + (j % 7 == 0 ? ".\n" : " ");
  return text;
}

std::string ReferenceText() {
  std::string text;
  for (int j = 0; j < 40 * kLines; ++j) text += std::string(kCommonWords[j % 6]) + " the of and in a to were was ";
  text += "gold silver applea rivera stonea gold\n";
  return text;
}

// The batch's saved files, by name.
std::map<std::string, std::string> SavedFiles(const fs::path& folder) {
  std::map<std::string, std::string> files;
  const std::string extension = platform::DefaultExtFromListType(platform::list_type::KeyWords);
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.path().extension() == extension) files[entry.path().filename().string()] = ReadFile(entry.path());
  return files;
}

class ProgramBatchPlotsTest : public ProgramScriptTest {
protected:
  // The texts and the reference saved as raw texts and as word lists.
  void MakeTexts() {
    for (int t = 0; t < kTexts; ++t) {
      const std::string name = "text" + std::to_string(t);
      std::ofstream(PathOf(name + ".txt"), std::ios::binary) << TextOf(t);
      fListFiles.push_back(keywords::testing::SavedWordListOfText(PathOf(name + ".txt"), PathOf(name)));
      fLists += (t > 0 ? ";" : "") + fListFiles.back();
    }
    std::ofstream(PathOf("reference.txt"), std::ios::binary) << ReferenceText();
    fReferenceList = keywords::testing::SavedWordListOfText(PathOf("reference.txt"), PathOf("reference"));
  }

  // The batch over every text's word list, on the threads env allows,
  // plots made (the form's minimal processing, checked for key words,
  // leaves them out).
  void RunProgramBatch(const std::string& env, const std::string& folder) {
    fEnvironment = env;
    ASSERT_EQ(RunProgram(MakeBatchOf(fLists, fReferenceList, folder, false) + R"(check TFormBatchProcessSetup.CheckBoxMinimalProcessing 0
click TFormBatchProcessSetup.ButtonOK
wait-idle
quit
)",
                         std::string(kBatchAnswers)),
              0)
        << ProgramSaid();
  }

  std::vector<std::string> fListFiles;
  std::string fLists;
  std::string fReferenceList;
};

// The plot of each key word of a saved file holds its frequency in hits;
// the plotted words.
int32_t CheckPlotHitsAreFrequencies(const std::string& file) {
  keywords::T_WholeKeywordsHolder back(nullptr, nullptr, nullptr, platform::list_type::KeyWords, false, false,
                                       nullptr);
  EXPECT_TRUE(back.ReadWholeFromFile(file, platform::tool_type::KeyWordsTool));
  if (back.KWs() == nullptr) return 0;
  const keywords::TKeyWordList& kws = *back.KWs();
  std::map<std::u16string, int32_t> frequencies;
  int32_t plotted = 0;
  for (int32_t r = 0; r < kws.Count(); ++r)
    if (kws.Entry(r)->data.keyness >= 0.0f) {
      frequencies[kws.WordOfRow(r)] = kws.Entry(r)->data.freq_text;
      ++plotted;
    }
  const keywords::TKWPlotList& plots = back.KWPlots();
  EXPECT_EQ(plots.Count(), plotted) << "every key word is plotted";
  int32_t hits = 0;
  for (int32_t r = 0; r < plots.Count(); ++r) {
    EXPECT_EQ(plots.Entry(r)->data.hits, frequencies[plots.WordOfRow(r)]) << platform::Utf16ToUtf8(plots.WordOfRow(r));
    hits += plots.Entry(r)->data.hits;
  }
  EXPECT_EQ(plots.OverallPlotEntry->data.hits, hits);
  return plotted;
}

TEST_F(ProgramBatchPlotsTest, PlotsOnAllThreadsAreTheOnesOfOneThread) {
  MakeTexts();
  RunProgramBatch("QM_THREADS=1", "one");
  RunProgramBatch("", "all");
  const std::map<std::string, std::string> one = SavedFiles(fFolder / "one");
  const std::map<std::string, std::string> all = SavedFiles(fFolder / "all");
  ASSERT_EQ(one.size(), static_cast<std::size_t>(kTexts)) << ProgramSaid();
  ASSERT_EQ(all.size(), one.size()) << ProgramSaid();
  for (const auto& [name, bytes] : one) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(all.count(name));
    EXPECT_TRUE(all.at(name) == bytes) << "the file differs from the one-thread run's";
    EXPECT_GT(CheckPlotHitsAreFrequencies((fFolder / "all" / name).string()), 0);
  }
}

// The stop button pressed once the first text is saved, while the workers
// read later texts for their plots: the batch ends with that text's file
// alone, its plot whole.
TEST_F(ProgramBatchPlotsTest, AStopEndsTheBatchAfterTheTextInHand) {
  MakeTexts();
  const keywords::TKWPlotComputer computer = keywords::KWPlotComputer;
  keywords::InstallKeyWordPlotComputer();
  fReference = fReferenceList;
  fForm->Show();
  fForm->CheckBoxZipToo.SetChecked(false);
  fForm->CheckBoxMinimalProcessing.SetChecked(false);
  fForm->ElFolderNameEditBatch.SetText(platform::Utf8ToUtf16(PathOf("batch")));
  fForm->ButtonOK.Click();
  platform::SetYieldHook([this] {
    if (fForm->PCProgressBar1.RangePos(2) >= 1 && platform::panic_mode == 0) fForm->GvGlowButtonStop.Click();
  });
  RunBatch(fListFiles);
  platform::SetYieldHook({});
  keywords::KWPlotComputer = computer;
  const std::map<std::string, std::string> saved = SavedFiles(fFolder / "batch");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved.begin()->first, ResultName("text0"));
  EXPECT_GT(CheckPlotHitsAreFrequencies(PathOf("batch/" + ResultName("text0"))), 0);
}

}  // namespace
}  // namespace qm::app::testing
