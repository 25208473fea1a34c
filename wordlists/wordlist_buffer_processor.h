// TWordlistBufferProcessor: reads one text for a word list. The buffer
// processor decodes and cleans each chunk; this reader upper-cases it when
// the word list ignores case and hands it to the word-list tree, keeping
// the running words of the text and of the run. While an index is made it
// also keeps where the text's marked sections begin. A long text may be
// read on a thread of its own, the words of its chunks found on helper
// threads, which put each part through the late stages of the cleaning
// and upper-case it first, while this one counts (ReadAhead).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "datamodel/holder_links.h"
#include "textinput/buffer_processor.h"
#include "wordlists/chunk_word_pipeline.h"
#include "wordlists/wordlist_tree.h"

namespace qm::wordlists {

class T_WholeWordlistHolder;

// The formats of a text as the holder keeps them.
datamodel::TFileHandledFormats FormatsOf(const textinput::TFileHandledRec& info);

class TWordlistBufferProcessor : public textinput::TBufferProcessor {
public:
  // holderTextSettings and settings belong to the caller and outlive the
  // reader; the tree's text record is made ready for text d.
  TWordlistBufferProcessor(T_WholeWordlistHolder& AWHL, platform::textsett_rec32& holderTextSettings,
                           const textinput::TReadingSettings& settings, bool aIsFirstFile,
                           bool ARequiringPrecomposedCharacters, platform::list_type L,
                           const textinput::TChosenFileDetailsFullRec& d, TWordlistTree& ATree,
                           textinput::TTextTagHandler& ATextTagHandler,
                           textinput::TOnUnicodeChangeEvent AnOnUnicodeChange);

  bool SetupTheBuffer() override;
  // With two threads or more, ReadAndCount reads and decodes the text on a
  // thread of its own, which finds the words of each chunk too, or, with
  // kThreadsForHelpers or more, has helper threads find them, in parts of
  // each chunk at once, while this thread counts, and take the chunk's
  // characters in parts as it is decoded, and each part's late stages as
  // they find it; the chunks are then half the size. Call before
  // SetupTheBuffer.
  void ReadAhead(int32_t threads);
  // The reading and the counting take a thread each; the rest find words.
  static constexpr int32_t kThreadsForHelpers = 3;
  // Reads the text and counts its words (ReadAndProcess); read ahead, the
  // chunks are counted in the text's order, as they would have been as
  // they were read.
  bool ReadAndCount(int32_t fnum);

protected:
  bool ProcessAChunkOfFile(int32_t filenum, int32_t chunknum, int32_t chunksToDo) override;

private:
  // Runs count, which counts a chunk into the tree, and keeps the text's
  // and the run's tokens and the progress.
  void Counted(const std::function<void()>& count);
  void OnUnicodeChange(bool IsUnicode);

  T_WholeWordlistHolder& fHolder;
  TWordlistTree& TheTree;
  textinput::TOnUnicodeChangeEvent fOnUnicodeChange;
  std::unique_ptr<TChunkWordPipeline> fPipeline;
};

}  // namespace qm::wordlists
