// Whether the code under test finds a screen, set for the life of a test:
// QM_PLATFORM and DISPLAY as a run with or without one has them, and put
// back as they were afterwards.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace qm::platform::testing {

class TScreenForTheTest {
public:
  explicit TScreenForTheTest(bool screen) : fPlatform(Get("QM_PLATFORM")), fDisplay(Get("DISPLAY")) {
    ::setenv("QM_PLATFORM", screen ? "screen" : "headless", 1);
    if (screen && !fDisplay) ::setenv("DISPLAY", ":99", 1);
  }
  ~TScreenForTheTest() {
    Put("QM_PLATFORM", fPlatform);
    Put("DISPLAY", fDisplay);
  }
  TScreenForTheTest(const TScreenForTheTest&) = delete;
  TScreenForTheTest& operator=(const TScreenForTheTest&) = delete;

private:
  static std::optional<std::string> Get(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
  }
  static void Put(const char* name, const std::optional<std::string>& value) {
    value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
  }

  std::optional<std::string> fPlatform;
  std::optional<std::string> fDisplay;
};

}  // namespace qm::platform::testing
