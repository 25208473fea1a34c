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
  // Told under the lock: a waiter that sees the last shard done may end
  // the tally, and its condition with it.
  std::lock_guard<std::mutex> guard(fIdleLock);
  --fCountingShards;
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
      std::lock_guard<std::mutex> guard(fIdleLock);
      --fCountingShards;
      fIdle.notify_all();
    });
  WaitForShards(true);
}

void TWordTally::Clear() {
  for (auto& shard : fShards) {
    shard->records.clear();
    shard->index.Clear();
    shard->in_key_order = {};
    shard->rows.clear();
    shard->rows.shrink_to_fit();
  }
  fDistinct = 0;
}

void TWordTally::PourInto(TWordlistTree& tree) {
  WaitForShards(true);
  for (auto& shard : fShards)
    for (TWordlistNodeRec& rec : shard->records) tree.CountInCounted(rec);
  Clear();
}

void TWordTally::WalkInKeyOrder(TWordlistTree& tree) {
  // Without a filter, which must see the rows one by one, each shard also
  // makes the rows of its words: most of the walk's work, and memory the
  // main thread would otherwise take fresh, row by row. A row takes its
  // record's words, so from then on the shard's order is that of its rows.
  const bool rows_on_shards = !tree.FiltersWords();
  if (rows_on_shards) tree.ReadyTheRows();
  OnEveryShard([&tree, rows_on_shards](TShard& shard, std::size_t) {
    shard.in_key_order.clear();
    for (TWordlistNodeRec& rec : shard.records) shard.in_key_order.push_back(&rec);
    SortInKeyOrder(shard.in_key_order);
    shard.rows.clear();
    if (!rows_on_shards) return;
    shard.rows.reserve(shard.in_key_order.size());
    for (TWordlistNodeRec* rec : shard.in_key_order)
      if (tree.WithinLimits(*rec)) shard.rows.push_back(tree.TakeRow(*rec));
  });
  // The shards' words never meet: each word is in one shard. A heap of the
  // shards by their next word gives the words in key order.
  const auto length = [&](std::size_t s) {
    return rows_on_shards ? fShards[s]->rows.size() : fShards[s]->in_key_order.size();
  };
  std::vector<std::size_t> next(fShards.size(), 0);
  const auto later = [&](std::size_t a, std::size_t b) {
    const TShard& x = *fShards[a];
    const TShard& y = *fShards[b];
    return (rows_on_shards ? CompareInKeyOrder(x.rows[next[a]]->data, y.rows[next[b]]->data)
                           : CompareInKeyOrder(*x.in_key_order[next[a]], *y.in_key_order[next[b]])) > 0;
  };
  std::vector<std::size_t> heap;
  for (std::size_t s = 0; s < fShards.size(); ++s)
    if (length(s) > 0) heap.push_back(s);
  std::make_heap(heap.begin(), heap.end(), later);
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), later);
    const std::size_t s = heap.back();
    TShard& shard = *fShards[s];
    std::size_t& at = next[s];
    platform::MyYieldProcess();
    if (rows_on_shards) {
      tree.AppendRow(std::move(shard.rows[at]));
    } else {
      datamodel::anything item{shard.in_key_order[at]};
      tree.Do_In_Order(item);
    }
    if (++at < length(s))
      std::push_heap(heap.begin(), heap.end(), later);
    else
      heap.pop_back();
  }
  Clear();
}

}  // namespace qm::wordlists
