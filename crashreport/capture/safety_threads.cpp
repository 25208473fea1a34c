// Thread checks through the kernel's list of the process's tasks: an ended
// thread's entry leaves /proc/self/task, and a thread that is dying shows
// the zombie or dead state until it does.
#include "crashreport/capture/safety_threads.h"

#include <unistd.h>

#include <fstream>
#include <string>

namespace qm::crashreport {

uint32_t KernelThreadIDOfCaller() { return static_cast<uint32_t>(gettid()); }

bool ThreadIsRunning(uint32_t threadID) {
  if (threadID == 0) return false;
  std::ifstream stat("/proc/self/task/" + std::to_string(threadID) + "/stat");
  std::string text;
  if (!stat || !std::getline(stat, text)) return false;
  // The state follows the name, which is enclosed in parentheses and may
  // itself hold blanks and parentheses.
  const auto nameEnd = text.rfind(')');
  if (nameEnd == std::string::npos || nameEnd + 2 >= text.size()) return false;
  const char state = text[nameEnd + 2];
  return state != 'Z' && state != 'X';
}

}  // namespace qm::crashreport
