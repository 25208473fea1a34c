// A person's whole road through the real program on a (virtual) screen:
// the getting-started wizard, the word lists chosen in the desktop's file
// chooser, the key words made, sorted by a click on a column's heading,
// and the save question on closing answered by saving in the chooser. The
// saved list is read back: it holds the key words in the order clicked.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "keywords/keywords_holder.h"
#include "platform/rt/utf.h"
#include "tests/platform/gtk/program_on_screen.h"

namespace qm::platform::testing {
namespace {

namespace fs = std::filesystem;

// The frequency column's heading in the main window's key-word grid.
constexpr int kFrequencyHeadingX = 230, kFrequencyHeadingY = 79;
constexpr const char* kSaveQuestion = "^Confirm";

struct TSavedRow {
  std::u16string word;
  int32_t freq = 0;
};

std::vector<TSavedRow> SavedRows(const std::string& file) {
  keywords::T_WholeKeywordsHolder holder(nullptr, nullptr, nullptr, list_type::KeyWords, false, false, nullptr);
  std::vector<TSavedRow> rows;
  if (!holder.ReadWholeFromFile(file, tool_type::KeyWordsTool)) return rows;
  const keywords::TKeyWordList& kws = *holder.KWs();
  const std::vector<std::u16string> words = kws.GetKWSAsStringList();
  for (int32_t i = 0; i < kws.Count(); ++i) rows.push_back({words[i], kws.Entry(i)->GetFreq()});
  return rows;
}

TEST_F(ProgramOnScreen, KeyWordsMadeInTheWizardAreSortedByAHeadingClickAndSavedOnClosing) {
  const fs::path study = SavedStudyWordList(fFolder / "address.lst");
  const fs::path reference = SavedReferenceWordList(fFolder / "corpus.lst");
  TProgramRun program(fScreen, fFolder, {});
  const std::string window = fScreen.WaitForWindow(kMainWindow, kWindowMs);
  ASSERT_FALSE(window.empty()) << "no main window; the program said: " << program.Errors();

  ASSERT_NO_FATAL_FAILURE(MakeKeyWordsInTheWizard(program, window, study, reference));
  // The key words are sorted once the first row shows another frequency.
  ExpectPicture("key-words");
  const auto unsorted = fScreen.MeasureArea(window, kFirstFrequencyX, kFirstFrequencyY, kFirstFrequencyWidth,
                                            kFirstFrequencyHeight);
  ASSERT_TRUE(unsorted.has_value());
  // A click that comes while the program is still busy after showing the
  // list may be lost on a busy machine: clicked again while the row stays.
  // A late first click then sorts the other way, which is as good.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWindowMs);
  bool sorted = false;
  while (!sorted && std::chrono::steady_clock::now() < end) {
    ASSERT_TRUE(fScreen.Click(window, kFrequencyHeadingX, kFrequencyHeadingY, false));
    sorted = fScreen.WaitForDrawing(window, kFirstFrequencyX, kFirstFrequencyY, kFirstFrequencyWidth,
                                    kFirstFrequencyHeight, 30000, unsorted);
  }
  ASSERT_TRUE(sorted) << "the first row stayed";
  // The save question: Yes, its default, and the list is saved where the
  // chooser is told.
  ASSERT_TRUE(fScreen.PressKeys(window, "alt+x"));
  const std::string question = fScreen.WaitForWindow(kSaveQuestion, kWindowMs);
  ASSERT_FALSE(question.empty()) << "no save question; the program said: " << program.Errors();
  ExpectPicture("save-question");
  ASSERT_TRUE(fScreen.PressKeys(question, "Return"));
  const fs::path saved = fFolder / "sorted.kws";
  ChooseInFileChooser("^Save the results as$", saved, true);
  // The program says the list was saved, and ends once that is read.
  const std::string saved_message = fScreen.WaitForWindow("^Information$", kWindowMs);
  ASSERT_FALSE(saved_message.empty()) << program.Errors();
  ASSERT_TRUE(fScreen.PressKeys(saved_message, "Return"));
  ExpectEnded(program);

  const std::vector<TSavedRow> rows = SavedRows(saved.string());
  ASSERT_EQ(rows.size(), 3u) << program.Errors();
  // By frequency, one way or the other: GAMMA (33) between ALPHA (153)
  // and BETA (9), where the keyness had put it last.
  EXPECT_EQ(rows[1].word, u"GAMMA");
  EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.freq < b.freq; }) ||
              std::is_sorted(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.freq > b.freq; }));
}

}  // namespace
}  // namespace qm::platform::testing
