// What the program does with its command line at the first idle moment
// after start-up: turn on the log asked for, then open the file named (a
// saved key-word list, a key-word database or a plain text to make key
// words from), or, with no parameters, reopen the last file when the shared
// settings say so.
#pragma once

#include <string>

#include "app/command_line.h"
#include "platform/rt/types.h"

namespace qm::app {

// The routines of the window that opens files.
class TCommandLineOpener {
 public:
  virtual ~TCommandLineOpener() = default;
  // A saved key-word list (list type 1) or key-word database (2).
  virtual bool OpenFileAndShow(const std::string& file, platform::list_type type) = 0;
  virtual bool MakeKeyWordsFromTextFile(const std::string& file) = 0;
};

// The kind of a file named on the command line: the list type its header
// names when it is a saved data file of the suite, key words for a batch
// zip of this tool, else the one its extension stands for (".txt" a plain
// text); NoList when neither tells.
platform::list_type CommandLineFileListType(const std::string& file);

enum class TFirstIdleOutcome {
  NothingToOpen,  // no file named, or none to reopen
  Opened,
  OfferedToChoose,  // a batch zip: its lists wait in the batch form for a choice
  Failed,           // the user was told why
  Stopped,          // the user stopped the work (closing the window meanwhile)
};

// Everything the first idle moment does with params; found receives the
// parsed command line. A file that does not exist, or whose kind this
// program cannot open, is reported to the user (the message routines).
// Key words made of a text are work in progress, as a command's are: a
// close asked meanwhile stops them and waits for their end.
TFirstIdleOutcome StartUpOnFirstIdle(const TCommandLineParams& params, TCommandLineOpener& opener,
                                     TQMParamsFound& found);

}  // namespace qm::app
