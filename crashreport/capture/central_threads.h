// Stopping other threads of the process for a moment: to copy their stacks
// for a report, and to keep them still while the report is made when the
// options ask for it. A stopped thread waits inside the handler of a
// real-time signal sent to it alone, with its registers noted, until it is
// let go; the handler neither allocates nor takes a lock, so stopping a
// thread never waits on something the stopped thread holds.
#pragma once

#include <cstdint>
#include <vector>

#include "crashreport/capture/intercept_os_records.h"

namespace qm::crashreport {

class TThreadControl {
public:
  virtual ~TThreadControl() = default;
  // Stops the thread and fills context with its registers. False when it
  // cannot be stopped: it is the calling thread, it ended, or it did not
  // answer in time.
  virtual bool Suspend(uint32_t threadID, TCpuContext& context) = 0;
  virtual void Resume(uint32_t threadID) = 0;
};

// The process's threads, stopped through the signal.
TThreadControl& SignalThreadControl();

// A stopped thread lets itself go after this long even when nobody resumes
// it: a report that hangs must not freeze the program for good.
inline constexpr int kLongestThreadPauseSeconds = 120;

// The threads stopped through one control; every one is resumed when the
// set ends, whatever happened in between.
class TPausedThreads {
public:
  explicit TPausedThreads(TThreadControl& control) : fControl(control) {}
  ~TPausedThreads() { ResumeAll(); }
  TPausedThreads(const TPausedThreads&) = delete;
  TPausedThreads& operator=(const TPausedThreads&) = delete;

  // Room for that many threads, taken before any is stopped: a stopped
  // thread may hold the allocator's lock.
  void Reserve(std::size_t count) { fThreads.reserve(count); }
  // False when the thread could not be stopped (it is then not kept).
  bool Pause(uint32_t threadID, TCpuContext& context);
  bool Pause(uint32_t threadID);
  void ResumeAll();
  const std::vector<uint32_t>& Threads() const { return fThreads; }

private:
  TThreadControl& fControl;
  std::vector<uint32_t> fThreads;
};

}  // namespace qm::crashreport
