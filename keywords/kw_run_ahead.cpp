// Texts of a key-word run read and compared on worker threads (see
// kw_run_ahead.h).
#include "keywords/kw_run_ahead.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <utility>

#include "datamodel/list_object.h"
#include "platform/rt/globals.h"
#include "platform/rt/types.h"
#include "platform/rt/utf.h"
#include "wordlists/wordlist.h"

namespace qm::keywords {

namespace {

// Texts kept ahead of the one whose turn it is, per thread.
constexpr std::size_t kTextsAheadPerThread = 3;
constexpr auto kYieldEvery = std::chrono::milliseconds(20);
// Word lists up to this version that carry affixes were sorted without
// them and must be sorted again.
constexpr int32_t kLastVersionSortedWithoutAffixes = 10;

}  // namespace

void EnsureAlphabetical(wordlists::TQMWordList& list) {
  const bool ordered = list.CurrentSortAt(0) == wordlists::wordlist_alphabetical && list.GetASortAscends(0) &&
                       !(list.VersionNumber() <= kLastVersionSortedWithoutAffixes &&
                         list.StoredListInfo.data.has_affixes);
  if (!ordered) list.DoAlphabeticalAscendingSort();
}

TKWRunAhead::TKWRunAhead(int32_t threads, wordlists::T_WholeWordlistHolder& reference,
                         const std::unique_ptr<TKWRowIndex>& reference_index, std::shared_mutex& reference_lock,
                         int32_t texts, TPrepare prepare, TTakeSettings take_settings)
    : fReference(reference),
      fReferenceIndex(reference_index),
      fReferenceLock(reference_lock),
      fTexts(texts),
      fAhead(static_cast<std::size_t>(threads) * kTextsAheadPerThread),
      fPrepare(std::move(prepare)),
      fTakeSettings(std::move(take_settings)) {
  for (int32_t i = 0; i < threads; ++i) fWorkers.emplace_back([this] { Work(); });
}

TKWRunAhead::~TKWRunAhead() {
  {
    std::lock_guard<std::mutex> guard(fLock);
    fStopping = true;
    fQueue.clear();
  }
  fWorkToDo.notify_all();
  for (std::thread& t : fWorkers) t.join();
}

void TKWRunAhead::Ask(int32_t i) {
  auto ahead = std::make_unique<TKWTextAhead>();
  fPrepare(*ahead, i);
  std::lock_guard<std::mutex> guard(fLock);
  fQueue.push_back(ahead.get());
  fAsked[i] = std::move(ahead);
  fWorkToDo.notify_one();
}

std::unique_ptr<TKWTextAhead> TKWRunAhead::Take(int32_t i, bool reference_unicode_now) {
  fNextToAsk = std::max(fNextToAsk, i);
  for (;;) {
    while (fNextToAsk < fTexts && static_cast<std::size_t>(fNextToAsk - i) < fAhead) Ask(fNextToAsk++);
    std::unique_lock<std::mutex> lock(fLock);
    TKWTextAhead* ahead = fAsked.at(i).get();
    while (!ahead->done && platform::panic_mode == 0) {
      fDone.wait_for(lock, kYieldEvery);
      lock.unlock();
      platform::MyYieldProcess();
      lock.lock();
    }
    if (!ahead->done) return nullptr;
    std::unique_ptr<TKWTextAhead> taken = std::move(fAsked.at(i));
    fAsked.erase(i);
    // Texts asked for before the run went over to UTF-16, from the next
    // on, are compared again on the workers rather than on the main
    // thread; the one whose turn it is goes as it is.
    for (auto& [later, stale] : fAsked)
      if (stale->done && stale->reference_unicode != reference_unicode_now) {
        const std::unique_ptr<TKWTextAhead> old = std::exchange(stale, std::make_unique<TKWTextAhead>());
        fPrepare(*stale, later);
        fQueue.push_back(stale.get());
        fWorkToDo.notify_one();
      }
    return taken;
  }
}

void TKWRunAhead::Dispose(std::unique_ptr<wordlists::T_WholeWordlistHolder> text) {
  {
    std::lock_guard<std::mutex> guard(fLock);
    fToDispose.push_back(std::move(text));
  }
  fWorkToDo.notify_one();
}

void TKWRunAhead::Work() {
  platform::MarkWorkerThread();
  for (;;) {
    TKWTextAhead* ahead = nullptr;
    std::vector<std::unique_ptr<wordlists::T_WholeWordlistHolder>> to_free;
    {
      std::unique_lock<std::mutex> lock(fLock);
      fWorkToDo.wait(lock, [this] { return fStopping || !fQueue.empty() || !fToDispose.empty(); });
      if (fStopping) break;
      if (!fToDispose.empty()) {
        to_free.swap(fToDispose);
      } else {
        ahead = fQueue.front();
        fQueue.pop_front();
      }
    }
    if (!ahead) continue;  // to_free goes here, off the main thread
    // Whatever fails here is done again, and reported, on the main thread.
    try {
      ReadAndCompare(*ahead);
    } catch (const std::exception&) {
      ahead->compared = false;
    }
    {
      std::lock_guard<std::mutex> guard(fLock);
      ahead->done = true;
    }
    fDone.notify_all();
  }
}

void TKWRunAhead::ReadAndCompare(TKWTextAhead& ahead) {
  wordlists::T_WholeWordlistHolder& text = *ahead.text;
  if (!text.ReadWholeFromFile(ahead.name, platform::tool_type::WordListTool)) return;
  EnsureAlphabetical(text.Words());
  ahead.text_tokens = wordlists::RunningWordsCounted(text.Words(), text.Stats());
  ahead.read = true;
  const std::shared_lock<std::shared_mutex> reading(fReferenceLock);
  wordlists::TQMWordList& reference = fReference.Words();
  // Made for the reference as it was when the text was asked for; a UTF-16
  // text that would convert the reference changes the run: the main
  // thread compares it.
  wordlists::TQMWordList& words = text.Words();
  if (reference.OperatingInUnicode() != ahead.reference_unicode) return;
  if (words.OperatingInUnicode() != reference.OperatingInUnicode()) {
    if (words.OperatingInUnicode()) return;
    // What the run does to each 8-bit text once the reference is in UTF-16.
    words.ConvertToUnicode();
    words.DoAlphabeticalAscendingSort();
  }
  platform::QM_keywords_settings_type32& settings = ahead.settings;
  settings.SetTextTokens(ahead.text_tokens);
  fTakeSettings(settings, ahead.shared);
  const TKWSide text_side{&words, text.Stats().Count()};
  const TKWSide reference_side{&reference, fReference.Stats().Count(), fReferenceIndex.get()};
  ahead.inputs = TKWComparison::InputsFrom(settings, ahead.unicode, ahead.codepage, text_side, reference_side);
  ahead.passes = TKWComparison::Passes(ahead.inputs, text_side, reference_side);
  ahead.compared = ahead.passes.complete;
  // A list of several texts has no plot: they are no one source text.
  if (ahead.compared && ahead.plot_reading && text.Stats().Count() == 1) {
    ahead.plot_reading->SetText(platform::FileNameToUtf8(text.Stats().FullFileName(0)));
    ahead.plot_reading->SetTextSettings(text.TextSettings());
    FindPlotHitsOf(ahead);
  }
}

void TKWRunAhead::FindPlotHitsOf(TKWTextAhead& ahead) {
  std::vector<std::u16string> words;
  for (const TKeyword_entry_rec& kept : ahead.passes.kept) {
    if (kept.keyness < 0.0f) continue;
    words.push_back(datamodel::TQMBaseListObject::DataPointerToString(kept.word, ahead.codepage));
  }
  // A plot the worker could not find is found on the main thread, which
  // says why it fails.
  try {
    if (!words.empty()) ahead.plot_hits = FindPlotHitsAhead(words, *ahead.plot_reading);
  } catch (const std::exception&) {
    ahead.plot_hits.reset();
  }
}

}  // namespace qm::keywords
