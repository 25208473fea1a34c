// The chunks of a long text read on one thread, found on helpers and
// counted in order on another (see chunk_word_pipeline.h).
#include "wordlists/chunk_word_pipeline.h"

#include <chrono>
#include <utility>

#include "platform/rt/globals.h"
#include "platform/rt/helper_threads.h"
#include "wordlists/wordlist_tree.h"

namespace qm::wordlists {

namespace {

// How often the counting thread, while it waits for a chunk, yields to the
// message loop.
constexpr auto kYieldEvery = std::chrono::milliseconds(20);
// Chunks whose characters and kinds the helpers may hold at once.
constexpr std::size_t kTextsBeingFound = 2;

void SwapBuffers(textinput::TChunkText& a, textinput::TChunkText& b) {
  a.text8.swap(b.text8);
  a.text16.swap(b.text16);
  a.kinds.swap(b.kinds);
}

}  // namespace

TChunkWordPipeline::TChunkWordPipeline(const TWordlistTree& tree, std::size_t depth, bool on_helpers)
    : fTree(tree), fDepth(std::max<std::size_t>(depth, 1)), fOnHelpers(on_helpers) {}

TChunkWordPipeline::~TChunkWordPipeline() {
  std::unique_lock<std::mutex> lock(fLock);
  fChanged.wait(lock, [this] { return fFinding == 0; });
}

bool TChunkWordPipeline::Add(textinput::TChunkText& chunk, const textinput::TTagsFoundArray& tags_found) {
  std::unique_ptr<TChunk> taken;
  {
    std::unique_lock<std::mutex> lock(fLock);
    fChanged.wait(lock, [this] { return fGivenUp || fWaiting.size() < fDepth; });
    if (fGivenUp) return false;
    if (!fSpare.empty()) {
      taken = std::move(fSpare.back());
      fSpare.pop_back();
    }
  }
  if (!taken) {
    // Made here, where the chunks' memory is, rather than on the helper
    // that happens to find its words.
    taken = std::make_unique<TChunk>();
    const auto characters = static_cast<std::size_t>(chunk.Count());
    if (chunk.unicode)
      taken->words16.Reserve(characters);
    else
      taken->words8.Reserve(characters);
  }
  taken->unicode = taken->text.unicode = chunk.unicode;
  SwapBuffers(taken->text, chunk);
  taken->tags_found = tags_found;
  taken->found = false;
  taken->error = nullptr;
  TChunk& handed = *taken;
  {
    std::lock_guard<std::mutex> guard(fLock);
    handed.to_unicode_first = std::exchange(fToUnicodeNext, false);
    fWaiting.push_back(std::move(taken));
    ++fFinding;
  }
  if (fOnHelpers)
    platform::RunOnHelper([this, &handed] { Find(handed); });
  else
    Find(handed);
  // The reading goes on in the buffers of a chunk whose words are found;
  // new ones are made only while the chunk just handed over is the only
  // one being found, so two sets serve the whole text. Finding a chunk's
  // words takes a little longer than decoding one: a third set would spare
  // the reading some waiting (a tenth of the run), for a chunk's
  // characters and kinds more (6 MB at the default chunk).
  std::unique_lock<std::mutex> lock(fLock);
  fChanged.wait(lock, [this] { return !fSpareTexts.empty() || fFinding < kTextsBeingFound; });
  if (!fSpareTexts.empty()) {
    SwapBuffers(chunk, fSpareTexts.back());
    fSpareTexts.pop_back();
  }
  return true;
}

void TChunkWordPipeline::ToUnicodeBeforeNext() {
  std::lock_guard<std::mutex> guard(fLock);
  fToUnicodeNext = true;
}

void TChunkWordPipeline::Close() {
  std::lock_guard<std::mutex> guard(fLock);
  fClosed = true;
  fChanged.notify_all();
}

void TChunkWordPipeline::Find(TChunk& chunk) {
  try {
    if (chunk.unicode)
      fTree.FindChunkWords(chunk.text.text16, chunk.text.kinds, chunk.words16);
    else
      fTree.FindChunkWords(chunk.text.text8, chunk.text.kinds, chunk.words8);
  } catch (...) {
    chunk.error = std::current_exception();
  }
  std::lock_guard<std::mutex> guard(fLock);
  fSpareTexts.push_back(std::move(chunk.text));
  chunk.text = {};
  chunk.found = true;
  --fFinding;
  fChanged.notify_all();
}

void TChunkWordPipeline::CountAll(const TCount& count, const TToUnicode& to_unicode) {
  try {
    CountEach(count, to_unicode);
  } catch (...) {
    std::lock_guard<std::mutex> guard(fLock);
    fGivenUp = true;
    fChanged.notify_all();
    throw;
  }
}

void TChunkWordPipeline::CountEach(const TCount& count, const TToUnicode& to_unicode) {
  for (;;) {
    std::unique_ptr<TChunk> chunk;
    bool to_unicode_last = false;
    {
      std::unique_lock<std::mutex> lock(fLock);
      while (fWaiting.empty() ? !fClosed : !fWaiting.front()->found) {
        fChanged.wait_for(lock, kYieldEvery);
        lock.unlock();
        platform::MyYieldProcess();
        lock.lock();
      }
      if (fWaiting.empty()) {
        to_unicode_last = std::exchange(fToUnicodeNext, false);
      } else {
        chunk = std::move(fWaiting.front());
        fWaiting.pop_front();
        fChanged.notify_all();  // room for the reading
      }
    }
    if (!chunk) {
      // A switch after the last chunk handed over still changes the tree.
      if (to_unicode_last) to_unicode();
      return;
    }
    if (chunk->error) std::rethrow_exception(chunk->error);
    if (chunk->to_unicode_first) to_unicode();
    count(*chunk);
    std::lock_guard<std::mutex> guard(fLock);
    fSpare.push_back(std::move(chunk));
  }
}

}  // namespace qm::wordlists
