// Runs one test of the running test program again, in a process of its
// own: for what only a fresh process shows (its first picture, its end).
// The test runs whole, not as a shard of the suite its caller runs in.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace qm::test_support {

struct TTestRun {
  int status = -1;  // the exit status; -1 when the run did not end by exiting
  std::string said;
};

// settings: environment settings for the run ("NAME=value ..."), quoted as
// the shell needs them.
inline TTestRun RunTestAgain(const std::string& test, const std::string& settings) {
  TTestRun run;
  char self[4096] = {};
  if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return run;
  const std::string command = "env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX " + settings + " '" + self +
                              "' --gtest_filter=" + test + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.said += buffer;
  const int status = ::pclose(pipe);
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  return run;
}

}  // namespace qm::test_support
