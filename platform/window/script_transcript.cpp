// Writing the transcript.
#include "platform/window/script_transcript.h"

#include <cstdio>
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
  // The script cannot go on and the run must not look like a success. The
  // process ends where it stands: the loop, its windows and the threads of
  // the program cannot be unwound from inside a handler, so only what was
  // written is flushed.
  std::cout.flush();
  std::fflush(nullptr);
  std::_Exit(kScriptFailedExitStatus);
}

}  // namespace qm::platform
