// Joins the main window to the routines that carry out its jobs: the
// shared list-window commands, the getting-started wizard, opening saved
// results (from the open command, the last-file command, a dropped file or
// the command line) and the answers to its grids' events.
#pragma once

#include <ostream>
#include <string>

#include "app/command_line_start.h"
#include "app/main_window.h"
#include "platform/rt/types.h"

namespace qm::app {

// Fills the window's jobs and installs the grid events on every grid page.
// The window's data module serves the commands that need one.
void WireMainWindow(REzuzOdeZadaz& window);

// Reads the window's current file (its stored-file record) as list type
// type into a fresh holder, which the window then shows; the notes, caption
// and last-file setting follow. False, with the user told, when it could
// not be read or the user kept the unsaved results.
bool OpenStoredFileIntoWindow(REzuzOdeZadaz& window, platform::list_type type);

// The key words the key-words grid shows (its data rows).
int32_t KeyWordsShown(const REzuzOdeZadaz& window);

// Opens the command line's file into the window and reports on out how
// many key words (or database entries) it shows.
class TMainWindowOpener final : public TCommandLineOpener {
 public:
  TMainWindowOpener(REzuzOdeZadaz& window, std::ostream& out) : fWindow(window), fOut(out) {}
  bool OpenFileAndShow(const std::string& file, platform::list_type type) override;
  // Key words are made from word lists through the getting-started wizard,
  // not from a plain text: the user is told so and the result is false.
  bool MakeKeyWordsFromTextFile(const std::string& file) override;

 private:
  REzuzOdeZadaz& fWindow;
  std::ostream& fOut;
};

}  // namespace qm::app
