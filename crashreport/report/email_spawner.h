// Starting a helper program (the desktop's e-mail opener) and waiting for
// it. Arguments travel as an argument vector, never through a shell, so no
// text of a report or an address can become a command. Tests give the
// e-mail channel a fake spawner instead.
#pragma once

#include <string>
#include <vector>

namespace qm::crashreport {

class TProcessSpawner {
 public:
  virtual ~TProcessSpawner() = default;
  // Runs Arguments[0], looked up on PATH, with the rest as its arguments
  // and waits until it ends. False when it could not be started (errno
  // then tells why, when known); else
  // ExitCode is its exit status (-1 when it did not exit normally).
  virtual bool RunAndWait(const std::vector<std::string>& Arguments, int& ExitCode) = 0;
};

class TPosixSpawner : public TProcessSpawner {
 public:
  bool RunAndWait(const std::vector<std::string>& Arguments, int& ExitCode) override;
};

}  // namespace qm::crashreport
