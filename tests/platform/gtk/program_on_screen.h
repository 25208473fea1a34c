// The fixture of the tests that run the real program on a virtual screen:
// a folder of the test's own (the program's settings under home/), the
// screen, pictures of it checked to show something, and the program's end.
// Skipped where Xvfb and the desktop tools are not installed.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/gtk/virtual_screen.h"

namespace qm::platform::testing {

// Bounds, not expectations: on a busy machine under the sanitizers the
// program takes a few seconds to come up.
inline constexpr int kWindowMs = 20000;
inline constexpr int kExitMs = 10000;
// The main window's title (the tool's name, or the name of the list file
// it shows, whales.qkw in these tests) and the wizard's.
inline constexpr const char* kMainWindow = "^Key ?[Ww]ords|whales";
inline constexpr const char* kWizard = "^Getting Started";

class ProgramOnScreen : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  std::filesystem::path Home() const { return fFolder / "home"; }

  // Takes a picture of the screen (kept in $QM_SCREENSHOTS too, when that
  // names a folder) and checks it shows more than an empty screen.
  void ExpectPicture(const std::string& name);
  // Presses the exit shortcut on the main window: the program ends with
  // its status and no sanitizer report.
  void ExpectCleanExit(TProgramRun& program, const std::string& window, int expected_status = 0);
  // Waits for the program to end by itself, then as above.
  void ExpectEnded(TProgramRun& program, int expected_status = 0);

  // Chooses a file in the desktop's file chooser titled as the pattern:
  // its location typed, as a person types a path, and accepted. A save
  // chooser takes the path in its name box.
  void ChooseInFileChooser(const std::string& title_pattern, const std::filesystem::path& file, bool save = false);

  TVirtualScreen fScreen;
  std::filesystem::path fFolder;
};

// Word lists of a study text and of a reference corpus, saved as files of
// the word-list tool: ALPHA, BETA and GAMMA are key in the text, THE and OF
// are more frequent in the reference.
std::string SavedStudyWordList(const std::filesystem::path& file);
std::string SavedReferenceWordList(const std::filesystem::path& file);
// A key-words file of three words (WHALE, ANCHOR, MAST), saved by the
// holder itself.
std::string SavedKeyWordList(const std::filesystem::path& file);

}  // namespace qm::platform::testing
