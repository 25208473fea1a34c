// The transcript of a scripted run: every line goes to standard error, to
// a copy in the output folder (transcript.txt) and to the text that
// "expect" searches. A failure ends the run at once with exit status 3.
#pragma once

#include <fstream>
#include <string>

namespace qm::platform {

inline constexpr int kScriptFailedExitStatus = 3;

class TScriptTranscript {
public:
  // copy_path empty: no copy is kept on disk.
  explicit TScriptTranscript(const std::string& copy_path);

  void Write(const std::string& line);
  // Everything written so far, a line each.
  const std::string& Text() const { return fText; }
  // Writes the message and ends the process with kScriptFailedExitStatus.
  [[noreturn]] void Fail(const std::string& message);

private:
  std::ofstream fCopy;
  std::string fText;
};

}  // namespace qm::platform
