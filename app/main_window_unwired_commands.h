// The list grid's commands that no job of this program carries out by
// name, answered so that none of them does nothing: Filenames turns to the
// file-name page, and a command made for another kind of list (clumps,
// time-lines, relationships...) or left to the runtime's last-resort
// report (File > Compare with a .txt file, Align) tells the user it is
// not available here;
// and the words with which a command that cannot act says why.
#pragma once

#include <cstdint>
#include <string>

#include "views/list_grid.h"

namespace qm::app {

class REzuzOdeZadaz;

// The menu caption of command n, its accelerator marks taken out; the
// number itself when the menu has no such command.
std::u16string CommandName(const REzuzOdeZadaz& window, int32_t n);

// What Undo and Redo say when there is nothing to take back or do again.
inline constexpr const char16_t* kNothingToUndo =
    u"There is nothing to undo in this list: Undo takes back deleting, zapping, joining, matching, editing and "
    u"sorting.";
inline constexpr const char16_t* kNothingToRedo =
    u"There is nothing to redo in this list: Redo does again what Undo took back.";
// What the editing commands say when they found nothing to act on.
inline constexpr const char16_t* kNothingToZap =
    u"There is nothing to zap in this list: Zap removes for good the rows deleted or joined to others.";
inline constexpr const char16_t* kNothingJoined =
    u"Nothing was joined: choose two rows or more, and the others are joined to the first of them.";
inline constexpr const char16_t* kNothingUnjoined =
    u"Nothing was unjoined: no row chosen has other rows joined to it.";
inline constexpr const char16_t* kNothingUnjoinedInList =
    u"Nothing was unjoined: no row of this list has other rows joined to it.";
inline constexpr const char16_t* kSetColumnEmpty =
    u"There is nothing to clear: the Set column of this list is empty.";

// Says text on the status bar and in a message: the status bar keeps it in
// view after the message is gone.
void SayOnStatusBarAndInMessage(REzuzOdeZadaz& window, const std::u16string& text);

// "NAME is not available for this list." on the status bar and in a
// message.
void TellCommandNotAvailable(REzuzOdeZadaz& window, int32_t n);

// Turns to the file-name page when it has a list; otherwise says why not.
void ShowFilenamesPage(REzuzOdeZadaz& window);

// Installs the answers above on the grid's otherwise unanswered commands.
void SetUnwiredCommandEvents(REzuzOdeZadaz& window, views::TQMGvStringGrid& grid);

}  // namespace qm::app
