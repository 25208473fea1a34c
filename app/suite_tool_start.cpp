// Starting a suite program and waiting for the controller.
#include "app/suite_tool_start.h"

#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/rt/globals.h"
#include "platform/rt/messages.h"
#include "platform/rt/tool_programs.h"
#include "platform/rt/utf.h"
#include "platform/toolhub/tool_windows.h"
#include "platform/toolhub/toolhub.h"

extern char** environ;

namespace qm::app {

namespace {

// A program file this system can start: a regular file that may be executed.
bool IsStartableProgram(const std::string& file) {
  struct stat info {};
  return !file.empty() && ::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(file.c_str(), X_OK) == 0;
}

void TellCannotStart(const std::string& file) {
  platform::TMessageRequest request;
  request.caption = u"Fatal Error";
  request.text = u"Can't start \r" + platform::Utf8ToUtf16(file);
  request.kind = platform::TMessageKind::Warning;
  request.buttons = platform::TMessageButtons::Ok;
  platform::AskUser(request);
}

// Blocks for up to ms on the clock (the fake clock of tests moves at once).
void BlockFor(platform::TClock& clock, int64_t ms) {
  std::mutex guard;
  std::condition_variable never_woken;
  std::unique_lock lock(guard);
  clock.WaitUntil(never_woken, lock, clock.NowMs() + ms);
}

bool WaitUntilControllerReady(const TToolStarter& starter) {
  platform::TClock& clock = *starter.Clock;
  const int64_t started = clock.NowMs();
  for (;;) {
    if (starter.ControllerReady()) return true;
    platform::MyYieldProcess();
    if (clock.NowMs() - started >= starter.WaitLimitMs) return false;
    BlockFor(clock, starter.LookIntervalMs);
  }
}

}  // namespace

TToolStarter TToolStarter::System() {
  TToolStarter starter;
  starter.ToolFile = platform::GetFullToolFilename;
  starter.Launch = LaunchProgram;
  starter.ControllerWindow = platform::GetShellWnd;
  starter.ControllerReady = platform::GetQShellInitialised;
  starter.Clock = &platform::SystemClock();
  return starter;
}

bool StartSuiteTool(platform::tool_type tool, const std::string& params, const TToolStarter& starter) {
  const bool controller = tool == platform::tool_type::Controller;
  if (controller && starter.ControllerWindow() != 0) return true;
  const std::string file = starter.ToolFile(tool);
  if (!IsStartableProgram(file)) return false;
  if (!starter.Launch(file, params)) {
    TellCannotStart(file);
    return false;
  }
  return !controller || WaitUntilControllerReady(starter);
}

bool LaunchProgram(const std::string& file, const std::string& params) {
  std::vector<char*> argv{const_cast<char*>(file.c_str())};
  if (!params.empty()) argv.push_back(const_cast<char*>(params.c_str()));
  argv.push_back(nullptr);
  // A session of its own, so that the started program outlives this one
  // and is not stopped with it from a terminal.
  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) return false;
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t child = 0;
  const int failed = posix_spawn(&child, file.c_str(), nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  return failed == 0;
}

}  // namespace qm::app
