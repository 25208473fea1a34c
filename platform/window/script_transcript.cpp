// Writing the transcript.
#include "platform/window/script_transcript.h"

#include <cstdlib>
#include <iostream>

namespace qm::platform {

TScriptTranscript::TScriptTranscript(const std::string& copy_path) {
  if (!copy_path.empty()) fCopy.open(copy_path, std::ios::trunc);
}

void TScriptTranscript::Write(const std::string& line) {
  std::cerr << line << '\n' << std::flush;
  if (fCopy.is_open()) fCopy << line << '\n' << std::flush;
  fText += line;
  fText += '\n';
}

void TScriptTranscript::Fail(const std::string& message) {
  Write("script failed: " + message);
  // The script cannot go on and the run must not look like a success; the
  // windows are left as they are for the snapshots already written.
  std::exit(kScriptFailedExitStatus);
}

}  // namespace qm::platform
