// Starting the editor detached from this process.
#include "platform/services/editor_launch.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "platform/rt/files.h"
#include "platform/rt/messages.h"
#include "platform/rt/utf.h"

namespace qm::platform {

namespace {

constexpr const char* kDesktopOpener = "xdg-open";

// Forks twice so that the editor is nobody's zombie; a close-on-exec pipe
// tells the parent whether exec succeeded (end of file) or failed (errno).
class TDetachedLauncher : public TProgramLauncher {
 public:
  bool Launch(const TLaunchRequest& request) override {
    if (request.arguments.empty()) return false;
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return false;
    const pid_t middle = fork();
    if (middle < 0) {
      close(report[0]);
      close(report[1]);
      return false;
    }
    if (middle == 0) {
      close(report[0]);
      setsid();
      const pid_t editor = fork();
      if (editor == 0) ExecOrReport(request, report[1]);
      if (editor < 0) ReportAndExit(report[1]);
      _exit(0);
    }
    close(report[1]);
    int status = 0;
    waitpid(middle, &status, 0);
    int exec_error = 0;
    const ssize_t got = read(report[0], &exec_error, sizeof exec_error);
    close(report[0]);
    return got == 0;
  }

 private:
  [[noreturn]] static void ExecOrReport(const TLaunchRequest& request, int report) {
    if (!request.working_folder.empty() && chdir(request.working_folder.c_str()) != 0) ReportAndExit(report);
    std::vector<char*> argv;
    for (const std::string& argument : request.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    ReportAndExit(report);
  }

  [[noreturn]] static void ReportAndExit(int report) {
    const int error = errno;
    [[maybe_unused]] const ssize_t written = write(report, &error, sizeof error);
    _exit(127);
  }
};

std::unique_ptr<TProgramLauncher>& InstalledLauncher() {
  static std::unique_ptr<TProgramLauncher> launcher = std::make_unique<TDetachedLauncher>();
  return launcher;
}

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
  if (!file_name.empty() && DriveAndFileExist(file_name))
    request.arguments.push_back(file_name);
  else if (request.arguments.front() == kDesktopOpener && !folder.empty())
    request.arguments.push_back(folder);
  if (!InstalledLauncher()->Launch(request))
    ShowErrorMessage(u"Could not start the text editor \"" + Utf8ToUtf16(request.arguments.front()) + u"\"");
}

bool OpenWithDesktop(const std::string& target) {
  return InstalledLauncher()->Launch({{kDesktopOpener, target}, std::string()});
}

}  // namespace qm::platform
