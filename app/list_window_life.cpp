// The life of a list window beside its commands.
#include "app/list_window_life.h"

#include "platform/rt/globals.h"
#include "platform/rt/log.h"
#include "platform/rt/format.h"
#include "platform/rt/resources.h"
#include "platform/rt/tables.h"
#include "platform/toolhub/shared_colours.h"
#include "platform/toolhub/toolhub.h"
#include "platform/window/screen.h"
#include "views/stylable_form.h"

namespace qm::app {

namespace {

constexpr int32_t kPaddingMenuItem = 87;
constexpr views::TGvStyle kStyleCount = 24;

void Log(const std::u16string& text) {
  if (platform::keeping_log) platform::AddToLogFile(text, true);
}

}  // namespace

std::u16string StyleName(views::TGvStyle style) {
  return style < kStyleCount ? u"style " + platform::IntToDecStr(style + 1) : u"no style";
}

void ActivateMainForm(const TCommonCommandState& state, TToolWindowList& list,
                      const std::function<void(int32_t)>& OnRefresh) {
  if (state.Closing) return;
  RefreshLoggingState();
  Log(u": activating main form");
  views::SetCurrentComponentStyleFromSetting(platform::GetGvOfficeStyleNum());
  const views::TGvStyle style = views::CurrentComponentStyle();
  list.SetAllGridsToStyle(style);
  for (platform::TForm* form : platform::Screen().Forms())
    if (auto* stylable = dynamic_cast<views::TGvStylableForm*>(form)) stylable->ActivateVizorer();
  if (OnRefresh) OnRefresh(-1);
}

void RefreshGridStyle(TToolWindowList& list) {
  views::TQMGvStringGrid* grid = list.CurrentGrid();
  if (grid == nullptr) return;
  const views::TGvStyle style = views::CurrentComponentStyle();
  if (grid->Style() != style) {
    Log(u"changing style to " + StyleName(style));
    grid->SetComponentStyle(style);
  }
  if (grid->KindOfDisplay() == 0) grid->_PaddingSearchWord = platform::GetMenuItemChecked(kPaddingMenuItem);
}

void ClearPageGrid(TToolWindowList& list, int32_t active_page, bool HasData) {
  list.last_action = TQMPossibleActions::set_menu;
  list.fHasData = HasData;
  if (views::TQMGvStringGrid* grid = list.GetGrid(active_page + 1)) {
    // Where the user was stays, for the grid bound again to restore.
    if (grid->CurrentQMList != nullptr) grid->SaveCurrentPositions();
    grid->CurrentQMList = nullptr;
    grid->SetFixedRows(0);
    grid->SetRowCount(0);
  }
  Log(platform::FormatResource("_QMPageTabNumber", {int64_t{active_page + 1}}));
}

void LogToolClosing(TCommonCommandState& state) {
  state.Closing = true;
  Log(u"********** " + platform::FormatResource("_QMClosingATool", {platform::Tool_Name(platform::current_tool_var)}));
}

void ReloadColoursAndTypefaces() {
  Log(u" " + platform::ResourceText("_QMSettingUpColoursAndMenu"));
  platform::GetDefaultColoursAndTypefaces(platform::global_colours_and_typefaces);
}

}  // namespace qm::app
