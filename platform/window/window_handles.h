// Window handles and the message record. Every window of this process gets
// a handle from one registry when it is made and gives it back when it goes;
// a handle is never handed out twice, so a message to a window that has gone
// can never reach a newer one. Windows of other programs have no entry here.
#pragma once

#include <cstdint>

namespace qm::platform {

// 0 stands for no window. The same width as a message's LParam, which
// often carries a window.
using TWindowHandle = std::intptr_t;

struct TMessage {
  TWindowHandle Target = 0;
  uint32_t Msg = 0;
  uintptr_t WParam = 0;
  intptr_t LParam = 0;
  // What a sent message answers; posted messages have no one to read it.
  intptr_t Result = 0;
};

// What a window is to the message layer: something that handles messages.
class TMessageTarget {
public:
  virtual ~TMessageTarget() = default;
  virtual void WindowProc(TMessage& message) = 0;
};

// A new handle for target, which must stay alive until it is unregistered.
TWindowHandle RegisterWindow(TMessageTarget& target);
// Forgets the handle; messages still queued for it are dropped.
void UnregisterWindow(TWindowHandle handle);
// The window behind handle, nullptr for 0, a foreign or a gone window.
TMessageTarget* FindWindowTarget(TWindowHandle handle);

}  // namespace qm::platform
