// The status bar's lines in a script's transcript: a panel that counts its
// way through a long job (a word or a text at a time) would write a line
// for every step, over a hundred megabytes for one run. A text that differs
// from the panel's last line only in its numbers, percentages apart, is a
// step: the last step is held back, and written when the panel says
// something else or the script looks at the transcript again, so the
// transcript shows where each count began and where it ended.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace qm::platform {

class TStatusSteps {
public:
  // The lines to write now that panel (a name for the form and panel)
  // shows line.
  std::vector<std::string> LinesFor(const std::string& panel, const std::string& line);
  // The steps held back, in the panels' order, and forgets them.
  std::vector<std::string> TakeHeld();

private:
  struct TPanelLines {
    std::string shape;  // the last line written, each number a '#'
    std::string held;   // the last step, not yet written
  };
  std::map<std::string, TPanelLines> fPanels;
};

// The line with each number (digits, with the separators between them) one
// '#'; a percentage stays as it is.
std::string NumbersMasked(const std::string& line);

}  // namespace qm::platform
