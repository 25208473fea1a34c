// A window for the message tests: it writes each message it gets into a
// shared log ("name:number") and runs the handler a test gave for that
// number, if any.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/window/window_handles.h"

namespace qm::platform::testing {

using TLog = std::vector<std::string>;

class TRecordingWindow final : public TMessageTarget {
public:
  TRecordingWindow(std::string name, TLog& log) : fName(std::move(name)), fLog(log), fHandle(RegisterWindow(*this)) {}
  ~TRecordingWindow() override { UnregisterWindow(fHandle); }
  TRecordingWindow(const TRecordingWindow&) = delete;
  TRecordingWindow& operator=(const TRecordingWindow&) = delete;

  TWindowHandle Handle() const { return fHandle; }
  void On(uint32_t msg, std::function<void(TMessage&)> handler) { fHandlers[msg] = std::move(handler); }

  void WindowProc(TMessage& message) override {
    fLog.push_back(fName + ":" + std::to_string(message.Msg));
    const auto found = fHandlers.find(message.Msg);
    if (found != fHandlers.end()) found->second(message);
  }

private:
  std::string fName;
  TLog& fLog;
  TWindowHandle fHandle;
  std::map<uint32_t, std::function<void(TMessage&)>> fHandlers;
};

}  // namespace qm::platform::testing
