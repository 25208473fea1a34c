// Parsing the command line.
#include "app/command_line.h"

#include <cstdlib>

#include "platform/rt/log.h"
#include "platform/rt/log_section.h"
#include "platform/rt/tool_programs.h"

namespace qm::app {

namespace {

// The flag of a switch's letter; 0 for a letter that is no switch.
uint16_t SwitchFlag(char letter) {
  switch (letter) {
    case 'C': return pfSwitchC;
    case 'F': return pfSwitchF;
    case 'G': return pfSwitchG;
    case 'I': return pfSwitchI;
    case 'K': return pfSwitchK;
    case 'W': return pfSwitchW;
    default: return 0;
  }
}

bool IsSwitch(const std::string& param) {
  if (param.size() != 2 || param == "\\\\" || param == "//") return false;
  return param[0] == '-' || param[0] == '/' || param[0] == '\\';
}

// The first tool whose short file name is exactly name.
bool FindToolNamed(const std::string& name, platform::tool_type& tool) {
  for (int t = 0; t <= platform::kLastToolNumber; ++t) {
    const auto candidate = static_cast<platform::tool_type>(t);
    if (platform::GetShortToolFilename(candidate) == name) {
      tool = candidate;
      return true;
    }
  }
  return false;
}

}  // namespace

// An unset or empty TMPDIR gives /tmp/QMlog.txt; /var/tmp, with or without a slash at the end,
// gives /var/tmp/QMlog.txt.
std::string DefaultCommandLineLogFile() {
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
  if (folder.back() != '/') folder.push_back('/');
  return folder + "QMlog.txt";
}

// Sorts the parameters into a log request, switches and the rest, which are joined with blanks in
// formatted_params. A tool's name is joined there too, and with several names the last one sets
// tool_wanted. A two-character switch with an unknown letter adds no flag and is left out.
void ParseCommandLine(const TCommandLineParams& params, TQMParamsFound& found) {
  found = TQMParamsFound{};
  TCommandLineParams given;
  for (const std::string& p : params)
    if (!p.empty()) given.push_back(p);

  for (std::size_t i = 0; i < given.size(); ++i) {
    const std::string& param = given[i];
    if (param == "/log") {
      // Takes the next parameter as the file name whatever it looks like, even "-K", and skips
      // past it.
      found.logfilename = i + 1 < given.size() ? given[++i] : DefaultCommandLineLogFile();
      found.parms_found |= pfLog;
    } else if (IsSwitch(param)) {
      found.parms_found |= SwitchFlag(param[1]);
    } else {
      platform::tool_type tool{};
      if (FindToolNamed(param, tool)) {
        found.parms_found |= pfToolName;
        found.tool_wanted = tool;
      }
      if (!found.formatted_params.empty()) found.formatted_params.push_back(' ');
      found.formatted_params += param;
    }
  }
}

void StartRequestedLog(const TQMParamsFound& found) {
  if (!found.Has(pfLog)) return;
  // The name is in place before logging is turned on.
  platform::SetLogFilename(found.logfilename);
  platform::keeping_log = true;
  platform::StartNewLogSection();
}

}  // namespace qm::app
