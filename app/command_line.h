// The program's command line: "/log" with an optional log file, the
// suite's two-character switches, a tool's name, and the file to open
// (whose name the shell may have split at blanks).
//
// Parsing is a pure function of the parameters; turning the log on is a
// separate step, so that the table of cases needs no files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rt/types.h"

namespace qm::app {

// Bits of TQMParamsFound::parms_found.
enum TQMParamFlag : uint16_t {
  pfLog = 1,
  pfToolName = 4,
  pfSwitchC = 8,
  pfSwitchK = 16,
  pfSwitchW = 32,
  pfSwitchI = 64,
  pfSwitchG = 128,
  pfSwitchF = 256,
};

// tool_wanted when no tool was named.
inline constexpr auto kNoToolWanted = static_cast<platform::tool_type>(21);

struct TQMParamsFound {
  // Every parameter that is neither "/log" (with its file) nor a switch,
  // in order, joined by single blanks.
  std::string formatted_params;
  // The log file asked for with "/log"; empty when logging was not asked.
  std::string logfilename;
  uint16_t parms_found = 0;
  platform::tool_type tool_wanted = kNoToolWanted;

  bool Has(TQMParamFlag flag) const { return (parms_found & flag) != 0; }
};

// The program's parameters (argv without the program itself).
using TCommandLineParams = std::vector<std::string>;

// Fills found from params. Empty parameters are skipped. "/log" (exact
// case) takes the next parameter as its file, else "QMlog.txt" in the
// temporary folder. "-X", "/X" or "\X" with X one of C F G I K W (capitals)
// sets that switch's flag; any other two-character switch is dropped; "//"
// and "\\" are not switches. Everything else is joined into
// formatted_params; a tool's short file name also sets pfToolName and
// tool_wanted (the switches are only collected: nothing acts on them).
void ParseCommandLine(const TCommandLineParams& params, TQMParamsFound& found);

// The log file "/log" alone asks for: QMlog.txt in $TMPDIR, else in /tmp.
std::string DefaultCommandLineLogFile();

// When found asks for a log: directs the log to its file, turns logging on
// and starts a new section of the log.
void StartRequestedLog(const TQMParamsFound& found);

}  // namespace qm::app
