// The texts of a key-word run compared with the reference corpus on worker
// threads, ahead of their turn. A worker reads a text's saved word list,
// puts it in alphabetical order and makes the comparison's passes (the
// lookups of every word, nearly all of a run's time) with the inputs the
// run will have when the text's turn comes. The run takes the texts in
// their order on the main thread and does the rest there, as on one
// thread: the questions to the user, the key-word list, notes, plots,
// saved files and workbook rows. When the run plots its texts, the worker
// also finds the hits of the text's plot (kw_plot_ahead.h), which the
// plot takes when they answer for it. Passes made from other inputs than the
// run then has (a setting changed, the run switched to UTF-16 since) are
// made again on the main thread, so every file is the same as a one-thread
// run's.
//
// The workers look words up in the run's own reference list, under a lock
// the run takes alone only to convert that list to UTF-16.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

#include "keywords/kw_comparison.h"
#include "keywords/kw_plot_ahead.h"
#include "keywords/kw_row_index.h"
#include "platform/toolhub/records.h"
#include "wordlists/wordlist_holder.h"

namespace qm::keywords {

// Lookups halve the lists, so both must be in alphabetical ascending order.
void EnsureAlphabetical(wordlists::TQMWordList& list);

// One text of the run, read and compared ahead.
struct TKWTextAhead {
  std::string name;
  // Made on the main thread (a holder's making resets the stop level).
  std::unique_ptr<wordlists::T_WholeWordlistHolder> text;
  // The key-word list's settings and character mode as the run stands
  // when the text is asked for, and the shared settings it takes then.
  platform::QM_keywords_settings_type32 settings;
  platform::QM_keywords_settings_type32 shared;
  bool unicode = false;
  uint16_t codepage = 0;
  // The run's reference list is in UTF-16 (an earlier text was): the
  // text's list is converted and sorted again, as the run would.
  bool reference_unicode = false;
  bool read = false;      // text holds the text's list, sorted
  int32_t text_tokens = 0;  // counted before any conversion
  bool compared = false;  // passes were made from inputs, to the end
  TKWPassInputs inputs;
  TKWPasses passes;
  // How the run would read the text's source for its plot, when it plots
  // (the shared settings taken when the text is asked for); the hits
  // found with it once the text was compared.
  std::optional<TPlotReading> plot_reading;
  std::unique_ptr<TKWPlotHitsAhead> plot_hits;
  bool done = false;
};

class TKWRunAhead {
public:
  // Prepares (on the main thread) text number i of names.
  using TPrepare = std::function<void(TKWTextAhead& ahead, int32_t i)>;
  // Sets the settings a text gets from the shared ones.
  using TTakeSettings = std::function<void(platform::QM_keywords_settings_type32& settings,
                                           const platform::QM_keywords_settings_type32& shared)>;

  // reference: the run's reference corpus, which the run changes (and
  // indexes anew in reference_index) only while it holds reference_lock
  // alone.
  TKWRunAhead(int32_t threads, wordlists::T_WholeWordlistHolder& reference,
              const std::unique_ptr<TKWRowIndex>& reference_index, std::shared_mutex& reference_lock, int32_t texts,
              TPrepare prepare, TTakeSettings take_settings);
  ~TKWRunAhead();
  TKWRunAhead(const TKWRunAhead&) = delete;
  TKWRunAhead& operator=(const TKWRunAhead&) = delete;

  // Waits (yielding to the message loop) for text i, asking for those
  // after it; nullptr when the stop level is raised meanwhile. A text asked
  // for before the run's reference list went over to UTF-16
  // (reference_unicode_now) is asked for again.
  std::unique_ptr<TKWTextAhead> Take(int32_t i, bool reference_unicode_now);
  // A text's list the run is done with: a worker frees it.
  void Dispose(std::unique_ptr<wordlists::T_WholeWordlistHolder> text);

private:
  void Ask(int32_t i);
  void Work();
  void ReadAndCompare(TKWTextAhead& ahead);
  // The hits of every word the passes kept of keyness 0 or more, in the
  // text the list names.
  static void FindPlotHitsOf(TKWTextAhead& ahead);

  wordlists::T_WholeWordlistHolder& fReference;
  const std::unique_ptr<TKWRowIndex>& fReferenceIndex;
  std::shared_mutex& fReferenceLock;
  int32_t fTexts;
  std::size_t fAhead;
  TPrepare fPrepare;
  TTakeSettings fTakeSettings;
  std::mutex fLock;
  std::condition_variable fWorkToDo;
  std::condition_variable fDone;
  std::deque<TKWTextAhead*> fQueue;
  std::vector<std::unique_ptr<wordlists::T_WholeWordlistHolder>> fToDispose;
  std::map<int32_t, std::unique_ptr<TKWTextAhead>> fAsked;
  int32_t fNextToAsk = 0;
  bool fStopping = false;
  std::vector<std::thread> fWorkers;
};

}  // namespace qm::keywords
