// Words of many texts counted in shards on worker threads (see
// word_tally.h).
#include "wordlists/word_tally.h"

#include <algorithm>

#include "platform/rt/globals.h"

namespace qm::wordlists {

TWordTally::TWordTally(TTextReadingPool& pool, int32_t shards) : fPool(pool) {
  for (int32_t s = 0; s < std::max(1, shards); ++s) fShards.push_back(std::make_unique<TShard>());
}

TWordTally::~TWordTally() { WaitForShards(false); }

void TWordTally::Add(std::unique_ptr<TTextReading> reading, int32_t n, int32_t running) {
  if (fHeld++ == 0) fUnicode = reading->tree->IsUnicode();
  auto text = std::make_shared<TText>();
  text->reading = std::move(reading);
  text->n = n;
  text->running = running;
  text->shards_left = Shards();
  for (std::size_t s = 0; s < fShards.size(); ++s) {
    TShard& shard = *fShards[s];
    bool start = false;
    {
      std::lock_guard<std::mutex> guard(shard.lock);
      shard.waiting.push_back(text);
      start = !shard.counting;
      shard.counting = true;
    }
    if (!start) continue;
    {
      std::lock_guard<std::mutex> guard(fIdleLock);
      ++fCountingShards;
    }
    fPool.Run([this, &shard, s] { CountShard(shard, s); });
  }
}

void TWordTally::CountShard(TShard& shard, std::size_t s) {
  for (;;) {
    std::shared_ptr<TText> text;
    {
      std::lock_guard<std::mutex> guard(shard.lock);
      if (shard.waiting.empty()) {
        shard.counting = false;
        break;
      }
      text = std::move(shard.waiting.front());
      shard.waiting.pop_front();
    }
    for (TWordlistNodeRec* rec : text->reading->by_shard[s]) Count(shard, *rec, *text);
    if (text->shards_left.fetch_sub(1) == 1) fPool.Recycle(std::move(text->reading));
  }
  {
    std::lock_guard<std::mutex> guard(fIdleLock);
    --fCountingShards;
  }
  fIdle.notify_all();
}

void TWordTally::Count(TShard& shard, TWordlistNodeRec& rec, const TText& text) {
  // As the run's tree would count the text's word: once more in this text.
  if (TWordlistNodeRec* known = shard.index.Find(RecordKey(rec, shard.scratch))) {
    known->freq += rec.freq;
    ++known->n_texts;
    known->last_text = text.n;
    known->last_running = text.running;
    return;
  }
  TWordlistNodeRec& added = shard.records.emplace_back(std::move(rec));
  added.n_texts = 1;
  added.last_text = text.n;
  added.last_running = text.running;
  shard.index.Insert(RecordKey(added, shard.scratch), &added);
  fDistinct.fetch_add(1, std::memory_order_relaxed);
}

void TWordTally::WaitForShards(bool yielding) {
  std::unique_lock<std::mutex> lock(fIdleLock);
  while (fCountingShards > 0) {
    if (!yielding) {
      fIdle.wait(lock);
      continue;
    }
    fIdle.wait_for(lock, TTextReadingPool::kYieldEvery);
    lock.unlock();
    platform::MyYieldProcess();
    lock.lock();
  }
}

void TWordTally::OnEveryShard(const std::function<void(TShard&, std::size_t)>& work) {
  WaitForShards(true);
  {
    std::lock_guard<std::mutex> guard(fIdleLock);
    fCountingShards += Shards();
  }
  for (std::size_t s = 0; s < fShards.size(); ++s)
    fPool.Run([this, &work, s] {
      work(*fShards[s], s);
      {
        std::lock_guard<std::mutex> guard(fIdleLock);
        --fCountingShards;
      }
      fIdle.notify_all();
    });
  WaitForShards(true);
}

void TWordTally::Clear() {
  for (auto& shard : fShards) {
    shard->records.clear();
    shard->index.Clear();
    shard->in_key_order = {};
  }
  fDistinct = 0;
  fHeld = 0;
}

void TWordTally::PourInto(TWordlistTree& tree) {
  WaitForShards(true);
  for (auto& shard : fShards)
    for (TWordlistNodeRec& rec : shard->records) tree.CountInCounted(rec);
  Clear();
}

void TWordTally::WalkInKeyOrder(TWordlistTree& tree) {
  OnEveryShard([](TShard& shard, std::size_t) {
    shard.in_key_order.clear();
    for (TWordlistNodeRec& rec : shard.records) shard.in_key_order.push_back(&rec);
    SortInKeyOrder(shard.in_key_order);
  });
  // The shards' words never meet: each word is in one shard. A heap of the
  // shards by their next word gives the words in key order.
  std::vector<std::size_t> next(fShards.size(), 0);
  const auto later = [&](std::size_t a, std::size_t b) {
    return CompareInKeyOrder(*fShards[a]->in_key_order[next[a]], *fShards[b]->in_key_order[next[b]]) > 0;
  };
  std::vector<std::size_t> heap;
  for (std::size_t s = 0; s < fShards.size(); ++s)
    if (!fShards[s]->in_key_order.empty()) heap.push_back(s);
  std::make_heap(heap.begin(), heap.end(), later);
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), later);
    const std::size_t s = heap.back();
    platform::MyYieldProcess();
    datamodel::anything item{fShards[s]->in_key_order[next[s]]};
    tree.Do_In_Order(item);
    if (++next[s] < fShards[s]->in_key_order.size())
      std::push_heap(heap.begin(), heap.end(), later);
    else
      heap.pop_back();
  }
  Clear();
}

}  // namespace qm::wordlists
