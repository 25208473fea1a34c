// What is drawn on screen after the key words are made: the plot page, once
// Compute > Plot has run, and the print preview: its page, its buttons'
// pictures, wholly on the screen, and back where it was left in the next
// run.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "platform/rt/utf.h"
#include "tests/platform/gtk/program_on_screen.h"
#include "tests/platform/ui/ui_test_files.h"

namespace qm::platform::testing {
namespace {

namespace fs = std::filesystem;

// From the main window's top left: the Compute menu's Plot item (as the
// menu stands on the key-word page) and the plot page's tab.
constexpr int kPlotItemX = 140, kPlotItemY = 190, kPlotItemWidth = 40, kPlotItemHeight = 16;
constexpr int kPlotTabX = 84, kPlotTabY = 63;
// Inside the plot cell of the plot page's second row (the first key
// word's), clear of the grid's lines: blank unless the plot is drawn. The
// key-word page shows other columns there.
constexpr int kPlotAreaX = 468, kPlotAreaY = 128, kPlotAreaWidth = 66, kPlotAreaHeight = 14;
// The preview window's title names the page's orientation; its page's
// first printed rows stand below the row of controls.
constexpr const char* kPreviewWindow = "Portrait|Landscape";
constexpr int kPreviewPageX = 40, kPreviewPageY = 60, kPreviewPageWidth = 300, kPreviewPageHeight = 60;
// The preview's row of buttons, above its pages.
constexpr int kPreviewRowHeight = 36;
// The screen the tests run on (the virtual screen's default size).
constexpr int kScreenWidth = 1280, kScreenHeight = 800;

// How many pixels of the picture's top rows are of a strong hue, as the
// buttons' pictures are (blue arrows, coloured inks) and no caption is.
int ColouredPixelsAtTheTop(const fs::path& png, int rows) {
  const TBitmap picture = ReadPng(png.string());
  int coloured = 0;
  for (int y = 0; y < std::min(rows, picture.Height()); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const TColor c = picture.Pixel(x, y);
      coloured += std::max({RedOf(c), GreenOf(c), BlueOf(c)}) - std::min({RedOf(c), GreenOf(c), BlueOf(c)}) > 80;
    }
  return coloured;
}

class LaterPagesOnScreen : public ProgramOnScreen {
protected:
  // Where the window's top left stands on the screen: a menu pops up in a
  // window of its own, seen only in a picture of the whole screen.
  std::pair<int, int> ScreenPlace(const std::string& window) {
    const auto shell = fScreen.Run("xdotool getwindowgeometry --shell " + window);
    int x = 0, y = 0;
    if (shell) {
      const auto value = [&](const std::string& name) {
        const std::size_t at = shell->find(name + "=");
        return at == std::string::npos ? 0 : std::atoi(shell->c_str() + at + name.size() + 1);
      };
      x = value("X");
      y = value("Y");
    }
    return {x, y};
  }

  // F3 pressed as the key words first show may be lost (under the
  // sanitizers, often), so it is pressed again until the preview shows;
  // the preview's window, or nothing.
  std::string OpenThePreview(TProgramRun& program, const std::string& window) {
    constexpr int kPressAgainMs = 3000;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWindowMs);
    std::string preview;
    while (preview.empty() && std::chrono::steady_clock::now() < end && !program.WaitForExit(0)) {
      if (!fScreen.PressKeys(window, "F3")) break;
      preview = fScreen.WaitForWindow(kPreviewWindow, kPressAgainMs);
    }
    return preview;
  }

  // The main window, with key words made from a study text that exists so
  // that they can be plotted.
  std::string WindowWithKeyWords(TProgramRun& program) {
    const fs::path text = fFolder / "address.txt";
    std::ofstream(text) << "ALPHA and BETA came to GAMMA . The end of ALPHA was near the GAMMA of BETA .\n";
    const fs::path study = SavedStudyWordList(fFolder / "address.lst", Utf8ToUtf16(text.string()));
    const fs::path reference = SavedReferenceWordList(fFolder / "corpus.lst");
    const std::string window = fScreen.WaitForWindow(kMainWindow, kWindowMs);
    EXPECT_FALSE(window.empty()) << "no main window; the program said: " << program.Errors();
    if (!window.empty()) MakeKeyWordsInTheWizard(program, window, study, reference);
    return window;
  }
};

TEST_F(LaterPagesOnScreen, ThePlotComputedFromTheMenuIsDrawnOnItsPage) {
  TProgramRun program(fScreen, fFolder, {});
  const std::string window = WindowWithKeyWords(program);
  ASSERT_FALSE(window.empty() || HasFatalFailure());
  const auto key_words = fScreen.MeasureArea(window, kPlotAreaX, kPlotAreaY, kPlotAreaWidth, kPlotAreaHeight);
  ASSERT_TRUE(key_words.has_value());
  ASSERT_TRUE(fScreen.Click(window, kComputeMenuX, kComputeMenuY, false));
  const auto [left, top] = ScreenPlace(window);
  ASSERT_TRUE(fScreen.WaitForDrawing("root", left + kPlotItemX, top + kPlotItemY, kPlotItemWidth, kPlotItemHeight,
                                     kWindowMs))
      << "the Compute menu did not open";
  ASSERT_TRUE(fScreen.Click(window, kPlotItemX + kPlotItemWidth / 2, kPlotItemY + kPlotItemHeight / 2, false));
  ASSERT_TRUE(fScreen.Click(window, kPlotTabX, kPlotTabY, false));
  EXPECT_TRUE(fScreen.WaitForDrawing(window, kPlotAreaX, kPlotAreaY, kPlotAreaWidth, kPlotAreaHeight, kWindowMs,
                                     key_words))
      << "the plot area stayed blank; the program said: " << program.Errors();
  ExpectPicture("plot-page");
  EXPECT_EQ(program.Output().find("No plot"), std::string::npos) << program.Output();
}

TEST_F(LaterPagesOnScreen, ThePrintPreviewDrawsItsPageWhollyOnTheScreenWithItsButtonsPictured) {
  TProgramRun program(fScreen, fFolder, {});
  const std::string window = WindowWithKeyWords(program);
  ASSERT_FALSE(window.empty() || HasFatalFailure());
  const std::string preview = OpenThePreview(program, window);
  ASSERT_FALSE(preview.empty()) << "no print preview; the program said: " << program.Errors();
  EXPECT_TRUE(fScreen.WaitForDrawing(preview, kPreviewPageX, kPreviewPageY, kPreviewPageWidth, kPreviewPageHeight,
                                     kWindowMs))
      << "the preview's page stayed blank; the program said: " << program.Errors();
  ExpectPicture("print-preview");
  // Made 840 pixels tall, on a screen of 800.
  const auto bounds = fScreen.FramedBounds(preview);
  ASSERT_TRUE(bounds.has_value());
  EXPECT_GE(bounds->left, 0);
  EXPECT_GE(bounds->top, 0);
  EXPECT_LE(bounds->left + bounds->width, kScreenWidth);
  EXPECT_LE(bounds->top + bounds->height, kScreenHeight);
  const fs::path row = fFolder / "preview.png";
  ASSERT_TRUE(fScreen.WindowPicture(preview, row));
  KeepPicture(row);
  EXPECT_GT(ColouredPixelsAtTheTop(row, kPreviewRowHeight), 200) << "the buttons show no pictures";
}

// Moved by the person, closed, the program ended: the next run's preview
// opens where it was left.
TEST_F(LaterPagesOnScreen, ThePrintPreviewOpensWhereItWasLeftInTheLastRun) {
  TWindowManager manager(fScreen);
  if (!manager.Running()) GTEST_SKIP() << "openbox is not installed";
  constexpr int kLeftAt = 500;
  int top_at = 0;
  {
    TProgramRun program(fScreen, fFolder, {});
    const std::string window = WindowWithKeyWords(program);
    ASSERT_FALSE(window.empty() || HasFatalFailure());
    const std::string preview = OpenThePreview(program, window);
    ASSERT_FALSE(preview.empty()) << "no print preview; the program said: " << program.Errors();
    const auto inside = fScreen.WindowSize(preview);
    ASSERT_TRUE(inside.has_value());
    ASSERT_TRUE(fScreen.WaitForFramedBounds(
        preview, [&](const auto& at) { return at.height > inside->second; }, kWindowMs))
        << "the window manager framed no preview";
    top_at = fScreen.FramedBounds(preview).value_or(TVirtualScreen::TBounds{}).top;
    // Across, as a person moves it: still wholly on the screen.
    ASSERT_TRUE(fScreen.Run("xdotool windowmove " + preview + " " + std::to_string(kLeftAt) + " " +
                            std::to_string(top_at)));
    ASSERT_TRUE(fScreen.WaitForFramedBounds(
        preview, [&](const auto& at) { return at.left == kLeftAt && at.top == top_at; }, kWindowMs));
    ASSERT_TRUE(fScreen.PressKeys(preview, "Escape"));
    ASSERT_TRUE(fScreen.WaitForWindowGone(preview, kWindowMs));
    ASSERT_TRUE(fScreen.PressKeys(window, "alt+x"));
    // Not saved: the middle button, No.
    AnswerDialogs("^Confirm$", 1, [this](const std::string& dialog) { return fScreen.Click(dialog, -1, 10, true); });
    ExpectEnded(program);
  }
  TProgramRun again(fScreen, fFolder, {});
  const std::string window = WindowWithKeyWords(again);
  ASSERT_FALSE(window.empty() || HasFatalFailure());
  const std::string preview = OpenThePreview(again, window);
  ASSERT_FALSE(preview.empty()) << "no print preview; the program said: " << again.Errors();
  EXPECT_TRUE(fScreen.WaitForFramedBounds(
      preview, [&](const auto& at) { return at.left == kLeftAt && at.top == top_at; }, kWindowMs))
      << "it opened at " << fScreen.FramedBounds(preview).value_or(TVirtualScreen::TBounds{}).left << ","
      << fScreen.FramedBounds(preview).value_or(TVirtualScreen::TBounds{}).top;
  ExpectPicture("print-preview-where-it-was-left");
}

}  // namespace
}  // namespace qm::platform::testing
