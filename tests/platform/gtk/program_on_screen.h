// The fixture of the tests that run the real program on a virtual screen:
// a folder of the test's own (the program's settings under home/), the
// screen, pictures of it checked to show something, and the program's end.
// Skipped where Xvfb and the desktop tools are not installed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/platform/gtk/virtual_screen.h"

namespace qm::platform::testing {

// Ceilings that only a hang reaches, not times anything is expected to
// take: on a busy machine under the sanitizers the program may take a
// minute to come up.
inline constexpr int kWindowMs = 10 * 60 * 1000;
inline constexpr int kExitMs = kWindowMs;
// How GTK's, GDK's and GObject's complaints on standard error begin.
inline constexpr const char* kToolkitComplaints[] = {"Gtk-CRITICAL", "Gtk-WARNING", "Gdk-", "GLib-GObject-"};
// The main window's title (the tool's name, or the name of the list file
// it shows, whales.qkw in these tests) and the wizard's.
inline constexpr const char* kMainWindow = "^Key ?[Ww]ords|whales";
inline constexpr const char* kWizard = "^Getting Started";
// The Compute menu's title in the main window's menu bar.
inline constexpr int kComputeMenuX = 140, kComputeMenuY = 10;
// The main window's key-word grid, below its menu, tool bar and page tabs:
// the first row's frequency cell.
inline constexpr int kFirstFrequencyX = 205, kFirstFrequencyY = 109, kFirstFrequencyWidth = 50,
                     kFirstFrequencyHeight = 14;

class ProgramOnScreen : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  std::filesystem::path Home() const { return fFolder / "home"; }

  // Takes a picture of the screen (kept in $QM_SCREENSHOTS too, when that
  // names a folder) and checks it shows more than an empty screen.
  void ExpectPicture(const std::string& name);
  // Keeps a copy of the picture in $QM_SCREENSHOTS, when that names a
  // folder.
  static void KeepPicture(const std::filesystem::path& png);
  // Presses the exit shortcut on the main window: the program ends with
  // its status and no sanitizer report.
  void ExpectCleanExit(TProgramRun& program, const std::string& window, int expected_status = 0);
  // Waits for the program to end by itself, then as above.
  void ExpectEnded(TProgramRun& program, int expected_status = 0);

  // Chooses a file in the desktop's file chooser titled as the pattern:
  // its location typed, as a person types a path, and accepted. A save
  // chooser takes the path in its name box.
  void ChooseInFileChooser(const std::string& title_pattern, const std::filesystem::path& file, bool save = false);
  // Answers the next `count` message dialogs titled as the pattern, one
  // after the other, each by `answer` (given the dialog's window), done
  // again while the dialog stays: an answer that comes before a dialog just
  // shown takes input is lost on a busy machine.
  void AnswerDialogs(const std::string& title_pattern, int count,
                     const std::function<bool(const std::string& dialog)>& answer);
  // Makes key words in the getting-started wizard (opened by its shortcut
  // on the main window) from the two word lists, waits until the grid's
  // first row is drawn and checks that the wizard went.
  void MakeKeyWordsInTheWizard(TProgramRun& program, const std::string& window, const std::filesystem::path& study,
                               const std::filesystem::path& reference);
  // The script lines that make key words in the wizard from a text of the
  // test's folder in which ALPHA, BETA and GAMMA each stand `repeats`
  // times, beside THE and OF: more hits than a window shows at once.
  std::string RepeatedKeyWordsScript(int repeats);

  TVirtualScreen fScreen;
  std::filesystem::path fFolder;
};

// Word lists of a study text and of a reference corpus, saved as files of
// the word-list tool: ALPHA, BETA and GAMMA are key in the text, THE and OF
// are more frequent in the reference. The study list was made of text
// (a file that need not exist).
std::string SavedStudyWordList(const std::filesystem::path& file, const std::u16string& text = u"/texts/address.txt");
std::string SavedReferenceWordList(const std::filesystem::path& file);
// The script lines that make key words in the wizard from the study and
// reference word lists.
std::string WizardScript(const std::filesystem::path& study, const std::filesystem::path& reference);
// A key-words file of three words (WHALE, ANCHOR, MAST), saved by the
// holder itself, as from a window of that inside size (none kept: 0).
std::string SavedKeyWordList(const std::filesystem::path& file, int32_t window_width = 0, int32_t window_height = 0);

}  // namespace qm::platform::testing
