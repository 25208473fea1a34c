// Ending the program after a report, or restarting it: a new process runs
// the same executable with the same arguments in the folder the program was
// started in, and this one ends with exit code 1.
//
// A program that fails at every start would restart itself forever under
// the default auto-crash rule, so each restart hands a counter to the new
// process in its environment; once kMaxRestarts restarts happened within
// kRestartWindowSeconds of the first, the program only ends.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace qm::crashreport {

inline constexpr const char* kRestartCounterVariable = "QM_CRASHLOG_RESTARTS";
inline constexpr int32_t kMaxRestarts = 3;
inline constexpr int64_t kRestartWindowSeconds = 600;

struct TRestartCommand {
  std::string program;                 // the file to execute
  std::vector<std::string> arguments;  // argument 0 first
  std::string folder;                  // where the new process starts
};

// This process again: /proc/self/exe with /proc/self/cmdline in the start
// folder noted at start-up.
TRestartCommand CurrentRestartCommand();

// The counter to hand to the next process ("count:first-restart-time"),
// given this process's counter (null or malformed: none yet); none when the
// restarts within the window are used up.
std::optional<std::string> NextRestartCounter(const char* current, std::time_t now);

// Starts the command in a process group of its own, with this process's
// environment plus the restart counter, and does not wait for it. False
// when no process could be made; a command that cannot be executed ends
// its process with code 127.
bool StartDetachedProcess(const TRestartCommand& command, const std::string& restartCounter);

// Restarts (when asked and allowed) and then ends this process with exit
// code 1, whatever the restart did.
[[noreturn]] void TerminateOrRestartProcess(bool restart);
[[noreturn]] void TerminateOrRestartProcess(bool restart, const TRestartCommand& command);

}  // namespace qm::crashreport
