// Reading the texts of a word-list run on worker threads. Each text is
// read alone, ahead of its turn, into a tree (and a holder) of its own or
// its worker's tree (see below); the run then takes the readings in the
// texts' order, makes the statistics steps the text made and hands its
// words to a TWordTally, whose shards the same workers count, so that
// every list and file is the same as a run on one thread. Only the main
// thread yields to the message loop, shows progress and touches the run's
// lists.
//
// A reading is made under the run's character mode at the time it was
// asked for; when an earlier text switched the run to Unicode since, the
// reading is asked for again (Take returns nullptr when it cannot be used
// and the caller reads the text itself).
//
// In a run that makes one list of all its texts, a worker counts the texts
// it reads into a tree of its own (a TWorkerTree), one after another, so
// that a word becomes a record once per worker instead of once per text;
// the run adds the workers' trees up at its end. A text the run does not
// count in after all (read in the wrong character mode, read with an
// error, or read ahead of a stop) is taken back out of its worker's tree.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/toolhub/records.h"
#include "textinput/buffer_records.h"
#include "textinput/chosen_file_records.h"
#include "textinput/reading_settings.h"
#include "wordlists/wordlist_settings.h"
#include "wordlists/wordlist_tree.h"

namespace qm::wordlists {

class T_WholeWordlistHolder;

// One text read alone.
struct TTextReading {
  int32_t c = 0;  // 0-based number of the text
  bool unicode_at_start = false;  // the run's character mode it was read in
  // The run's settings when the text was asked for, which it is read with.
  platform::textsett_rec32 text_settings;
  TWordlistSettingsRec wordlist_settings;
  // A holder and tree of the reading's own, for a text that goes into no
  // worker's tree (each text of a batch, a text asked for again); made
  // only for those.
  std::unique_ptr<T_WholeWordlistHolder> holder;
  std::unique_ptr<TWordlistTree> tree;
  std::vector<TWordlistTree::TOverallStep> steps;
  textinput::TChosenFileDetailsFullRec d;
  textinput::TReadingSettings settings;
  bool precomposed = false;
  bool done = false;
  bool ok = false;  // read and usable; otherwise the run reads it itself
  textinput::TFileHandledRec info;
  bool tag_handler_unicode = false;
  int32_t header_cuts = 0;
  // The tree's counted words by the tally shard they belong to (as many
  // lists as shards), split on the worker that read the text.
  std::vector<std::vector<TWordlistNodeRec*>> by_shard;
  // Counted into the worker's own tree instead: the words the text added
  // to it, and whether the run counted the text in (else the words are
  // taken back out).
  bool in_worker_tree = false;
  std::vector<TWordOfText> words_of_text;
  bool counted_in = false;
  int32_t worker_tree_words = 0;  // the words the worker's tree held after the text
  // What the text did to the tree it was read into, for the run to do the
  // same: its statistics and counters, its words' character mode, the
  // reader's switch of the run to Unicode and the running words.
  datamodel::one_text_stats_rec text_stats;
  TWLTree_rec text_counters;
  bool has_defined_tags = false;
  bool read_in_unicode = false;
  bool must_use_unicode = false;
  int32_t running_words = 0;

  // Counted into a worker's tree and not counted in by the run.
  bool ToTakeBack() const { return in_worker_tree && !counted_in; }
};

// A worker's own tree (with the holder it counts for): the texts the
// worker reads go into it one after another, each after the last it holds.
struct TWorkerTree {
  std::unique_ptr<T_WholeWordlistHolder> holder;
  std::unique_ptr<TWordlistTree> tree;
  int32_t last_text = 0;  // 1-based number of the last text counted in
  // The words the tree is made ready for before its first text, on its
  // worker, whose part of the heap then holds them.
  std::size_t words_expected = 0;
};

class TTextReadingPool {
public:
  // How often the main thread, while it waits for the workers, yields to
  // the message loop.
  static constexpr auto kYieldEvery = std::chrono::milliseconds(20);

  // make_reading prepares (on the main thread) the reading of text c, in a
  // reading that may have served an earlier text; read does it (on worker
  // number `worker`, from 0).
  using TMakeReading = std::function<void(TTextReading& reading, int32_t c)>;
  using TRead = std::function<void(TTextReading&, int32_t worker)>;

  TTextReadingPool(int32_t threads, int32_t texts, TMakeReading make_reading, TRead read);
  ~TTextReadingPool();
  TTextReadingPool(const TTextReadingPool&) = delete;
  TTextReadingPool& operator=(const TTextReadingPool&) = delete;

  // Waits (yielding to the message loop) for the reading of text c, made
  // in character mode unicode_now; nullptr when the stop level is raised.
  // Texts after c are asked for ahead.
  std::unique_ptr<TTextReading> Take(int32_t c, bool unicode_now);
  // A reading counted in serves a later text: its holder and tree are made
  // once per reading kept ahead, not once per text. Any thread may give a
  // reading back. One whose words are to be taken back out of a worker's
  // tree is set aside until the run ends.
  void Recycle(std::unique_ptr<TTextReading> reading);
  // Starts no more readings and waits for those being made; tasks still
  // run. Then every reading the pool holds may be visited.
  void StopReading();
  void ForEachReading(const std::function<void(TTextReading&)>& visit);
  // Runs task on a worker, before any text waits to be read there. Tasks
  // still waiting when the pool ends are run before its workers stop.
  void Run(std::function<void()> task);

  // Threads a run of `texts` texts may use: `threads` when above 0, else
  // the ReadingThreads setting when above 0, else one per core; never more
  // than $QM_THREADS when it is set, nor more than the cores or the texts.
  static int32_t ThreadsFor(int32_t threads, int32_t texts);

private:
  void Ask(int32_t c);
  void Work(int32_t worker);

  int32_t fTexts;
  std::size_t fAhead;
  TMakeReading fMakeReading;
  TRead fRead;
  std::mutex fLock;
  std::condition_variable fWorkToDo;
  std::condition_variable fReadingDone;
  std::deque<TTextReading*> fQueue;
  std::deque<std::function<void()>> fTasks;
  std::map<int32_t, std::unique_ptr<TTextReading>> fReadings;
  std::vector<std::unique_ptr<TTextReading>> fSpare;     // under fLock
  std::vector<std::unique_ptr<TTextReading>> fSetAside;  // under fLock
  int32_t fNextToAsk = 0;
  int32_t fReadingNow = 0;  // readings being made, under fLock
  bool fReadingStopped = false;
  bool fStopping = false;
  std::vector<std::thread> fWorkers;
};

}  // namespace qm::wordlists
