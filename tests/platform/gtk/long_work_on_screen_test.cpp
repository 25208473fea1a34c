// Long work on the screen: a batch of key-word lists runs while the user
// acts. The batch form's Stop button answers and the batch ends at the end
// of the text it was on, with the lists made so far kept; a second batch
// asked for meanwhile is refused; closing the main window meanwhile stops
// the work the same way, and the window closes once it has stopped. So
// does the work the command line asks for as the program starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/platform/gtk/program_on_screen.h"
#include "tests/test_event_waits.h"

namespace qm::platform::testing {
namespace {

namespace fs = std::filesystem;

// Enough study word lists that a batch cut short shows it; the program is
// held while the test acts, so that what it does comes while the batch
// runs, on a fast machine too.
constexpr int kStudyLists = 300;
// From the wizard's top left: its edits for the word lists and the
// reference corpus, and its "Make a batch now" button.
constexpr int kTextsEditX = 230, kTextsEditY = 62;
constexpr int kReferenceEditX = 230, kReferenceEditY = 114;
constexpr int kMakeBatchX = 250, kMakeBatchY = 252;
// From the batch form's top left: "zip them", OK and Stop.
constexpr int kZipThemX = 20, kZipThemY = 106;
constexpr int kBatchOKX = 383, kBatchOKY = 192;
constexpr int kBatchStopX = 383, kBatchStopY = 222;
constexpr const char* kBatchForm = "^Batch Processing";
constexpr const char* kExcelQuestion = "^Confirm";
constexpr const char* kExcelQuestionText = "spreadsheet too?";

class LongWorkOnScreen : public ProgramOnScreen {
protected:
  void SetUp() override {
    ProgramOnScreen::SetUp();
    if (IsSkipped()) return;
    fs::create_directories(fFolder / "texts");
    for (int i = 0; i < kStudyLists; ++i)
      SavedStudyWordList(fFolder / "texts" / ("address" + std::to_string(1000 + i) + ".lst"));
    fReference = SavedReferenceWordList(fFolder / "corpus.lst");
  }

  // Starts a batch over the study lists from the wizard (the lists named
  // by a pattern typed in its edit), its results not zipped, and waits
  // until the first list is saved.
  void StartBatch(TProgramRun& program, const std::string& window) {
    ASSERT_TRUE(fScreen.PressKeys(window, "ctrl+n"));
    fWizard = fScreen.WaitForWindow(kWizard, kWindowMs);
    ASSERT_FALSE(fWizard.empty()) << "no wizard";
    // Out of the way of the batch form, which stands in the middle.
    ASSERT_TRUE(fScreen.Run("xdotool windowmove --sync " + fWizard + " 0 0").has_value());
    ASSERT_TRUE(fScreen.Click(fWizard, kTextsEditX, kTextsEditY, false));
    ASSERT_TRUE(fScreen.Type(fWizard, (fFolder / "texts" / "*.lst").string()));
    ASSERT_TRUE(fScreen.Click(fWizard, kReferenceEditX, kReferenceEditY, false));
    ASSERT_TRUE(fScreen.Type(fWizard, fReference.string()));
    ASSERT_TRUE(fScreen.Click(fWizard, kMakeBatchX, kMakeBatchY, false));
    fBatchForm = fScreen.WaitForWindow(kBatchForm, kWindowMs);
    ASSERT_FALSE(fBatchForm.empty()) << "no batch form; the program said: " << program.Errors();
    ASSERT_TRUE(fScreen.Click(fBatchForm, kZipThemX, kZipThemY, false));
    ASSERT_TRUE(fScreen.Click(fBatchForm, kBatchOKX, kBatchOKY, false));
    const std::string question = fScreen.WaitForWindow(kExcelQuestion, kWindowMs);
    ASSERT_FALSE(question.empty()) << "no question about a spreadsheet; the program said: " << program.Errors();
    ASSERT_TRUE(fScreen.PressKeys(question, "alt+n"));
    ASSERT_TRUE(WaitForListsMade()) << "the batch made nothing; the program said: " << program.Errors();
  }

  // The key-word lists the batch saved so far (in its folder, named after
  // the day, under the default folder: the test's).
  int ListsMade() const {
    int made = 0;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fFolder, error))
      if (entry.path().extension() == ".qkw") ++made;
    return made;
  }

  // Waits until the batch has saved a list. The batch's folder is made
  // during the run: the whole tree is watched, and watched again after
  // each change.
  bool WaitForListsMade() const {
    test_support::TFileChanges changes;
    changes.WatchTree(fFolder, IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE);
    return fScreen.LookUntil(TScreenEvents::OfWindows(fScreen.Display()), kWindowMs, [this] { return ListsMade() > 0; },
                             {}, {-1, &changes});
  }

  // Waits until the batch has ended: its form goes once the work is over.
  // The lists made by then, which are all the run makes: the caller checks
  // that once the program has ended.
  int ExpectBatchEnded(TProgramRun& program) {
    EXPECT_TRUE(fScreen.WaitForWindowGone(fBatchForm, kWindowMs)) << "the batch went on; " << program.Errors();
    const int made = ListsMade();
    EXPECT_GT(made, 0);
    EXPECT_LT(made, kStudyLists) << "the batch was not stopped";
    return made;
  }

  static int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }

  fs::path fReference;
  std::string fWizard;
  std::string fBatchForm;
};

TEST_F(LongWorkOnScreen, StopEndsTheBatchAndASecondBatchAskedMeanwhileIsRefused) {
  TProgramRun program(fScreen, fFolder, {});
  const std::string window = fScreen.WaitForWindow(kMainWindow, kWindowMs);
  ASSERT_FALSE(window.empty()) << "no main window; the program said: " << program.Errors();
  ASSERT_NO_FATAL_FAILURE(StartBatch(program, window));
  ASSERT_TRUE(program.Hold()) << "the batch ended the program; it said: " << program.Errors();
  // The wizard's button again: a second batch would start inside the first.
  ASSERT_TRUE(fScreen.Click(fWizard, kMakeBatchX, kMakeBatchY, false));
  ASSERT_TRUE(fScreen.Click(fBatchForm, kBatchStopX, kBatchStopY, false));
  ASSERT_TRUE(program.GoOn());
  const int made = ExpectBatchEnded(program);
  ExpectPicture("batch-stopped");
  EXPECT_EQ(Count(program.Errors(), kExcelQuestionText), 1) << "a second batch started: " << program.Errors();
  ExpectCleanExit(program, window);
  EXPECT_EQ(ListsMade(), made) << "the batch went on after it was stopped";
}

// No message box comes between: standing inside the batch, it would hold
// the batch up until answered. The batch's results are in its files, so no
// save question comes either.
TEST_F(LongWorkOnScreen, ClosingTheWindowDuringTheBatchStopsItAndTheWindowClosesThen) {
  TProgramRun program(fScreen, fFolder, {});
  const std::string window = fScreen.WaitForWindow(kMainWindow, kWindowMs);
  ASSERT_FALSE(window.empty()) << "no main window; the program said: " << program.Errors();
  ASSERT_NO_FATAL_FAILURE(StartBatch(program, window));
  ASSERT_TRUE(program.Hold()) << "the batch ended the program; it said: " << program.Errors();
  ASSERT_TRUE(fScreen.PressKeys(window, "alt+x"));
  ASSERT_TRUE(program.GoOn());
  ExpectPicture("closing-during-work");
  const int made = ExpectBatchEnded(program);
  ExpectEnded(program);
  EXPECT_EQ(ListsMade(), made) << "the batch went on after it was stopped";
}

// A text named on the command line is read as the program starts, its key
// words made then: the window manager's close (Alt+F4) meanwhile is the
// same as during a command. The status bar says the window closes once the
// reading has stopped; then it closes, with no save question over key
// words of part of the text.
TEST_F(ProgramOnScreen, ClosingTheWindowWhileTheNamedTextIsReadClosesItOnceStopped) {
  TWindowManager manager(fScreen);
  if (!manager.Running()) GTEST_SKIP() << "openbox is not installed";
  const fs::path reference = SavedReferenceWordList(fFolder / "corpus.lst");
  std::ofstream(Home() / "keywords_settings.txt") << "reference_corpus = \"" << reference.string() << "\"\n";
  // Long enough to show the reading's progress before it ends; the
  // program is held while the close is given.
  const fs::path text = fFolder / "long.txt";
  {
    std::ofstream out(text);
    const std::string lines = [] {
      std::string block;
      for (int i = 0; i < 1000; ++i) block += "the alpha of gamma low the beta of the\n";
      return block;
    }();
    for (int i = 0; i < 1500; ++i) out << lines;
  }
  // The transcript tells what the status bar says and what is asked.
  const fs::path script = fFolder / "none.qmscript";
  std::ofstream(script) << "# nothing: the person acts\n";
  TProgramRun program(fScreen, fFolder, {text.string()},
                      {{"QM_SCRIPT", script.string()}, {"QM_OUT", fFolder.string()}});
  ASSERT_TRUE(program.WaitForErrors("status REzuzOdeZadaz panel 0:", kWindowMs))
      << "the text was not read; the program said: " << program.Errors();
  // The window, shown before the reading began, is mapped by the window
  // manager while the program is held.
  ASSERT_TRUE(program.Hold()) << "the reading ended the program; it said: " << program.Errors();
  const std::string window = fScreen.WaitForWindow(kMainWindow, kWindowMs);
  ASSERT_FALSE(window.empty()) << "no main window; the program said: " << program.Errors();
  ASSERT_TRUE(fScreen.PressKeys(window, "alt+F4"));
  ASSERT_TRUE(program.GoOn());
  EXPECT_TRUE(program.WaitForErrors("Closing once the work in progress has stopped", kWindowMs)) << program.Errors();
  ExpectPicture("closing-during-the-first-run");
  ExpectEnded(program);
  EXPECT_EQ(program.Errors().find("_QMDoYouWantToSave"), std::string::npos) << program.Errors();
}

}  // namespace
}  // namespace qm::platform::testing
