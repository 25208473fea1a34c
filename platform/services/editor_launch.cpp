// Starting the editor detached from this process.
#include "platform/services/editor_launch.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <sstream>
#include <string_view>
#include <thread>

#include "platform/rt/files.h"
#include "platform/rt/messages.h"
#include "platform/rt/queued_messages.h"
#include "platform/rt/utf.h"
#include "platform/services/controller_link.h"
#include "platform/services/desktop_text_opener.h"
#include "platform/services/message_numbers.h"

// Picks an editor command, starts it as a separate process and reports how that went.
// OpenInNotepad builds the request; the installed launcher answers whether the program started,
// and the default one learns later, through a watcher process and a waiting thread, how it ended.
// With that launcher each path through OpenInNotepad leads to one TellEditorStartOver call:
// straight away, or after the desktop opener has ended.
extern char** environ;

namespace qm::platform {

namespace {

// OpenInNotepad compares the command with this name, so naming it in $VISUAL or $EDITOR works like
// setting neither.
constexpr const char* kDesktopOpener = "xdg-open";

// Forks twice so that the program is nobody's zombie: the second child
// stays to watch it. A close-on-exec pipe tells the parent whether exec
// succeeded (end of file) or failed (errno); a second one whether the
// program, once running, ended in failure (its status) or not (end of
// file), which a thread of the parent waits for.
class TDetachedLauncher : public TProgramLauncher {
 public:
  bool Launch(const TLaunchRequest& request) override {
    if (request.arguments.empty()) return false;
    // Made before the forks: the children only exec.
    std::vector<char*> environment = EnvironmentFor(request);
    // Both pipes are close-on-exec: if the started program kept a write end, the read below would
    // wait for its end instead of its start.
    int report[2];
    int ended[2];
    if (pipe2(report, O_CLOEXEC) != 0) return false;
    if (pipe2(ended, O_CLOEXEC) != 0) {
      CloseBoth(report);
      return false;
    }
    const pid_t middle = fork();
    if (middle < 0) {
      CloseBoth(report);
      CloseBoth(ended);
      return false;
    }
    // The middle child only starts the watcher and exits, so the parent's waitpid is short and
    // reaps it; the orphaned watcher is left to the system to reap. setsid gives them a session of
    // their own, away from this process's terminal.
    if (middle == 0) {
      close(report[0]);
      close(ended[0]);
      setsid();
      const pid_t watcher = fork();
      if (watcher == 0) RunAndWatch(request, environment.data(), report[1], ended[1]);
      if (watcher < 0) ReportAndExit(report[1]);
      _exit(0);
    }
    // The parent's own write ends must be closed before it reads, or it would never see end of
    // file.
    close(report[1]);
    close(ended[1]);
    int status = 0;
    waitpid(middle, &status, 0);
    int exec_error = 0;
    const ssize_t got = read(report[0], &exec_error, sizeof exec_error);
    close(report[0]);
    // End of file means that exec closed the last write end. Anything else counts as a failed
    // start: an errno from a child, or a read that failed.
    if (got != 0) {
      close(ended[0]);
      return false;
    }
    WatchTheEnd(ended[0], request);
    return true;
  }

 private:
  static void CloseBoth(const int (&pipe)[2]) {
    close(pipe[0]);
    close(pipe[1]);
  }

  // The watcher: starts the program and tells how it ended.
  [[noreturn]] static void RunAndWatch(const TLaunchRequest& request, char** environment, int report, int ended) {
    const pid_t program = fork();
    if (program == 0) ExecOrReport(request, environment, report);
    if (program < 0) ReportAndExit(report);
    // The watcher lives as long as the program, so keeping this end open would hold up Launch all
    // that time.
    close(report);
    // The parent may have stopped listening (a failed start it was told).
    signal(SIGPIPE, SIG_IGN);
    int status = 0;
    while (waitpid(program, &status, 0) < 0 && errno == EINTR) {
    }
    // Only a failure is written: exit status 0 leaves the reader with end of file, while a
    // non-zero status or death by a signal sends the raw status.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      [[maybe_unused]] const ssize_t written = write(ended, &status, sizeof status);
    _exit(0);
  }

  // Waits, away from the window thread, for the program's end.
  static void WatchTheEnd(int ended, const TLaunchRequest& request) {
    if (request.failure_message.empty() && !request.ended) {
      close(ended);
      return;
    }
    // The thread takes copies, since it may outlive the request. The ended step runs on this
    // thread whether or not the program failed, and before any message is queued.
    std::thread([ended, failure_message = request.failure_message, when_ended = request.ended] {
      int status = 0;
      const ssize_t got = read(ended, &status, sizeof status);
      close(ended);
      if (when_ended) when_ended();
      if (got == static_cast<ssize_t>(sizeof status) && !failure_message.empty()) QueueErrorMessage(failure_message);
    }).detach();
  }

  // This program's environment without the variables left out.
  static std::vector<char*> EnvironmentFor(const TLaunchRequest& request) {
    std::vector<char*> kept;
    for (char** variable = environ; *variable != nullptr; ++variable) {
      const std::string_view text(*variable);
      const std::string_view name = text.substr(0, text.find('='));
      if (std::find(request.environment_left_out.begin(), request.environment_left_out.end(), name) ==
          request.environment_left_out.end())
        kept.push_back(*variable);
    }
    kept.push_back(nullptr);
    return kept;
  }

  [[noreturn]] static void ExecOrReport(const TLaunchRequest& request, char** environment, int report) {
    if (!request.working_folder.empty() && chdir(request.working_folder.c_str()) != 0) ReportAndExit(report);
    std::vector<char*> argv;
    for (const std::string& argument : request.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // Returns only when it fails. The name is looked up on this process's own PATH, not on that of
    // the environment passed.
    execvpe(argv[0], argv.data(), environment);
    ReportAndExit(report);
  }

  [[noreturn]] static void ReportAndExit(int report) {
    // Saved before the write, which may change it. _exit keeps the child from running the parent's
    // exit handlers or flushing its copied stdio buffers.
    const int error = errno;
    [[maybe_unused]] const ssize_t written = write(report, &error, sizeof error);
    _exit(127);
  }
};

std::unique_ptr<TProgramLauncher>& InstalledLauncher() {
  static std::unique_ptr<TProgramLauncher> launcher = std::make_unique<TDetachedLauncher>();
  return launcher;
}

void TellEditorStartOver() { PostToOwnWindow(QM_EDITOR_START_OVER, 0, 0); }

std::vector<std::string> WordsOf(const char* text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

}  // namespace

std::unique_ptr<TProgramLauncher> SetProgramLauncher(std::unique_ptr<TProgramLauncher> launcher) {
  if (!launcher) launcher = std::make_unique<TDetachedLauncher>();
  InstalledLauncher().swap(launcher);
  return launcher;
}

bool StartProgram(const TLaunchRequest& request) { return InstalledLauncher()->Launch(request); }

// An unset or blank variable is passed over, so the result has at least one word and OpenInNotepad
// may take its front.
std::vector<std::string> EditorCommand() {
  for (const char* variable : {"VISUAL", "EDITOR"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr) continue;
    std::vector<std::string> words = WordsOf(value);
    if (!words.empty()) return words;
  }
  return {kDesktopOpener};
}

void OpenInNotepad(const std::string& file_name, const std::string& folder) {
  TLaunchRequest request{EditorCommand(), folder};
  const bool file_exists = !file_name.empty() && DriveAndFileExist(file_name);
  const bool through_opener = request.arguments.front() == kDesktopOpener;
  // The opener would spend seconds finding that nothing opens the file.
  if (file_exists && through_opener && !DesktopCanOpenTextFiles()) {
    TellEditorStartOver();
    ShowErrorMessage(NoTextEditorMessage(file_name));
    return;
  }
  // Without an existing file the opener is given the folder, while an editor named by a variable
  // starts with no file, in that folder.
  if (file_exists)
    request.arguments.push_back(file_name);
  else if (through_opener && !folder.empty())
    request.arguments.push_back(folder);
  request.failure_message = u"The text editor \"" + Utf8ToUtf16(request.arguments.front()) + u"\" could not open \"" +
                            Utf8ToUtf16(file_exists ? file_name : folder) + u"\"";
  // The ended step comes from the launcher's waiting thread, so the call is queued for the window
  // thread. Another editor may run as long as the person edits, so for it the call is made right
  // after the launch.
  if (through_opener) request.ended = [] { QueueWindowThreadStep(TellEditorStartOver); };
  const bool started = InstalledLauncher()->Launch(request);
  if (!started || !through_opener) TellEditorStartOver();
  if (!started) ShowErrorMessage(u"Could not start the text editor \"" + Utf8ToUtf16(request.arguments.front()) + u"\"");
}

// True says only that the opener started; if it later ends in failure, the default launcher queues
// failure_message.
bool OpenWithDesktop(const std::string& target, const std::u16string& failure_message) {
  return InstalledLauncher()->Launch({{kDesktopOpener, target}, std::string(), failure_message});
}

std::u16string NoTextEditorMessage(const std::string& file_name) {
  return u"No text editor: neither $VISUAL nor $EDITOR names one, and nothing on this desktop opens text files. "
         u"Open \"" + Utf8ToUtf16(file_name) + u"\" in a text editor yourself, or name one in $VISUAL.";
}

std::u16string NothingOpenedMessage(const std::string& target) {
  return u"No program on this desktop could open \"" + Utf8ToUtf16(target) + u"\"";
}

}  // namespace qm::platform
