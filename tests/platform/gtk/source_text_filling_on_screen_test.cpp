// The source-text page filled with a long text on the screen: the page
// fills a step at a time, so the window answers meanwhile, the per cent on
// the status bar moves, and a double click on the status bar offers to
// stop the filling where it has got to; Yes stops it there, the text
// filled so far shown. The view then takes the filled text a step at a
// time too: a click on a menu's title meanwhile opens the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/platform/gtk/program_on_screen.h"
#include "tests/platform/ui/colour_box.h"
#include "tests/platform/ui/ui_test_files.h"
#include "tests/test_event_waits.h"

namespace qm::platform::testing {
namespace {

namespace fs = std::filesystem;

// "a," 400,000 times: a text of as many key words, whose page takes long
// to fill.
constexpr int kKeyWordsInTheText = 400000;
// The status bar, from the window's bottom left.
constexpr int kStatusBarX = 20, kStatusBarFromBottom = 10;
constexpr const char* kProgressPanel = "status REzuzOdeZadaz panel 2: ";
// The key word reached, in the plain text's colour on orange.
constexpr TColor kReachedKeyWordBackground = 0x0099FF;
// The File menu's title in the main window's menu bar.
constexpr int kFileMenuX = 15, kFileMenuY = 10;

// The text, and a script that asks for its source-text page, written in
// the folder; home's settings name a reference corpus in which few of the
// text's words are.
struct TLongText {
  fs::path text;
  fs::path script;
};

TLongText WrittenLongText(const fs::path& folder, const fs::path& home) {
  const fs::path reference = SavedReferenceWordList(folder / "corpus.lst");
  std::ofstream(home / "keywords_settings.txt") << "reference_corpus = \"" << reference.string() << "\"\n";
  const TLongText files{folder / "acomma.txt", folder / "run.qmscript"};
  std::ofstream out(files.text);
  for (int i = 0; i < kKeyWordsInTheText; ++i) out << "a,";
  // On the source-text page, its text asked for: the key word's places.
  // Then, once the screen rests, the script says it is done.
  std::ofstream(files.script) << "page \"source text\"\n"
                                 "command 40\n"
                                 "wait-idle\n";
  return files;
}

// What the program said since the text was asked for.
std::string SinceAsked(const std::string& said) {
  const std::size_t asked = said.find("command 40");
  return asked == std::string::npos ? std::string() : said.substr(asked);
}

// The work the page does once its text is asked for, each part ended by
// the per cent emptied: the text's load, the page's fill, and the view's
// taking the text.
enum class TPart { load, page, view };

// The per cent emptied, which ends a part of the work.
std::string Emptied() { return std::string(kProgressPanel) + "\"\""; }

// What the program said during that part of the work, as far as it went.
std::string SaidDuring(const std::string& said, TPart part) {
  std::string rest = SinceAsked(said);
  for (int ended = 0; ended < static_cast<int>(part); ++ended) {
    const std::size_t end = rest.find(Emptied());
    if (end == std::string::npos) return {};
    rest = rest.substr(end + Emptied().size());
  }
  return rest.substr(0, rest.find(Emptied()));
}

// Whether that part of the work has ended.
bool Ended(const std::string& said, TPart part) {
  const std::string since = SinceAsked(said);
  int ended = 0;
  for (std::size_t at = since.find(Emptied()); at != std::string::npos; at = since.find(Emptied(), at + 1)) ++ended;
  return ended > static_cast<int>(part);
}

// The per cents said during that part of the work, in order.
std::vector<int> PerCents(const std::string& said, TPart part) {
  const std::string during = SaidDuring(said, part);
  const std::regex per_cent(std::string(kProgressPanel) + "\"([0-9]+)%\"");
  std::vector<int> per_cents;
  for (auto it = std::sregex_iterator(during.begin(), during.end(), per_cent); it != std::sregex_iterator(); ++it)
    per_cents.push_back(std::stoi((*it)[1]));
  return per_cents;
}

// Waits until what the program said since it started (its standard error,
// in the folder) answers yes.
bool WaitUntilSaid(const TProgramRun& program, const fs::path& folder,
                   const std::function<bool(const std::string& said)>& answer) {
  test_support::TFileChanges changes;
  changes.Watch(folder / "stderr.txt", IN_MODIFY);
  return test_support::LookUntil(changes, std::chrono::steady_clock::now() + std::chrono::milliseconds(kWindowMs),
                                 [&] { return answer(program.Errors()); });
}

// Waits until the window shows a key word reached (in a picture kept as
// png).
bool ShowsAKeyWordReached(const TVirtualScreen& screen, const std::string& window, const fs::path& png) {
  return screen.WaitForPicture(
      png,
      [&](const fs::path& picture) {
        return screen.WindowPicture(window, picture) &&
               BoxOfColour(ReadPng(picture.string()), kReachedKeyWordBackground).Found();
      },
      kWindowMs);
}

// The long text's page asked for, the program is held as that part of
// the work goes on and the status bar double-clicked: the question comes
// at the per cent reached; Yes stops the work there, the text done so far
// shown, its first key word reached.
class SourceTextFilling : public ProgramOnScreen {
protected:
  void StopsWhereAsked(TPart part);
};

void SourceTextFilling::StopsWhereAsked(TPart part) {
  TVirtualScreen& screen = fScreen;
  const fs::path& folder = fFolder;
  const TLongText files = WrittenLongText(folder, Home());
  TProgramRun program(screen, folder, {files.text.string()},
                      {{"QM_SCRIPT", files.script.string()}, {"QM_OUT", folder.string()}});
  // Few of the text's words are in the reference corpus: the person is
  // warned as the key words are made, before the script runs.
  AnswerDialogs("^Warning$", 1, [&](const std::string& warning) { return screen.PressKeys(warning, "Return"); });
  if (HasFatalFailure()) return;
  const std::string window = screen.WaitForWindow(kMainWindow, kWindowMs);
  ASSERT_FALSE(window.empty()) << "no main window; the program said: " << program.Errors();
  // Held once the per cent has moved; the work may not end first.
  const auto moved = [part](const std::string& said) {
    const std::vector<int> per_cents = PerCents(said, part);
    return !per_cents.empty() && per_cents.back() > 0;
  };
  ASSERT_TRUE(WaitUntilSaid(program, folder, [&](const std::string& said) {
    return moved(said) || said.find("script done") != std::string::npos;
  })) << program.Errors();
  ASSERT_TRUE(moved(program.Errors())) << "the work ended without its per cent moving: " << program.Errors();
  ASSERT_TRUE(program.Hold()) << "the program ended; it said: " << program.Errors();
  ASSERT_LT(PerCents(program.Errors(), part).back(), 50)
      << "the work was nearly done before the test could act; the program said: " << program.Errors();
  const auto size = screen.WindowSize(window);
  ASSERT_TRUE(size.has_value());
  ASSERT_TRUE(screen.DoubleClick(window, kStatusBarX, size->second - kStatusBarFromBottom));
  ASSERT_TRUE(program.GoOn());
  const std::string question = screen.WaitForWindow("^Confirm", kWindowMs);
  ASSERT_FALSE(question.empty()) << "no offer to stop; the program said: " << program.Errors();
  ASSERT_TRUE(screen.AnswerUntilGone(question, [&] { return screen.PressKeys(question, "alt+y"); }, kWindowMs));
  // Every key word was found before the page began to fill.
  ASSERT_TRUE(program.WaitForErrors(std::to_string(kKeyWordsInTheText) + " found\"", kWindowMs)) << program.Errors();
  ASSERT_TRUE(WaitUntilSaid(program, folder, [part](const std::string& said) { return Ended(said, part); }))
      << program.Errors();
  const std::string during = SaidDuring(program.Errors(), part);
  std::smatch asked;
  ASSERT_TRUE(std::regex_search(during, asked, std::regex("Stop at ([0-9]+)%"))) << during;
  // The per cent moved step by step, to the one asked at, and the work
  // stopped there, short of the end.
  const std::vector<int> per_cents = PerCents(program.Errors(), part);
  EXPECT_GT(std::stoi(asked[1]), 0) << "the per cent did not move";
  EXPECT_TRUE(std::is_sorted(per_cents.begin(), per_cents.end())) << during;
  EXPECT_EQ(per_cents.back(), std::stoi(asked[1])) << "the work went on: " << during;
  const fs::path png = folder / (part == TPart::page ? "source-text-filling-stopped.png" : "source-text-view-stopped.png");
  EXPECT_TRUE(ShowsAKeyWordReached(screen, window, png))
      << "no key word shown reached; the program said: " << program.Errors();
  KeepPicture(png);
  ExpectCleanExit(program, window);
}

TEST_F(SourceTextFilling, ThePageFillsInStepsThatAnswerAndCanBeStopped) { StopsWhereAsked(TPart::page); }

// The view takes the page's text a step at a time too, its per cent on the
// status bar (it stood blank, the window seemingly idle, for seconds).
TEST_F(SourceTextFilling, TheViewFillsInStepsThatCanBeFollowedAndStopped) { StopsWhereAsked(TPart::view); }

// The view was given the page's text in one step of the program's loop,
// seconds long, which a click on a menu's title waited for.
TEST_F(ProgramOnScreen, AMenuOpensWhileTheSourceTextFillsTheView) {
  const TLongText files = WrittenLongText(fFolder, Home());
  TProgramRun program(fScreen, fFolder, {files.text.string()},
                      {{"QM_SCRIPT", files.script.string()}, {"QM_OUT", fFolder.string()}});
  AnswerDialogs("^Warning$", 1, [this](const std::string& warning) { return fScreen.PressKeys(warning, "Return"); });
  if (HasFatalFailure()) return;
  const std::string window = fScreen.WaitForWindow(kMainWindow, kWindowMs);
  ASSERT_FALSE(window.empty()) << "no main window; the program said: " << program.Errors();
  // The page filled (its per cent emptied again), the view takes its text:
  // the program is held there while File is clicked.
  ASSERT_TRUE(WaitUntilSaid(program, fFolder, [](const std::string& said) { return Ended(said, TPart::page); }))
      << program.Errors();
  ASSERT_TRUE(program.Hold()) << "the program ended; it said: " << program.Errors();
  ASSERT_TRUE(fScreen.Click(window, kFileMenuX, kFileMenuY, false));
  ASSERT_TRUE(program.GoOn());
  ASSERT_TRUE(fScreen.WaitForMenu(kWindowMs)) << "the File menu did not open; the program said: " << program.Errors();
  // The menu closed, the page shows the whole text, its first key word
  // reached.
  ASSERT_TRUE(fScreen.PressKeys(window, "Escape"));
  const fs::path png = fFolder / "source-text-filled.png";
  EXPECT_TRUE(ShowsAKeyWordReached(fScreen, window, png))
      << "no key word shown reached; the program said: " << program.Errors();
  KeepPicture(png);
  ExpectCleanExit(program, window);
}

}  // namespace
}  // namespace qm::platform::testing
