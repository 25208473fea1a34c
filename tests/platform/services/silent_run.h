// A silent run for the life of a test.
#pragma once

#include <utility>

#include "platform/rt/globals.h"

namespace qm::platform::testing {

// Silent for the life of the guard, with no failure message yet.
class TSilentRun {
public:
  TSilentRun() : fWas(std::exchange(Global_run_without_error_messages, true)) {
    Global_FailureMessage.clear();
  }
  ~TSilentRun() { Global_run_without_error_messages = fWas; }

private:
  bool fWas;
};

}  // namespace qm::platform::testing
