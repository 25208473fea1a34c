// The main window, made as the program makes it, between its layouts with
// and without data: what shows, what the status bar's key-press buttons
// say, the pop-up menu, and the size a saved file brings back.
#include <gtest/gtest.h>

#include <string>

#include "app/main_window.h"
#include "platform/toolhub/toolhub.h"
#include "platform/window/screen.h"
#include "tests/app/main_window_grids_fixture.h"
#include "views/status_bar_panels.h"

namespace qm::app::testing {
namespace {

constexpr int32_t kCloseCommand = 26;
constexpr int32_t kStatusBarCommand = 80;
constexpr int32_t kMainToolbarCommand = 81;
constexpr int32_t kLit = 1;

class MainWindowStates : public MainWindowGrids {
protected:
  // What shows of the window: tool bar, pages, status bar, the tool's name.
  std::string Showing() {
    std::string shown;
    if (window->GvDockPanel1.Visible) shown += "toolbar ";
    if (window->GvOfficePager1.Visible) shown += "pages ";
    if (window->GvOfficeStatusBar1.Visible) shown += "statusbar ";
    if (window->GvPanelToolname.Visible) shown += "name ";
    return shown;
  }
  platform::TStatusPanel& Panel(int32_t i) { return window->GvOfficeStatusBar1.Panels(i); }
};

TEST_F(MainWindowStates, WithoutDataOnlyTheToolsNameShowsAndThePopUpOffersTheLastFile) {
  EXPECT_EQ(Showing(), "toolbar pages statusbar ");
  EXPECT_NE(window->PopupMenu, &window->PopupMenuLastFile);
  const std::string file = window->StoredFile.filename;
  Command(kCloseCommand);
  ASSERT_EQ(window->Data(), nullptr);
  EXPECT_EQ(Showing(), "name ");
  EXPECT_EQ(window->PopupMenu, &window->PopupMenuLastFile);
  for (int32_t i = 0; i < window->GvOfficeStatusBar1.PanelCount(); ++i) EXPECT_EQ(Panel(i).Text, u"") << i;
  EXPECT_FALSE(ToolWindowList().fHasData);
  // The name fills the window the bars have left.
  EXPECT_EQ(window->GvPanelToolname.Top(), 0);
  EXPECT_EQ(window->GvPanelToolname.Height(), window->Height());

  // Opened again: the list's controls are back, the pages below the tool bar.
  window->StoredFile.filename = file;
  ASSERT_TRUE(window->Jobs().OpenFileAndShow(list_type::KeyWords));
  EXPECT_EQ(Showing(), "toolbar pages statusbar ");
  EXPECT_NE(window->PopupMenu, &window->PopupMenuLastFile);
  EXPECT_GT(window->GvOfficePager1.Top(), 0);
  EXPECT_TRUE(ToolWindowList().fHasData);
}

TEST_F(MainWindowStates, TheBarsFollowTheirMenuItems) {
  Command(kStatusBarCommand);
  EXPECT_EQ(Showing(), "toolbar pages ");
  EXPECT_FALSE(platform::GetMenuItemChecked(kStatusBarCommand));
  Command(kMainToolbarCommand);
  EXPECT_EQ(Showing(), "pages ");
  EXPECT_EQ(window->GvOfficePager1.Height(), window->Height()) << "the pages take the bars' room";
  Command(kStatusBarCommand);
  Command(kMainToolbarCommand);
  EXPECT_EQ(Showing(), "toolbar pages statusbar ");
}

TEST_F(MainWindowStates, TheStatusBarsKeyPressButtonsLightTheGridsMode) {
  struct TCase {
    views::TKeyPressMode mode;
    bool type_in_lit;
    bool set_lit;
  };
  for (const TCase& c : {TCase{views::TKeyPressMode::set_categories, false, true},
                         TCase{views::TKeyPressMode::edit_data, false, false},
                         TCase{views::TKeyPressMode::typing_in, true, false}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    KeyWordGrid().SetKeyPressMode(c.mode);
    EXPECT_EQ(Panel(views::pnlTypeInMode).Text, u"T");
    EXPECT_EQ(Panel(views::pnlSetMode).Text, u"S");
    EXPECT_EQ(Panel(views::pnlTypeInMode).AppearanceStyle == kLit, c.type_in_lit);
    EXPECT_EQ(Panel(views::pnlSetMode).AppearanceStyle == kLit, c.set_lit);
  }
}

// The size the window had when its results were saved comes back when
// they are opened; a file saved without one leaves the window as it is,
// and one larger than the screen is kept to the screen.
TEST_F(MainWindowStates, OpeningAFileBringsBackTheWindowSizeItWasSavedWith) {
  const platform::TScreen& screen = platform::Screen();
  struct TCase {
    int32_t saved_width, saved_height;
    int32_t width, height;
  };
  const TCase cases[] = {{0, 0, 900, 650},
                         {700, 520, 700, 520},
                         {100000, 100000, screen.Width(), screen.Height()}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.saved_width << " x " << c.saved_height);
    const std::string saved = scope.Path("sized.qkw");
    ASSERT_TRUE(window->Data()->SaveToFile(saved, c.saved_height, c.saved_width));
    window->SetBounds(window->Left(), window->Top(), 900, 650);
    window->StoredFile.filename = saved;
    ASSERT_TRUE(window->Jobs().OpenFileAndShow(list_type::KeyWords));
    EXPECT_EQ(window->Width(), c.width);
    EXPECT_EQ(window->Height(), c.height);
  }
}

}  // namespace
}  // namespace qm::app::testing
