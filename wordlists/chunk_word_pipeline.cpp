// The chunks of a long text found on helper threads and counted in order
// (see chunk_word_pipeline.h).
#include "wordlists/chunk_word_pipeline.h"

#include <chrono>
#include <utility>

#include "platform/rt/globals.h"
#include "platform/rt/helper_threads.h"
#include "wordlists/wordlist_tree.h"

namespace qm::wordlists {

namespace {

// How often a thread that waits for a chunk's words yields to the message
// loop.
constexpr auto kYieldEvery = std::chrono::milliseconds(20);

}  // namespace

TChunkWordPipeline::TChunkWordPipeline(const TWordlistTree& tree, std::size_t depth)
    : fTree(tree), fDepth(std::max<std::size_t>(depth, 1)) {}

TChunkWordPipeline::~TChunkWordPipeline() {
  std::unique_lock<std::mutex> lock(fLock);
  for (const std::unique_ptr<TChunk>& chunk : fWaiting) fFound.wait(lock, [&chunk] { return chunk->found; });
}

void TChunkWordPipeline::Add(textinput::TChunkText& chunk, const textinput::TTagsFoundArray& tags_found) {
  std::unique_ptr<TChunk> taken;
  if (fSpare.empty()) {
    taken = std::make_unique<TChunk>();
  } else {
    taken = std::move(fSpare.front());
    fSpare.pop_front();
  }
  taken->unicode = taken->text.unicode = chunk.unicode;
  taken->text.text8.swap(chunk.text8);
  taken->text.text16.swap(chunk.text16);
  taken->text.kinds.swap(chunk.kinds);
  {
    // The reading goes on in the buffers of a chunk already found.
    std::lock_guard<std::mutex> guard(fLock);
    if (!fSpareTexts.empty()) {
      textinput::TChunkText& spare = fSpareTexts.back();
      chunk.text8.swap(spare.text8);
      chunk.text16.swap(spare.text16);
      chunk.kinds.swap(spare.kinds);
      fSpareTexts.pop_back();
    }
  }
  taken->tags_found = tags_found;
  taken->found = false;
  taken->error = nullptr;
  TChunk& handed = *taken;
  fWaiting.push_back(std::move(taken));
  platform::RunOnHelper([this, &handed] { Find(handed); });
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
  fFound.notify_all();
}

void TChunkWordPipeline::CountFound(bool all, const std::function<void(TChunk&)>& count) {
  while (!fWaiting.empty()) {
    {
      std::unique_lock<std::mutex> lock(fLock);
      TChunk& oldest = *fWaiting.front();
      if (!oldest.found && !all && fWaiting.size() < fDepth) return;
      while (!oldest.found) {
        fFound.wait_for(lock, kYieldEvery);
        lock.unlock();
        platform::MyYieldProcess();
        lock.lock();
      }
    }
    fSpare.push_back(std::move(fWaiting.front()));
    fWaiting.pop_front();
    TChunk& chunk = *fSpare.back();
    if (chunk.error) std::rethrow_exception(chunk.error);
    count(chunk);
  }
}

}  // namespace qm::wordlists
