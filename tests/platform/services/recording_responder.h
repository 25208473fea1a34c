// A message responder that keeps every request and gives a scripted answer,
// installed for the life of a test.
#pragma once

#include <memory>
#include <vector>

#include "platform/rt/messages.h"

namespace qm::platform::testing {

class TRecordingResponder : public TMessageResponder {
 public:
  explicit TRecordingResponder(TModalResult answer, std::vector<TMessageRequest>& requests)
      : fAnswer(answer), fRequests(requests) {}
  TModalResult Answer(const TMessageRequest& request) override {
    fRequests.push_back(request);
    return fAnswer;
  }

 private:
  TModalResult fAnswer;
  std::vector<TMessageRequest>& fRequests;
};

// Installs a recording responder and puts the previous one back.
class TScriptedAnswers {
 public:
  explicit TScriptedAnswers(TModalResult answer)
      : fPrevious(SetMessageResponder(std::make_unique<TRecordingResponder>(answer, fRequests))) {}
  ~TScriptedAnswers() { SetMessageResponder(std::move(fPrevious)); }
  const std::vector<TMessageRequest>& Requests() const { return fRequests; }

 private:
  std::vector<TMessageRequest> fRequests;
  std::unique_ptr<TMessageResponder> fPrevious;
};

}  // namespace qm::platform::testing
