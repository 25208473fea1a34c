// Crash reports of the real program on a (virtual) screen: Cause a Crash
// shows the division fault's dialog and the program goes on; a fatal fault
// of the window thread shows its dialog before the program ends; an
// exception that escapes a command is shown in the exception dialog's
// window, sized to its controls and answered by a click, or whose details
// link, clicked, opens the detailed dialog over the main window with its
// pages in colour; once that is answered the program goes on and ends
// cleanly. A row of its Call Stack page, double-clicked or given Enter,
// goes to a listening development environment. An exception thrown
// inside the screen's module is reported with the call stack of its throw.
#include <gtest/gtest.h>

#include <cairo.h>
#include <signal.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include "tests/crashreport/report/ide_listener.h"
#include "tests/platform/gtk/program_on_screen.h"

namespace qm::platform::testing {
namespace {

namespace fs = std::filesystem;

// The program's crash-report settings come from the test's environment:
// a script, or the program's internal test fault.
class CrashReportsOnScreen : public ProgramOnScreen {
protected:
  void TearDown() override {
    unsetenv("QM_SCRIPT");
    unsetenv("QM_INTERNAL_CRASH_TEST_FAULT");
    ProgramOnScreen::TearDown();
  }
  void Script(const std::string& lines) {
    const fs::path script = fFolder / "crash.qmscript";
    std::ofstream(script) << lines;
    setenv("QM_SCRIPT", script.c_str(), 1);
  }
  // Where the window's picture first shows the colour, from its top left;
  // nothing when it does not.
  std::optional<std::pair<int, int>> FirstPixelOf(const std::string& window, uint8_t red, uint8_t green,
                                                  uint8_t blue) const {
    const fs::path picture = fFolder / "window.png";
    if (!fScreen.Run("import -window " + window + " '" + picture.string() + "'")) return std::nullopt;
    std::optional<std::pair<int, int>> found;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(picture.c_str());
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
      cairo_surface_flush(surface);
      const unsigned char* data = cairo_image_surface_get_data(surface);
      const int stride = cairo_image_surface_get_stride(surface);
      for (int y = 0; y < cairo_image_surface_get_height(surface) && !found; ++y)
        for (int x = 0; x < cairo_image_surface_get_width(surface) && !found; ++x) {
          const unsigned char* pixel = data + y * stride + 4 * x;  // blue, green, red, alpha
          if (pixel[2] == red && pixel[1] == green && pixel[0] == blue) found = std::make_pair(x, y);
        }
    }
    cairo_surface_destroy(surface);
    return found;
  }
  // The main window and the exception dialog a test fault brings over it;
  // an empty dialog name when either did not come.
  std::pair<std::string, std::string> MainWindowAndExceptionDialog() const {
    const std::string window = fScreen.WaitForWindow(kMainWindow, kWindowMs);
    if (window.empty()) return {};
    return {window, fScreen.WaitForWindow("^Error occurred$", kWindowMs)};
  }
  // The detailed dialog, opened by the exception dialog's details link; an
  // empty name when it did not come.
  std::string OpenDetails(const std::string& dialog) const {
    EXPECT_TRUE(fScreen.WaitForDrawing(dialog, 2, 2, 409, 60, kWindowMs));
    // The details link is where the dialog shows blue.
    const std::optional<std::pair<int, int>> link = FirstPixelOf(dialog, 0, 0, 255);
    if (!link.has_value()) {
      ADD_FAILURE() << "no link drawn";
      return {};
    }
    if (!fScreen.Click(dialog, link->first, link->second, false) || !fScreen.WaitForWindowGone(dialog, kWindowMs)) {
      ADD_FAILURE() << "the link did nothing";
      return {};
    }
    return fScreen.WaitForWindow("^Error occurred$", kWindowMs);
  }
  // The report once written: the program saves it after its dialog has
  // been answered, so after the dialog's window has gone.
  std::string Report() const {
    fScreen.WaitForFile(Home() / "keywords.clf", kWindowMs);
    std::ifstream in(Home() / "keywords.clf");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

TEST_F(CrashReportsOnScreen, CauseACrashShowsTheDivisionFaultsDialogAndTheProgramGoesOn) {
  Script("command 56\n");
  TProgramRun program(fScreen, fFolder, {});
  // The fault comes at the script's first idle moment, as soon as the
  // window is up.
  const auto [window, dialog] = MainWindowAndExceptionDialog();
  ASSERT_FALSE(dialog.empty()) << "no main window or no dialog; the program said: " << program.Errors();
  ASSERT_TRUE(fScreen.WaitForDrawing(dialog, 2, 2, 409, 60, kWindowMs));
  ASSERT_TRUE(fScreen.Click(dialog, 350, 20, true));
  EXPECT_TRUE(fScreen.WaitForWindowGone(dialog, kExitMs)) << "the dialog stayed";
  const std::string report = Report();
  EXPECT_NE(report.find("Division by zero"), std::string::npos) << program.Errors();
  EXPECT_NE(report.find("CauseADivisionCrash"), std::string::npos);
  // The computer section names the screen the display reported.
  EXPECT_TRUE(std::regex_search(report, std::regex(R"(5\.8 Display Mode *: \d+ x \d+, (24|32) bit)"))) << report;
  EXPECT_TRUE(std::regex_search(report, std::regex(R"(5\.9 Display DPI *: \d+)"))) << report;
  ExpectCleanExit(program, window);
}

// The window thread stopped in a fatal fault of the program's own code
// shows the dialog while it waits for the report; once it is answered the
// fault ends the program.
TEST_F(CrashReportsOnScreen, AFatalFaultOfTheWindowThreadShowsItsDialogBeforeTheProgramEnds) {
  setenv("QM_INTERNAL_CRASH_TEST_FAULT", "null-read", 1);
  TProgramRun program(fScreen, fFolder, {});
  const auto [window, dialog] = MainWindowAndExceptionDialog();
  ASSERT_FALSE(dialog.empty()) << "no main window or no dialog; the program said: " << program.Errors();
  ASSERT_TRUE(fScreen.WaitForDrawing(dialog, 2, 2, 409, 60, kWindowMs));
  ASSERT_TRUE(fScreen.Click(dialog, 350, 20, true));
  const std::optional<int> status = program.WaitForExit(kExitMs);
  ASSERT_TRUE(status.has_value()) << "the program did not end";
  EXPECT_EQ(*status, 128 + SIGSEGV) << program.Errors();
  EXPECT_NE(Report().find("Access violation"), std::string::npos) << program.Errors();
}

TEST_F(CrashReportsOnScreen, TheExceptionDialogIsSizedToItsControlsAndAnsweredByAClick) {
  setenv("QM_INTERNAL_CRASH_TEST_FAULT", "throw-in-command", 1);
  TProgramRun program(fScreen, fFolder, {});
  const auto [window, dialog] = MainWindowAndExceptionDialog();
  ASSERT_FALSE(dialog.empty()) << "no main window or no dialog; the program said: " << program.Errors();
  ASSERT_TRUE(fScreen.WaitForDrawing(dialog, 2, 2, 409, 60, kWindowMs));
  ExpectPicture("crash-report-dialog");
  const auto size = fScreen.WindowSize(dialog);
  ASSERT_TRUE(size.has_value());
  // As wide as its white band, which tops it; 10 plain pixels under the
  // buttons end it (the shadow of the buttons reaches into the first few).
  EXPECT_EQ(size->first, 413);
  // In the middle of the screen, the main window's monitor; reckoned with
  // the frame a window manager would give it (none here: 3 pixels a side
  // and the caption), so within 4 pixels across and 12 down.
  const auto display = fScreen.Run("xdotool getdisplaygeometry");
  const auto place = fScreen.WindowPlace(dialog);
  ASSERT_TRUE(display.has_value() && place.has_value());
  int screen_width = 0, screen_height = 0;
  std::istringstream(*display) >> screen_width >> screen_height;
  EXPECT_NEAR(place->first + size->first / 2, screen_width / 2, 4);
  EXPECT_NEAR(place->second + size->second / 2, screen_height / 2, 12);
  const auto band = fScreen.MeasureArea(dialog, 2, 2, 360, 4);
  ASSERT_TRUE(band.has_value());
  EXPECT_GT(band->mean, 0.99);
  const auto below = fScreen.MeasureArea(dialog, 0, size->second - 6, size->first, 6);
  const auto buttons = fScreen.MeasureArea(dialog, 300, size->second - 30, 100, 18);
  ASSERT_TRUE(below.has_value() && buttons.has_value());
  EXPECT_EQ(below->spread, 0);
  EXPECT_GT(buttons->spread, 0.05);
  // Without sending set up, its only button is OK, at the right.
  ASSERT_TRUE(fScreen.Click(dialog, 350, 20, true));
  EXPECT_TRUE(fScreen.WaitForWindowGone(dialog, kExitMs)) << "the dialog stayed";
  EXPECT_NE(Report().find("failed on purpose"), std::string::npos);
  ExpectCleanExit(program, window);
}

TEST_F(CrashReportsOnScreen, TheExceptionDialogAndItsDetailsAreWindows) {
  setenv("QM_INTERNAL_CRASH_TEST_FAULT", "throw-in-command", 1);
  TProgramRun program(fScreen, fFolder, {});
  const auto [window, dialog] = MainWindowAndExceptionDialog();
  ASSERT_FALSE(dialog.empty()) << "no main window or no dialog; the program said: " << program.Errors();
  const std::string details = OpenDetails(dialog);
  ASSERT_FALSE(details.empty()) << "no detailed dialog; the program said: " << program.Errors();
  ExpectPicture("crash-report-details");
  const auto geometry = fScreen.Run("xdotool getwindowgeometry " + details);
  ASSERT_TRUE(geometry.has_value());
  // Opened with its pages, as wide as kept by default (745 with the frame).
  EXPECT_NE(geometry->find("737x"), std::string::npos) << *geometry;
  // The General page's rich text shows its colours: the version stamp in
  // dark cyan, the values in dark blue.
  ASSERT_TRUE(fScreen.WaitForDrawing(details, 8, 80, 700, 200, kWindowMs));
  EXPECT_TRUE(FirstPixelOf(details, 0, 100, 100).has_value() || FirstPixelOf(details, 0, 0, 160).has_value())
      << "no coloured text on the General page";
  ASSERT_TRUE(fScreen.PressKeys(details, "Return"));
  // Closing writes the window's place and the columns' widths first.
  EXPECT_TRUE(fScreen.WaitForWindowGone(details, kExitMs)) << "the dialog stayed";
  ASSERT_TRUE(fScreen.WaitForFile(Home() / "keywords.clf", kExitMs));
  EXPECT_NE(Report().find("failed on purpose"), std::string::npos);
  ExpectCleanExit(program, window);
}

// The program's parent, this test, is no development environment: the
// program looks for a listener of process 0 in its runtime folder.
TEST_F(CrashReportsOnScreen, ACallStackRowGoesToTheListeningDevelopmentEnvironment) {
  setenv("QM_INTERNAL_CRASH_TEST_FAULT", "throw-in-command", 1);
  const crashreport::testing::TIDEListener ide((fFolder / "CrashLog0").string());
  TProgramRun program(fScreen, fFolder, {});
  const auto [window, dialog] = MainWindowAndExceptionDialog();
  ASSERT_FALSE(dialog.empty()) << "no main window or no dialog; the program said: " << program.Errors();
  const std::string details = OpenDetails(dialog);
  ASSERT_FALSE(details.empty()) << "no detailed dialog; the program said: " << program.Errors();
  // The Call Stack tab, the second; then the first row under the thread's
  // header, where the command threw.
  const std::optional<TVirtualScreen::TAreaMeasure> list = fScreen.MeasureArea(details, 8, 60, 600, 200);
  ASSERT_TRUE(fScreen.Click(details, 118, 64, false));
  ASSERT_TRUE(fScreen.WaitForDrawing(details, 8, 60, 600, 200, kWindowMs, list)) << "no Call Stack page";
  ASSERT_TRUE(fScreen.Run("xdotool mousemove --window " + details + " 480 133 click --repeat 2 1"));
  ASSERT_TRUE(fScreen.PressKeys(details, "Return"));
  for (const char* how : {"double click", "Enter"}) {
    const crashreport::testing::TIDERecordFields row = crashreport::testing::ReadIDERecord(ide.Next());
    EXPECT_EQ(row.unit, "crash_test_faults.cpp") << how;
    EXPECT_EQ(row.procedure, "ThrowFromCommandForCrashTest") << how;
    EXPECT_GT(row.line, 0) << how;
    EXPECT_GE(row.offset, 0) << how;
  }
  ASSERT_TRUE(fScreen.Click(details, -1, 40, true));
  EXPECT_TRUE(fScreen.WaitForWindowGone(details, kExitMs)) << "the dialog stayed";
  ExpectCleanExit(program, window);
}

TEST_F(CrashReportsOnScreen, AnExceptionOfTheScreensModuleIsReportedWithTheStackOfItsThrow) {
  // The module is loaded after the crash-report library started; its
  // throw is caught by the main loop, in the program, and handed over.
  setenv("QM_INTERNAL_CRASH_TEST_FAULT", "throw-in-screen-module", 1);
  TProgramRun program(fScreen, fFolder, {});
  const auto [window, dialog] = MainWindowAndExceptionDialog();
  ASSERT_FALSE(dialog.empty()) << "no main window or no dialog; the program said: " << program.Errors();
  ASSERT_TRUE(fScreen.PressKeys(dialog, "Return"));
  ASSERT_TRUE(fScreen.WaitForFile(Home() / "keywords.clf", kExitMs));
  const std::string report = Report();
  // The call stack's first row is the module's throwing function.
  EXPECT_TRUE(std::regex_search(report, std::regex(R"(\[Main\] *\|\r?\n\|-+\|\r?\n\|[0-9A-F]+ *\|keywords-screen\.so *\|)"
                                                   R"([^\n]*\|ThrowFromScreenModuleForCrashTest *\|)")))
      << report;
  EXPECT_TRUE(std::regex_search(report, std::regex(R"(\|main +\|)"))) << report;
  ExpectCleanExit(program, window);
}

}  // namespace
}  // namespace qm::platform::testing
