// Reading the texts of a word-list run on worker threads. Each text is
// read alone into a tree (and a holder) of its own, ahead of its turn; the
// run then takes the readings in the texts' order, makes the statistics
// steps the text made and hands its words to a TWordTally, whose shards
// the same workers count, so that every list and file is the same as a run
// on one thread. Only the main thread yields to the message loop, shows
// progress and touches the run's lists.
//
// A reading is made under the run's character mode at the time it was
// asked for; when an earlier text switched the run to Unicode since, the
// reading is asked for again (Take returns nullptr when it cannot be used
// and the caller reads the text itself).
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

#include "textinput/chosen_file_records.h"
#include "textinput/buffer_records.h"
#include "textinput/reading_settings.h"
#include "wordlists/wordlist_tree.h"

namespace qm::wordlists {

class T_WholeWordlistHolder;

// One text read alone.
struct TTextReading {
  int32_t c = 0;  // 0-based number of the text
  bool unicode_at_start = false;  // the run's character mode it was read in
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
};

class TTextReadingPool {
public:
  // How often the main thread, while it waits for the workers, yields to
  // the message loop.
  static constexpr auto kYieldEvery = std::chrono::milliseconds(20);

  // make_reading prepares (on the main thread) the reading of text c, in a
  // reading that may have served an earlier text; read does it (on a
  // worker).
  using TMakeReading = std::function<void(TTextReading& reading, int32_t c)>;
  using TRead = std::function<void(TTextReading&)>;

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
  // reading back.
  void Recycle(std::unique_ptr<TTextReading> reading);
  // Runs task on a worker, before any text waits to be read there. Tasks
  // still waiting when the pool ends are run before its workers stop.
  void Run(std::function<void()> task);

  // Threads a run of `texts` texts may use: `threads` when above 0, else
  // the ReadingThreads setting when above 0, else one per core; never more
  // than $QM_THREADS when it is set, nor more than the cores or the texts.
  static int32_t ThreadsFor(int32_t threads, int32_t texts);

private:
  void Ask(int32_t c);
  void Work();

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
  std::vector<std::unique_ptr<TTextReading>> fSpare;  // under fLock
  int32_t fNextToAsk = 0;
  bool fStopping = false;
  std::vector<std::thread> fWorkers;
};

}  // namespace qm::wordlists
