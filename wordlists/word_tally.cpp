// Words of many texts counted in shards on worker threads (see
// word_tally.h).
#include "wordlists/word_tally.h"

#include <algorithm>

#include "platform/rt/globals.h"
// The readings the tally lets go own their holders.
#include "wordlists/wordlist_holder.h"

namespace qm::wordlists {

TWordTally::TWordTally(TTextReadingPool& pool, int32_t shards) : fPool(pool) {
  for (int32_t s = 0; s < std::max(1, shards); ++s) fShards.push_back(std::make_unique<TShard>());
}

TWordTally::~TWordTally() { WaitForShards(false); }

void TWordTally::Add(std::unique_ptr<TTextReading> reading, int32_t n, int32_t running) {
  if (reading->in_worker_tree) {
    fWordsInWorkerTrees = std::max(fWordsInWorkerTrees, reading->worker_tree_words);
    fPool.Recycle(std::move(reading));
    return;
  }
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
      ++fTasksRunning;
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
    for (TWordlistNodeRec* rec : text->reading->by_shard[s]) {
      // As the run's tree would count the text's word: once more in this
      // text.
      rec->n_texts = 1;
      rec->last_text = text->n;
      rec->last_running = text->running;
      Count(shard, *rec, true);
    }
    if (text->shards_left.fetch_sub(1) == 1) fPool.Recycle(std::move(text->reading));
  }
  // Told under the lock: a waiter that sees the last shard done may end
  // the tally, and its condition with it.
  std::lock_guard<std::mutex> guard(fIdleLock);
  --fTasksRunning;
  fIdle.notify_all();
}

void TWordTally::Count(TShard& shard, TWordlistNodeRec& rec, bool take) {
  if (TWordlistNodeRec* known = shard.index.Find(RecordKey(rec, shard.scratch))) {
    AddCounts(rec, *known);
    return;
  }
  TWordlistNodeRec* kept = take ? &shard.records.emplace_back(std::move(rec)) : &rec;
  shard.words.push_back(kept);
  shard.index.Insert(RecordKey(*kept, shard.scratch), kept);
  fDistinct.fetch_add(1, std::memory_order_relaxed);
}

void TWordTally::AddWorkerTrees(std::vector<TWorkerTree>& trees) {
  fWordsInWorkerTrees = 0;
  // Each tree's words split by shard on a worker of its own, then each
  // shard counts its words of every tree.
  std::vector<std::vector<std::vector<TWordlistNodeRec*>>> split(trees.size());
  OnWorkers(trees.size(), [&](std::size_t t) {
    split[t].resize(fShards.size());
    trees[t].tree->SplitCountedRecords(split[t]);
  });
  OnEveryShard([&](TShard& shard, std::size_t s) {
    // Room at once for every word the trees hold in the shard: more than
    // its distinct words, but the index never grows while the shard counts.
    std::size_t most = shard.index.Count();
    for (auto& by_shard : split) most += by_shard[s].size();
    shard.index.Reserve(most);
    for (auto& by_shard : split)
      for (TWordlistNodeRec* rec : by_shard[s]) Count(shard, *rec, false);
  });
}

void TWordTally::WaitForShards(bool yielding) {
  std::unique_lock<std::mutex> lock(fIdleLock);
  while (fTasksRunning > 0) {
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

void TWordTally::OnWorkers(std::size_t tasks, const std::function<void(std::size_t)>& work) {
  WaitForShards(true);
  {
    std::lock_guard<std::mutex> guard(fIdleLock);
    fTasksRunning += static_cast<int32_t>(tasks);
  }
  for (std::size_t t = 0; t < tasks; ++t)
    fPool.Run([this, &work, t] {
      work(t);
      std::lock_guard<std::mutex> guard(fIdleLock);
      --fTasksRunning;
      fIdle.notify_all();
    });
  WaitForShards(true);
}

void TWordTally::OnEveryShard(const std::function<void(TShard&, std::size_t)>& work) {
  OnWorkers(fShards.size(), [&](std::size_t s) { work(*fShards[s], s); });
}

void TWordTally::Clear() {
  for (auto& shard : fShards) {
    shard->records.clear();
    shard->words = {};
    shard->index.Clear();
    shard->rows.clear();
    shard->rows.shrink_to_fit();
    shard->heads = {};
  }
  fDistinct = 0;
}

void TWordTally::PourInto(TWordlistTree& tree) {
  WaitForShards(true);
  for (auto& shard : fShards)
    for (TWordlistNodeRec* rec : shard->words) tree.CountInCounted(*rec);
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
    SortInKeyOrder(shard.words, &shard.heads);
    shard.rows.clear();
    if (!rows_on_shards) return;
    // The rows and their heads: those of the words within the limits.
    shard.rows.reserve(shard.words.size());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < shard.words.size(); ++i) {
      TWordlistNodeRec& rec = *shard.words[i];
      if (!tree.WithinLimits(rec)) continue;
      shard.heads[kept++] = shard.heads[i];
      shard.rows.push_back(tree.TakeRow(rec));
    }
    shard.heads.resize(kept);
  });
  // The shards' words never meet: each word is in one shard. The shard
  // whose next word comes first gives it, found among the shards' next
  // words, kept side by side with their heads: there are as many shards as
  // workers, few enough that looking at each costs less than a heap.
  struct TFront {
    TKeyOrderHead head;
    std::size_t shard;
    std::size_t at;
  };
  const auto length = [&](std::size_t s) {
    return rows_on_shards ? fShards[s]->rows.size() : fShards[s]->words.size();
  };
  const auto before = [&](const TFront& a, const TFront& b) {
    const TShard& x = *fShards[a.shard];
    const TShard& y = *fShards[b.shard];
    return CompareByHeads(a.head, b.head, [&] {
             return rows_on_shards ? CompareInKeyOrder(x.rows[a.at]->data, y.rows[b.at]->data)
                                   : CompareInKeyOrder(*x.words[a.at], *y.words[b.at]);
           }) < 0;
  };
  std::vector<TFront> fronts;
  for (std::size_t s = 0; s < fShards.size(); ++s)
    if (length(s) > 0) fronts.push_back({fShards[s]->heads[0], s, 0});
  while (!fronts.empty()) {
    std::size_t first = 0;
    for (std::size_t f = 1; f < fronts.size(); ++f)
      if (before(fronts[f], fronts[first])) first = f;
    TFront& front = fronts[first];
    TShard& shard = *fShards[front.shard];
    platform::MyYieldProcess();
    if (rows_on_shards) {
      tree.AppendRow(std::move(shard.rows[front.at]));
    } else {
      datamodel::anything item{shard.words[front.at]};
      tree.Do_In_Order(item);
    }
    if (++front.at < length(front.shard))
      front.head = shard.heads[front.at];
    else
      fronts.erase(fronts.begin() + static_cast<std::ptrdiff_t>(first));
  }
  Clear();
}

}  // namespace qm::wordlists
