// Helper threads for work that is split into a few parts and needed at once,
// such as the collation keys of a long list, and for work handed over to be
// done while the caller goes on, such as finding the words of the next
// chunks of a text: the threads are started the first time and then wait
// for the next work, because starting a thread costs the better part of a
// millisecond on a virtual machine, as much as the part of the work it
// would do.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <vector>

namespace qm::platform {

// Starts helpers, up to `helpers` in all, from a thread of their own, so
// that work expected later finds them waiting and the caller does not wait
// for their start.
void PrepareHelperThreads(std::size_t helpers);

// Runs part(0) to part(parts - 1), each once, on the calling thread and on
// helper threads (one fewer than parts at most), and returns when every
// part has run. Helpers count as worker threads (OnWorkerThread). A part
// must not throw; parts may not call RunInParts themselves.
void RunInParts(std::size_t parts, const std::function<void(std::size_t)>& part);

// Runs task on a helper thread while the caller goes on; the caller learns
// of its end by its own means. Tasks start in the order they are handed
// over. Without a helper the system allows, the task runs at once on the
// calling thread. A task must not throw, nor call RunInParts. Helpers for
// tasks are one fewer than the cores: the thread handing tasks over goes
// on too, and a thread more than the cores made every thread wait its
// turn for one, that thread among them.
void RunOnHelper(std::function<void()> task);
// The same, the task started before every task handed over and not yet
// started: one that work done in order waits for.
void RunOnHelperBeforeOthers(std::function<void()> task);
// As RunOnHelper for several tasks, handed over at once and started in
// order.
void RunOnHelpers(std::vector<std::function<void()>> tasks);

// Sorts items by less in `parts` runs at once (RunInParts), then merges the
// runs two by two, the merges of a round at once. Elements that less finds
// equal may end in any order, as with std::sort.
template <class T, class Less>
void SortInParts(std::vector<T>& items, std::size_t parts, Less less) {
  const std::size_t n = items.size();
  parts = std::max<std::size_t>(1, std::min(parts, n));
  const std::size_t share = n == 0 ? 0 : (n + parts - 1) / parts;
  // Where run r begins (n for a run past the last).
  const auto at = [&](std::size_t run) { return static_cast<std::ptrdiff_t>(std::min(n, run * share)); };
  RunInParts(parts, [&](std::size_t r) { std::sort(items.begin() + at(r), items.begin() + at(r + 1), less); });
  if (parts == 1) return;
  std::vector<T> merged(n);
  for (std::size_t width = 1; width < parts; width *= 2) {
    RunInParts((parts + 2 * width - 1) / (2 * width), [&](std::size_t p) {
      const std::size_t first = 2 * p * width;
      std::merge(items.begin() + at(first), items.begin() + at(first + width), items.begin() + at(first + width),
                 items.begin() + at(first + 2 * width), merged.begin() + at(first), less);
    });
    items.swap(merged);
  }
}

}  // namespace qm::platform
