// Points $TMPDIR at a test's own folder for the life of the object, so that
// the tools' hand-over folder is made there, and puts the old value back.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace qm::app::testing {

class TTemporaryTmpdir {
public:
  explicit TTemporaryTmpdir(const std::string& folder) {
    if (const char* old = std::getenv("TMPDIR")) fOld = old;
    ::setenv("TMPDIR", folder.c_str(), 1);
  }
  ~TTemporaryTmpdir() {
    if (fOld)
      ::setenv("TMPDIR", fOld->c_str(), 1);
    else
      ::unsetenv("TMPDIR");
  }
  TTemporaryTmpdir(const TTemporaryTmpdir&) = delete;
  TTemporaryTmpdir& operator=(const TTemporaryTmpdir&) = delete;

private:
  std::optional<std::string> fOld;
};

}  // namespace qm::app::testing
