// Debugger presence from the kernel's view of the process: a tracer, of
// whatever kind, is named in /proc/self/status.
#include "crashreport/capture/safety_debugger.h"

#include <fstream>
#include <sstream>
#include <string>

#include "crashreport/capture/safety_hooks.h"

namespace qm::crashreport {

// Decides whether the process is being traced by reading its kernel status text line by line,
// unless a hook answers instead. A text without the tracer field, or a status file that does not
// open, counts as not traced.
bool StatusNamesTracer(std::string_view statusText) {
  constexpr std::string_view kField = "TracerPid:";
  std::size_t start = 0;
  while (start < statusText.size()) {
    std::size_t end = statusText.find('\n', start);
    if (end == std::string_view::npos) end = statusText.size();
    std::string_view line = statusText.substr(start, end - start);
    if (line.starts_with(kField)) {
      line.remove_prefix(kField.size());
      const auto digits = line.find_first_not_of(" \t");
      // "TracerPid:\t0" gives false and "TracerPid:\t1234" true; a field with no value gives
      // false.
      return digits != std::string_view::npos && line.substr(digits) != "0";
    }
    start = end + 1;
  }
  return false;
}

bool DebuggerAttached() {
  if (const auto& hook = SafetyHooks().DebuggerAttached) return hook();
  std::ifstream status("/proc/self/status");
  if (!status) return false;
  std::ostringstream text;
  text << status.rdbuf();
  return StatusNamesTracer(text.str());
}

bool IsLibraryVersionInRange(int version) {
  // Integer division drops the last two digits: a version of 6103 would accept 6100 to 6200, both
  // included.
  const int lowest = kLibraryVersion / 100 * 100;
  return version >= lowest && version <= lowest + 100;
}

}  // namespace qm::crashreport
