// Starting helper programs with posix_spawnp (see email_spawner.h).
#include "crashreport/report/email_spawner.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

namespace qm::crashreport {

bool TPosixSpawner::RunAndWait(const std::vector<std::string>& Arguments, int& ExitCode) {
  ExitCode = -1;
  if (Arguments.empty()) return false;
  std::vector<char*> argv;
  // The pointers borrow the strings of Arguments, which must stay unchanged until the spawn call
  // returns.
  for (const std::string& argument : Arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  if (int failure = ::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ); failure != 0) {
    // posix_spawnp returns its error code, so it is copied to errno for the caller.
    errno = failure;
    return false;
  }
  int status = 0;
  pid_t waited;
  // A signal can interrupt the wait; giving up then would leave the child unreaped.
  do {
    waited = ::waitpid(child, &status, 0);
  } while (waited < 0 && errno == EINTR);
  // A child killed by a signal keeps -1, though the function returns true.
  if (waited == child && WIFEXITED(status)) ExitCode = WEXITSTATUS(status);
  return true;
}

}  // namespace qm::crashreport
