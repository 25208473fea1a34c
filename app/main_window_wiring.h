// What the program's command line asks of the main window: the file it
// names opened into the pages (or key words made of a plain text), and how
// many key words the window then shows.
#pragma once

#include <ostream>
#include <string>

#include "app/command_line_start.h"
#include "app/main_window.h"
#include "platform/rt/types.h"

namespace qm::app {

// The key words the key-words grid shows (its data rows).
int32_t KeyWordsShown(const REzuzOdeZadaz& window);

// Opens the command line's file into the window through its jobs and
// reports on out how many key words (or database entries) it shows.
class TMainWindowOpener final : public TCommandLineOpener {
 public:
  TMainWindowOpener(REzuzOdeZadaz& window, std::ostream& out) : fWindow(window), fOut(out) {}
  bool OpenFileAndShow(const std::string& file, platform::list_type type) override;
  // Key words of the text against the reference corpus of the settings.
  bool MakeKeyWordsFromTextFile(const std::string& file) override;

 private:
  void ReportShown(const std::string& file);

  REzuzOdeZadaz& fWindow;
  std::ostream& fOut;
};

}  // namespace qm::app
