// The tool's page list: pages found inside panels, one entry per page, the
// neutral answers outside the list, the current-grid fall-back, binding a
// page's grid to a list, the shared clipboard choices, plot colours and
// style given to every grid, and lemma, match and stop lists loaded with
// progress.
#include "app/tool_pages.h"

#include <gtest/gtest.h>

#include <fstream>

#include "datamodel/progress.h"
#include "keywords/keywords_holder.h"
#include "platform/lemma/lemma_calls.h"
#include "platform/rt/globals.h"
#include "platform/toolhub/toolhub.h"
#include "platform/ui/image.h"
#include "platform/window/form.h"
#include "platform/window/memo.h"
#include "platform/window/panel.h"
#include "tests/app/app_test_folder.h"
#include "tests/app/app_test_support.h"

namespace qm::app::testing {
namespace {

using platform::TTabSheet;
using views::TQMGvStringGrid;

// A window of four pages: a grid inside a panel, two grids side by side,
// a notes memo, and a page with nothing to register.
class ToolPagesTest : public AppFolderTest {
protected:
  // The base set-up runs first, and the pager is made before the first AddPage because that method
  // hangs each new page on it. The order of the pages fixes the list numbers the tests use: the
  // panel's grid is entry 1, the first of the two grids entry 2 and the memo entry 3.
  void SetUp() override {
    AppFolderTest::SetUp();
    pager = &form.Create<platform::TPageControl>();
    pager->SetParent(&form);
    auto& page1 = AddPage();
    auto& panel = form.Create<platform::TPanel>();
    panel.SetParent(&page1);
    // The grid's parent is the panel, not the page, so registering it takes a search below the
    // page's direct children. The AddGrid calls pass different kinds (11, 12, 13), which lets a
    // test tell from KindOfDisplay which grid an entry took.
    inner_grid = &AddGrid(panel, platform::list_type::KeyWords, 11);
    auto& page2 = AddPage();
    first_of_two = &AddGrid(page2, platform::list_type::KeyWordsDatabase, 12);
    AddGrid(page2, platform::list_type::Associates, 13);
    auto& page3 = AddPage();
    memo = &form.Create<platform::TMemo>();
    memo->Tag = kMemoListType;
    memo->SetParent(&page3);
    AddPage();
    controls.pager = pager;
    controls.notes_menu = &form.Create<platform::TPopupMenu>();
  }

  TTabSheet& AddPage() {
    auto& page = form.Create<TTabSheet>();
    page.SetPageControl(pager);
    return page;
  }
  TQMGvStringGrid& AddGrid(platform::TControl& parent, platform::list_type t, int32_t kind) {
    auto& grid = form.Create<TQMGvStringGrid>();
    grid.MatchGridToListType(t, kind, nullptr);
    grid.SetParent(&parent);
    return grid;
  }

  // Members are destroyed in reverse order, so the list goes before the form whose controls it
  // points to, and the scope outlasts them all.
  TProgramTestScope scope;
  platform::TForm form;
  platform::TPageControl* pager = nullptr;
  TQMGvStringGrid* inner_grid = nullptr;
  TQMGvStringGrid* first_of_two = nullptr;
  platform::TMemo* memo = nullptr;
  TToolWindowControls controls;
  TToolWindowList list;
};

TEST_F(ToolPagesTest, EachPageRegistersItsFirstGridOrMemoSearchingInsideChildren) {
  SetUpToolWindows(list, controls);
  ASSERT_EQ(list.Count(), 4) << "main screen, the two grid pages and the notes page; the empty page has none";
  EXPECT_EQ(list.Items(0)->datatype, TTool_window_type::tw_mainscreen);
  // Entry 0 is the main screen and has no tab sheet in the pager, so page indexes run one ahead of
  // the pager's own: pager->Pages(1) has page index 2 here.
  EXPECT_EQ(list.GetPageIndex(0), 0);
  EXPECT_EQ(list.GetGrid(1), inner_grid);
  EXPECT_EQ(list.GetListType(1), 1);
  EXPECT_EQ(list.Items(1)->KindOfDisplay, 11);
  EXPECT_EQ(list.GetGrid(2), first_of_two);
  EXPECT_EQ(list.GetPageIndex(2), 2);
  EXPECT_EQ(list.Items(3)->datatype, TTool_window_type::tw_Memo);
  EXPECT_EQ(list.GetListType(3), kMemoListType);
  EXPECT_EQ(list.Items(3)->KindOfDisplay, kNotAGridDisplayKind);
  EXPECT_EQ(memo->PopupMenu, controls.notes_menu);
  EXPECT_TRUE(inner_grid->Options.Has(platform::TGridOption::goColSizing));
}

TEST_F(ToolPagesTest, IndexesOutsideTheListGiveNeutralAnswersAndSettersDoNothing) {
  SetUpToolWindows(list, controls);
  // These are the two nearest indexes outside the list, one on each side; with four entries they
  // are -1 and 4. The setter calls carry no expectation, so they pass by returning normally.
  for (int32_t i : {-1, list.Count()}) {
    EXPECT_EQ(list.GetGrid(i), nullptr);
    EXPECT_EQ(list.GetPageIndex(i), kNoPageIndex);
    EXPECT_EQ(list.GetListType(i), kNoPageListType);
    EXPECT_EQ(list.GetFilename(i), u"");
    list.SetFilename(i, u"x");
    list.SetList(i, nullptr);
  }
  // The same setter on a valid index does store the name, so the calls above were ignored because
  // of their index.
  list.SetFilename(1, u"/results/one.kws");
  EXPECT_EQ(list.GetFilename(1), u"/results/one.kws");
}

TEST_F(ToolPagesTest, CurrentGridFallsBackToTheFirstGridPageNeverTheMainScreen) {
  SetUpToolWindows(list, controls);
  EXPECT_EQ(list.CurrentGrid(), inner_grid) << "no current page";
  list.SetCurrentPageTab(2);
  EXPECT_EQ(list.CurrentGrid(), first_of_two);
  // A page without a grid can still be current: the holder points to the notes entry, and only the
  // search for a grid falls back to entry 1.
  list.SetCurrentPageTab(3);
  EXPECT_EQ(list.CurrentToolWindowHolder, list.Items(3));
  EXPECT_EQ(list.CurrentGrid(), inner_grid) << "the notes page has no grid";
  list.SetCurrentPageTab(9);
  EXPECT_EQ(list.CurrentToolWindowHolder, nullptr);
}

TEST_F(ToolPagesTest, SetListBindsThePageGridAndClearMenuNeverTouchesTheMainScreen) {
  SetUpToolWindows(list, controls);
  keywords::T_WholeKeywordsHolder holder(nullptr, nullptr, nullptr, platform::list_type::KeyWords, false, false,
                                         nullptr);
  list.SetList(1, holder.KWs());
  EXPECT_EQ(inner_grid->CurrentQMList, holder.KWs());
  EXPECT_EQ(inner_grid->KindOfDisplay(), 11);
  list.ClearMenu(1);
  EXPECT_EQ(list.Items(1)->QMList, nullptr);
  // The list is written straight into the entry to give ClearMenu(0) something it could clear;
  // with a null there the last check would prove nothing.
  list.Items(0)->QMList = holder.KWs();
  list.ClearMenu(0);
  EXPECT_EQ(list.Items(0)->QMList, holder.KWs());
}

// Only the grid of the page on the screen is drawn again; grids on hidden
// pages or in a hidden window wait until they show.
TEST_F(ToolPagesTest, TellingAllGridsRedrawsTheGridsOnTheScreen) {
  SetUpToolWindows(list, controls);
  const struct {
    bool window_visible;
    int page;  // the active page: 0 the panel's grid, 1 the two grids
    bool inner_redrawn, first_of_two_redrawn;
  } cases[] = {{true, 0, true, false}, {true, 1, false, true}, {false, 1, false, false}};
  platform::TImage image(200, 100);
  for (const auto& c : cases) {
    form.Visible = c.window_visible;
    pager->SetActivePage(&pager->Pages(c.page));
    // Both grids are painted after the window and page have been changed, so redraw requests left
    // by those changes or by the previous case are used up before TellAllGrids is tried.
    for (TQMGvStringGrid* grid : {inner_grid, first_of_two}) grid->PaintTo(image.Canvas(), 0, 0);
    ASSERT_FALSE(inner_grid->NeedsPainting());
    list.TellAllGrids(33);
    EXPECT_EQ(inner_grid->NeedsPainting(), c.inner_redrawn) << c.page << c.window_visible;
    EXPECT_EQ(first_of_two->NeedsPainting(), c.first_of_two_redrawn) << c.page << c.window_visible;
  }
  // SubPageLists now holds the same entry as Items(1), so Clear has to empty it along with the
  // main list.
  list.SubPageLists.push_back(list.Items(1));
  list.Clear();
  EXPECT_TRUE(list.SubPageLists.empty());
}

TEST_F(ToolPagesTest, EveryGridTakesTheSharedClipboardChoicesPlotColoursAndStyle) {
  views::TQMClipboardSettings clipboard;
  clipboard.SetClipboardInclude_Text(true);
  clipboard.SetClipboardInclude_Image(false);
  clipboard.SetIncludeRowNumbers(false);
  platform::SetClipboardSettings(clipboard);
  platform::TRulerAndPlotColoursRec ruler;
  // Gives four distinct colours, 0x010101 for i = 0 up to 0x040404 for i = 3, so a colour that
  // landed in the wrong field would show below.
  for (int i = 0; i < 4; ++i) ruler.SetColour(i, 0x010101u * static_cast<uint32_t>(i + 1));
  ruler.SetPlotDivisions(5);
  platform::SetRulerAndPlotColours(ruler);
  // The setting is one higher than the style it selects: 4 here is expected as Style() 3 on the
  // grids. It is set before SetUpToolWindows, which hands the shared choices to the grids.
  views::SetCurrentComponentStyleFromSetting(4);

  SetUpToolWindows(list, controls);
  for (int32_t i = 1; i < list.Count(); ++i) {
    TQMGvStringGrid* grid = list.GetGrid(i);
    if (grid == nullptr) continue;
    EXPECT_EQ(grid->clipboard_settings.bytes, clipboard.bytes) << "page " << i;
    const views::TRulerAndPlotFeatures& plot = grid->RulerAndPlotFeatures;
    EXPECT_EQ((std::vector<uint32_t>{plot.tick, plot.several_hits, plot.division, plot.frame}),
              (std::vector<uint32_t>{0x010101, 0x020202, 0x030303, 0x040404}))
        << "page " << i;
    EXPECT_EQ(plot.divisions, 5);
    EXPECT_EQ(grid->Style(), 3) << "the program's style";
  }
  EXPECT_EQ(inner_grid->FixedColor, views::StyleGradientFromColour(3));

  // Here 7 is the style itself, with no shift by one, and it replaces the style the grids were set
  // up with.
  list.SetAllGridsToStyle(7);
  EXPECT_EQ(inner_grid->Style(), 7);
  EXPECT_EQ(first_of_two->Style(), 7);
  EXPECT_EQ(first_of_two->Color, views::StyleBackgroundColour(7));
}

TEST_F(ToolPagesTest, ZeroAnnouncedLinesStillGiveADivisorOfOne) {
  // DLLN_Lines is used as a divisor, so a list with no lines must not leave it at 0.
  list.SetNLines(0, u"stop list");
  EXPECT_EQ(list.DLLN_Lines, 1);
}

TEST_F(ToolPagesTest, WantedListsLoadWithProgressAndUnwantedOnesAreUnloaded) {
  const auto tool = static_cast<int32_t>(platform::tool_type::KeyWordsTool);
  platform::current_tool_var = platform::tool_type::KeyWordsTool;
  const std::string stop_file = PathOf("stop.txt");
  // The stream is a temporary that closes at the end of this statement, so the three lines are on
  // disk before the load.
  std::ofstream(stop_file) << "the\nof\nand\n";
  platform::SetLemmaMatchStopFilename(tool, platform::kStopList, stop_file);
  platform::SetLemmaMatchStopWanted(tool, platform::kStopList, true);
  platform::SetLemmaMatchStopFilename(tool, platform::kMatchList, PathOf("missing.txt"));
  platform::SetLemmaMatchStopWanted(tool, platform::kMatchList, true);

  LoadWantedLemmaMatchStopLists(list);
  EXPECT_TRUE(platform::TheLemmaLibrary().IsLoaded(platform::tool_type::KeyWordsTool, platform::kStopList));
  EXPECT_TRUE(platform::Global_stopLemmaMatchLoaded[platform::kStopList]);
  EXPECT_FALSE(platform::Global_stopLemmaMatchLoaded[platform::kMatchList]) << "a missing file is not loaded";
  EXPECT_EQ(list.DLLN_Lines, 3);

  // Only the wanted flag changes and the filename stays, so the next call unloads the list because
  // it is no longer wanted.
  platform::SetLemmaMatchStopWanted(tool, platform::kStopList, false);
  LoadWantedLemmaMatchStopLists(list);
  EXPECT_FALSE(platform::TheLemmaLibrary().IsLoaded(platform::tool_type::KeyWordsTool, platform::kStopList));
}

TEST_F(ToolPagesTest, AStopRequestDuringALoadCancelsIt) {
  const auto tool = static_cast<int32_t>(platform::tool_type::KeyWordsTool);
  const std::string stop_file = PathOf("stop.txt");
  std::ofstream(stop_file) << "the\nof\nand\n";
  platform::SetLemmaMatchStopFilename(tool, platform::kStopList, stop_file);
  // The stop is raised before the load starts, and the file does exist, so the false result does
  // not come from a missing file.
  platform::panic_mode = 2;
  EXPECT_FALSE(LoadLemmaMatchStopList(list, platform::kStopList));
  // panic_mode is global and must be reset, or later tests would run with the stop still asked
  // for.
  platform::panic_mode = 0;
  EXPECT_FALSE(platform::Global_stopLemmaMatchLoaded[platform::kStopList]);
}

}  // namespace
}  // namespace qm::app::testing
