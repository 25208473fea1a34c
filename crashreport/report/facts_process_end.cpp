// Restart through fork and exec, bounded by the restart counter.
#include "crashreport/report/facts_process_end.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "crashreport/capture/startup_facts.h"

extern char** environ;

namespace qm::crashreport {
namespace {

std::vector<std::string> ReadCommandLine() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> arguments;
  std::size_t start = 0;
  // Each argument ends with a NUL, so empty ones survive: "a", NUL, NUL, "b", NUL gives "a", ""
  // and "b".
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\0', start);
    if (end == std::string::npos)
      end = bytes.size();
    arguments.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return arguments;
}

bool ParseCounter(const char* text, int64_t& count, int64_t& first) {
  if (text == nullptr)
    return false;
  char* end = nullptr;
  count = std::strtoll(text, &end, 10);
  // "2:1000" gives count 2 and first 1000; "x", "-1:1000", "2:" and "2:1000z" are all rejected.
  // The outputs may be partly written by then, so the caller resets them.
  if (end == text || *end != ':' || count < 0)
    return false;
  const char* firstText = end + 1;
  first = std::strtoll(firstText, &end, 10);
  return end != firstText && *end == '\0';
}

// Everything the child needs is built before fork: after it, only calls
// that are safe in a copy of a multi-threaded process are made.
std::vector<std::string> EnvironmentWith(const std::string& variable, const std::string& value) {
  std::vector<std::string> environment;
  const std::string prefix = variable + "=";
  // An inherited value of the variable is dropped so that the new process finds only one. The
  // prefix includes "=", which keeps variables whose names merely start the same.
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
    if (std::strncmp(*entry, prefix.c_str(), prefix.size()) != 0)
      environment.emplace_back(*entry);
  environment.push_back(prefix + value);
  return environment;
}

// The pointers lead into the caller's strings, so texts must outlive them and stay unchanged.
std::vector<char*> PointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts)
    pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

TRestartCommand CurrentRestartCommand() {
  TRestartCommand command;
  // The forked child still runs the same executable, so the link leads to the right file there
  // too.
  command.program = "/proc/self/exe";
  command.arguments = ReadCommandLine();
  command.folder = StartFolder();
  return command;
}

std::optional<std::string> NextRestartCounter(const char* current, std::time_t now) {
  int64_t count = 0;
  int64_t first = 0;
  // A start time in the future, as after the clock was set back, opens a new window just like an
  // expired one.
  if (!ParseCounter(current, count, first) || now - first >= kRestartWindowSeconds || now < first) {
    count = 0;
    first = now;
  }
  if (count >= kMaxRestarts)
    return std::nullopt;
  // The first time is carried along unchanged, so the window does not slide. Starting at 1000 the
  // counters are "1:1000", "2:1000" and "3:1000", then none until 1600, when "1:1600" starts
  // again.
  return std::to_string(count + 1) + ":" + std::to_string(first);
}

bool StartDetachedProcess(const TRestartCommand& command, const std::string& restartCounter) {
  std::vector<std::string> arguments = command.arguments;
  if (arguments.empty())
    arguments.push_back(command.program);
  std::vector<std::string> environment = EnvironmentWith(kRestartCounterVariable, restartCounter);
  const std::vector<char*> argv = PointersTo(arguments);
  const std::vector<char*> envp = PointersTo(environment);
  const char* program = command.program.c_str();
  const char* folder = command.folder.c_str();

  const pid_t child = fork();
  if (child < 0)
    return false;
  if (child == 0) {
    // In a group of its own the new process is not hit by signals sent to the old group, such as
    // Ctrl+C in a terminal.
    setpgid(0, 0);
    // An empty folder keeps the current one; a folder that cannot be entered ends the child rather
    // than running the program in the wrong place.
    if (*folder != '\0' && chdir(folder) != 0)
      _exit(127);
    execve(program, argv.data(), envp.data());
    // Reached only when execve fails. _exit keeps the child from running the exit handlers and
    // flushing the stream buffers copied from the parent.
    _exit(127);
  }
  return true;
}

void TerminateOrRestartProcess(bool restart) {
  if (!restart)
    _exit(1);
  TerminateOrRestartProcess(true, CurrentRestartCommand());
}

void TerminateOrRestartProcess(bool restart, const TRestartCommand& command) {
  if (restart) {
    // The variable was set by the process that started this one. With no restart left, nothing is
    // started and the process just ends.
    if (const auto counter = NextRestartCounter(std::getenv(kRestartCounterVariable), std::time(nullptr)))
      StartDetachedProcess(command, *counter);
  }
  _exit(1);
}

}  // namespace qm::crashreport
