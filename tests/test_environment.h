// An environment variable set (or unset: value nullptr) for as long as this
// lives, for the code under test or a program started meanwhile; its old
// value is put back afterwards.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace qm::test_support {

class TEnvironmentVariable {
public:
  TEnvironmentVariable(const char* name, const char* value) : fName(name) {
    if (const char* old = std::getenv(name)) fOld = old;
    if (value != nullptr)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~TEnvironmentVariable() {
    if (fOld)
      ::setenv(fName, fOld->c_str(), 1);
    else
      ::unsetenv(fName);
  }
  TEnvironmentVariable(const TEnvironmentVariable&) = delete;
  TEnvironmentVariable& operator=(const TEnvironmentVariable&) = delete;

private:
  const char* fName;
  std::optional<std::string> fOld;
};

}  // namespace qm::test_support
