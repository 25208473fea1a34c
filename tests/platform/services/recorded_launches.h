// A program launcher that records what it would start and starts nothing,
// installed for the life of a test.
#pragma once

#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/services/editor_launch.h"

namespace qm::platform::testing {

// Swaps in a launcher that notes each request and then reports success, reports refusal or throws,
// as the chosen outcome says. The constructor of TRecordedLaunches installs it and keeps the
// launcher it replaced, and the destructor puts that one back, so nested recorders must end in
// reverse order.
enum class TLaunchOutcome { Started, Refused, Throws };

class TRecordedLaunches {
public:
  explicit TRecordedLaunches(TLaunchOutcome outcome = TLaunchOutcome::Started)
      : fPrevious(SetProgramLauncher(std::make_unique<TLauncher>(outcome, fRequests))) {}
  ~TRecordedLaunches() { SetProgramLauncher(std::move(fPrevious)); }
  const std::vector<TLaunchRequest>& Requests() const { return fRequests; }

private:
  class TLauncher : public TProgramLauncher {
  public:
    TLauncher(TLaunchOutcome outcome, std::vector<TLaunchRequest>& requests)
        : fOutcome(outcome), fRequests(requests) {}
    bool Launch(const TLaunchRequest& request) override {
      // Recorded before the outcome is decided, so refused and throwing launches are listed too.
      fRequests.push_back(request);
      if (fOutcome == TLaunchOutcome::Throws) throw std::runtime_error("no desktop");
      return fOutcome == TLaunchOutcome::Started;
    }

  private:
    TLaunchOutcome fOutcome;
    std::vector<TLaunchRequest>& fRequests;
  };

  // Declared before fPrevious, whose initializer hands the launcher a reference to this list.
  std::vector<TLaunchRequest> fRequests;
  std::unique_ptr<TProgramLauncher> fPrevious;
};

}  // namespace qm::platform::testing
