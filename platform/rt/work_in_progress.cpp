// The mark of work in progress; one thread does the program's work.
#include "platform/rt/work_in_progress.h"

#include <utility>

namespace qm::platform {

namespace {
int gDepth = 0;

TBusyNotice& BusyNotice() {
  static TBusyNotice notice;
  return notice;
}
}  // namespace

TWorkInProgress::TWorkInProgress() { ++gDepth; }
TWorkInProgress::~TWorkInProgress() { --gDepth; }

bool WorkInProgress() { return gDepth > 0; }

TModalAnswerWait::TModalAnswerWait() : fDepth(std::exchange(gDepth, 0)) {}
TModalAnswerWait::~TModalAnswerWait() { gDepth = fDepth; }

TBusyNotice SetBusyNotice(TBusyNotice notice) { return std::exchange(BusyNotice(), std::move(notice)); }

bool RefusedWhileWorking() {
  if (!WorkInProgress()) return false;
  if (BusyNotice()) BusyNotice()();
  return true;
}

}  // namespace qm::platform
