// TWordTally: the words of a word-list run's texts, counted on the worker
// threads that read them. The texts are handed over in their order, each
// read alone into a tree of its own (a TTextReading); their words are
// split by key into shards, and each shard counts the texts it is given
// one after another on whichever worker of the pool is free. So the shards
// of one text, and different texts in different shards, are counted at
// once, while the main thread goes on to the next text.
//
// A word's frequency and number of texts do not depend on the order its
// texts are counted in, and each shard keeps the texts' order besides:
// poured into the run's tree, the tally leaves it holding what it would
// hold had it counted every text itself. Only the main thread hands texts
// over and pours.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "wordlists/record_key_index.h"
#include "wordlists/record_store.h"
#include "wordlists/text_reading_pool.h"
#include "wordlists/wordlist_entry.h"
#include "wordlists/wordlist_tree.h"

namespace qm::wordlists {

class TWordTally {
public:
  TWordTally(TTextReadingPool& pool, int32_t shards);
  // Waits for the shards still counting.
  ~TWordTally();
  TWordTally(const TWordTally&) = delete;
  TWordTally& operator=(const TWordTally&) = delete;

  int32_t Shards() const { return static_cast<int32_t>(fShards.size()); }
  // Counts the words of reading (split by shard: see TTextReading) as
  // those of text n, last seen at `running` running words of the run. The
  // words a tally holds are all of one width, that of the run's tree they
  // go into. The reading goes back to the pool once every shard has
  // counted it; one read into a worker's tree at once, its words staying
  // there until AddWorkerTrees.
  void Add(std::unique_ptr<TTextReading> reading, int32_t n, int32_t running);
  // Counts in every word of the workers' trees, which hold texts of their
  // own (and none of the tally's), of the tally's width. The tally keeps
  // the trees' records where they are: the trees must outlive its walk or
  // pouring.
  void AddWorkerTrees(std::vector<TWorkerTree>& trees);
  // Distinct words counted so far. The shards count behind the texts
  // handed over, and the words of the workers' trees are known only once
  // they are added up (the largest tree's words stand for them until
  // then), so this is a figure for progress.
  int32_t DistinctWords() const { return fDistinct.load(std::memory_order_relaxed) + fWordsInWorkerTrees; }
  // Waits for the shards (the main thread yielding meanwhile), then counts
  // every word into tree, which takes the records; the tally is left
  // empty.
  void PourInto(TWordlistTree& tree);
  // Walks every word the tally holds, in key order, to tree's rows
  // (Do_In_Order), for a tree that holds no words of its own: the shards
  // sort their words at once on the workers and the walk merges them,
  // instead of the tree taking and sorting every word first. The tally is
  // left empty.
  void WalkInKeyOrder(TWordlistTree& tree);

private:
  struct TText {
    std::unique_ptr<TTextReading> reading;
    int32_t n = 0;
    int32_t running = 0;
    std::atomic<int32_t> shards_left{0};
  };
  struct TShard {
    std::mutex lock;
    std::deque<std::shared_ptr<TText>> waiting;  // under lock
    bool counting = false;                       // under lock
    // Touched only by the worker counting the shard, or by the main
    // thread while no shard counts.
    TRecordStore<TWordlistNodeRec> records;  // the words taken from readings
    // Every word of the shard, in records or in a worker's tree; in key
    // order once the tally is walked, with the rows of the words within
    // the limits, in the same order.
    std::vector<TWordlistNodeRec*> words;
    // Once the tally is walked, the key-order heads of the words (or of the
    // rows, when the shard made them), in their order.
    std::vector<TKeyOrderHead> heads;
    TRecordKeyIndex index;
    std::string scratch;
    std::vector<std::unique_ptr<TWordlistEntry>> rows;
  };

  // On a worker: counts the texts waiting in shard s, in their order.
  void CountShard(TShard& shard, std::size_t s);
  // Counts in a record of counts made elsewhere; a word new to the shard
  // is taken into its records, or, unless take, kept where it is.
  void Count(TShard& shard, TWordlistNodeRec& rec, bool take);
  // Runs work(0) .. work(tasks - 1) at once, on the workers, and waits for
  // them; or work on every shard.
  void OnWorkers(std::size_t tasks, const std::function<void(std::size_t)>& work);
  void OnEveryShard(const std::function<void(TShard&, std::size_t)>& work);
  void WaitForShards(bool yielding);
  void Clear();

  TTextReadingPool& fPool;
  std::vector<std::unique_ptr<TShard>> fShards;
  std::atomic<int32_t> fDistinct{0};
  int32_t fWordsInWorkerTrees = 0;  // main thread only
  std::mutex fIdleLock;
  std::condition_variable fIdle;
  int32_t fTasksRunning = 0;  // shards counting and other work, under fIdleLock
};

}  // namespace qm::wordlists
