// The life of a list window beside its commands: activation (the suite's
// style on every grid, form and the menu), the current grid's style, the
// grid of the page being refreshed taken off its list, the colours and
// typefaces read again, and the note that the tool is closing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/common_commands.h"
#include "app/tool_pages.h"
#include "views/component_styles.h"

namespace qm::app {

// The name of a style in log lines.
std::u16string StyleName(views::TGvStyle style);

// What activating the main form does, unless the tool is closing: the
// logging state read again; the suite's style becomes the program's and
// every grid of the window list and every stylable form (the menus with
// their form) take it; OnRefresh(-1) runs when set.
void ActivateMainForm(const TCommonCommandState& state, TToolWindowList& list,
                      const std::function<void(int32_t)>& OnRefresh);

// The current grid takes the program's style when it shows another; a
// grid of concordance lines (display kind 0) pads the search word as the
// Padding menu item says.
void RefreshGridStyle(TToolWindowList& list);

// The grid of the active page (pager index active_page) is taken off its
// list and left with no rows, until the page's list is bound again (its
// current cell, top row and sizes kept for restoring then); the
// window list notes that menus are being set and whether it has data.
void ClearPageGrid(TToolWindowList& list, int32_t active_page, bool HasData);

// Notes that the tool is closing (activation then does nothing) and says
// so in the log.
void LogToolClosing(TCommonCommandState& state);

// The suite's default colours and typefaces copied again.
void ReloadColoursAndTypefaces();

}  // namespace qm::app
