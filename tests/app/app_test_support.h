// What the program's tests share: settings kept in memory only, and a
// responder that records every message and gives its default answer.
#pragma once

#include <memory>
#include <vector>

#include "platform/rt/messages.h"
#include "platform/toolhub/toolhub.h"

namespace qm::app {

class TRecordingResponder final : public platform::TMessageResponder {
 public:
  explicit TRecordingResponder(std::vector<platform::TMessageRequest>& asked) : fAsked(asked) {}
  platform::TModalResult Answer(const platform::TMessageRequest& request) override {
    fAsked.push_back(request);
    return request.default_answer;
  }

 private:
  std::vector<platform::TMessageRequest>& fAsked;
};

// Installs the recording responder and in-memory settings for one test.
class TProgramTestScope {
 public:
  TProgramTestScope() {
    platform::UseSettingsInMemory();
    platform::SetMessageResponder(std::make_unique<TRecordingResponder>(asked));
  }
  ~TProgramTestScope() { platform::SetMessageResponder(nullptr); }
  std::vector<platform::TMessageRequest> asked;
};

}  // namespace qm::app
