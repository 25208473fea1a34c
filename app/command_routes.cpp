// The main window's command and controller-code tables.
#include "app/command_routes.h"

#include <array>

namespace qm::app {

// Kept apart from the routing so that the order in which takers are tried stays in
// RouteMenuCommand alone. A new own number has to be added to kOwn, or it goes on to the grid.
bool IsOwnCommand(int32_t number) {
  static constexpr std::array kOwn{kOpenCommand,          kNewCommand,      kYikesCommand,         kClearSetColumnCommand,
                                   kExitCommand,          kLastFileCommand, kExportDatabaseCommand};
  for (int32_t own : kOwn)
    if (own == number) return true;
  return false;
}

// The dispatcher is called at most once per command, since a true answer means it took the number,
// not merely that it knows it.
TCommandRoute RouteMenuCommand(int32_t number, TPageShown page, bool has_grid, const TCommonCommandHandler& common) {
  if (page == TPageShown::SourceText) {
    if (number == kCopySourceTextCommand) return TCommandRoute::SourceTextCopy;
    if (number == kShowSourceTextCommand) return TCommandRoute::SourceTextShow;
    if (number == kHelpCommand && common && common(number)) return TCommandRoute::Common;
  } else {
    if (number < 0) return TCommandRoute::Nothing;
    if (common && common(number)) return TCommandRoute::Common;
    // Reached only when the dispatcher declined to save the notes; without this stop, number 2
    // would go on to the grid.
    if (page == TPageShown::Notes && number == kSavePlainTextCommand) return TCommandRoute::Nothing;
  }
  if (IsOwnCommand(number)) return TCommandRoute::Own;
  // Negative numbers from the source-text page are stopped here, as that branch has no test for
  // them.
  return has_grid && number >= 0 ? TCommandRoute::Grid : TCommandRoute::Nothing;
}

TControllerCode ControllerCodeAction(int32_t code) {
  constexpr int32_t kFirstListCode = 234;
  constexpr int32_t kLastListCode = 241;
  if (code >= kFirstListCode && code <= kLastListCode) {
    // Codes come in load/unload pairs: 237 has offset 3, which is odd, so it unloads list 3 / 2 =
    // 1.
    const int32_t offset = code - kFirstListCode;
    return {offset % 2 == 0 ? TControllerAction::LoadList : TControllerAction::UnloadList, offset / 2};
  }
  switch (code) {
    case 233: return {TControllerAction::RefreshLogging};
    case 613: return {TControllerAction::OpenTempFile};
    case 701: return {TControllerAction::LanguageAnswered};
    case 1241: return {TControllerAction::ReReadChosenTexts};
    case 1350: return {TControllerAction::EndProgram};
    case 6120: return {TControllerAction::StopAtEndOfFile};
    case 6121: return {TControllerAction::StopAsap};
    case 6122: return {TControllerAction::StopAndEnd};
    default: return {};
  }
}

// The result lies in 0 to 65535 whatever the upper bits hold: 0x104D9 gives 0x04D9, which is 1241.
int32_t ControllerCodeOf(uintptr_t wparam) { return static_cast<int32_t>(wparam & 0xFFFF); }

}  // namespace qm::app
