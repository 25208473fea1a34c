// The real program on a (virtual) screen: its main window comes up with a
// key-word list in its pages, the getting-started wizard opens from its
// shortcut, a message dialog stands over the window until answered (and
// fails at once a test's wait that did not expect it), the program ends
// cleanly when its window's exit shortcut is pressed, and with a message
// when the display goes away; a window left unpainted, or a menu covered
// by its program's window, fails a wait within a minute; printing goes
// through the desktop's print dialog.
#include "tests/platform/gtk/program_on_screen.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace qm::platform::testing {
namespace {

namespace fs = std::filesystem;

// The first row of the main window's grid, drawn once the list is shown,
// and the first printer of the print dialog's list, "Print to File" where
// no other printer is set up.
constexpr int kFirstRowX = 205, kFirstRowY = 109, kFirstRowWidth = 50, kFirstRowHeight = 14;
constexpr int kPrintToFileX = 70, kPrintToFileY = 54;
// A place on the key-word grid below its rows, and where a pop-up menu
// opened a little above and left of it has its first item.
constexpr int kOnGridX = 320, kOnGridY = 260;
constexpr int kMenuItemX = 10, kMenuItemY = 10, kMenuItemWidth = 60, kMenuItemHeight = 12;
// The items of a menu of the bar, below its title.
constexpr int kMenuItemsBelowTitle = 30, kMenuItemsHeight = 100;

TEST_F(ProgramOnScreen, TheMainWindowShowsAKeyWordListAndEndsCleanly) {
  const std::string file = SavedKeyWordList(fFolder / "whales.qkw");
  TProgramRun program(fScreen, fFolder, {file});
  const std::string window = fScreen.WaitForWindow(kMainWindow, kWindowMs);
  ASSERT_FALSE(window.empty()) << "no main window; the program said: " << program.Errors();
  const auto geometry = fScreen.Run("xdotool getwindowgeometry " + window);
  ASSERT_TRUE(geometry.has_value());
  EXPECT_NE(geometry->find("960x"), std::string::npos) << *geometry;
  ExpectPicture("main-window");
  ExpectCleanExit(program, window);
  // The program's transcript: the list was read into the pages.
  EXPECT_NE(program.Output().find("3 key words"), std::string::npos) << program.Output();
}

TEST_F(ProgramOnScreen, TheWizardOpensFromItsShortcut) {
  TProgramRun program(fScreen, fFolder, {});
  const std::string window = fScreen.WaitForWindow(kMainWindow, kWindowMs);
  ASSERT_FALSE(window.empty()) << "no main window; the program said: " << program.Errors();
  ASSERT_TRUE(fScreen.PressKeys(window, "ctrl+n"));
  EXPECT_FALSE(fScreen.WaitForWindow(kWizard, kWindowMs).empty()) << "no wizard";
  ExpectPicture("wizard");
  ExpectCleanExit(program, window);
}

// A file the program cannot use is said in message dialogs over the main
// window; once they are answered the program goes on and ends cleanly.
TEST_F(ProgramOnScreen, AFileItCannotUseIsSaidInADialog) {
  const fs::path broken = fFolder / "broken.qkw";
  std::ofstream(broken) << "not a key-words list";
  TProgramRun program(fScreen, fFolder, {broken.string()});
  const std::string dialog = fScreen.WaitForWindow("^Error$", kWindowMs);
  ASSERT_FALSE(dialog.empty()) << "no message dialog; the program said: " << program.Errors();
  const std::string window = fScreen.WaitForWindow(kMainWindow, kWindowMs);
  ASSERT_FALSE(window.empty());
  ExpectPicture("message-dialog");
  // The dialog's one button, OK, lies along its foot. Another dialog would
  // keep the program from ending.
  AnswerDialogs("^Error$", 1, [this](const std::string& shown) { return fScreen.Click(shown, -1, 10, true); });
  EXPECT_NE(program.Errors().find("is not a file that"), std::string::npos) << program.Errors();
  ExpectCleanExit(program, window, 1);
}

// The process's variable name set to value (unset when null) while this
// lives; the program started meanwhile inherits it.
class TVariableWhile {
public:
  TVariableWhile(const char* name, const char* value) : fName(name) {
    if (const char* was = std::getenv(name)) fWas = was;
    value != nullptr ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~TVariableWhile() { fWas ? ::setenv(fName, fWas->c_str(), 1) : ::unsetenv(fName); }

private:
  const char* fName;
  std::optional<std::string> fWas;
};

// F1 on the main window, and the context help of a right click on its
// grid, open the help page of the page shown, found beside the program (the desktop's opener is a stand-in that notes what
// it was given); where the page is missing, a dialog says so.
TEST_F(ProgramOnScreen, F1OpensThePagesHelpOrSaysInADialogThatItIsMissing) {
  const fs::path opened = fFolder / "opened.txt";
  fs::create_directories(fFolder / "bin");
  std::ofstream(fFolder / "bin/xdg-open") << "#!/bin/sh\necho \"$1\" > '" << opened.string() << "'\n";
  fs::permissions(fFolder / "bin/xdg-open", fs::perms::owner_all);
  const TVariableWhile path("PATH", ((fFolder / "bin").string() + ":" + std::getenv("PATH")).c_str());
  const std::string file = SavedKeyWordList(fFolder / "whales.qkw");
  {
    const TVariableWhile help("QM_HELP_URL", nullptr);
    TProgramRun program(fScreen, fFolder, {file});
    const std::string window = fScreen.WaitForWindow(kMainWindow, kWindowMs);
    ASSERT_FALSE(window.empty()) << "no main window; the program said: " << program.Errors();
    ASSERT_TRUE(fScreen.WaitForDrawing(window, kFirstRowX, kFirstRowY, kFirstRowWidth, kFirstRowHeight, kWindowMs));
    // A right click on the grid offers the help of the control under the
    // pointer: its menu stands at the pointer, its one item just below.
    // Menus stand over the window: they are seen in the screen's pictures.
    const auto context_help = [&] {
      const auto place = fScreen.WindowPlace(window);
      if (!place) return false;
      const int x = place->first + kOnGridX, y = place->second + kOnGridY;
      const auto before = fScreen.MeasureArea("root", x, y, kMenuItemWidth, kMenuItemHeight);
      return fScreen.Click(window, kOnGridX - kMenuItemX, kOnGridY - kMenuItemY, false, 3) &&
             fScreen.WaitForDrawing("root", x, y, kMenuItemWidth, kMenuItemHeight, kWindowMs, before) &&
             fScreen.Click(window, kOnGridX + kMenuItemWidth / 2, kOnGridY + kMenuItemHeight / 2, false);
    };
    const struct {
      const char* road;
      std::function<bool()> ask;
    } roads[] = {
        {"F1", [&] { return fScreen.PressKeys(window, "F1"); }},
        {"context help", context_help},
    };
    for (const auto& road : roads) {
      fs::remove(opened);
      ASSERT_TRUE(road.ask()) << road.road;
      EXPECT_TRUE(fScreen.WaitForFile(opened, kWindowMs)) << road.road << ": the desktop's opener was not run";
      std::string page;
      std::getline(std::ifstream(opened), page);
      EXPECT_NE(page.find("/share/quillmark-keywords/help/KeyWords_info.htm"), std::string::npos)
          << road.road << ": " << page;
      EXPECT_TRUE(fs::exists(page)) << page;
    }
    ExpectCleanExit(program, window);
  }
  const TVariableWhile help("QM_HELP_URL", (fFolder / "no-help").c_str());
  TProgramRun program(fScreen, fFolder, {file});
  const std::string window = fScreen.WaitForWindow(kMainWindow, kWindowMs);
  ASSERT_FALSE(window.empty()) << "no main window; the program said: " << program.Errors();
  ASSERT_TRUE(fScreen.PressKeys(window, "F1"));
  const std::string dialog = fScreen.WaitForWindow("^Error$", kWindowMs);
  ASSERT_FALSE(dialog.empty()) << "no message dialog; the program said: " << program.Errors();
  ExpectPicture("help-page-missing");
  fScreen.Click(dialog, -1, 10, true);
  ExpectCleanExit(program, window);
}

// A dialog the test does not wait for (here the error of a help page that
// is missing) ends a wait of any kind at once, failing the test and naming
// the dialog: it holds the program up until answered, so the wait would
// only run out.
TEST_F(ProgramOnScreen, AWaitThatMeetsADialogItDidNotExpectFailsAtOnceNamingIt) {
  const TVariableWhile help("QM_HELP_URL", (fFolder / "no-help").c_str());
  TProgramRun program(fScreen, fFolder, {SavedKeyWordList(fFolder / "whales.qkw")});
  const std::string window = fScreen.WaitForWindow(kMainWindow, kWindowMs);
  ASSERT_FALSE(window.empty()) << "no main window; the program said: " << program.Errors();
  ASSERT_TRUE(fScreen.WaitForDrawing(window, kFirstRowX, kFirstRowY, kFirstRowWidth, kFirstRowHeight, kWindowMs));
  ASSERT_TRUE(fScreen.PressKeys(window, "F1"));
  const struct {
    const char* wait;
    std::function<bool()> ended;
  } waits[] = {
      {"for another window", [&] { return !fScreen.WaitForWindow("^Confirm$", kWindowMs).empty(); }},
      {"for a drawing",
       [&] {
         const auto now = fScreen.MeasureArea(window, kFirstRowX, kFirstRowY, kFirstRowWidth, kFirstRowHeight);
         return fScreen.WaitForDrawing(window, kFirstRowX, kFirstRowY, kFirstRowWidth, kFirstRowHeight, kWindowMs,
                                       now);
       }},
      {"for a window to go", [&] { return fScreen.WaitForWindowGone(window, kWindowMs); }},
      {"for the program's end", [&] { return program.WaitForExit(kExitMs).has_value(); }},
  };
  for (const auto& wait : waits) {
    bool ended = true;
    EXPECT_NONFATAL_FAILURE(ended = wait.ended(), "a dialog the test did not expect is shown: \"Error\"");
    EXPECT_FALSE(ended) << wait.wait;
  }
  ExpectPicture("unexpected-dialog");
  AnswerDialogs("^Error$", 1, [this](const std::string& shown) { return fScreen.Click(shown, -1, 10, true); });
  ExpectCleanExit(program, window);
}

// A dialog that comes right after what a wait looks for is not one the
// wait met: a dialog answered and the next shown in its place between the
// wait's look and its check of the dialogs ends the wait for the first to
// go with success. Two dialogs of another client stand in, the first
// swapped for the second just after the look.
TEST_F(ProgramOnScreen, ADialogShownJustAfterWhatAWaitLooksForEndsItWithSuccess) {
  std::optional<TForeignWindow> first(std::in_place, fScreen.Display(), 100, 100, 200, 120, "First");
  ASSERT_TRUE(first->Shown());
  const std::string found = fScreen.WaitForWindow("^First$", kWindowMs);
  ASSERT_FALSE(found.empty());
  std::optional<TForeignWindow> second;
  EXPECT_TRUE(fScreen.LookUntil(TScreenEvents::OfWindows(fScreen.Display()), kWindowMs, [&] {
    const auto shown = fScreen.Run("xdotool search --onlyvisible --name '.*'");
    const bool gone = shown && ("\n" + *shown).find("\n" + found + "\n") == std::string::npos;
    // The second made first: the server would give a new client the
    // first's window number, once that client had gone.
    if (first) {
      second.emplace(fScreen.Display(), 100, 100, 200, 120, "Second");
      first.reset();
    }
    return gone;
  }));
  ASSERT_TRUE(second && second->Shown());
  // The second, not waited for, still ends a wait for anything else.
  EXPECT_NONFATAL_FAILURE(fScreen.WaitForWindow("^Third$", kWindowMs),
                          "a dialog the test did not expect is shown: \"Second\"");
}

// A window that stays on the screen unpainted (another program's, here
// one that never draws) ends a wait within a minute, failing the test and
// naming the window, where the wait's ceiling is minutes. The program's own
// window, asked to paint as well, paints and is not named.
TEST_F(ProgramOnScreen, AWaitBesideAWindowLeftUnpaintedFailsWithinAMinuteNamingIt) {
  TProgramRun program(fScreen, fFolder, {SavedKeyWordList(fFolder / "whales.qkw")});
  const std::string window = fScreen.WaitForWindow(kMainWindow, kWindowMs);
  ASSERT_FALSE(window.empty()) << "no main window; the program said: " << program.Errors();
  ASSERT_TRUE(fScreen.WaitForDrawing(window, kFirstRowX, kFirstRowY, kFirstRowWidth, kFirstRowHeight, kWindowMs));
  constexpr int kLeft = 150, kTop = 150, kWidth = 120, kHeight = 90;
  const TForeignWindow blank(fScreen.Display(), kLeft, kTop, kWidth, kHeight);
  ASSERT_TRUE(blank.Shown());
  blank.BelongTo(getppid(), "Never painted");
  const auto before = fScreen.MeasureArea("root", kLeft, kTop, kWidth, kHeight);
  const auto started = std::chrono::steady_clock::now();
  bool drawn = true;
  EXPECT_NONFATAL_FAILURE(drawn = fScreen.WaitForDrawing("root", kLeft, kTop, kWidth, kHeight, kWindowMs, before),
                          "a window stays on the screen unpainted: \"Never painted\"");
  EXPECT_FALSE(drawn);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::minutes(2)) << "the wait ran on to its ceiling";
  ExpectCleanExit(program, window);
}

// The program's Compute menu, open, covered by the program's main window
// (with no window manager nothing raises the menu again, and it never
// paints) ends a wait of each kind within a minute, failing the test and
// naming the menu, where the waits' ceiling is minutes: what each waits for
// could come only once the menu is answered. The waits run side by side.
TEST_F(ProgramOnScreen, EveryWaitBesideAMenuCoveredByItsMainWindowFailsWithinAMinuteNamingIt) {
  TProgramRun program(fScreen, fFolder, {SavedKeyWordList(fFolder / "whales.qkw")});
  const std::string window = fScreen.WaitForWindow(kMainWindow, kWindowMs);
  ASSERT_FALSE(window.empty()) << "no main window; the program said: " << program.Errors();
  ASSERT_TRUE(fScreen.WaitForDrawing(window, kFirstRowX, kFirstRowY, kFirstRowWidth, kFirstRowHeight, kWindowMs));
  const auto place = fScreen.WindowPlace(window);
  ASSERT_TRUE(place.has_value());
  // Below the menu's title, where its items drop down.
  const int menu_x = place->first + kComputeMenuX, menu_y = place->second + kComputeMenuY + kMenuItemsBelowTitle;
  const auto closed = fScreen.MeasureArea("root", menu_x, menu_y, kMenuItemWidth, kMenuItemsHeight);
  ASSERT_TRUE(fScreen.Click(window, kComputeMenuX, kComputeMenuY, false));
  ASSERT_TRUE(fScreen.WaitForDrawing("root", menu_x, menu_y, kMenuItemWidth, kMenuItemsHeight, kWindowMs, closed))
      << "the Compute menu did not open";
  const auto open = fScreen.MeasureArea("root", menu_x, menu_y, kMenuItemWidth, kMenuItemsHeight);
  ASSERT_TRUE(fScreen.Run("xdotool windowraise " + window));
  ASSERT_TRUE(fScreen.WaitForDrawing("root", menu_x, menu_y, kMenuItemWidth, kMenuItemsHeight, kWindowMs, open))
      << "the main window raised did not draw over its menu";
  const auto covered = fScreen.MeasureArea("root", menu_x, menu_y, kMenuItemWidth, kMenuItemsHeight);
  const std::vector<std::pair<const char*, std::function<bool()>>> waits = {
      {"a drawing",
       [&] {
         return fScreen.WaitForDrawing("root", menu_x, menu_y, kMenuItemWidth, kMenuItemsHeight, kWindowMs, covered);
       }},
      {"a window", [&] { return !fScreen.WaitForWindow("^Never shown$", kWindowMs).empty(); }},
      {"a file", [&] { return fScreen.WaitForFile(fFolder / "never-written.txt", kWindowMs); }},
      {"the program's word", [&] { return program.WaitForErrors("never said", kWindowMs); }},
  };
  std::vector<char> ended_with_success(waits.size(), 0);
  ::testing::TestPartResultArray failures;
  {
    const ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &failures);
    std::vector<std::thread> side_by_side;
    for (std::size_t i = 0; i < waits.size(); ++i)
      side_by_side.emplace_back([&, i] { ended_with_success[i] = waits[i].second(); });
    for (std::thread& wait : side_by_side) wait.join();
  }
  // A wait that ran on to its ceiling names nothing: each named the menu
  // ended by the look, which comes within a minute (kAskAfter and
  // kPaintWithin), however slow the machine makes the rest.
  int named = 0;
  for (int i = 0; i < failures.size(); ++i) {
    const std::string said = failures.GetTestPartResult(i).message();
    const bool names_the_menu = said.find("a window stays on the screen covered: ") != std::string::npos &&
                                said.find("POPUP_MENU) under its program's window") != std::string::npos;
    named += names_the_menu;
    EXPECT_TRUE(names_the_menu) << said;
  }
  EXPECT_EQ(named, static_cast<int>(waits.size())) << "not every wait named the covered menu";
  for (std::size_t i = 0; i < waits.size(); ++i) EXPECT_FALSE(ended_with_success[i]) << waits[i].first;
  // Escape closes the menu, which holds the keyboard.
  ASSERT_TRUE(fScreen.Run("xdotool key Escape"));
  ExpectCleanExit(program, window);
}

// The display going away ends the program with its own message, at a
// moment it holds nothing half-done, not from inside GTK.
TEST_F(ProgramOnScreen, ADisplayThatGoesAwayEndsTheProgramWithAMessage) {
  TProgramRun program(fScreen, fFolder, {SavedKeyWordList(fFolder / "whales.qkw")});
  const std::string window = fScreen.WaitForWindow(kMainWindow, kWindowMs);
  ASSERT_FALSE(window.empty()) << "no main window; the program said: " << program.Errors();
  fScreen.Stop();
  const std::optional<int> status = program.WaitForExit(kExitMs);
  ASSERT_TRUE(status.has_value()) << "the program did not end";
  EXPECT_EQ(*status, 4) << program.Errors();
  EXPECT_NE(program.Errors().find("The display went away"), std::string::npos) << program.Errors();
}

// Print (Ctrl+P) asks in the desktop's print dialog; its "Print to File"
// gets the program's pages, drawn by its own painting, as a PDF file.
TEST_F(ProgramOnScreen, PrintingGoesThroughTheDesktopsPrintDialogToAFile) {
  TProgramRun program(fScreen, fFolder, {SavedKeyWordList(fFolder / "whales.qkw")});
  const std::string window = fScreen.WaitForWindow(kMainWindow, kWindowMs);
  ASSERT_FALSE(window.empty()) << "no main window; the program said: " << program.Errors();
  ASSERT_TRUE(fScreen.WaitForDrawing(window, kFirstRowX, kFirstRowY, kFirstRowWidth, kFirstRowHeight, kWindowMs));
  ASSERT_TRUE(fScreen.PressKeys(window, "ctrl+p"));
  const std::string dialog = fScreen.WaitForWindow("^Print$", kWindowMs);
  ASSERT_FALSE(dialog.empty()) << "no print dialog; the program said: " << program.Errors();
  ExpectPicture("print-dialog");
  ASSERT_TRUE(fScreen.Click(dialog, kPrintToFileX, kPrintToFileY, false));
  ASSERT_TRUE(fScreen.PressKeys(dialog, "alt+p"));
  const fs::path printed = fFolder / "output.pdf";
  ASSERT_TRUE(fScreen.WaitForFile(printed, kWindowMs)) << program.Errors();
  const auto text = fScreen.Run("pdftotext '" + printed.string() + "' -");
  ASSERT_TRUE(text.has_value());
  EXPECT_NE(text->find("WHALE"), std::string::npos) << *text;
  ExpectCleanExit(program, window);
}

}  // namespace
}  // namespace qm::platform::testing
