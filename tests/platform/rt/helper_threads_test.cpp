// Work split into parts runs every part once, the caller's among them, on
// helpers that count as worker threads; callers at once take turns. Work
// handed over runs once, on a helper, while the caller goes on, also while
// another caller's parts run.
#include "platform/rt/helper_threads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/rt/globals.h"

namespace qm::platform {
namespace {

// Counts how often each piece of work runs and on which kind of thread, using one atomic counter
// per piece. RunInParts blocks until its parts are done, so its counters can be read straight
// after it returns. RunOnHelper returns at once, so its test waits on a condition variable for the
// last task. The sorting test compares each split sort with std::sort on the same items.
TEST(HelperThreads, EveryPartRunsOnceAndTheCallerRunsOne) {
  PrepareHelperThreads(2);
  // Covers no parts, a single one, and nine, which is more than the two helpers and the caller can
  // take at a time.
  for (const std::size_t parts : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{9}}) {
    std::vector<std::atomic<int>> runs(parts);
    std::atomic<int> on_caller{0};
    std::atomic<int> on_workers{0};
    const std::thread::id caller = std::this_thread::get_id();
    RunInParts(parts, [&](std::size_t i) {
      ++runs[i];
      if (std::this_thread::get_id() == caller)
        ++on_caller;
      else if (OnWorkerThread())
        ++on_workers;
    });
    for (std::size_t i = 0; i < parts; ++i) EXPECT_EQ(runs[i].load(), 1) << "part " << i << " of " << parts;
    // A part run on a thread that is neither the caller nor marked as a worker would be in neither
    // count, and the sum would fall short.
    EXPECT_EQ(on_caller.load() + on_workers.load(), static_cast<int>(parts)) << parts << " parts";
    if (parts > 0) {
      EXPECT_GE(on_caller.load(), 1) << parts << " parts";
    }
  }
}

TEST(HelperThreads, CallersAtOnceEachGetTheirPartsRun) {
  constexpr int kCallers = 4;
  constexpr std::size_t kParts = 6;
  std::vector<std::atomic<int>> runs(kCallers * kParts);
  {
    // The jthreads join when this block closes, so all rounds are over before the counts are read.
    std::vector<std::jthread> callers;
    for (int c = 0; c < kCallers; ++c)
      callers.emplace_back([&, c] {
        // Every caller has its own six counters: part 3 of caller 2 adds to runs[15]. A part run
        // for the wrong caller would upset the totals of 20.
        for (int round = 0; round < 20; ++round) RunInParts(kParts, [&](std::size_t i) { ++runs[c * kParts + i]; });
      });
  }
  for (const std::atomic<int>& n : runs) EXPECT_EQ(n.load(), 20);
}

TEST(HelperThreads, TasksHandedOverRunOnceOnHelpersWhilePartsRun) {
  constexpr int kTasks = 40;
  std::mutex lock;
  std::condition_variable all_done;
  int done = 0;
  std::atomic<int> off_caller{0};
  const std::thread::id caller = std::this_thread::get_id();
  std::vector<std::atomic<int>> runs(kTasks);
  for (int t = 0; t < kTasks; ++t) {
    // t is captured by value, because the loop has moved on by the time the task runs.
    RunOnHelper([&, t] {
      ++runs[t];
      if (std::this_thread::get_id() != caller && OnWorkerThread()) ++off_caller;
      // Counting and notifying under the lock keeps the test from leaving wait, and destroying
      // these locals, while a task still uses them. off_caller is raised earlier, so it is
      // complete once done reaches kTasks.
      std::lock_guard<std::mutex> guard(lock);
      ++done;
      all_done.notify_all();
    });
    // Every tenth task is followed by split work from this thread, so both kinds are in progress
    // together.
    if (t % 10 == 0) RunInParts(3, [](std::size_t) {});
  }
  std::unique_lock<std::mutex> wait(lock);
  all_done.wait(wait, [&] { return done == kTasks; });
  for (const std::atomic<int>& n : runs) EXPECT_EQ(n.load(), 1);
  EXPECT_EQ(off_caller.load(), kTasks);
}

TEST(HelperThreads, SortInPartsOrdersAsOneSortDoes) {
  for (const std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{1000}}) {
    std::vector<uint32_t> items(n);
    // 7919 and 10007 are both primes, so the items are distinct and well out of order: 0, 7919,
    // 5831 and so on.
    for (std::size_t i = 0; i < n; ++i) items[i] = static_cast<uint32_t>((i * 7919) % 10007);
    std::vector<uint32_t> expected = items;
    std::sort(expected.begin(), expected.end());
    // Eight parts for seven items, one or none also covers parts that get nothing to sort.
    for (const std::size_t parts : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{8}}) {
      std::vector<uint32_t> sorted = items;
      SortInParts(sorted, parts, std::less<uint32_t>());
      EXPECT_EQ(sorted, expected) << n << " items in " << parts << " parts";
    }
  }
}

}  // namespace
}  // namespace qm::platform
