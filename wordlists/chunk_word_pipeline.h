// TChunkWordPipeline: the chunks of one long text, their words found on
// helper threads ahead of their turn (TWordlistTree::FindChunkWords) while
// the thread reading the text decodes the next chunks, then counted by that
// thread in the text's order (TWordlistTree::CountChunkWords). What the
// counting gives is what counting each chunk as it was read gives: only
// the finding, which reads nothing but the chunk and the settings, moves
// to other threads.
//
// At most `depth` chunks are handed over at once, and a chunk's characters
// and kinds serve the reading of another as soon as its words are found,
// so the memory the text takes grows by about that many chunks' words.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "textinput/chunk_text.h"
#include "textinput/text_tag_handler.h"
#include "wordlists/chunk_words.h"

namespace qm::wordlists {

class TWordlistTree;

class TChunkWordPipeline {
public:
  // A chunk handed over, its words found.
  struct TChunk {
    bool unicode = false;
    textinput::TChunkText text;  // its characters and kinds, until its words are found
    textinput::TTagsFoundArray tags_found{};
    TChunkWords<char> words8;
    TChunkWords<char16_t> words16;
    bool found = false;  // under the pipeline's lock
    std::exception_ptr error;
  };

  TChunkWordPipeline(const TWordlistTree& tree, std::size_t depth);
  // Waits for the words still being found.
  ~TChunkWordPipeline();
  TChunkWordPipeline(const TChunkWordPipeline&) = delete;
  TChunkWordPipeline& operator=(const TChunkWordPipeline&) = delete;

  // Takes the chunk's characters and kinds and has its words found on a
  // helper; chunk is left with the buffers of an earlier chunk, to be
  // filled again.
  void Add(textinput::TChunkText& chunk, const textinput::TTagsFoundArray& tags_found);
  // Calls count for the chunks handed over, oldest first: each whose words
  // are found, and, waiting for them (yielding to the message loop), every
  // one when all is set, or the oldest while `depth` are handed over. A
  // failure to find a chunk's words is thrown here, in its turn.
  void CountFound(bool all, const std::function<void(TChunk&)>& count);
  std::size_t Waiting() const { return fWaiting.size(); }

private:
  void Find(TChunk& chunk);

  const TWordlistTree& fTree;
  std::size_t fDepth;
  std::deque<std::unique_ptr<TChunk>> fWaiting;  // handed over, in the text's order
  std::deque<std::unique_ptr<TChunk>> fSpare;    // counted, kept for their memory
  std::mutex fLock;
  std::vector<textinput::TChunkText> fSpareTexts;  // under fLock: buffers of chunks whose words are found
  std::condition_variable fFound;
};

}  // namespace qm::wordlists
