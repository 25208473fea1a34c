// The chunks of a long text read on one thread, found on helpers and
// counted in order on another (see chunk_word_pipeline.h).
#include "wordlists/chunk_word_pipeline.h"

#include <algorithm>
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

TChunkWordPipeline::TChunkWordPipeline(TWordlistTree& tree, std::size_t depth, std::size_t parts_on_helpers)
    : fTree(tree),
      fDepth(std::max<std::size_t>(depth, 1)),
      fPartsOnHelpers(parts_on_helpers),
      fRecordsAhead(parts_on_helpers > 0 && tree.MayFindRecordsAhead()),
      fTreeUnicode(tree.IsUnicode()) {}

TChunkWordPipeline::~TChunkWordPipeline() {
  std::unique_lock<std::mutex> lock(fLock);
  fChanged.wait(lock, [this] { return fFinding == 0 && !fFindingRecords; });
}

bool TChunkWordPipeline::Add(textinput::TChunkText& chunk, const textinput::TTagsFoundArray& tags_found) {
  const int32_t characters = chunk.Count();
  // The reading thread finding the words itself gains nothing by parts.
  const std::vector<int32_t> places =
      fPartsOnHelpers > 1 ? PlacesToPart(chunk.kinds, characters, static_cast<int32_t>(fPartsOnHelpers))
                          : std::vector<int32_t>();
  const std::size_t count = places.size() + 1;
  std::vector<std::unique_ptr<TChunk>> taken(count);
  {
    std::unique_lock<std::mutex> lock(fLock);
    fChanged.wait(lock, [this] { return fGivenUp || fChunksWaiting < fDepth; });
    if (fGivenUp) return false;
    for (std::size_t i = 0; i < count && !fSpare.empty(); ++i) {
      taken[i] = std::move(fSpare.back());
      fSpare.pop_back();
    }
  }
  std::vector<TChunk*> parts(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (!taken[i]) taken[i] = NewPart(chunk, count);
    TChunk& part = *(parts[i] = taken[i].get());
    part.unicode = chunk.unicode;
    part.first = parts[0];
    part.from = i == 0 ? 0 : places[i - 1];
    part.to = i + 1 < count ? places[i] : characters;
    part.last = i + 1 == count;
    part.tags_found = tags_found;
    part.to_unicode_first = false;
    part.found = false;
    part.error = nullptr;
    part.parts.clear();
    part.records_done = false;
  }
  TChunk& first = *parts[0];
  first.parts = parts;
  first.text.unicode = chunk.unicode;
  SwapBuffers(first.text, chunk);
  first.parts_finding = static_cast<int32_t>(count);
  {
    std::lock_guard<std::mutex> guard(fLock);
    first.to_unicode_first = std::exchange(fToUnicodeNext, false);
    for (std::size_t i = 0; i < count; ++i) fWaiting.push_back(std::move(taken[i]));
    ++fChunksWaiting;
    ++fTextsHeld;
    fFinding += count;
  }
  for (std::size_t i = 0; i < count; ++i) {
    TChunk& part = *parts[i];
    if (fPartsOnHelpers > 0)
      platform::RunOnHelper([this, &part] { Find(part); });
    else
      Find(part);
  }
  // The reading goes on in the buffers of a chunk whose words are found;
  // new ones are made only while the chunk just handed over is the only
  // one being found, so two sets serve the whole text, which the reading
  // seldom waits for: the parts of a chunk are found in less time than the
  // next chunk is decoded.
  std::unique_lock<std::mutex> lock(fLock);
  fChanged.wait(lock, [this] { return !fSpareTexts.empty() || fTextsHeld < kTextsBeingFound; });
  if (!fSpareTexts.empty()) {
    SwapBuffers(chunk, fSpareTexts.back());
    fSpareTexts.pop_back();
  }
  return true;
}

std::unique_ptr<TChunkWordPipeline::TChunk> TChunkWordPipeline::NewPart(const textinput::TChunkText& chunk,
                                                                         std::size_t parts) const {
  // Made here, where the chunks' memory is, rather than on the helper
  // that happens to find its words; a part may be the whole chunk.
  auto part = std::make_unique<TChunk>();
  const auto characters = static_cast<std::size_t>(chunk.Count()) / parts + 1;
  if (chunk.unicode)
    part->words16.Reserve(characters);
  else
    part->words8.Reserve(characters);
  return part;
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

void TChunkWordPipeline::Find(TChunk& part) {
  // The first part's characters stay where they are until every part of
  // the chunk is found.
  const textinput::TChunkText& text = part.first->text;
  // Tables serve the findings at work, not the parts found: as many as
  // are found at once, where parts found wait to be counted.
  std::unique_ptr<TTables> tables;
  {
    std::lock_guard<std::mutex> guard(fLock);
    if (!fSpareTables.empty()) {
      tables = std::move(fSpareTables.back());
      fSpareTables.pop_back();
    }
  }
  try {
    if (!tables) {
      tables = std::make_unique<TTables>();
      const auto characters = static_cast<std::size_t>(part.to - part.from);
      if (part.unicode)
        tables->tables16.Reserve(characters);
      else
        tables->tables8.Reserve(characters);
    }
    if (part.unicode)
      fTree.FindChunkWords(text.text16, text.kinds, part.from, part.to, part.words16, tables->tables16);
    else
      fTree.FindChunkWords(text.text8, text.kinds, part.from, part.to, part.words8, tables->tables8);
  } catch (...) {
    part.error = std::current_exception();
  }
  std::lock_guard<std::mutex> guard(fLock);
  if (tables) fSpareTables.push_back(std::move(tables));
  TChunk& first = *part.first;
  const bool chunk_found = --first.parts_finding == 0;
  if (chunk_found) {
    fSpareTexts.push_back(std::move(first.text));
    first.text = {};
    --fTextsHeld;
  }
  part.found = true;
  --fFinding;
  FindNextRecords();
  // Nothing waits for a part but the last of its chunk: the reading waits
  // for a chunk's buffers, the count for a whole chunk found, the end for
  // every finding. Woken at each part, both threads switched in only to
  // wait again, some ten times a chunk.
  if (chunk_found || fFinding == 0) fChanged.notify_all();
}

void TChunkWordPipeline::FindNextRecords() {
  if (!fRecordsAhead || fFindingRecords) return;
  for (const std::unique_ptr<TChunk>& waiting : fWaiting) {
    TChunk& first = *waiting;
    if (first.first != &first || first.records_done) continue;
    if (first.parts_finding > 0) return;
    // Counted, this chunk changes the tree's width: its records, and those
    // of every chunk after it, are found as they are counted. So are a
    // failed chunk's, whose count ends the text.
    const bool failed = std::any_of(first.parts.begin(), first.parts.end(), [](const TChunk* p) { return p->error; });
    if (first.to_unicode_first || first.unicode != fTreeUnicode || failed) {
      fRecordsAhead = false;
      return;
    }
    fFindingRecords = true;
    platform::RunOnHelper([this, &first] { FindRecords(first); });
    return;
  }
}

void TChunkWordPipeline::FindRecords(TChunk& first) {
  std::exception_ptr error;
  try {
    for (TChunk* part : first.parts) {
      if (part->unicode)
        fTree.FindChunkRecords(part->words16, fRecordKeyScratch);
      else
        fTree.FindChunkRecords(part->words8, fRecordKeyScratch);
    }
  } catch (...) {
    error = std::current_exception();
  }
  std::lock_guard<std::mutex> guard(fLock);
  // The count meets the failure in the chunk's turn, and the tree keeps
  // the records made before it; nothing more is found ahead.
  if (error) {
    first.error = error;
    fRecordsAhead = false;
  }
  for (TChunk* part : first.parts) part->records_done = true;
  fFindingRecords = false;
  FindNextRecords();
  fChanged.notify_all();
}

void TChunkWordPipeline::CountAll(const TCount& count, const TToUnicode& to_unicode) {
  try {
    CountEach(count, to_unicode);
  } catch (...) {
    std::unique_lock<std::mutex> lock(fLock);
    fGivenUp = true;
    fRecordsAhead = false;
    fChanged.notify_all();
    fChanged.wait(lock, [this] { return !fFindingRecords; });
    // Parts still being found hold nothing made ahead.
    for (const std::unique_ptr<TChunk>& part : fWaiting)
      if (part->records_done) KeepRecordsMadeAhead(*part);
    throw;
  }
}

void TChunkWordPipeline::KeepRecordsMadeAhead(TChunk& part) {
  if (part.unicode)
    fTree.KeepRecordsMadeAhead(part.words16);
  else
    fTree.KeepRecordsMadeAhead(part.words8);
}

void TChunkWordPipeline::CountEach(const TCount& count, const TToUnicode& to_unicode) {
  for (;;) {
    std::unique_ptr<TChunk> chunk;
    bool to_unicode_last = false;
    {
      std::unique_lock<std::mutex> lock(fLock);
      // A first part waits for the chunk's other part too: counted, it
      // could be made over to the next chunk while its characters are read.
      // Its records found ahead too, when they are.
      const auto ready = [this] {
        const TChunk& front = *fWaiting.front();
        return front.found &&
               (front.first != &front || (front.parts_finding == 0 && (front.records_done || !fRecordsAhead)));
      };
      while (fWaiting.empty() ? !fClosed : !ready()) {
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
        if (chunk->last) {
          --fChunksWaiting;
          fChanged.notify_all();  // room for the reading
        }
      }
    }
    if (!chunk) {
      // A switch after the last chunk handed over still changes the tree.
      if (to_unicode_last) to_unicode();
      return;
    }
    if (chunk->error) {
      if (chunk->records_done) KeepRecordsMadeAhead(*chunk);
      std::rethrow_exception(chunk->error);
    }
    if (chunk->to_unicode_first) to_unicode();
    count(*chunk);
    std::lock_guard<std::mutex> guard(fLock);
    fSpare.push_back(std::move(chunk));
  }
}

}  // namespace qm::wordlists
