// Reading one text into the word-list tree, chunk by chunk.
#include "wordlists/wordlist_buffer_processor.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>

#include "platform/rt/globals.h"
#include "platform/rt/process_memory.h"
#include "platform/rt/utf.h"
#include "platform/toolhub/toolhub.h"
#include "textinput/text_being_read.h"
#include "wordlists/wordlist_holder.h"

namespace qm::wordlists {

datamodel::TFileHandledFormats FormatsOf(const textinput::TFileHandledRec& info) {
  return {info.html, info.zip_member, info.utf16, info.converted, info.utf8_signature};
}

TWordlistBufferProcessor::TWordlistBufferProcessor(
    T_WholeWordlistHolder& AWHL, platform::textsett_rec32& holderTextSettings,
    const textinput::TReadingSettings& settings, bool aIsFirstFile, bool ARequiringPrecomposedCharacters,
    platform::list_type L, const textinput::TChosenFileDetailsFullRec& d, TWordlistTree& ATree,
    textinput::TTextTagHandler& ATextTagHandler, textinput::TOnUnicodeChangeEvent AnOnUnicodeChange)
    : TBufferProcessor(holderTextSettings, settings, aIsFirstFile, platform::GetMaySaveQMBufferFile(),
                       ARequiringPrecomposedCharacters, L, d, ATextTagHandler,
                       [this](bool IsUnicode) { OnUnicodeChange(IsUnicode); },
                       [&AWHL](const textinput::TFileHandledRec& info, bool first) {
                         AWHL.UpdateAllFileHandledInfo(FormatsOf(info), first);
                       }),
      fHolder(AWHL),
      TheTree(ATree),
      fOnUnicodeChange(std::move(AnOnUnicodeChange)) {
  TheTree.ftemp_stats = datamodel::one_text_stats_rec{};
  TheTree.ftemp_stats.sttr_basis = fHolder.Stats().Overall_stats.sttr_basis;
  TheTree.ftemp_stats.filename = platform::FileNameToUtf16(d.folder + "/" + d.short_name);
}

bool TWordlistBufferProcessor::SetupTheBuffer() {
  const bool ok = TBufferProcessor::SetupTheBuffer();
  WordListTagTreatment = fHolderTextSettings.TagsTreatment() != 0;
  // An index keeps where its texts' marked sections begin.
  Retaining_Section_Starts = TagHandler().HasSectionTags && TheTree.fIndexHandler != nullptr;
  if (ok) {
    const int64_t total = int64_t{TheTree.fOverall_Stats.text_size} + OneDataToProcess().size;
    TheTree.fOverall_Stats.text_size = static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
  }
  return ok;
}

void TWordlistBufferProcessor::ReadAhead(int32_t threads) {
  // Chunks handed over and not yet counted: as many as the helpers find at
  // once. With one fewer, the reading waited for the count a third of the
  // time, while a chunk's records were found and it was counted.
  constexpr std::size_t kChunksAhead = 3;
  if (threads < 2) return;
  const int32_t helpers = threads >= kThreadsForHelpers ? std::max(2, threads - 2) : 0;
  // The helpers run the late stages of each part they find, and upper-case
  // it, unless words that begin in lower case are to be cut
  // (CutLowerCaseWords), which needs the whole chunk through those stages.
  TChunkWordPipeline::TLateStages late_stages;
  if (helpers > 0 && !platform::GetCutLowCase()) {
    LeaveLateStagesToTheTool();
    const bool upper_case = !fHolder.WordlistSettings.case_sensitive;
    late_stages.run = [this, upper_case](textinput::TChunkText& chunk, int32_t from, int32_t to) {
      RunLateStages(chunk, from, to, upper_case);
    };
    late_stages.may_part_before = [this](const textinput::TChunkText& chunk, int32_t place) {
      return LateStagesMayPartBefore(chunk, place);
    };
  }
  fPipeline = std::make_unique<TChunkWordPipeline>(TheTree, kChunksAhead, static_cast<std::size_t>(helpers),
                                                   std::move(late_stages));
  // The reading thread decodes as fast as the counting thread counts only
  // with the helpers taking the characters of each chunk in parts, the
  // reading thread one of them: no more threads at work than the run may
  // have (a part's call starts a helper for each part but the caller's).
  if (helpers > 0) SetCharacterParts(helpers + 1);
  // Each chunk on its way holds its characters, their kinds and its words,
  // and the first chunks of a text take all of that fresh from the system,
  // which on a virtual machine costs more than finding the words in it:
  // chunks of half the size took a quarter less memory and an eighth to a
  // fifth less time on the benchmark's 17 MB reference, their parts still
  // large enough for the helpers. One thread alone reuses one chunk's memory
  // throughout. (What is read does not depend on where chunks end.)
  SetChunkBytes(ChunkBytes() / 2);
}

void TWordlistBufferProcessor::OnUnicodeChange(bool IsUnicode) {
  // Read ahead of the counting, the switch waits for the chunks before it.
  if (fPipeline) {
    if (IsUnicode) fPipeline->ToUnicodeBeforeNext();
  } else if (fOnUnicodeChange) {
    fOnUnicodeChange(IsUnicode);
  }
}

bool TWordlistBufferProcessor::ReadAndCount(int32_t fnum) {
  if (!fPipeline) return ReadAndProcess(fnum);
  // Read on a thread of its own, the text is named here.
  textinput::ShowTextBeingRead(FullFilename());
  bool read = false;
  std::exception_ptr failure;
  const auto read_ahead = [&] {
    platform::MarkWorkerThread();
    // The chunks' buffers and the parts' lists of words are made here:
    // this thread's part of the heap in large pages took a seventh off the
    // 17 MB reference on eight threads and a fourteenth off the 473 MB
    // corpus (the parts reserve about what they fill, a large page being
    // taken whole).
    platform::UseLargePagesForThisThreadsHeap();
    try {
      read = ReadAndProcess(fnum);
    } catch (...) {
      failure = std::current_exception();
    }
    fPipeline->Close();
  };
  std::thread reader;
  try {
    reader = std::thread(read_ahead);
  } catch (const std::system_error&) {
    // Without a thread of its own the text is read here, as a short one is.
    fPipeline.reset();
    return ReadAndProcess(fnum);
  }
  try {
    fPipeline->CountAll(
        [this](TChunkWordPipeline::TChunk& chunk) {
          Counted([&] {
            if (chunk.unicode)
              TheTree.CountChunkWords(chunk.words16, chunk.tags_found);
            else
              TheTree.CountChunkWords(chunk.words8, chunk.tags_found);
          });
        },
        [this] {
          if (fOnUnicodeChange) fOnUnicodeChange(true);
        });
  } catch (...) {
    reader.join();
    throw;
  }
  reader.join();
  fPipeline.reset();
  if (fHolder.GiveBackReadingMemory) platform::ReleaseFreeMemory();
  if (failure) std::rethrow_exception(failure);
  return read;
}

bool TWordlistBufferProcessor::ProcessAChunkOfFile(int32_t /*filenum*/, int32_t /*chunknum*/, int32_t /*chunksToDo*/) {
  const bool ok = platform::panic_mode < 2;
  if (platform::GetCutLowCase()) CutLowerCaseWords();
  if (!fHolder.WordlistSettings.case_sensitive && !LateStagesLeft()) Capitalise();
  if (fPipeline) return ok && fPipeline->Add(Chunk(), BufferDetails().ArrayOfTextMarkersFound, LateStagesLeft());
  TheTree.SetArrayOfTagsFound(BufferDetails().ArrayOfTextMarkersFound);
  if (!ok) return false;
  // The first chunk's characters begin after the text's signature.
  const int64_t chunk_start = TagHandler().FileBytePos;
  Counted([&] { TheTree.Processed_Buffer(Chunk(), chunk_start == 0 ? SignatureBytesBeforeText() : chunk_start); });
  return true;
}

void TWordlistBufferProcessor::Counted(const std::function<void()>& count) {
  const int32_t running_words_before = fHolder.WordlistSettings.running_words;
  count();
  // The unit marks stay as they are: a unit that runs on into the next
  // chunk is measured from where it began.
  const int32_t added = fHolder.WordlistSettings.running_words - running_words_before;
  TheTree.fOverall_Stats.tokens += added;
  TheTree.ftemp_stats.tokens += added;
  TheTree.TellTypesSoFar(0);
  // Read ahead, the reading thread's yields do nothing: the count is shown
  // from here, as the chunk is counted.
  if (fPipeline) platform::MyYieldProcess();
}

}  // namespace qm::wordlists
