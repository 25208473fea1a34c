// Worker threads that read texts ahead of their turn (see text_reading_pool.h).
#include "wordlists/text_reading_pool.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/rt/globals.h"
#include "platform/rt/process_memory.h"
#include "platform/toolhub/toolhub.h"
#include "wordlists/wordlist_holder.h"

namespace qm::wordlists {

namespace {

// Readings kept ahead of the text whose turn it is, per thread: enough to
// keep every thread busy while the main thread counts one in.
constexpr std::size_t kReadingsAheadPerThread = 3;

}  // namespace

// With threads and the setting both 0, 8 cores, QM_THREADS=4 and 3 texts, n goes from 8 to 4 and
// the result is 3. With no texts the outer max still gives 1.
int32_t TTextReadingPool::ThreadsFor(int32_t threads, int32_t texts) {
  // hardware_concurrency may return 0 when the number of cores is not known.
  const int32_t cores = static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
  int32_t n = threads > 0 ? threads : platform::GetReadingThreads();
  if (n <= 0) n = cores;
  if (const char* chosen = std::getenv("QM_THREADS"); chosen && *chosen) {
    // A value that does not begin with a number gives 0 here and sets no limit.
    const int32_t most = std::atoi(chosen);
    if (most > 0) n = std::min(n, most);
  }
  return std::max(1, std::min({n, cores, texts}));
}

TTextReadingPool::TTextReadingPool(int32_t threads, int32_t texts, TMakeReading make_reading, TRead read)
    : fTexts(texts),
      fAhead(static_cast<std::size_t>(threads) * kReadingsAheadPerThread),
      fMakeReading(std::move(make_reading)),
      fRead(std::move(read)) {
  // Started last, since a worker uses the lock, the queues and fRead as soon as it runs.
  for (int32_t i = 0; i < threads; ++i) fWorkers.emplace_back([this, i] { Work(i); });
}

TTextReadingPool::~TTextReadingPool() {
  {
    std::lock_guard<std::mutex> guard(fLock);
    // Set under the lock, so that no worker can test its wait condition before the change and fall
    // asleep after the notification.
    fStopping = true;
    fQueue.clear();
  }
  fWorkToDo.notify_all();
  for (std::thread& t : fWorkers) t.join();
}

void TTextReadingPool::Recycle(std::unique_ptr<TTextReading> reading) {
  std::lock_guard<std::mutex> guard(fLock);
  (reading->ToTakeBack() ? fSetAside : fSpare).push_back(std::move(reading));
}

void TTextReadingPool::StopReading() {
  std::unique_lock<std::mutex> lock(fLock);
  fReadingStopped = true;
  fQueue.clear();
  // The wait releases fLock, which a worker needs to count its reading as finished.
  fReadingDone.wait(lock, [this] { return fReadingNow == 0; });
}

void TTextReadingPool::ForEachReading(const std::function<void(TTextReading&)>& visit) {
  // Held through all the visits, so visit must not call back into a method that takes fLock.
  std::lock_guard<std::mutex> guard(fLock);
  for (auto& [c, reading] : fReadings) visit(*reading);
  for (auto* readings : {&fSpare, &fSetAside})
    for (auto& reading : *readings) visit(*reading);
}

void TTextReadingPool::Run(std::function<void()> task) {
  {
    std::lock_guard<std::mutex> guard(fLock);
    fTasks.push_back(std::move(task));
  }
  fWorkToDo.notify_one();
}

void TTextReadingPool::Ask(int32_t c) {
  std::unique_ptr<TTextReading> reading;
  {
    std::lock_guard<std::mutex> guard(fLock);
    if (!fSpare.empty()) {
      reading = std::move(fSpare.back());
      fSpare.pop_back();
    }
  }
  if (!reading) reading = std::make_unique<TTextReading>();
  // Prepared outside the lock, so workers are not held up, and before queueing, since a worker may
  // then start on it at once. A spare reading still has done set from its last use, so
  // fMakeReading must clear it.
  fMakeReading(*reading, c);
  std::lock_guard<std::mutex> guard(fLock);
  // The queue only borrows the pointer; fReadings owns the reading, and moving the unique_ptr
  // leaves its address as it was.
  if (!fReadingStopped) fQueue.push_back(reading.get());
  fReadings[c] = std::move(reading);
  fWorkToDo.notify_one();
}

std::unique_ptr<TTextReading> TTextReadingPool::Take(int32_t c, bool unicode_now) {
  // Texts skipped by the caller are not asked for. With 2 threads fAhead is 6, so Take(4) asks for
  // texts up to 9, if there are that many.
  fNextToAsk = std::max(fNextToAsk, c);
  for (;;) {
    while (fNextToAsk < fTexts && static_cast<std::size_t>(fNextToAsk - c) < fAhead) Ask(fNextToAsk++);
    std::unique_lock<std::mutex> lock(fLock);
    TTextReading* reading = fReadings.at(c).get();
    while (!reading->done && platform::panic_mode == 0) {
      fReadingDone.wait_for(lock, kYieldEvery);
      // Unlocked while yielding, so that workers can go on taking and finishing readings.
      lock.unlock();
      platform::MyYieldProcess();
      lock.lock();
    }
    // The reading stays in fReadings, as a worker may still be writing to it.
    if (!reading->done) return nullptr;
    std::unique_ptr<TTextReading> taken = std::move(fReadings.at(c));
    fReadings.erase(c);
    // Recycle and Ask lock fLock themselves.
    lock.unlock();
    if (taken->unicode_at_start == unicode_now) return taken;
    // Read before an earlier text switched the run to Unicode: read again.
    Recycle(std::move(taken));
    Ask(c);
  }
}

void TTextReadingPool::Work(int32_t worker) {
  platform::MarkWorkerThread();
  platform::UseLargePagesForThisThreadsHeap();
  for (;;) {
    TTextReading* reading = nullptr;
    std::function<void()> task;
    {
      std::unique_lock<std::mutex> lock(fLock);
      fWorkToDo.wait(lock, [this] { return fStopping || !fTasks.empty() || !fQueue.empty(); });
      if (!fTasks.empty()) {
        task = std::move(fTasks.front());
        fTasks.pop_front();
      } else if (fStopping) {
        return;
      } else {
        reading = fQueue.front();
        fQueue.pop_front();
        // Counted in the same locked step that empties its place in the queue, so StopReading
        // cannot miss it.
        ++fReadingNow;
      }
    }
    if (task) {
      task();
      continue;
    }
    fRead(*reading, worker);
    {
      std::lock_guard<std::mutex> guard(fLock);
      // Setting done under the lock makes all that fRead wrote visible to the thread that sees it
      // set.
      reading->done = true;
      --fReadingNow;
    }
    fReadingDone.notify_all();
  }
}

}  // namespace qm::wordlists
