// The process-wide safety hooks and the debugger output line.
#include "crashreport/capture/safety_hooks.h"

#include <cstdio>

#include "crashreport/capture/safety_debugger.h"

namespace qm::crashreport {

TSafetyHooks& SafetyHooks() {
  static TSafetyHooks hooks;
  return hooks;
}

void DebugOutputLine(const std::string& line) {
  if (const auto& output = SafetyHooks().DebugOutput) {
    output(line);
  } else if (DebuggerAttached()) {
    // Like a debugger's output window: nobody else sees these lines.
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

}  // namespace qm::crashreport
