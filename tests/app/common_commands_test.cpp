// The commands all list windows share, over the shared settings of a
// temporary $QM_HOME: check marks toggled there, the settings pages and
// other requests sent to the controller, find, close, the ruler and help,
// and the numbers left to the window.
#include "app/common_commands.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_routes.h"
#include "app/menu_tables.h"
#include "app/tool_pages.h"
#include "app/tool_data_module.h"
#include "platform/services/controller_link.h"
#include "platform/services/message_numbers.h"
#include "platform/services/settings_editor.h"
#include "platform/toolhub/tool_windows.h"
#include "platform/toolhub/toolhub.h"
#include "platform/rt/utf.h"
#include "platform/window/edit.h"
#include "platform/window/form.h"
#include "platform/window/memo.h"
#include "platform/window/screen.h"
#include "tests/platform/rt/temp_folder.h"
#include "tests/platform/services/recorded_launches.h"
#include "tests/platform/services/screen_for_the_test.h"
#include "tests/platform/services/recording_responder.h"

namespace qm::app {
namespace {

// The controller's window is 44; the codes posted to it are kept.
class TPostedCodes : public platform::TControllerLink {
public:
  explicit TPostedCodes(std::vector<int32_t>& codes) : fCodes(codes) {}
  std::intptr_t ControllerWindow() override { return 44; }
  bool Post(std::intptr_t, uint32_t message, uintptr_t wparam, intptr_t) override {
    if (message == platform::QM_CONTROLLER_REQUEST) fCodes.push_back(ControllerCodeOf(wparam));
    return true;
  }

private:
  std::vector<int32_t>& fCodes;
};

class CommonCommandsTest : public platform::testing::TTempFolderTest {
protected:
  void SetUp() override {
    TTempFolderTest::SetUp();
    if (const char* old = std::getenv("QM_HOME")) fOldHome = old;
    ::setenv("QM_HOME", fFolder.c_str(), 1);
    platform::SetSettingsFolder(platform::DefaultSettingsFolder());
    fOldOwnWindow = platform::global_own_HWnd;
    platform::global_own_HWnd = 7;
    platform::SetControllerLink(std::make_unique<TPostedCodes>(fCodes));
    fWindow.OnOpen = [this] { fCalls.push_back("open"); };
    fWindow.OnClose = [this] { fCalls.push_back("close"); };
    fWindow.SendMainFormToBack = [this] { fCalls.push_back("back"); };
    fWindow.SetToolbarAndStatusBar = [this] { fCalls.push_back("bars"); };
    fWindow.CauseACrash = [this] { fCalls.push_back("crash"); };
    fWindow.Find = [this](bool again) { fCalls.push_back(again ? "find again" : "find"); };
  }
  void TearDown() override {
    platform::SetControllerLink(nullptr);
    platform::global_own_HWnd = fOldOwnWindow;
    platform::UseSettingsInMemory();
    if (fOldHome) ::setenv("QM_HOME", fOldHome->c_str(), 1);
    else ::unsetenv("QM_HOME");
    TTempFolderTest::TearDown();
  }
  bool Command(int32_t tag) { return HandleCommonMenuCommand(tag, fWindow, fState); }
  // What a later run of the program finds.
  void SaveAndRestart() {
    ASSERT_TRUE(platform::SaveSettings());
    platform::SetSettingsFolder(platform::DefaultSettingsFolder());
  }

  std::optional<std::string> fOldHome;
  std::intptr_t fOldOwnWindow = 0;
  std::vector<int32_t> fCodes;
  std::vector<std::string> fCalls;
  TCommonCommandWindow fWindow;
  TCommonCommandState fState;
};

struct TCommandCase {
  int32_t tag;
  bool taken;
  std::vector<int32_t> codes;       // posted to the controller
  std::vector<std::string> calls;   // hooks of the window run
};

TEST_F(CommonCommandsTest, EachCommonNumberHasItsEffectAndOthersAreLeftToTheWindow) {
  const std::vector<TCommandCase> cases = {
      {3, true, {}, {"open"}},
      {26, true, {}, {"close"}},
      {56, true, {}, {"crash"}},
      {60, true, {1260}, {"back"}},
      {61, true, {1130}, {"back"}},
      {62, true, {1230}, {"back"}},
      {63, true, {1600}, {"back"}},
      {64, true, {1790}, {"back"}},
      {65, true, {1460}, {"back"}},
      {66, true, {66}, {"back"}},
      {69, true, {1240}, {"back"}},
      {71, true, {4440}, {"back"}},
      {72, true, {72}, {"back"}},
      {80, true, {}, {"bars"}},
      {81, true, {}, {"bars"}},
      {84, true, {}, {}},
      {110, true, {110}, {}},
      {111, true, {111}, {}},
      {145, true, {951}, {}},
      {144, true, {}, {}},
      // The window's own numbers and the grid's are not taken here.
      {8, false, {}, {}},
      {91, false, {}, {}},
      {175, false, {}, {}},
      {17, false, {}, {}},
      {-1, false, {}, {}},
      {5000, false, {}, {}},
  };
  for (const TCommandCase& c : cases) {
    fCodes.clear();
    fCalls.clear();
    EXPECT_EQ(Command(c.tag), c.taken) << c.tag;
    EXPECT_EQ(fCodes, c.codes) << c.tag;
    EXPECT_EQ(fCalls, c.calls) << c.tag;
  }
}

TEST_F(CommonCommandsTest, TheWindowsRouteTakesWhatTheDispatcherTakes) {
  const TCommonCommandHandler common = [this](int32_t n) { return Command(n); };
  EXPECT_EQ(RouteMenuCommand(61, TPageShown::List, true, common), TCommandRoute::Common);
  EXPECT_EQ(RouteMenuCommand(kNewCommand, TPageShown::List, true, common), TCommandRoute::Own);
  EXPECT_EQ(RouteMenuCommand(17, TPageShown::List, true, common), TCommandRoute::Grid);
}

TEST_F(CommonCommandsTest, CheckMarksToggleInTheSharedSettingsWhateverTheCommandDoes) {
  ASSERT_TRUE(CheckableMenuItems().Contains(46));
  ASSERT_TRUE(CheckableMenuItems().Contains(92));
  const bool ruler = platform::GetMenuItemChecked(46);
  const bool other = platform::GetMenuItemChecked(92);
  EXPECT_TRUE(Command(46));
  EXPECT_FALSE(Command(92)) << "a check mark that no common command carries out";
  SaveAndRestart();
  EXPECT_EQ(platform::GetMenuItemChecked(46), !ruler);
  EXPECT_EQ(platform::GetMenuItemChecked(92), !other) << "toggled although the dispatcher said no";
  Command(46);
  EXPECT_EQ(platform::GetMenuItemChecked(46), ruler);
  const bool plain = platform::GetMenuItemChecked(3);
  Command(3);
  EXPECT_EQ(platform::GetMenuItemChecked(3), plain) << "not checkable";
}

// Column Totals' mark tells whether the list shown has its totals, which
// are computed only when asked for: the mark is not kept for the next run,
// and a run starts with it off where an earlier run kept it on.
TEST_F(CommonCommandsTest, TheColumnTotalsMarkIsNotKeptForTheNextRun) {
  ASSERT_TRUE(CheckableMenuItems().Contains(kColumnTotalsCommand));
  platform::SetMenuItemChecked(kColumnTotalsCommand, false);
  Command(kColumnTotalsCommand);
  EXPECT_TRUE(platform::GetMenuItemChecked(kColumnTotalsCommand)) << "toggled for this run";
  // The next run reads what was kept.
  platform::SetSettingsFolder(platform::DefaultSettingsFolder());
  EXPECT_FALSE(platform::GetMenuItemChecked(kColumnTotalsCommand));

  platform::SetMenuItemChecked(kColumnTotalsCommand, true);
  SaveAndRestart();
  ASSERT_TRUE(platform::GetMenuItemChecked(kColumnTotalsCommand));
  platform::TForm window;
  InitialiseFromSettingsLibrary(window);
  EXPECT_FALSE(platform::GetMenuItemChecked(kColumnTotalsCommand));
}

TEST_F(CommonCommandsTest, CloseSetsTheClosingFlagAndTheAcknowledgementIsKept) {
  EXPECT_TRUE(Command(26));
  EXPECT_TRUE(fState.Closing);
  EXPECT_FALSE(fState.ControllerAcknowledged);
  EXPECT_TRUE(Command(701));
  EXPECT_TRUE(fState.ControllerAcknowledged);
}

TEST_F(CommonCommandsTest, DeleteIsSwallowedOnlyWhileAnotherFormIsActive) {
  bool main_active = true;
  fWindow.MainFormIsActive = [&main_active] { return main_active; };
  EXPECT_FALSE(Command(12));
  main_active = false;
  EXPECT_TRUE(Command(12));
  EXPECT_TRUE(fCalls.empty());
}

TEST_F(CommonCommandsTest, FindWithoutATargetIsLeftToTheGrid) {
  EXPECT_FALSE(Command(16));
  EXPECT_FALSE(Command(57));
  EXPECT_TRUE(fCalls.empty());
  fWindow.HasFindTarget = true;
  EXPECT_TRUE(Command(16));
  EXPECT_TRUE(Command(57));
  EXPECT_EQ(fCalls, (std::vector<std::string>{"find", "find again"}));
}

// The contents of a file the notes were saved to (UTF-16 with its mark),
// as UTF-8; empty when there is no such file.
std::string SavedNotes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 2 || bytes.substr(0, 2) != "\xFF\xFE") return {};
  std::u16string text;
  for (size_t i = 2; i + 1 < bytes.size(); i += 2)
    text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                         static_cast<unsigned char>(bytes[i + 1]) << 8));
  return platform::Utf16ToUtf8(text);
}

// Save As > Plain Text of the notes page, one save after another in the
// same window: the page keeps the file it was saved to and writes it
// again without asking while it is there; "saved OK" names it. Nothing
// saved (no text page shown, the dialog cancelled, a file that cannot be
// written) leaves the command to the window.
TEST_F(CommonCommandsTest, SavePlainTextSavesTheNotesPageToTheFileItKeeps) {
  constexpr int32_t kListPage = 0, kNotesPage = 1;
  platform::TMemo notes;
  TToolWindowList pages;
  pages.Add(std::make_unique<TToolWindowHolder>(nullptr, TTool_window_type::tw_mainscreen, 0));
  pages.Add(std::make_unique<TToolWindowHolder>(nullptr, TTool_window_type::tw_grid, kListPage + 1));
  pages.Add(std::make_unique<TToolWindowHolder>(&notes, TTool_window_type::tw_Memo, kNotesPage + 1));
  const std::string saved = PathOf("voyage notes.txt");
  const std::string unwritable = PathOf("no such folder/notes.txt");
  const auto saved_ok = [](const std::string& file) { return platform::Utf8ToUtf16(file) + u" saved OK"; };
  std::optional<std::string> answer;
  int asked = 0;
  fWindow.Pages = &pages;
  fWindow.AskTextFileName = [&] {
    ++asked;
    return answer;
  };
  struct TStep {
    const char* what;
    bool file_gone;  // removed before the step
    int32_t page;
    std::optional<std::string> answer;
    const char* text;
    bool taken;
    bool asks;
    std::string kept;     // the page's file afterwards
    std::string written;  // what the saved file holds afterwards
    std::u16string said;  // the message shown, if any
  };
  const TStep steps[] = {
      {"a list page shown", false, kListPage, saved, "first", false, false, "", "", u""},
      {"the dialog cancelled", false, kNotesPage, std::nullopt, "first", false, true, "", "", u""},
      {"a name chosen", false, kNotesPage, saved, "first\nnotes", true, true, saved, "first\nnotes", saved_ok(saved)},
      {"saved again", false, kNotesPage, std::nullopt, "second", true, false, saved, "second", saved_ok(saved)},
      {"its file gone", true, kNotesPage, std::nullopt, "third", false, true, saved, "", u""},
      {"a file that cannot be written", false, kNotesPage, unwritable, "third", false, true, unwritable, "",
       u"Failed to save " + platform::Utf8ToUtf16(unwritable)},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.file_gone) std::filesystem::remove(saved);
    platform::testing::TScriptedAnswers said(platform::mrOk);
    fWindow.ActivePageIndex = step.page;
    answer = step.answer;
    asked = 0;
    notes.SetText(platform::Utf8ToUtf16(step.text));
    EXPECT_EQ(Command(2), step.taken);
    EXPECT_EQ(asked, step.asks ? 1 : 0);
    EXPECT_EQ(platform::Utf16ToUtf8(pages.GetFilename(2)), step.kept);
    EXPECT_EQ(SavedNotes(saved), step.written);
    std::vector<std::u16string> texts;
    for (const platform::TMessageRequest& request : said.Requests()) texts.push_back(request.text);
    EXPECT_EQ(texts, step.said.empty() ? std::vector<std::u16string>{} : std::vector<std::u16string>{step.said});
  }
}

// Without the controller, a settings item opens its settings file in the
// editor, which may take seconds to show it or to fail: the status bar
// says at once which file is being opened. Without a screen nothing opens
// and nothing is said.
TEST_F(CommonCommandsTest, ASettingsFileOpenedInTheEditorIsSaidAtOnce) {
  platform::SetControllerLink(nullptr);
  std::vector<std::u16string> told;
  fWindow.TellOnStatusBar = [&told](const std::u16string& text) { told.push_back(text); };
  const char* display = std::getenv("DISPLAY");
  const std::optional<std::string> kept_display = display != nullptr ? std::optional<std::string>(display) : std::nullopt;
  ::setenv("DISPLAY", ":99", 1);
  ::setenv("VISUAL", "my-editor", 1);
  for (const bool screen : {true, false}) {
    SCOPED_TRACE(screen ? "a screen" : "no screen");
    ::setenv("QM_PLATFORM", screen ? "screen" : "headless", 1);
    told.clear();
    platform::testing::TRecordedLaunches launches;
    EXPECT_TRUE(Command(69));
    EXPECT_EQ(launches.Requests().size(), screen ? 1u : 0u);
    if (!screen) {
      EXPECT_TRUE(told.empty());
      continue;
    }
    const std::string file = platform::SettingsFileOfRequest(1240);
    EXPECT_EQ(told, std::vector<std::u16string>{OpeningInTheEditor(file)});
    EXPECT_NE(told[0].find(platform::Utf8ToUtf16(file)), std::u16string::npos);
  }
  ::unsetenv("QM_PLATFORM");
  ::unsetenv("VISUAL");
  if (kept_display) ::setenv("DISPLAY", kept_display->c_str(), 1);
  else ::unsetenv("DISPLAY");
}

TEST_F(CommonCommandsTest, NoControllerMeansNoRequestButTheCommandIsTaken) {
  platform::SetControllerLink(nullptr);
  EXPECT_TRUE(Command(61));
  EXPECT_EQ(fCalls, (std::vector<std::string>{"back"}));
}

TEST_F(CommonCommandsTest, TheRulerFollowsItsCheckMarkWithTheSharedColours) {
  platform::TRulerAndPlotColoursRec rec;
  platform::GetRulerAndPlotColours(rec);
  rec.SetColour(0, 0x112233);
  rec.SetColour(3, 0x445566);
  rec.SetPlotDivisions(5);
  platform::SetRulerAndPlotColours(rec);
  views::TQMGvStringGrid grid;
  fWindow.CurrentGrid = &grid;
  const bool lines = grid.Options.Has(platform::TGridOption::goVertLine);
  Command(46);
  EXPECT_EQ(grid.Options.Has(platform::TGridOption::goVertLine), lines) << "no data: the grid is left alone";
  fWindow.DataLoaded = true;
  platform::SetMenuItemChecked(46, false);
  Command(46);  // checked now
  EXPECT_TRUE(grid.Options.Has(platform::TGridOption::goVertLine));
  EXPECT_TRUE(grid.Options.Has(platform::TGridOption::goHorzLine)) << "other options kept";
  EXPECT_EQ(grid.RulerAndPlotFeatures.tick, 0x112233u);
  EXPECT_EQ(grid.RulerAndPlotFeatures.frame, 0x445566u);
  EXPECT_EQ(grid.RulerAndPlotFeatures.divisions, 5);
  Command(46);  // unchecked
  EXPECT_FALSE(grid.Options.Has(platform::TGridOption::goVertLine));
  EXPECT_TRUE(grid.Options.Has(platform::TGridOption::goHorzLine));
}

TEST_F(CommonCommandsTest, HelpOpensTheToolsTopic) {
  const platform::testing::TScreenForTheTest screen(true);
  const char* was = std::getenv("QM_HELP_URL");
  const std::string kept = was != nullptr ? was : "";
  ::setenv("QM_HELP_URL", "https://help.example/kw", 1);
  platform::SetQMHelpAccessMode(1);
  platform::testing::TRecordedLaunches launches(platform::testing::TLaunchOutcome::Started);
  TDataModuleQuillmark module({2, false, false});
  fWindow.DataModule = &module;
  EXPECT_TRUE(Command(144));
  ASSERT_EQ(launches.Requests().size(), 1u);
  EXPECT_EQ(launches.Requests()[0].arguments.back(), "https://help.example/kw/KeyWords_info.htm");
  platform::SetQMHelpAccessMode(0);
  if (was != nullptr) ::setenv("QM_HELP_URL", kept.c_str(), 1);
  else ::unsetenv("QM_HELP_URL");
}

struct TFindCase {
  const char16_t* text;
  const char16_t* what;
  size_t sel_start, sel_length;
  std::optional<size_t> found;
};

TEST(FindNextInText, SearchesOnFromTheSelectionAndWrapsFromTheEnd) {
  const std::vector<TFindCase> cases = {
      {u"a cat and a cat", u"cat", 0, 0, 2},
      {u"a cat and a cat", u"cat", 2, 3, 12},
      {u"a cat and a cat", u"cat", 12, 3, 2},  // from the end: round to the top
      {u"a cat and a cat", u"cat", 14, 0, 2},  // from the last character
      {u"a cat and a cat", u"Cat", 0, 0, std::nullopt},
      {u"a cat and a dog", u"cat", 4, 0, std::nullopt},  // only at the end does it go round
      {u"a cat", u"", 0, 0, std::nullopt},
      {u"", u"cat", 0, 0, std::nullopt},
  };
  for (const TFindCase& c : cases) {
    EXPECT_EQ(FindNextInText(c.text, c.what, c.sel_start, c.sel_length), c.found)
        << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
  }
}

TEST_F(CommonCommandsTest, FindInATextBoxSharesTheSearchTextWithTheSuite) {
  platform::TEdit edit;
  edit.SetText(u"one two one two");
  std::vector<std::u16string> offered;
  std::optional<std::u16string> answer = u"two";
  const TAskFindText ask = [&](const std::u16string& initial) {
    offered.push_back(initial);
    return answer;
  };
  platform::SetTempWideString(u"");
  FindInTextControl(edit, true, ask);  // again, but nothing kept: asks
  EXPECT_EQ(edit.SelStart(), 4);
  EXPECT_EQ(edit.SelLength(), 3);
  EXPECT_EQ(platform::GetTempWideString(), u"two");
  FindInTextControl(edit, true, ask);  // again: no question
  EXPECT_EQ(edit.SelStart(), 12);
  EXPECT_EQ(offered.size(), 1u);
  FindInTextControl(edit, false, ask);  // find: asks, offering the kept text
  EXPECT_EQ(offered.back(), u"two");
  EXPECT_EQ(edit.SelStart(), 4) << "from the end round to the top";
  answer = std::nullopt;
  FindInTextControl(edit, false, ask);
  EXPECT_EQ(edit.SelStart(), 4) << "cancelled: nothing moves";
  EXPECT_EQ(platform::GetTempWideString(), u"two");
}

TEST(ToolWindowPlacement, TheWindowOpensBelowTheOthersOfItsToolAtLeast640By460) {
  struct TCase {
    int32_t screen_width, screen_height, tool, tools_open, ppi;
    platform::TRect bounds;
  };
  const TCase cases[] = {
      // One window of the tool already open at 96 pixels per inch: a quarter inch further on.
      {1920, 1080, 2, 1, 96, {24 + 20 * 3, 24 + 60, 24 + 60 + 1440, 24 + 60 + 810}},
      {1920, 1080, 2, 3, 96, {72 + 60, 72 + 60, 72 + 60 + 1440, 72 + 60 + 810}},
      // A small screen: the least size.
      {800, 600, 0, 0, 96, {20, 60, 20 + 640, 60 + 460}},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(ToolWindowBounds(c.screen_width, c.screen_height, 20, c.tool, c.tools_open, c.ppi), c.bounds)
        << c.screen_width << "x" << c.screen_height << ", " << c.tools_open << " open";
}

// With two monitors, the window opens on the second one when the suite's
// settings name a monitor other than the first, else on the first.
TEST_F(CommonCommandsTest, TheWindowOpensOnTheSecondMonitorWhenTheSuiteNamesOne) {
  const platform::TMonitor primary{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true};
  const platform::TMonitor second{{1920, -200, 3200, 824}, {1920, -200, 3200, 824}, false};
  platform::Screen().SetMonitors({primary, second});
  // The main windows earlier tests of this process registered would each
  // move the window a quarter inch further on.
  platform::ForgetToolWindows();
  platform::TControl window;
  PlaceToolWindow(window);
  const int32_t first_left = window.Left();
  const int32_t first_top = window.Top();
  EXPECT_LT(first_left, 1920);

  std::ofstream(fFolder / "settings.txt") << "DefaultMonitor=1\n";
  platform::SetSettingsFolder(platform::DefaultSettingsFolder());
  PlaceToolWindow(window);
  EXPECT_EQ(window.Left(), first_left + 1920);
  EXPECT_EQ(window.Top(), first_top - 200);

  platform::Screen().SetMonitors({});
  PlaceToolWindow(window);
  EXPECT_EQ(window.Left(), first_left) << "one monitor: the first";
}

}  // namespace
}  // namespace qm::app
