// Texts of a key-word run read and compared on worker threads (see
// kw_run_ahead.h).
#include "keywords/kw_run_ahead.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "platform/rt/globals.h"
#include "platform/rt/types.h"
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

TKWRunAhead::TKWRunAhead(std::vector<std::unique_ptr<wordlists::T_WholeWordlistHolder>> references,
                         std::string reference_name, int32_t texts, TPrepare prepare, TTakeSettings take_settings)
    : fReferences(std::move(references)),
      fReferenceRead(fReferences.size(), 0),
      fReferenceName(std::move(reference_name)),
      fTexts(texts),
      fAhead(fReferences.size() * kTextsAheadPerThread),
      fPrepare(std::move(prepare)),
      fTakeSettings(std::move(take_settings)) {
  for (std::size_t i = 0; i < fReferences.size(); ++i) fWorkers.emplace_back([this, i] { Work(i); });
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

std::unique_ptr<TKWTextAhead> TKWRunAhead::Take(int32_t i) {
  fNextToAsk = std::max(fNextToAsk, i);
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
  return taken;
}

void TKWRunAhead::Work(std::size_t worker) {
  platform::MarkWorkerThread();
  for (;;) {
    TKWTextAhead* ahead = nullptr;
    {
      std::unique_lock<std::mutex> lock(fLock);
      fWorkToDo.wait(lock, [this] { return fStopping || !fQueue.empty(); });
      if (fStopping) return;
      ahead = fQueue.front();
      fQueue.pop_front();
    }
    // Whatever fails here is done again, and reported, on the main thread.
    try {
      ReadAndCompare(*ahead, worker);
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

void TKWRunAhead::ReadAndCompare(TKWTextAhead& ahead, std::size_t worker) {
  wordlists::T_WholeWordlistHolder& text = *ahead.text;
  if (!text.ReadWholeFromFile(ahead.name, platform::tool_type::WordListTool)) return;
  EnsureAlphabetical(text.Words());
  ahead.text_tokens = wordlists::RunningWordsCounted(text.Words(), text.Stats());
  ahead.read = true;
  wordlists::T_WholeWordlistHolder& reference = *fReferences[worker];
  if (fReferenceRead[worker] == 0) {
    const bool read = reference.ReadWholeFromFile(fReferenceName, platform::tool_type::WordListTool);
    if (read) EnsureAlphabetical(reference.Words());
    fReferenceRead[worker] = read ? 1 : -1;
  }
  if (fReferenceRead[worker] != 1) return;
  // The conversions the run made to the reference, and makes to each
  // 8-bit text after that. A UTF-16 text that would convert the reference
  // changes the run: the main thread compares it.
  wordlists::TQMWordList& words = text.Words();
  if (ahead.reference_unicode && !reference.Words().OperatingInUnicode()) {
    reference.Words().ConvertToUnicode();
    reference.Words().DoAlphabeticalAscendingSort();
  }
  if (words.OperatingInUnicode() != reference.Words().OperatingInUnicode()) {
    if (words.OperatingInUnicode()) return;
    words.ConvertToUnicode();
    words.DoAlphabeticalAscendingSort();
  }
  platform::QM_keywords_settings_type32& settings = ahead.settings;
  settings.SetTextTokens(ahead.text_tokens);
  fTakeSettings(settings, ahead.shared);
  const TKWSide text_side{&text.Words(), text.Stats().Count()};
  const TKWSide reference_side{&reference.Words(), reference.Stats().Count()};
  ahead.inputs = TKWComparison::InputsFrom(settings, ahead.unicode, ahead.codepage, text_side, reference_side);
  ahead.passes = TKWComparison::Passes(ahead.inputs, text_side, reference_side);
  ahead.compared = ahead.passes.complete;
}

}  // namespace qm::keywords
