// The answers to the list grid's commands that no job of this program
// carries out by name (see the header).
#include "app/main_window_unwired_commands.h"

#include <algorithm>
#include <string>

#include "app/main_window.h"
#include "platform/rt/messages.h"
#include "platform/rt/utf.h"
#include "platform/window/menus.h"

namespace qm::app {

namespace {

// Gives a list grid's unanswered commands a reply, so that choosing one says something.
// SetUnwiredCommandEvents puts handlers on the grid; they lead either to ShowFilenamesPage, which
// turns to a page or says it has nothing to show, or to TellCommandNotAvailable, which names the
// command from the window's menu. Both refusals go through SayOnStatusBarAndInMessage. The
// handlers hold the window by reference, so it must outlive them.
constexpr int32_t kUnwiredFileNamesListType = 17;
constexpr int32_t kGrowRowsCommand = 30;
constexpr int32_t kShrinkRowsCommand = 31;

}  // namespace

void SayOnStatusBarAndInMessage(REzuzOdeZadaz& window, const std::u16string& text) {
  window.GvOfficeStatusBar1.SetPanelText(kProgressPanel, text);
  platform::ShowMessageBox({}, text);
}

std::u16string CommandName(const REzuzOdeZadaz& window, int32_t n) {
  const platform::TMenuItem* item = window.Menu == nullptr ? nullptr : window.Menu->Items().FindByTag(n);
  std::u16string name = item == nullptr ? std::u16string{} : item->Caption;
  // A caption such as "Save &As..." becomes "Save As" in quotes; if nothing is left, or the menu
  // or item is missing, the number serves, as in "Command 30".
  std::erase(name, u'&');
  while (name.ends_with(u'.')) name.pop_back();
  if (name.empty()) return u"Command " + platform::Utf8ToUtf16(std::to_string(n));
  return u"\"" + name + u"\"";
}

void TellCommandNotAvailable(REzuzOdeZadaz& window, int32_t n) {
  SayOnStatusBarAndInMessage(window, CommandName(window, n) + u" is not available for this list.");
}

void ShowFilenamesPage(REzuzOdeZadaz& window) {
  for (size_t i = 0; i < kGridPages.size(); ++i) {
    if (kGridPages[i].list_type != kUnwiredFileNamesListType) continue;
    const datamodel::TQMBaseDataClass* list = window.Grids[i]->CurrentQMList;
    // Leaves the loop but not the function, so that the message below is still given.
    if (window.Data() == nullptr || list == nullptr || list->Count() == 0) break;
    window.GridPages[i]->TabVisible = true;
    window.TurnToPage(*window.GridPages[i]);
    return;
  }
  SayOnStatusBarAndInMessage(window, u"This list has no file names to show.");
}

void SetUnwiredCommandEvents(REzuzOdeZadaz& window, views::TQMGvStringGrid& grid) {
  grid.On_ShowFilenames = [&window](views::TQMGvStringGrid&) { ShowFilenamesPage(window); };
  // Only empty events are filled here, so a grid's real handlers must be set beforehand to be
  // kept.
  for (const auto& [n, event] : views::GridNotifyCommands())
    if (!(grid.*event)) grid.*event = [&window, n](views::TQMGvStringGrid&) { TellCommandNotAvailable(window, n); };
  grid.On_ModifySourceTexts = [&window](views::TQMGvStringGrid&, int32_t n) { TellCommandNotAvailable(window, n); };
  if (!grid.OutputActions.Yikes) grid.OutputActions.Yikes = [&window](int32_t n) { TellCommandNotAvailable(window, n); };
  grid.On_GrowOrShrink = [&window](views::TQMGvStringGrid&, const platform::TGridRect&, bool growing) {
    TellCommandNotAvailable(window, growing ? kGrowRowsCommand : kShrinkRowsCommand);
  };
}

}  // namespace qm::app
