// The mark of work in progress; one thread does the program's work.
#include "platform/rt/work_in_progress.h"

#include <atomic>
#include <utility>

#include "platform/rt/globals.h"

namespace qm::platform {

namespace {
int gDepth = 0;
// Read by runs that start on worker threads.
std::atomic<int32_t> gStopAsked = 0;
// The work held up under modal answers, which goes on after them.
int gHeldUp = 0;

std::function<void()>& ActionWhenEnded() {
  static std::function<void()> action;
  return action;
}

void RunActionWhenEnded() {
  // Taken first: the action may wait for the end of work again.
  if (const std::function<void()> action = std::exchange(ActionWhenEnded(), nullptr)) action();
}

TBusyNotice& BusyNotice() {
  static TBusyNotice notice;
  return notice;
}
}  // namespace

TWorkInProgress::TWorkInProgress() { ++gDepth; }
TWorkInProgress::~TWorkInProgress() {
  if (--gDepth == 0 && gHeldUp == 0) {
    gStopAsked = 0;
    RunActionWhenEnded();
  }
}

bool WorkInProgress() { return gDepth > 0; }

void WhenWorkHasEnded(std::function<void()> action) {
  ActionWhenEnded() = std::move(action);
  if (gDepth == 0 && gHeldUp == 0) RunActionWhenEnded();
}

void AskWorkToStop(int32_t level) {
  if (gDepth == 0 && gHeldUp == 0) return;
  if (gStopAsked < level) gStopAsked = level;
  if (panic_mode < level) panic_mode = level;
}

void ResetStopLevel() { panic_mode = gStopAsked.load(); }

TModalAnswerWait::TModalAnswerWait() : fDepth(std::exchange(gDepth, 0)) { gHeldUp += fDepth; }
TModalAnswerWait::~TModalAnswerWait() {
  gHeldUp -= fDepth;
  gDepth = fDepth;
}

TBusyNotice SetBusyNotice(TBusyNotice notice) { return std::exchange(BusyNotice(), std::move(notice)); }

bool RefusedWhileWorking() {
  if (!WorkInProgress()) return false;
  if (BusyNotice()) BusyNotice()();
  return true;
}

}  // namespace qm::platform
