// Long work that yields to the message loop while it runs (a key-word job,
// a command over a list) marks itself for as long as it runs. The user's
// input still arrives while it yields, so that Stop and Escape answer; a
// command that would start more work meanwhile is refused instead, and the
// user told why through the busy notice the program installs.
#pragma once

#include <functional>

namespace qm::platform {

class TWorkInProgress {
public:
  TWorkInProgress();
  ~TWorkInProgress();
  TWorkInProgress(const TWorkInProgress&) = delete;
  TWorkInProgress& operator=(const TWorkInProgress&) = delete;
};

bool WorkInProgress();

// A modal loop waits for the user's answer while work may be under it:
// what the modal form starts is that answer, not more work, so no work is
// in progress for as long as this lives.
class TModalAnswerWait {
public:
  TModalAnswerWait();
  ~TModalAnswerWait();
  TModalAnswerWait(const TModalAnswerWait&) = delete;
  TModalAnswerWait& operator=(const TModalAnswerWait&) = delete;

private:
  int fDepth;
};

// Tells the user that a command waits for the work in progress; none by
// default. Returns the previous one.
using TBusyNotice = std::function<void()>;
TBusyNotice SetBusyNotice(TBusyNotice notice);

// True, with the user told, while work is in progress: the caller then
// starts nothing.
bool RefusedWhileWorking();

}  // namespace qm::platform
