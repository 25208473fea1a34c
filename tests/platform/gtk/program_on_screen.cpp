// The screen tests' fixture (see program_on_screen.h).
#include "tests/platform/gtk/program_on_screen.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "datamodel/heading_sets.h"
#include "keywords/keywords_holder.h"
#include "platform/rt/tables.h"
#include "platform/rt/utf.h"
#include "tests/keywords/kw_wordlist_fixture.h"
#include "tests/platform/gtk/screen_events.h"

namespace qm::platform::testing {

namespace fs = std::filesystem;

// Both checks come before fFolder is set: a skip returns at once and leaves it empty, which
// TearDown relies on. The process id in the name keeps test processes running side by side out of
// each other's files, and creating Home() makes fFolder along with it.
void ProgramOnScreen::SetUp() {
  for (const char* tool : {"Xvfb", "xdotool", "import", "convert"})
    if (!ProgramInstalled(tool)) GTEST_SKIP() << tool << " is not installed";
  if (!fScreen.Running()) GTEST_SKIP() << "Xvfb did not start";
  fFolder = fs::temp_directory_path() / ("qm-screen-test-" + std::to_string(::getpid()));
  fs::create_directories(Home());
}

void ProgramOnScreen::TearDown() {
  // Runs after a skipped SetUp too, when there is no folder to remove.
  if (!fFolder.empty()) fs::remove_all(fFolder);
}

void ProgramOnScreen::ExpectPicture(const std::string& name) {
  constexpr double kSomethingShown = 0.01;
  const fs::path png = fFolder / (name + ".png");
  // On a busy machine a window just mapped may not be painted yet: the
  // picture is taken again after each drawing on the screen until it shows
  // something, or the time is up.
  double spread = -1;
  // The wait's own result is not used: the last spread decides below. A screenshot that fails
  // counts as -1, under the threshold, so it is simply tried again.
  fScreen.LookUntil(TScreenEvents::OfDrawing(fScreen.Display(), "root"), kWindowMs, [&] {
    spread = fScreen.Screenshot(png) ? fScreen.Spread(png) : -1;
    return spread > kSomethingShown;
  });
  EXPECT_GT(spread, kSomethingShown) << name << " shows an empty screen";
  KeepPicture(png);
}

void ProgramOnScreen::KeepPicture(const fs::path& png) {
  if (const char* keep = std::getenv("QM_SCREENSHOTS"); keep != nullptr && fs::is_directory(keep))
    fs::copy_file(png, fs::path(keep) / png.filename(), fs::copy_options::overwrite_existing);
}

// A fatal assertion in this helper, as in the others here, returns from the helper only; the
// calling test goes on unless it checks for the failure itself.
void ProgramOnScreen::ExpectCleanExit(TProgramRun& program, const std::string& window, int expected_status) {
  ASSERT_TRUE(fScreen.PressKeys(window, "alt+x")) << "no window to close; the program said: " << program.Errors();
  ExpectEnded(program, expected_status);
}

void ProgramOnScreen::ExpectEnded(TProgramRun& program, int expected_status) {
  const std::optional<int> status = program.WaitForExit(kExitMs);
  ASSERT_TRUE(status.has_value()) << "the program did not end; it said: " << program.Errors();
  EXPECT_EQ(*status, expected_status) << program.Errors();
  // Checked apart from the status, since a sanitizer's report can end a program with 1, the very
  // status some tests expect.
  EXPECT_EQ(program.Errors().find("Sanitizer"), std::string::npos) << program.Errors();
}

void ProgramOnScreen::ChooseInFileChooser(const std::string& title_pattern, const fs::path& file, bool save) {
  const std::string chooser = fScreen.WaitForWindow(title_pattern, kWindowMs);
  ASSERT_FALSE(chooser.empty()) << "no file chooser " << title_pattern;
  // Ctrl+L opens an open chooser's location entry, whatever it shows
  // first; a save chooser starts in its name box.
  ASSERT_TRUE(fScreen.PressKeys(chooser, save ? "ctrl+a" : "ctrl+l"));
  // The whole path is typed, so the folder the chooser happens to show does not matter. In a save
  // chooser it replaces the name that Ctrl+A selected.
  ASSERT_TRUE(fScreen.Type(chooser, file.string()));
  EXPECT_TRUE(fScreen.AnswerUntilGone(chooser, [&] { return fScreen.PressKeys(chooser, "Return"); }, kWindowMs))
      << "the file chooser stayed";
}

void ProgramOnScreen::AnswerDialogs(const std::string& title_pattern, int count,
                                    const std::function<bool(const std::string& dialog)>& answer) {
  for (int said = 1; said <= count; ++said) {
    const std::string dialog = fScreen.WaitForWindow(title_pattern, kWindowMs);
    ASSERT_FALSE(dialog.empty()) << "dialog " << said << " of " << count << " was not shown";
    // Each dialog has to be gone before the next turn searches: the titles match the same pattern,
    // so one still standing would be found again and counted twice.
    ASSERT_TRUE(fScreen.AnswerUntilGone(dialog, [&] { return answer(dialog); }, kWindowMs))
        << "dialog " << said << " of " << count << " stayed";
  }
}

// Where the wizard's controls stand, from the top left of its window: the
// page tabs take the first rows (their height depends on the font, so the
// points are taken in the middle of each control's 24 rows).
constexpr int kChooseTextsX = 478, kChooseTextsY = 66;
// With 24 rows to a control, the middle at 118 covers about 106 to 130, so the click still lands
// when a different font moves the controls by up to some 11 rows.
constexpr int kChooseReferenceX = 478, kChooseReferenceY = 118;
constexpr int kMakeX = 250, kMakeY = 202;

void ProgramOnScreen::MakeKeyWordsInTheWizard(TProgramRun& program, const std::string& window, const fs::path& study,
                                              const fs::path& reference) {
  ASSERT_TRUE(fScreen.PressKeys(window, "ctrl+n"));
  const std::string wizard = fScreen.WaitForWindow(kWizard, kWindowMs);
  ASSERT_FALSE(wizard.empty()) << "no wizard";
  ASSERT_TRUE(fScreen.Click(wizard, kChooseTextsX, kChooseTextsY, false));
  ChooseInFileChooser("^Open$", study);
  // Both choosers are titled Open; this click relies on the first having gone, which
  // ChooseInFileChooser waits for.
  ASSERT_TRUE(fScreen.Click(wizard, kChooseReferenceX, kChooseReferenceY, false));
  ChooseInFileChooser("^Open$", reference);
  ExpectPicture("wizard-chosen");
  ASSERT_TRUE(fScreen.Click(wizard, kMakeX, kMakeY, false));
  // Watched in the main window, not the wizard: the first row's frequency cell is drawn there once
  // the key words are made.
  ASSERT_TRUE(fScreen.WaitForDrawing(window, kFirstFrequencyX, kFirstFrequencyY, kFirstFrequencyWidth,
                                     kFirstFrequencyHeight, kWindowMs))
      << "no key words drawn; the program said: " << program.Errors();
  // Its job done, the wizard leaves the main window to the person.
  EXPECT_TRUE(fScreen.WaitForWindowGone(wizard, kWindowMs)) << "the wizard stays over the key words";
}

std::string ProgramOnScreen::RepeatedKeyWordsScript(int repeats) {
  const fs::path text = fFolder / "address.txt";
  {
    // The inner block closes the stream, so the whole text is on disk before its path is handed
    // on.
    std::ofstream out(text);
    for (int i = 0; i < repeats; ++i) out << "ALPHA the BETA of GAMMA the\n";
  }
  // Only the text grows with repeats; the study list names it as its source but keeps the fixed
  // counts of StudyFixture.
  return WizardScript(SavedStudyWordList(fFolder / "address.lst", Utf8ToUtf16(text.string())),
                      SavedReferenceWordList(fFolder / "corpus.lst"));
}

namespace {

// The counts are chosen against ReferenceFixture's: ALPHA stands about once for every two THE here
// (153 to 300), but once for every eleven there (17913 to 200000), which makes it stand out.
keywords::testing::TWordListFixture StudyFixture(const std::u16string& text) {
  return {{{u"ALPHA", 153}, {u"BETA", 9}, {u"GAMMA", 33}, {u"THE", 300}, {u"OF", 250}, {u"LOW", 60}}, 6250, {text}};
}

keywords::testing::TWordListFixture ReferenceFixture() {
  return {{{u"ALPHA", 17913, 90}, {u"BETA", 11, 4}, {u"GAMMA", 2137, 50}, {u"THE", 200000, 500},
           {u"OF", 190000, 500}, {u"LOW", 20000, 200}},
          3610454,
          {u"/ref/corpus.txt"}};
}

}  // namespace

// The order matters: both files are set before the click that uses them, and the wait comes last.
// Each path runs unquoted to the end of its line.
std::string WizardScript(const fs::path& study, const fs::path& reference) {
  return "command 8\n"
         "set TFormStartWizardK.ElFileNameEditTexts " + study.string() + "\n"
         "set TFormStartWizardK.ElFileNameEditRefCorpus " + reference.string() + "\n"
         "click TFormStartWizardK.Make1Button\n"
         "wait-idle\n";
}

std::string SavedStudyWordList(const fs::path& file, const std::u16string& text) {
  return keywords::testing::SavedWordList(StudyFixture(text), file.string());
}

std::string SavedReferenceWordList(const fs::path& file) {
  return keywords::testing::SavedWordList(ReferenceFixture(), file.string());
}

std::string SavedKeyWordList(const fs::path& file, int32_t window_width, int32_t window_height) {
  keywords::T_WholeKeywordsHolder holder(nullptr, nullptr, nullptr, list_type::KeyWords, false, false, nullptr);
  keywords::TKeyWordList& kws = *holder.KWs();
  // Counts down as the words are added, giving WHALE 100, ANCHOR 99 and MAST 98, so the list is
  // built in falling order of keyness.
  float keyness = 100.0f;
  for (const std::u16string word : {u"WHALE", u"ANCHOR", u"MAST"}) {
    keywords::TKeyword_entry_rec rec;
    rec.freq_text = 10;
    rec.keyness = keyness--;
    rec.n_files = 1;
    // The word is encoded by the list's own Unicode setting and code page; the entry below is
    // given the same setting, and the two must agree.
    rec.word = datamodel::MakeStoredWord(word, kws.OperatingInUnicode(), kws.Codepage);
    kws.Add(std::make_unique<keywords::TKeyWordEntry>(&kws, rec, kws.OperatingInUnicode()));
  }
  kws.SetGridHeadings(datamodel::NewStandardGridHeaderList(list_type::KeyWords, TTimeLinePlotbase{}, false));
  // SaveToFile takes the height before the width, the reverse of this function's parameters.
  // EXPECT is used because ASSERT cannot stand in a function that returns a value.
  EXPECT_TRUE(holder.SaveToFile(file.string(), window_height, window_width));
  return holder.SavedFilename();
}

}  // namespace qm::platform::testing
