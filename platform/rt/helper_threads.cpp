// The helper threads (see helper_threads.h).
#include "platform/rt/helper_threads.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/rt/globals.h"

namespace qm::platform {

namespace {

// One call's parts: helpers and the caller take the next part until none
// is left; the caller then waits for the parts still running. Read and
// written under the pool's lock only.
struct TCall {
  const std::function<void(std::size_t)>* part = nullptr;
  std::size_t parts = 0;
  std::size_t next = 0;
  std::size_t running = 0;
};

class THelperPool {
public:
  static THelperPool& Shared() {
    // Never destroyed: helpers still wait on it while the program ends.
    static THelperPool* pool = new THelperPool;
    return *pool;
  }

  void Prepare(std::size_t helpers) {
    std::lock_guard<std::mutex> guard(fLock);
    if (fStarting || fHelpers >= helpers) return;
    fStarting = true;
    const auto start_helpers = [this, helpers] {
      for (;;) {
        std::lock_guard<std::mutex> guard(fLock);
        if (fHelpers >= helpers || !StartHelper()) {
          fStarting = false;
          return;
        }
        ++fHelpers;
      }
    };
    try {
      std::thread(start_helpers).detach();
    } catch (const std::system_error&) {
      fStarting = false;
    }
  }

  void Run(std::size_t parts, const std::function<void(std::size_t)>& part) {
    // One call at a time; a second caller waits its turn.
    std::lock_guard<std::mutex> turn(fTurn);
    TCall call{&part, parts};
    std::unique_lock<std::mutex> lock(fLock);
    // Without a helper the system refuses, the caller takes its parts.
    while (fHelpers + 1 < parts && StartHelper()) ++fHelpers;
    fCall = &call;
    // One helper woken, it wakes the next (Help).
    fWork.notify_one();
    TakeParts(call, lock);
    // The call lives until the last part run by a helper has ended.
    fDone.wait(lock, [&call] { return call.running == 0; });
    fCall = nullptr;
  }

  // False when no helper can be had: the caller runs the tasks itself.
  bool Hand(std::vector<std::function<void()>>& tasks, bool before_others) {
    {
      std::lock_guard<std::mutex> guard(fLock);
      for (std::size_t i = 0; i < tasks.size(); ++i) {
        // A helper for every task waiting, up to one fewer than the cores.
        if (fHelpers == 0 || (fTasks.size() >= fIdle && fHelpers < fMostHelpers)) {
          if (StartHelper())
            ++fHelpers;
          else if (fHelpers == 0)
            return false;
        }
        if (before_others)
          fTasks.insert(fTasks.begin() + static_cast<std::ptrdiff_t>(i), std::move(tasks[i]));
        else
          fTasks.push_back(std::move(tasks[i]));
      }
    }
    // One helper woken, it wakes the next (Help).
    if (!tasks.empty()) fWork.notify_one();
    return true;
  }

private:
  // Starts one more helper; false when the system refuses a thread.
  bool StartHelper() {
    try {
      std::thread([this] { Help(); }).detach();
      return true;
    } catch (const std::system_error&) {
      return false;
    }
  }

  void Help() {
    MarkWorkerThread();
    std::unique_lock<std::mutex> lock(fLock);
    for (;;) {
      ++fIdle;
      fWork.wait(lock, [this] { return WorkLeft() > 0; });
      --fIdle;
      // A helper woken wakes the next while there is work for it: a wake
      // cost the waker some 50 µs on a virtual machine, and the caller
      // that woke a helper for each part or task spent a third of a
      // millisecond a chunk of a long text on them (twice as long again
      // with the lock held, each helper woken only to wait for it), while
      // the helpers had time to spare. Woken at once, the others only
      // queued for the lock to find nothing left.
      if (WorkLeft() > 1 && fIdle > 0) {
        lock.unlock();
        fWork.notify_one();
        lock.lock();
      }
      if (fCall != nullptr && fCall->next < fCall->parts) {
        TakeParts(*fCall, lock);
        continue;
      }
      if (fTasks.empty()) continue;  // taken while this helper woke the next
      std::function<void()> task = std::move(fTasks.front());
      fTasks.pop_front();
      lock.unlock();
      task();
      lock.lock();
    }
  }

  // Parts of the call and tasks not yet taken (under the lock).
  std::size_t WorkLeft() const { return fTasks.size() + (fCall != nullptr ? fCall->parts - fCall->next : 0); }

  // Runs the call's parts left, one after another, with the lock held
  // except while a part runs.
  void TakeParts(TCall& call, std::unique_lock<std::mutex>& lock) {
    while (call.next < call.parts) {
      const std::size_t i = call.next++;
      ++call.running;
      lock.unlock();
      (*call.part)(i);
      lock.lock();
      --call.running;
    }
    if (call.running == 0) fDone.notify_all();
  }

  std::mutex fTurn;
  std::mutex fLock;
  std::condition_variable fWork;
  std::condition_variable fDone;
  TCall* fCall = nullptr;
  std::deque<std::function<void()>> fTasks;
  std::size_t fHelpers = 0;  // started, or being started
  // Counted once: the C library reads the system's list of processors at
  // each ask, and a run hands dozens of tasks.
  const std::size_t fMostHelpers = std::max(std::thread::hardware_concurrency(), 2U) - 1;
  std::size_t fIdle = 0;     // helpers waiting for work
  bool fStarting = false;    // a thread is starting helpers
};

}  // namespace

void RunOnHelpers(std::vector<std::function<void()>> tasks) {
  if (!THelperPool::Shared().Hand(tasks, false))
    for (const std::function<void()>& task : tasks) task();
}

void RunOnHelper(std::function<void()> task) {
  std::vector<std::function<void()>> tasks;
  tasks.push_back(std::move(task));
  RunOnHelpers(std::move(tasks));
}

void RunOnHelperBeforeOthers(std::function<void()> task) {
  std::vector<std::function<void()>> tasks;
  tasks.push_back(std::move(task));
  if (!THelperPool::Shared().Hand(tasks, true)) tasks.front()();
}

void PrepareHelperThreads(std::size_t helpers) { THelperPool::Shared().Prepare(helpers); }

void RunInParts(std::size_t parts, const std::function<void(std::size_t)>& part) {
  if (parts == 0) return;
  if (parts == 1) {
    part(0);
    return;
  }
  THelperPool::Shared().Run(parts, part);
}

}  // namespace qm::platform
