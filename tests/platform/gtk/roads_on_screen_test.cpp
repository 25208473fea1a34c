// Roads a person takes through the real program on a (virtual) screen:
// the window without data; File > Open of a saved list in the desktop's
// file chooser, and of one saved on a larger screen; a settings command whose editor fails, said in a message
// on the screen, and whose slow editor is said to be opening the file at
// once; a batch made with its workbook, and a member opened from
// the batch window, which stays over the main window.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/rt/utf.h"
#include "tests/platform/gtk/program_on_screen.h"
#include "tests/test_environment.h"
#include "tests/test_event_waits.h"
#include "platform/zip/zip_writer.h"
#include "xlswriter/xls_file.h"
#include "xlswriter/xls_sheet.h"
#include "xlswriter/xls_sheets.h"
#include "xlswriter/xls_workbook.h"

namespace qm::platform::testing {
namespace {

namespace fs = std::filesystem;

// From the wizard's top left: its edits for the word lists and the
// reference corpus, and its "Make a batch now" button.
constexpr int kWizardTextsX = 230, kWizardTextsY = 62;
constexpr int kWizardReferenceX = 230, kWizardReferenceY = 114;
constexpr int kWizardBatchX = 250, kWizardBatchY = 252;
// From the batch form's top left: its folder edit and OK.
constexpr int kBatchFolderX = 230, kBatchFolderY = 159;
constexpr int kBatchFormOKX = 383, kBatchFormOKY = 192;
constexpr int kStudyListsInBatch = 3;

using TProgramEnvironment = test_support::TEnvironmentVariable;

// The line at the main window's foot where the status bar's text stands,
// inside the window's frame, and how it looked when measured.
struct TWindowFoot {
  int x = 0, y = 0, width = 0, height = 0;
  TVirtualScreen::TAreaMeasure look;

  // Waits for the line to show something other than it showed then.
  bool WaitForChange(const TVirtualScreen& screen, const std::string& window) const {
    return screen.WaitForDrawing(window, x, y, width, height, kWindowMs, look);
  }
};

// The window's foot once the window is drawn; nothing when it cannot be
// measured.
std::optional<TWindowFoot> DrawnFoot(const TVirtualScreen& screen, const std::string& window) {
  constexpr int kFootTop = 18, kFootHeight = 12, kFrame = 8;
  const auto size = screen.WindowSize(window);
  if (!size) return std::nullopt;
  const auto [width, height] = *size;
  if (!screen.WaitForDrawing(window, 0, 0, width, height, kWindowMs)) return std::nullopt;
  TWindowFoot foot{kFrame, height - kFootTop, width - 2 * kFrame, kFootHeight, {}};
  const auto look = screen.MeasureArea(window, foot.x, foot.y, foot.width, foot.height);
  if (!look) return std::nullopt;
  foot.look = *look;
  return foot;
}

// Ctrl+O opens a chooser of files (a chooser of folders would refuse the
// file typed), and the list chosen is shown. Opening again and cancelling,
// or choosing a file that is no list, leaves that list shown.
TEST_F(ProgramOnScreen, FileOpenChoosesASavedListInTheFileChooser) {
  const fs::path saved = SavedKeyWordList(fFolder / "whales.qkw");
  const fs::path broken = fFolder / "broken.qkw";
  std::ofstream(broken) << "not a key-words list";
  TProgramRun program(fScreen, fFolder, {});
  const std::string window = fScreen.WaitForWindow("^Key ?[Ww]ords", kWindowMs);
  ASSERT_FALSE(window.empty()) << "no main window; the program said: " << program.Errors();
  ASSERT_TRUE(fScreen.PressKeys(window, "ctrl+o"));
  ChooseInFileChooser("^Choose one key-word list", saved);
  const std::string shown = fScreen.WaitForWindow("^" + saved.filename().string(), kWindowMs);
  ASSERT_FALSE(shown.empty()) << "the list was not opened; the program said: " << program.Errors();
  ExpectPicture("file-open");

  // The program's message dialogs are titled by their kind.
  constexpr const char* kMessage = "^(Error|Warning)$";
  const struct {
    const char* road;
    std::function<void()> leave_the_chooser;
  } roads[] = {
      {"cancelled", [&] {
         const std::string chooser = fScreen.WaitForWindow("^Choose one key-word list", kWindowMs);
         ASSERT_FALSE(chooser.empty());
         ASSERT_TRUE(fScreen.PressKeys(chooser, "Escape"));
         ASSERT_TRUE(fScreen.WaitForWindowGone(chooser, kWindowMs));
       }},
      {"no list chosen", [&] {
         ChooseInFileChooser("^Choose one key-word list", broken);
         // The file is of no use. Another message would keep the next
         // road from opening its chooser.
         AnswerDialogs(kMessage, 1, [this](const std::string& error) { return fScreen.PressKeys(error, "Return"); });
       }},
  };
  for (const auto& road : roads) {
    ASSERT_TRUE(fScreen.PressKeys(shown, "ctrl+o"));
    ASSERT_NO_FATAL_FAILURE(road.leave_the_chooser()) << road.road;
    EXPECT_FALSE(fScreen.WaitForWindow("^" + saved.filename().string(), kWindowMs).empty())
        << road.road << ": the window no longer names the list";
    EXPECT_TRUE(fScreen.WaitForDrawing(shown, kFirstFrequencyX, kFirstFrequencyY, kFirstFrequencyWidth,
                                       kFirstFrequencyHeight, kWindowMs))
        << road.road << ": the list is no longer shown";
  }
  ExpectCleanExit(program, shown);
}

// Without data the window shows the tool's name alone: no status bar at
// its foot (nor the tool bar with its type-in box). A list opened brings
// the status bar, which tells its entries.
TEST_F(ProgramOnScreen, WithoutDataNoStatusBarShowsUntilAListIsOpened) {
  const fs::path saved = SavedKeyWordList(fFolder / "whales.qkw");
  TProgramRun program(fScreen, fFolder, {});
  const std::string window = fScreen.WaitForWindow("^Key ?[Ww]ords", kWindowMs);
  ASSERT_FALSE(window.empty()) << "no main window; the program said: " << program.Errors();
  const std::optional<TWindowFoot> foot = DrawnFoot(fScreen, window);
  ASSERT_TRUE(foot.has_value());
  EXPECT_LT(foot->look.spread, 0.02) << "something stands at the window's foot";
  ExpectPicture("no-data");

  ASSERT_TRUE(fScreen.PressKeys(window, "ctrl+o"));
  ChooseInFileChooser("^Choose one key-word list", saved);
  const std::string shown = fScreen.WaitForWindow("^" + saved.filename().string(), kWindowMs);
  ASSERT_FALSE(shown.empty()) << "the list was not opened; the program said: " << program.Errors();
  EXPECT_TRUE(foot->WaitForChange(fScreen, shown)) << "no status bar";
  ExpectPicture("with-data");
  ExpectCleanExit(program, shown);
}

// A list saved from a window larger than this screen opens with all of
// its window on the screen: cut to the work area less the desktop's frame
// and the menu bar, so that the status bar at its foot is seen. Named on
// the command line, it may be opened before the window manager has framed
// the window (here it comes after the window is shown, as in a session
// that starts the program with the desktop): it is placed again then.
TEST_F(ProgramOnScreen, AListSavedOnALargerScreenOpensWhollyOnTheScreen) {
  if (!ProgramInstalled("openbox")) GTEST_SKIP() << "openbox is not installed";
  // The virtual screen's size, all of it the work area.
  constexpr int kScreenWidth = 1280, kScreenHeight = 800;
  for (const bool named : {false, true}) {
    SCOPED_TRACE(named ? "named on the command line" : "File > Open");
    const fs::path saved = SavedKeyWordList(fFolder / "whales.qkw", kScreenWidth + 320, kScreenHeight + 200);
    std::optional<TWindowManager> manager;
    if (!named) manager.emplace(fScreen);
    TProgramRun program(fScreen, fFolder, named ? std::vector<std::string>{saved.string()} : std::vector<std::string>{});
    const std::string window = fScreen.WaitForWindow(named ? "^whales" : "^Key ?[Ww]ords", kWindowMs);
    ASSERT_FALSE(window.empty()) << "no main window; the program said: " << program.Errors();
    if (named) {
      manager.emplace(fScreen);
      ASSERT_TRUE(manager->Running());
      // Framed: the frame reaches beyond the window.
      ASSERT_TRUE(fScreen.WaitForFramedBounds(
          window,
          [&](const TVirtualScreen::TBounds& at) {
            const auto size = fScreen.WindowSize(window);
            return size && (at.width > size->first || at.height > size->second);
          },
          kWindowMs))
          << "the window manager framed no window";
    } else {
      ASSERT_TRUE(fScreen.PressKeys(window, "ctrl+o"));
      ChooseInFileChooser("^Choose one key-word list", saved);
    }
    // The same window, renamed for the list (a rename inside the desktop's
    // frame is no change among the top-level windows: the frame's is).
    const auto framed = [&] { return fScreen.FramedBounds(window).value_or(TVirtualScreen::TBounds{}); };
    EXPECT_TRUE(fScreen.WaitForFramedBounds(
        window,
        [](const TVirtualScreen::TBounds& at) {
          return at.left == 0 && at.top == 0 && at.width == kScreenWidth && at.height == kScreenHeight;
        },
        kWindowMs))
        << "framed at " << framed().left << "," << framed().top << ", " << framed().width << " x " << framed().height;
    // Its status bar, at the foot of the window's new size, is drawn.
    const std::optional<TWindowFoot> foot = DrawnFoot(fScreen, window);
    ASSERT_TRUE(foot.has_value());
    EXPECT_TRUE(fScreen.WaitForDrawing(window, foot->x, foot->y, foot->width, foot->height, kWindowMs))
        << "no status bar at the window's foot";
    ExpectPicture(named ? "named-from-a-larger-screen" : "opened-from-a-larger-screen");
    ExpectCleanExit(program, window);
  }
}

// The settings command (Choose texts, F11) opens the settings file in the
// user's editor; an editor that ends in failure is said in a message.
TEST_F(ProgramOnScreen, AnEditorThatFailsIsSaidOnTheScreen) {
  const TProgramEnvironment visual("VISUAL", nullptr), editor("EDITOR", "false");
  TProgramRun program(fScreen, fFolder, {});
  const std::string window = fScreen.WaitForWindow("^Key ?[Ww]ords", kWindowMs);
  ASSERT_FALSE(window.empty()) << "no main window; the program said: " << program.Errors();
  ASSERT_TRUE(fScreen.PressKeys(window, "F11"));
  const std::string error = fScreen.WaitForWindow("^Error$", kWindowMs);
  ASSERT_FALSE(error.empty()) << "nothing said on the screen; the program said: " << program.Errors();
  ExpectPicture("editor-failed");
  ASSERT_TRUE(fScreen.PressKeys(error, "Return"));
  ASSERT_TRUE(fScreen.WaitForWindowGone(error, kWindowMs));
  ExpectCleanExit(program, window);
}

// The desktop's opener, with no editor named, takes its time to fail
// (trying one program after another, it takes seconds): at once the status
// bar, shown for it in the window without data, says which file is being
// opened; the failure follows in a message.
TEST_F(ProgramOnScreen, ASlowEditorIsSaidToBeOpeningTheFileAtOnce) {
  const fs::path started = fFolder / "editor-started";
  const fs::path release = fFolder / "release-the-editor";
  ASSERT_EQ(::mkfifo(release.c_str(), 0600), 0);
  fs::create_directories(fFolder / "bin");
  const fs::path slow_opener = fFolder / "bin" / "xdg-open";
  std::ofstream(slow_opener) << "#!/bin/sh\n: > '" << started.string() << "'\nread line < '" << release.string()
                             << "'\nexit 1\n";
  fs::permissions(slow_opener, fs::perms::owner_all);
  const std::string path = (fFolder / "bin").string() + ":" + std::getenv("PATH");
  const TProgramEnvironment visual("VISUAL", nullptr), editor("EDITOR", nullptr), opener_first("PATH", path.c_str()),
      desktop("XDG_CURRENT_DESKTOP", "test");
  TProgramRun program(fScreen, fFolder, {});
  const std::string window = fScreen.WaitForWindow("^Key ?[Ww]ords", kWindowMs);
  ASSERT_FALSE(window.empty()) << "no main window; the program said: " << program.Errors();
  const std::optional<TWindowFoot> foot = DrawnFoot(fScreen, window);
  ASSERT_TRUE(foot.has_value());

  test_support::TFileChanges changes;
  ASSERT_TRUE(changes.Watch(fFolder, IN_CREATE | IN_CLOSE_WRITE));
  ASSERT_TRUE(fScreen.PressKeys(window, "F11"));
  EXPECT_TRUE(foot->WaitForChange(fScreen, window)) << "nothing said while the editor starts";
  ASSERT_TRUE(fScreen.LookUntil(TScreenEvents::OfWindows(fScreen.Display()), kWindowMs,
                                [&] { return fs::exists(started); }, {}, {-1, &changes}))
      << "the editor was not started; the program said: " << program.Errors();
  ExpectPicture("editor-opening");

  // The editor gives up.
  std::ofstream(release) << "\n";
  const std::string error = fScreen.WaitForWindow("^Error$", kWindowMs);
  ASSERT_FALSE(error.empty()) << "the failure was not said; the program said: " << program.Errors();
  ASSERT_TRUE(fScreen.PressKeys(error, "Return"));
  ASSERT_TRUE(fScreen.WaitForWindowGone(error, kWindowMs));
  ExpectCleanExit(program, window);
}

// The sheet names of a workbook written by the program.
std::vector<std::u16string> SheetNames(const fs::path& workbook) {
  xlswriter::TXLSFile file;
  file.OpenFile(Utf8ToUtf16(workbook.string()));
  std::vector<std::u16string> names;
  const xlswriter::TSheets& sheets = file.Workbook().Sheets();
  for (int32_t i = 0; i < sheets.Count(); ++i) names.push_back(sheets.GetItem(i).Name());
  return names;
}

// A batch over three word lists, zipped, with a workbook asked for: the
// workbook holds a sheet per list after the overview, and a member of the
// zip opens from the batch window by a double click.
TEST_F(ProgramOnScreen, ABatchWritesItsWorkbookAndItsMembersOpenFromTheBatchWindow) {
  fs::create_directories(fFolder / "texts");
  for (int i = 0; i < kStudyListsInBatch; ++i)
    SavedStudyWordList(fFolder / "texts" / ("address" + std::to_string(i) + ".lst"),
                       u"/texts/address" + Utf8ToUtf16(std::to_string(i)) + u".txt");
  const fs::path reference = SavedReferenceWordList(fFolder / "corpus.lst");
  const fs::path workbook = fFolder / "batch.xls";
  TProgramRun program(fScreen, fFolder, {});
  const std::string window = fScreen.WaitForWindow("^Key ?[Ww]ords", kWindowMs);
  ASSERT_FALSE(window.empty()) << "no main window; the program said: " << program.Errors();

  ASSERT_TRUE(fScreen.PressKeys(window, "ctrl+n"));
  const std::string wizard = fScreen.WaitForWindow(kWizard, kWindowMs);
  ASSERT_FALSE(wizard.empty()) << "no wizard";
  ASSERT_TRUE(fScreen.Run("xdotool windowmove --sync " + wizard + " 0 0").has_value());
  ASSERT_TRUE(fScreen.Click(wizard, kWizardTextsX, kWizardTextsY, false));
  ASSERT_TRUE(fScreen.Type(wizard, (fFolder / "texts" / "*.lst").string()));
  ASSERT_TRUE(fScreen.Click(wizard, kWizardReferenceX, kWizardReferenceY, false));
  ASSERT_TRUE(fScreen.Type(wizard, reference.string()));
  ASSERT_TRUE(fScreen.Click(wizard, kWizardBatchX, kWizardBatchY, false));
  const std::string batch_form = fScreen.WaitForWindow("^Batch Processing", kWindowMs);
  ASSERT_FALSE(batch_form.empty()) << "no batch form; the program said: " << program.Errors();
  ASSERT_TRUE(fScreen.Click(batch_form, kBatchFolderX, kBatchFolderY, false));
  ASSERT_TRUE(fScreen.PressKeys(batch_form, "ctrl+a"));
  ASSERT_TRUE(fScreen.Type(batch_form, (fFolder / "results").string()));
  ASSERT_TRUE(fScreen.Click(batch_form, kBatchFormOKX, kBatchFormOKY, false));
  // A workbook too: Yes, and its name in the save chooser.
  const std::string spreadsheet_question = fScreen.WaitForWindow("^Confirm", kWindowMs);
  ASSERT_FALSE(spreadsheet_question.empty()) << "no question about a spreadsheet; " << program.Errors();
  ASSERT_TRUE(fScreen.PressKeys(spreadsheet_question, "alt+y"));
  // The title's apostrophe as any character: the pattern goes to xdotool
  // between single quotes.
  ChooseInFileChooser("^Copy the batch.s results to a spreadsheet$", workbook, true);
  // The zip saved is said, then offered to be opened member by member.
  const std::string saved = fScreen.WaitForWindow("^Information$", kWindowMs);
  ASSERT_FALSE(saved.empty()) << "the batch said nothing; the program said: " << program.Errors();
  ASSERT_TRUE(fScreen.PressKeys(saved, "Return"));
  const std::string open_question = fScreen.WaitForWindow("^Confirm", kWindowMs);
  ASSERT_FALSE(open_question.empty()) << "no offer to open the batch; " << program.Errors();
  ASSERT_TRUE(fScreen.PressKeys(open_question, "alt+y"));
  const std::string batch_window = fScreen.WaitForWindow("^based on", kWindowMs);
  ASSERT_FALSE(batch_window.empty()) << "no batch window; the program said: " << program.Errors();
  ExpectPicture("batch-window");
  // The second member, double-clicked.
  ASSERT_TRUE(fScreen.DoubleClick(batch_window, 60, 30));
  const std::string member = fScreen.WaitForWindow("number 2 in the batch", kWindowMs);
  ASSERT_FALSE(member.empty()) << "the member was not opened; the program said: " << program.Errors();
  ExpectPicture("batch-member-opened");

  const std::vector<std::u16string> sheets = SheetNames(workbook);
  ASSERT_EQ(sheets.size(), static_cast<std::size_t>(kStudyListsInBatch + 1)) << "the workbook " << workbook;
  EXPECT_EQ(sheets[1], u"ADDRESS0");
  EXPECT_EQ(sheets[3], u"ADDRESS2");
  ExpectCleanExit(program, member);
}

// The X windows of the window manager's clients, bottom to top.
std::vector<unsigned long> StackedWindows(const TVirtualScreen& screen) {
  std::vector<unsigned long> windows;
  const std::optional<std::string> said = screen.Run("xprop -root _NET_CLIENT_LIST_STACKING");
  if (!said) return windows;
  for (std::size_t at = said->find("0x"); at != std::string::npos; at = said->find("0x", at + 2))
    windows.push_back(std::stoul(said->substr(at), nullptr, 16));
  return windows;
}

// The batch window of a zip named on the command line, with a window
// manager that raises the window a person clicks: a list opened from it,
// then the main window's Compute > New column opened there and closed with
// Escape. The batch window is still shown, over the main window, where the
// person left it, not buried under the window the list opened in.
TEST_F(ProgramOnScreen, TheBatchWindowStaysOverTheMainWindowItsListsOpenIn) {
  TWindowManager manager(fScreen);
  if (!manager.Running()) GTEST_SKIP() << "openbox is not installed";
  const std::string list = SavedKeyWordList(fFolder / "whales.qkw");
  const fs::path zip = fFolder / "batch.zip";
  {
    std::ifstream in(list, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    TZipWriter writer;
    ASSERT_TRUE(writer.OpenArchive(zip.string()));
    for (const char* member : {"one.qkw", "two.qkw"}) ASSERT_TRUE(writer.AddFromMemory(member, bytes, 0));
    ASSERT_TRUE(writer.CloseArchive()) << writer.LastError();
  }
  TProgramRun program(fScreen, fFolder, {zip.string()});
  AnswerDialogs("^Confirm$", 1, [this](const std::string& question) { return fScreen.PressKeys(question, "alt+y"); });
  const std::string batch_window = fScreen.WaitForWindow("^based on 2 files", kWindowMs);
  ASSERT_FALSE(batch_window.empty()) << "no batch window; the program said: " << program.Errors();
  ASSERT_TRUE(fScreen.DoubleClick(batch_window, 60, 10));
  const std::string window = fScreen.WaitForWindow("number 1 in the batch", kWindowMs);
  ASSERT_FALSE(window.empty()) << "the list was not opened; the program said: " << program.Errors();

  constexpr int kNewColumnItemX = 150, kNewColumnItemY = 47;
  ASSERT_TRUE(fScreen.Click(window, kComputeMenuX, kComputeMenuY, false));
  const auto [left, top] = fScreen.WindowPlace(window).value_or(std::pair{0, 0});
  ASSERT_TRUE(fScreen.WaitForDrawing("root", left + kNewColumnItemX, top + kNewColumnItemY, 60, 14, kWindowMs))
      << "the Compute menu did not open";
  ASSERT_TRUE(fScreen.Click(window, kNewColumnItemX + 30, kNewColumnItemY + 7, false));
  const std::string columns = fScreen.WaitForWindow("^Columns", kWindowMs);
  ASSERT_FALSE(columns.empty()) << "no columns dialog; the program said: " << program.Errors();
  ASSERT_TRUE(fScreen.PressKeys(columns, "Escape"));
  ASSERT_TRUE(fScreen.WaitForWindowGone(columns, kWindowMs));

  ExpectPicture("batch-window-over-the-list");
  const std::vector<unsigned long> stacked = StackedWindows(fScreen);
  const auto place = [&stacked](const std::string& id) {
    return std::ranges::find(stacked, std::stoul(id)) - stacked.begin();
  };
  ASSERT_LT(place(window), static_cast<std::ptrdiff_t>(stacked.size())) << "the main window is not managed";
  EXPECT_GT(place(batch_window), place(window)) << "the batch window went under the main window";
  EXPECT_NE(fScreen.Run("xwininfo -id " + batch_window).value_or("").find("IsViewable"), std::string::npos)
      << "the batch window is not shown";
  ExpectCleanExit(program, window);
}

}  // namespace
}  // namespace qm::platform::testing
