// The tool's page list, the pages' set-up and the lemma, match and stop
// list loads.
#include "app/tool_pages.h"

#include "app/common_commands.h"

#include <algorithm>
#include <filesystem>

#include "app/common_commands.h"
#include "app/suite_link.h"
#include "app/tool_data_module.h"
#include "datamodel/progress.h"
#include "platform/lemma/lemma_calls.h"
#include "platform/rt/globals.h"
#include "platform/rt/log.h"
#include "platform/rt/resources.h"
#include "platform/toolhub/toolhub.h"
#include "platform/window/memo.h"

namespace qm::app {

namespace {

using views::TQMGvStringGrid;

// The lemma, match and stop lists the settings know (the last has no
// kind in the lemma library and never loads).
constexpr int32_t kSettingsListCount = 4;
constexpr size_t kLoadingTextLimit = 100;

// Read afresh at each call, so it follows a change of current_tool_var.
platform::tool_type ThisTool() { return platform::current_tool_var; }

bool IsRowSizedListType(int32_t t) { return t == 10 || t == 21 || t == 22 || t == 29; }

// The result is never below current, so setting a grid up again cannot narrow its column. At 96
// pixels per inch, kind 2 asks for at least 192 pixels and kind 8 for 144; kinds 0 and 9 ask for
// 576, or the pager's width when that is less. With a pager width of 0 they add nothing.
int32_t MinimumColumn1Width(int32_t kind, int32_t ppi, int32_t pager_width, int32_t current) {
  switch (kind) {
    case 0:
    case 9: return std::max(current, std::min(pager_width, 6 * ppi));
    case 2: return std::max(current, 2 * ppi);
    case 8: return std::max(current, ppi * 3 / 2);
    default: return current;
  }
}

void SetUpGrid(TQMGvStringGrid& grid, const TToolWindowControls& controls, views::TTaggedButtons& buttons) {
  if (controls.grid_menu != nullptr) {
    // The grids share one menu, and it is filled only while it is empty. Once it has items, later
    // grids just take it, so the toolbar buttons are not made again.
    if (controls.grid_menu->Items().Count() == 0 && controls.main_toolbar != nullptr &&
        controls.data_module != nullptr)
      views::BuildMenuAndToolbarFromItems(*controls.grid_menu, controls.main_toolbar, controls.pixels_per_inch,
                                          buttons, controls.data_module->PopupMenuItems,
                                          controls.command_handler);
    grid.PopupMenu = controls.grid_menu;
  }
  const auto t = static_cast<int32_t>(grid.CurrentListType());
  // The sizing options are added to those the grid already has.
  platform::TGridOptions options = grid.Options | platform::TGridOption::goColSizing;
  if (IsRowSizedListType(t) || t == 20) options = options | platform::TGridOption::goRowSizing;
  grid.Options = options;
  const int32_t pager_width = controls.pager != nullptr ? controls.pager->Width() : 0;
  grid._MinimumColumn1Width =
      MinimumColumn1Width(grid.KindOfDisplay(), controls.pixels_per_inch, pager_width, grid._MinimumColumn1Width);
  grid.SetKeyPressMode(static_cast<views::TKeyPressMode>(CurrentTypingMode()));
  grid.SetPreferredLinesPerRow(t == 20 ? 3 : 1);
  // What the suite shares with every grid: the clipboard choices, the plot
  // colours and the style.
  grid.clipboard_settings = views::SharedClipboardSettings();
  grid.RulerAndPlotFeatures = SharedRulerAndPlotFeatures();
  grid.SetComponentStyle(views::CurrentComponentStyle());
}

}  // namespace

// ---- TToolWindowHolder ---------------------------------------------------------

TToolWindowHolder::TToolWindowHolder(platform::TControl* AnObject, TTool_window_type ADataType, int32_t aPageIndex)
    : datatype(ADataType), the_object(AnObject), page_index(aPageIndex) {
  // Grid() can be used here because datatype and the_object are set in the initialiser list. The
  // type and kind are read from the grid at this moment, so it must have them before it is
  // registered. The main screen's holder has no control and keeps the default values.
  if (auto* grid = Grid()) {
    ListType = static_cast<int32_t>(grid->CurrentListType());
    KindOfDisplay = grid->KindOfDisplay();
  } else if (datatype == TTool_window_type::tw_Memo) {
    ListType = kMemoListType;
  } else if (datatype == TTool_window_type::tw_Richedit) {
    ListType = kRichTextListType;
  }
}

TQMGvStringGrid* TToolWindowHolder::Grid() const {
  return datatype == TTool_window_type::tw_grid ? dynamic_cast<TQMGvStringGrid*>(the_object) : nullptr;
}

// ---- TToolWindowList -----------------------------------------------------------

TToolWindowHolder& TToolWindowList::Add(std::unique_ptr<TToolWindowHolder> holder) {
  // The list owns its holders. Each is a separate heap object, so the returned reference stays
  // good while the list grows, until Clear.
  fHolders.push_back(std::move(holder));
  return *fHolders.back();
}

// Any index is accepted. The getters below rely on the nullptr for one out of range and answer it
// with a default value.
TToolWindowHolder* TToolWindowList::Items(int32_t i) const {
  return i >= 0 && i < Count() ? fHolders[static_cast<size_t>(i)].get() : nullptr;
}

void TToolWindowList::Clear() {
  SubPageLists.clear();
  // This points at one of the holders, so it is reset before they are destroyed.
  CurrentToolWindowHolder = nullptr;
  last_action = TQMPossibleActions::idle;
  fHolders.clear();
}

TQMGvStringGrid* TToolWindowList::CurrentGrid() const {
  if (CurrentToolWindowHolder != nullptr)
    if (auto* grid = CurrentToolWindowHolder->Grid()) return grid;
  // Reached when there is no current page or it holds no grid: the first grid of the list serves
  // instead. Entry 0 is the main screen, so the search begins at 1.
  for (int32_t i = 1; i < Count(); ++i)
    if (auto* grid = GetGrid(i)) return grid;
  return nullptr;
}

TQMGvStringGrid* TToolWindowList::GetGrid(int32_t i) const {
  const auto* holder = Items(i);
  return holder != nullptr ? holder->Grid() : nullptr;
}

int32_t TToolWindowList::GetPageIndex(int32_t i) const {
  const auto* holder = Items(i);
  return holder != nullptr ? holder->page_index : kNoPageIndex;
}

int32_t TToolWindowList::GetListType(int32_t i) const {
  const auto* holder = Items(i);
  return holder != nullptr ? holder->ListType : kNoPageListType;
}

std::u16string TToolWindowList::GetFilename(int32_t i) const {
  const auto* holder = Items(i);
  return holder != nullptr ? holder->filename : std::u16string();
}

void TToolWindowList::SetFilename(int32_t i, const std::u16string& name) {
  if (auto* holder = Items(i)) holder->filename = name;
}

// The data are noted even for an entry without a grid. A grid is matched to the type and kind kept
// in the holder, not to those it shows at the moment.
void TToolWindowList::SetList(int32_t i, datamodel::TQMBaseDataClass* list) {
  auto* holder = Items(i);
  if (holder == nullptr) return;
  holder->QMList = list;
  if (auto* grid = holder->Grid())
    grid->MatchGridToListType(static_cast<platform::list_type>(holder->ListType), holder->KindOfDisplay, list);
}

// No menu is touched: the entry just forgets its data, and its grid is not told. Entry 0, the main
// screen, is left alone.
void TToolWindowList::ClearMenu(int32_t n) {
  if (n > 0 && n < Count()) fHolders[static_cast<size_t>(n)]->QMList = nullptr;
}

// n is a page_index, which counts the pager's pages from 1, so a tab index counted from 0 needs 1
// added. When no entry matches, there is no current holder and CurrentGrid falls back to the first
// grid.
void TToolWindowList::SetCurrentPageTab(int32_t n) {
  CurrentToolWindowHolder = nullptr;
  for (const auto& holder : fHolders)
    if (holder->page_index == n) {
      CurrentToolWindowHolder = holder.get();
      return;
    }
}

void TToolWindowList::SetNLines(int32_t n, std::u16string_view mess) {
  // At least 1, because ShowDLLProgress divides by it, even when a list reports no lines.
  DLLN_Lines = std::max(n, 1);
  auto& progress = datamodel::GlobalProgress();
  progress.ClearBarsOnly();
  progress.ProgressLongMessage(
      platform::FormatResource("_QMLoadingX", {std::u16string(mess.substr(0, kLoadingTextLimit))}));
  platform::MyYieldProcess();
}

// The yield comes before the test, so a panic_mode set during it already counts at this step. At 2
// or more the tool is cancelled instead of the bar being moved.
void TToolWindowList::ShowDLLProgress(int32_t n) {
  platform::MyYieldProcess();
  if (platform::panic_mode >= 2)
    platform::CancelOne(ThisTool());
  else
    datamodel::GlobalProgress().ThisPercent(static_cast<int32_t>(int64_t{n} * 100 / DLLN_Lines));
}

bool TToolWindowList::LastActionNotIdle() const {
  // The yield comes first, so a change of last_action made during it is seen in the answer.
  platform::MyYieldProcess();
  return last_action != TQMPossibleActions::idle;
}

void TToolWindowList::SetAllGridsToStyle(views::TGvStyle AStyle) {
  for (int32_t i = 0; i < Count(); ++i)
    if (views::TQMGvStringGrid* grid = GetGrid(i)) grid->SetComponentStyle(AStyle);
}

// The tag is not used. Only grids on screen are repainted.
void TToolWindowList::TellAllGrids(int32_t /*Atag*/) {
  const auto on_screen = [](const platform::TControl& control) {
    // A grid on a hidden page can itself be marked visible, so every parent up to the top is
    // tested as well.
    for (const platform::TControl* c = &control; c != nullptr; c = c->Parent())
      if (!c->Visible) return false;
    return true;
  };
  for (int32_t i = 0; i < Count(); ++i)
    if (views::TQMGvStringGrid* grid = GetGrid(i); grid != nullptr && on_screen(*grid)) grid->InvalidateGrid();
}

TToolWindowList& ToolWindowList() {
  static TToolWindowList list;
  return list;
}

// ---- Set-up --------------------------------------------------------------------

bool RegisterPageWindows(TToolWindowList& list, platform::TControl& control, int32_t page_number,
                         const TToolWindowControls& controls, views::TTaggedButtons& buttons) {
  // The search goes depth first and stops at the first grid or memo: the true it returns ends the
  // loops of the callers too. A page therefore adds one entry at most, and a page with neither
  // adds none, so an entry's index in the list can differ from its page number.
  for (int i = 0; i < control.ControlCount(); ++i) {
    platform::TControl& child = control.Controls(i);
    if (auto* grid = dynamic_cast<TQMGvStringGrid*>(&child)) {
      SetUpGrid(*grid, controls, buttons);
      list.Add(std::make_unique<TToolWindowHolder>(grid, TTool_window_type::tw_grid, page_number));
      return true;
    }
    if (auto* memo = dynamic_cast<platform::TMemo*>(&child)) {
      // A memo with another tag is still registered, but keeps its own menu.
      if (memo->Tag == kMemoListType && controls.notes_menu != nullptr) memo->PopupMenu = controls.notes_menu;
      list.Add(std::make_unique<TToolWindowHolder>(memo, TTool_window_type::tw_Memo, page_number));
      return true;
    }
    if (RegisterPageWindows(list, child, page_number, controls, buttons)) return true;
  }
  return false;
}

views::TTaggedButtons SetUpToolWindows(TToolWindowList& list, const TToolWindowControls& controls) {
  views::TTaggedButtons buttons;
  list.Clear();
  // The main screen must come first: CurrentGrid and ClearMenu both treat entry 0 as no page.
  list.Add(std::make_unique<TToolWindowHolder>(nullptr, TTool_window_type::tw_mainscreen, 0));
  if (controls.pager != nullptr) {
    for (int i = 0; i < controls.pager->PageCount(); ++i)
      RegisterPageWindows(list, controls.pager->Pages(i), i + 1, controls, buttons);
    controls.pager->SetActivePageIndex(0);
  }
  LoadWantedLemmaMatchStopLists(list);
  return buttons;
}

bool LoadLemmaMatchStopList(TToolWindowList& list, int32_t n) {
  const auto tool = ThisTool();
  const std::string file_name = platform::GetLemmaMatchStopFilename(static_cast<int32_t>(tool), n);
  // Stays false when the settings name no file; that case is still recorded and reported below
  // like a failed load.
  bool loaded = false;
  if (!file_name.empty()) {
    platform::TListLoadCallbacks callbacks;
    // The library reports the number of lines through this callback, and SetNLines keeps it as the
    // total that the progress callback works out its percentage from.
    callbacks.OnLines = [&list](int32_t lines, std::u16string_view what) { list.SetNLines(lines, what); };
    callbacks.OnProgress = [&list](int32_t done) { list.ShowDLLProgress(done); };
    const auto lcid = static_cast<uint32_t>(platform::SharedTextSettings().LCID());
    loaded = platform::LoadedOne(tool, file_name, n, lcid, callbacks) != 0;
  }
  // n comes from the caller, so it is checked against the array before the result is stored.
  if (n >= 0 && n < static_cast<int32_t>(platform::Global_stopLemmaMatchLoaded.size()))
    platform::Global_stopLemmaMatchLoaded[static_cast<size_t>(n)] = loaded;
  // Takes the bar back to 0 after the load, whether it worked or not.
  list.ShowDLLProgress(0);
  const std::u16string said = platform::ResourceText(loaded ? "_QMListIsLoaded" : "_QMListIsntLoaded");
  datamodel::GlobalProgress().ProgressLongMessage(said);
  if (platform::keeping_log) platform::AddToLogFile(said);
  return loaded;
}

void LoadWantedLemmaMatchStopLists(TToolWindowList& list) {
  const auto tool = ThisTool();
  for (int32_t n = 0; n < kSettingsListCount; ++n) {
    const bool wanted = platform::GetLemmaMatchStopWanted(static_cast<int32_t>(tool), n);
    const bool loaded = platform::TheLemmaLibrary().IsLoaded(tool, n);
    if (!wanted) {
      // A list that is loaded but no longer wanted is dropped, so the library follows the
      // settings.
      if (loaded) platform::ClearOne(tool, n);
      continue;
    }
    const std::string file_name = platform::GetLemmaMatchStopFilename(static_cast<int32_t>(tool), n);
    // With an error code, exists answers false for a path it cannot examine instead of throwing. A
    // wanted list whose file is not there is passed over without a message, and one already loaded
    // is not read again.
    std::error_code error;
    if (!file_name.empty() && std::filesystem::exists(file_name, error) && !loaded)
      LoadLemmaMatchStopList(list, n);
  }
}

}  // namespace qm::app
