// Opening the command line's file while the program has no main window:
// a key-word list or database is read whole and summed up on the given
// stream, so that a file can be checked from a terminal. Every failure
// reaches the user through the message routines.
#pragma once

#include <ostream>

#include "app/command_line_start.h"

namespace qm::app {

class THeadlessOpener final : public TCommandLineOpener {
 public:
  explicit THeadlessOpener(std::ostream& out) : fOut(out) {}
  bool OpenFileAndShow(const std::string& file, platform::list_type type) override;
  // Needs the main window's key-word jobs, which do not exist yet: the user
  // is told so and the result is false.
  bool MakeKeyWordsFromTextFile(const std::string& file) override;

 private:
  std::ostream& fOut;
};

}  // namespace qm::app
