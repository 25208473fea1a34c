// The pages of the tool's list window and what each one shows: one holder
// per page with its grid or memo, the list the grid is bound to, its list
// type, display kind and the file it was saved to or opened from. Commands
// find "the grid of the active page" here. Also the window's one-time
// set-up of those pages (grid menu, tool bar, grid options) and the
// loading of the lemma, match and stop lists with progress.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/base_data_class.h"
#include "platform/window/control.h"
#include "platform/window/menus.h"
#include "platform/window/page_control.h"
#include "views/customise_menu.h"
#include "views/list_grid.h"

namespace qm::app {

class TDataModuleQuillmark;

enum class TTool_window_type : uint8_t { tw_mainscreen, tw_grid, tw_Memo, tw_Richedit };

enum class TQMPossibleActions : uint8_t {
  idle, do_sort, set_menu, make_conc, make_wordlist, make_chargrams, make_index,
  make_detConsist, make_KWlist, make_KWDB, open_file
};

// List types and display kinds of pages that hold no grid.
inline constexpr int32_t kMemoListType = 26;
inline constexpr int32_t kRichTextListType = 27;
inline constexpr int32_t kNotAGridDisplayKind = 29;
// What the list's getters answer for an index outside it.
inline constexpr int32_t kNoPageIndex = -2;
inline constexpr int32_t kNoPageListType = 25;

struct TToolWindowHolder {
  TToolWindowHolder(platform::TControl* AnObject, TTool_window_type ADataType, int32_t aPageIndex);

  int32_t ListType = 0;
  int32_t KindOfDisplay = kNotAGridDisplayKind;
  TTool_window_type datatype;
  platform::TControl* the_object;  // not owned; nullptr for the main screen
  std::u16string filename;
  datamodel::TQMBaseDataClass* QMList = nullptr;  // not owned
  int32_t page_index;  // 0 the main screen, else the 1-based page number

  views::TQMGvStringGrid* Grid() const;
};

// Entry 0 is the main screen, entry i the window's page i.
class TToolWindowList {
public:
  int32_t Count() const { return static_cast<int32_t>(fHolders.size()); }
  TToolWindowHolder& Add(std::unique_ptr<TToolWindowHolder> holder);
  // nullptr outside the list.
  TToolWindowHolder* Items(int32_t i) const;
  void Clear();

  // The current page's grid; else the first grid among the pages (never
  // the main screen); else nullptr.
  views::TQMGvStringGrid* CurrentGrid() const;
  views::TQMGvStringGrid* GetGrid(int32_t i) const;
  int32_t GetPageIndex(int32_t i) const;
  int32_t GetListType(int32_t i) const;
  std::u16string GetFilename(int32_t i) const;
  void SetFilename(int32_t i, const std::u16string& name);
  // Also binds a grid page's grid to the list with the page's list type
  // and display kind.
  void SetList(int32_t i, datamodel::TQMBaseDataClass* list);
  // The page's list is forgotten; the main screen is never touched.
  void ClearMenu(int32_t n);
  // The current holder becomes the first whose page index is n, or none.
  void SetCurrentPageTab(int32_t n);

  // Progress of a list load: the number of lines announced, then lines done.
  void SetNLines(int32_t n, std::u16string_view mess);
  void ShowDLLProgress(int32_t n);
  // Lets pending messages run, then tells whether some action is under way.
  bool LastActionNotIdle() const;
  // Every grid page takes the style.
  void SetAllGridsToStyle(views::TGvStyle AStyle);
  // Every grid that is on the screen (it and the controls holding it
  // visible) is drawn again from its list. Atag is the command that asked.
  void TellAllGrids(int32_t Atag);

  TToolWindowHolder* CurrentToolWindowHolder = nullptr;
  bool fHasData = false;
  int32_t DLLN_Lines = 1;
  TQMPossibleActions last_action = TQMPossibleActions::idle;
  uint8_t LemmaMatchStopOptions = 0;
  // Pages opened inside a page; emptied with the list.
  std::vector<TToolWindowHolder*> SubPageLists;

private:
  std::vector<std::unique_ptr<TToolWindowHolder>> fHolders;
};

// The window's one list of pages.
TToolWindowList& ToolWindowList();

// What the page set-up needs of the window.
struct TToolWindowControls {
  platform::TPageControl* pager = nullptr;  // its pages are registered in order
  platform::TPopupMenu* grid_menu = nullptr;
  platform::TPopupMenu* notes_menu = nullptr;
  platform::TControl* main_toolbar = nullptr;  // may be nullptr
  TDataModuleQuillmark* data_module = nullptr;
  std::function<void(int32_t)> command_handler;
  int32_t pixels_per_inch = 96;
};

// Registers the main screen and every page of the pager into list (which
// is emptied first), sets their grids up, and loads or unloads the lemma,
// match and stop lists as the shared settings want them. Returns the tool
// bar's buttons with their command numbers.
views::TTaggedButtons SetUpToolWindows(TToolWindowList& list, const TToolWindowControls& controls);
// Searches control depth first for the page's grid or notes memo and
// registers the first one found as page page_number. True when one was.
bool RegisterPageWindows(TToolWindowList& list, platform::TControl& control, int32_t page_number,
                         const TToolWindowControls& controls, views::TTaggedButtons& buttons);
// Loads list n (0 lemma, 1 match, 2 stop) of this tool from the file the
// shared settings name, with progress; true when it loaded.
bool LoadLemmaMatchStopList(TToolWindowList& list, int32_t n);
// Unloads what is loaded but no longer wanted and loads what is wanted,
// named, present and not loaded yet.
void LoadWantedLemmaMatchStopLists(TToolWindowList& list);

}  // namespace qm::app
