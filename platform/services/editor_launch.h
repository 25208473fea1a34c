// Opening a text file in the user's editor: $VISUAL, else $EDITOR, else the
// desktop's opener (xdg-open); any file or address in the program the
// desktop's opener picks for it; and any other program started detached.
// The start goes through a launcher that tests replace, so that nothing is
// started while they run.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qm::platform {

struct TLaunchRequest {
  std::vector<std::string> arguments;  // the program first
  std::string working_folder{};        // empty: the current one
  // Said on the screen (queued_messages.h) when the program, once started,
  // ends in failure: the desktop's opener finding nothing to open a file
  // with, say. Empty: such an end goes unsaid.
  std::u16string failure_message{};
  // Called, from a thread of the launcher's, once the program started has
  // ended, either way (before its failure message is queued). Empty: the
  // end is not waited for unless a failure message is to be said.
  std::function<void()> ended{};
  // Names of variables of this program's environment that the program
  // started does not get; it gets every other one.
  std::vector<std::string> environment_left_out{};
};

class TProgramLauncher {
 public:
  virtual ~TProgramLauncher() = default;
  // Starts the program without waiting for it; true when it started. Its
  // end is watched for the request's failure message.
  virtual bool Launch(const TLaunchRequest& request) = 0;
};

// Installs a launcher (nullptr restores the one that really starts
// programs) and returns the previous one.
std::unique_ptr<TProgramLauncher> SetProgramLauncher(std::unique_ptr<TProgramLauncher> launcher);

// Starts the request's program through the installed launcher; true when
// it started.
bool StartProgram(const TLaunchRequest& request);

// The editor command as words: $VISUAL or $EDITOR split at blanks, else
// {"xdg-open"}.
std::vector<std::string> EditorCommand();

// Opens file_name in the editor when it names an existing file; otherwise
// starts the editor in folder (the opener, which needs something to open,
// gets the folder). A failed start, or an editor that ends in failure, is
// shown as an error message; so is, at once and with nothing started, a
// file the desktop's opener has no program for (desktop_text_opener.h).
// The own main window is told (QM_EDITOR_START_OVER) once the start is
// over: the editor named runs, or the start failed, or the desktop's
// opener, which hands the file on and may take seconds to find nothing
// that opens it, has ended.
void OpenInNotepad(const std::string& file_name, const std::string& folder);
// What to say when no editor is named and the desktop opens no text file.
std::u16string NoTextEditorMessage(const std::string& file_name);

// Hands target, a file or an address, to the desktop's opener; true when
// the opener started. Reporting a failed start is the caller's choice; an
// opener that ends in failure is said as failure_message.
bool OpenWithDesktop(const std::string& target, const std::u16string& failure_message);
// What to say when nothing on the desktop opened target.
std::u16string NothingOpenedMessage(const std::string& target);

}  // namespace qm::platform
