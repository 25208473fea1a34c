// Long work that yields to the message loop while it runs (a key-word job,
// a command over a list) marks itself for as long as it runs. The user's
// input still arrives while it yields, so that Stop and Escape answer; a
// command that would start more work meanwhile is refused instead, and the
// user told why through the busy notice the program installs. What must
// wait for the work's end (closing the window) is run when the last of it
// ends.
#pragma once

#include <cstdint>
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

// Runs action as soon as no work is in progress, nor held up under a modal
// answer: when the last work ends, or at once when none runs. One action
// waits at a time: a later one, or an empty one, takes its place.
void WhenWorkHasEnded(std::function<void()> action);

// A stop asked of the work in progress as a whole (the window's close
// waits for it to end), at the level panic_mode takes: it stands until the
// last work ends, so that each run of the work starts with it rather than
// with none. Asked while no work runs, it asks nothing.
void AskWorkToStop(int32_t level);
// Sets panic_mode as a run starts, the stop level of the run before it
// done with: to the stop asked of the work the run is part of, if any.
void ResetStopLevel();

// A modal loop waits for the user's answer while work may be under it:
// what the modal form starts is that answer, not more work, so no work is
// in progress for as long as this lives. The work under it has not ended
// though: it goes on once the answer is given.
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
