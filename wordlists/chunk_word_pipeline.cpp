// The chunks of a long text read on one thread, found on helpers and
// counted in order on another (see chunk_word_pipeline.h).
#include "wordlists/chunk_word_pipeline.h"

#include <algorithm>
#include <chrono>
#include <shared_mutex>
#include <utility>

#include "platform/rt/globals.h"
#include "platform/rt/helper_threads.h"
#include "wordlists/wordlist_tree.h"

namespace qm::wordlists {

namespace {

// How often the counting thread, while it waits for a chunk, yields to the
// message loop.
constexpr auto kYieldEvery = std::chrono::milliseconds(20);
// Chunks whose characters and kinds the helpers may hold at once. With
// two, the helpers found one chunk while the reading decoded the next, and
// once it was found waited, some a tenth of the time all of them: a
// chunk's parts take longer to find than the reading takes to decode it.
constexpr std::size_t kTextsBeingFound = 3;

void SwapBuffers(textinput::TChunkText& a, textinput::TChunkText& b) {
  a.text8.swap(b.text8);
  a.text16.swap(b.text16);
  a.kinds.swap(b.kinds);
}

}  // namespace

TChunkWordPipeline::TChunkWordPipeline(TWordlistTree& tree, std::size_t depth, std::size_t parts_on_helpers,
                                       TLateStages late_stages)
    : fTree(tree),
      fDepth(std::max<std::size_t>(depth, 1)),
      fPartsOnHelpers(parts_on_helpers),
      fLateStages(std::move(late_stages)),
      fRecordsAhead(parts_on_helpers > 0 && tree.MayFindRecordsAhead()),
      fTreeUnicode(tree.IsUnicode()) {}

TChunkWordPipeline::~TChunkWordPipeline() {
  std::unique_lock<std::mutex> lock(fLock);
  fChanged.wait(lock, [this] { return fFinding == 0 && !fFindingRecords && fRecordTasks == 0; });
}

bool TChunkWordPipeline::Add(textinput::TChunkText& chunk, const textinput::TTagsFoundArray& tags_found,
                             bool late_stages_left) {
  const int32_t characters = chunk.Count();
  const auto most_parts = static_cast<int32_t>(fPartsOnHelpers);
  // The reading thread finding the words itself gains nothing by parts.
  const std::vector<int32_t> places =
      most_parts > 1 ? PlacesToPart(chunk.kinds, characters, most_parts,
                                    [&](int32_t place) {
                                      return !late_stages_left || fLateStages.may_part_before(chunk, place);
                                    })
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
    part.late_stages = late_stages_left;
    part.first = parts[0];
    part.from = i == 0 ? 0 : places[i - 1];
    part.to = i + 1 < count ? places[i] : characters;
    part.last = i + 1 == count;
    part.tags_found = tags_found;
    part.to_unicode_first = false;
    part.found = false;
    part.error = nullptr;
    part.records_done = false;
  }
  TChunk& first = *parts[0];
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
  if (fPartsOnHelpers > 0) {
    std::vector<std::function<void()>> finds;
    finds.reserve(parts.size());
    for (TChunk* part : parts) finds.emplace_back([this, part] { Find(*part); });
    platform::RunOnHelpers(std::move(finds));
  } else {
    for (TChunk* part : parts) Find(*part);
  }
  // The reading goes on in the buffers of a chunk whose words are found;
  // new ones are made only while fewer chunks than kTextsBeingFound are
  // being found, so that many sets and one more serve the whole text.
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
  // the chunk is found; each part's late stages change its own alone.
  textinput::TChunkText& text = part.first->text;
  // Tables serve the findings at work, not the parts found: as many as
  // are found at once, where parts found wait to be counted.
  std::unique_ptr<TTables> tables;
  bool look_up_records = false;
  {
    std::lock_guard<std::mutex> guard(fLock);
    look_up_records = fRecordsAhead && part.unicode == fTreeUnicode;
    if (!fSpareTables.empty()) {
      tables = std::move(fSpareTables.back());
      fSpareTables.pop_back();
    }
  }
  try {
    // Run here, they find the part's characters in this core's cache.
    if (part.late_stages) fLateStages.run(text, part.from, part.to);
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
    // The records of the words known to the tree are looked up here, on
    // all the helpers at once: looked up one part after another, they held
    // the count up a third of the time.
    if (look_up_records) {
      std::shared_lock<platform::TWriterFirstLock> reading(fIndexLock);
      if (part.unicode)
        fTree.LookUpChunkRecords(part.words16, tables->tables16.key_scratch);
      else
        fTree.LookUpChunkRecords(part.words8, tables->tables8.key_scratch);
    }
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
    // Counted already, the first part held the characters for the others.
    const auto held = std::find_if(fHolding.begin(), fHolding.end(),
                                   [&first](const std::unique_ptr<TChunk>& p) { return p.get() == &first; });
    if (held != fHolding.end()) {
      fSpare.push_back(std::move(*held));
      fHolding.erase(held);
    }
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
  if (fRecordTasks > 0 || NextRecordParts().empty()) return;
  ++fRecordTasks;
  // Before the parts waiting: the count waits for them in order.
  platform::RunOnHelperBeforeOthers([this] {
    std::unique_lock<std::mutex> lock(fLock);
    for (std::vector<TChunk*> parts; !(parts = NextRecordParts()).empty();) FindRecords(parts, lock);
    --fRecordTasks;
    fChanged.notify_all();
  });
}

std::vector<TChunkWordPipeline::TChunk*> TChunkWordPipeline::NextRecordParts() {
  if (!fRecordsAhead || fFindingRecords) return {};
  // The parts found, in order, from the first whose records are not: a
  // part's records need not wait for the rest of its chunk, which the
  // count then waited for a fifth of the time.
  std::vector<TChunk*> next;
  for (const std::unique_ptr<TChunk>& waiting : fWaiting) {
    TChunk& part = *waiting;
    if (part.records_done) continue;
    if (!part.found) break;
    // Counted, a chunk that changes the tree's width: its records, and
    // those of every part after it, are found as they are counted. So are
    // a failed part's, whose count ends the text.
    if (part.error || (part.first == &part && (part.to_unicode_first || part.unicode != fTreeUnicode))) {
      if (next.empty()) fRecordsAhead = false;
      break;
    }
    next.push_back(&part);
  }
  return next;
}

void TChunkWordPipeline::FindRecords(const std::vector<TChunk*>& parts, std::unique_lock<std::mutex>& lock) {
  fFindingRecords = true;
  lock.unlock();
  std::size_t done = 0;
  std::exception_ptr error;
  try {
    // Parts whose words the tree knows, most of them, add nothing to the
    // index, and wait for no finding to let go of it.
    const bool adding = std::any_of(parts.begin(), parts.end(), [](const TChunk* part) {
      return part->unicode ? !part->words16.RecordsKnown() : !part->words8.RecordsKnown();
    });
    std::unique_lock<platform::TWriterFirstLock> writing(fIndexLock, std::defer_lock);
    if (adding) writing.lock();
    for (; done < parts.size(); ++done) {
      TChunk& part = *parts[done];
      if (part.unicode)
        fTree.FindChunkRecords(part.words16, fRecordKeyScratch);
      else
        fTree.FindChunkRecords(part.words8, fRecordKeyScratch);
    }
  } catch (...) {
    error = std::current_exception();
  }
  lock.lock();
  // The count meets the failure in the part's turn, and the tree keeps
  // the records made before it; nothing more is found ahead.
  if (error) {
    parts[done]->error = error;
    fRecordsAhead = false;
    ++done;
  }
  for (std::size_t i = 0; i < done; ++i) parts[i]->records_done = true;
  fFindingRecords = false;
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
      // A part waits for its records found ahead, when they are.
      const auto ready = [this] {
        const TChunk& front = *fWaiting.front();
        return front.found && (front.records_done || !fRecordsAhead);
      };
      while (fWaiting.empty() ? !fClosed : !ready()) {
        // Records a helper has not begun yet are found here: the helpers'
        // tasks are parts that take a millisecond or more each.
        if (std::vector<TChunk*> parts = NextRecordParts(); !parts.empty() && fWaiting.front()->found) {
          FindRecords(parts, lock);
          continue;
        }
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
    // A part whose records were not found ahead finds them, and may change
    // the tree's width, while parts found later may still look records up.
    std::unique_lock<platform::TWriterFirstLock> writing(fIndexLock, std::defer_lock);
    if (!chunk->records_done) writing.lock();
    if (chunk->to_unicode_first) to_unicode();
    count(*chunk);
    if (writing.owns_lock()) writing.unlock();
    std::lock_guard<std::mutex> guard(fLock);
    // A first part counted before its chunk's other parts are found holds
    // their characters until they are.
    (chunk->first == chunk.get() && chunk->parts_finding > 0 ? fHolding : fSpare).push_back(std::move(chunk));
  }
}

}  // namespace qm::wordlists
