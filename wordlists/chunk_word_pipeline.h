// TChunkWordPipeline: the chunks of one long text on their way from the
// thread that reads and decodes them, through the finding of their words
// (TWordlistTree::FindChunkWords, on helper threads or on the reading
// thread itself), to the thread that counts them in the text's order
// (TWordlistTree::CountChunkWords). What the counting gives is what
// counting each chunk as it was read gives: the reading and the finding
// read nothing the counting changes.
//
// On helpers a chunk is found in parts where it can be parted
// (PlacesToPart), on several helpers at once: finding a whole chunk's
// words takes longer than decoding the next one, and than counting them.
// The parts are counted in turn. A chunk handed over with its late stages
// left (textinput::TBufferProcessor::LeaveLateStagesToTheTool) is parted
// where they allow too, and each part has them run on its characters
// before its words are found.
//
// Where the tree allows it (TWordlistTree::MayFindRecordsAhead), the
// records of each part's words are found ahead too: those the tree's
// index holds looked up as the part is found, on every helper at once
// (the index read by many threads, added to by one); then, one part after
// another in the text's order, the missing ones made, by a helper or by
// the counting thread while it waits, as the counting thread counts the
// parts before: that thread then only counts. The
// first chunk of another width than the tree's, or one after the reading
// switched the run to UTF-16, ends that for the rest of the text.
//
// At most `depth` chunks are handed over and not yet counted: the reading
// waits for room. A chunk's characters and kinds serve the reading of
// another as soon as its words are found, and the helpers hold those of
// at most three chunks: the reading waits for them too. What the reading
// ahead takes is given back to the system when the text is done.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/rt/writer_first_lock.h"
#include "textinput/chunk_text.h"
#include "textinput/text_tag_handler.h"
#include "wordlists/chunk_words.h"

namespace qm::wordlists {

class TWordlistTree;

class TChunkWordPipeline {
public:
  // A chunk handed over, or a part of one, its words found.
  struct TChunk {
    bool unicode = false;
    bool late_stages = false;  // the late stages are run on the part's characters first
    // The chunk's first part holds its characters and kinds until the
    // words of all its parts are found; counted before, it is kept apart
    // until then.
    textinput::TChunkText text;
    TChunk* first = nullptr;    // the part holding the characters (itself for the first)
    int32_t from = 0;           // the part's characters in the chunk
    int32_t to = 0;
    int32_t parts_finding = 0;  // of a first part: the parts of its chunk being found (under the lock)
    bool last = true;           // the last part of its chunk
    textinput::TTagsFoundArray tags_found{};
    // The reading switched the run to UTF-16 before this chunk: the tree
    // changes width after the chunks before it are counted.
    bool to_unicode_first = false;
    TChunkWords<char> words8;
    TChunkWords<char16_t> words16;
    bool found = false;  // under the pipeline's lock
    std::exception_ptr error;
    // The records of the part's words are found ahead (under the lock).
    bool records_done = false;
  };
  using TCount = std::function<void(TChunk&)>;
  using TToUnicode = std::function<void()>;
  // The late stages of a text's chunks: run on characters [from, to) of a
  // chunk, and whether they may run apart before and from a place.
  struct TLateStages {
    std::function<void(textinput::TChunkText&, int32_t from, int32_t to)> run;
    std::function<bool(const textinput::TChunkText&, int32_t place)> may_part_before;
  };

  // parts_on_helpers: the words of each chunk are found on helper threads,
  // in up to that many parts at once; 0: on the reading thread as it hands
  // each chunk over. late_stages serve the chunks handed over with their
  // late stages left.
  TChunkWordPipeline(TWordlistTree& tree, std::size_t depth, std::size_t parts_on_helpers,
                     TLateStages late_stages = {});
  // Waits for the words still being found.
  ~TChunkWordPipeline();
  TChunkWordPipeline(const TChunkWordPipeline&) = delete;
  TChunkWordPipeline& operator=(const TChunkWordPipeline&) = delete;

  // ---- On the reading thread ----
  // Takes the chunk's characters and kinds and has its words found on a
  // helper, once fewer than `depth` chunks wait to be counted; chunk is
  // left with the buffers of an earlier chunk, to be filled again, once
  // that chunk's words are found. False (the chunk not taken) once the
  // counting has given up. late_stages_left: the chunk's late stages are
  // still to be run.
  bool Add(textinput::TChunkText& chunk, const textinput::TTagsFoundArray& tags_found, bool late_stages_left);
  // The run switched to UTF-16 while the next chunk was decoded.
  void ToUnicodeBeforeNext();
  // No chunk follows.
  void Close();

  // ---- On the counting thread ----
  // Calls count for every chunk (or part) handed over, in order, and to_unicode
  // where the reading switched the run to UTF-16, until the reading closes
  // the pipeline; waits for chunks yielding to the message loop. A failure
  // to find a chunk's words is thrown here, in its turn; a failure here
  // (or there) makes the pipeline refuse further chunks.
  void CountAll(const TCount& count, const TToUnicode& to_unicode);

private:
  // The tables a finding works in, of either width.
  struct TTables {
    TChunkWordTables<char> tables8;
    TChunkWordTables<char16_t> tables16;
  };

  // A part of about a `parts`th of chunk.
  std::unique_ptr<TChunk> NewPart(const textinput::TChunkText& chunk, std::size_t parts) const;
  void Find(TChunk& part);
  // Under the lock: has the records of the next parts whose words are
  // found found on a helper, unless a helper's task for them is out; the
  // task finds the records of the parts ready when it begins, until none
  // is left.
  void FindNextRecords();
  // Under the lock: the parts whose records may be found next, in order;
  // none while records are being found.
  std::vector<TChunk*> NextRecordParts();
  // With the lock held but while the records are found: finds the records
  // of parts (NextRecordParts).
  void FindRecords(const std::vector<TChunk*>& parts, std::unique_lock<std::mutex>& lock);
  // On the counting thread, for a part that is not counted after all.
  void KeepRecordsMadeAhead(TChunk& part);
  void CountEach(const TCount& count, const TToUnicode& to_unicode);

  TWordlistTree& fTree;
  std::size_t fDepth;
  std::size_t fPartsOnHelpers;
  TLateStages fLateStages;
  std::mutex fLock;
  std::condition_variable fChanged;  // a chunk found, counted or added, or the pipeline closed
  // All under fLock.
  std::deque<std::unique_ptr<TChunk>> fWaiting;    // parts handed over, in the text's order
  std::vector<std::unique_ptr<TChunk>> fSpare;     // parts counted, kept for their memory
  std::vector<std::unique_ptr<TChunk>> fHolding;   // first parts counted, their chunks' other parts not all found
  std::vector<textinput::TChunkText> fSpareTexts;  // buffers of chunks whose words are found
  std::vector<std::unique_ptr<TTables>> fSpareTables;  // tables no finding works in
  std::size_t fChunksWaiting = 0;                  // chunks handed over, some part not yet counted
  std::size_t fTextsHeld = 0;                      // chunks whose parts' words are being found
  std::size_t fFinding = 0;                        // parts whose words are being found
  bool fToUnicodeNext = false;
  bool fClosed = false;
  bool fGivenUp = false;
  bool fRecordsAhead = false;     // records are found ahead of the count
  bool fFindingRecords = false;   // parts' records are being found
  std::size_t fRecordTasks = 0;   // helpers' tasks of finding records not ended
  bool fTreeUnicode = false;      // the tree's width when the text began
  std::string fRecordKeyScratch;  // the keys of the records found ahead
  // The tree's index: looked up by the findings at once, added to by the
  // records found ahead and by the count of a part whose records are not.
  platform::TWriterFirstLock fIndexLock;
};

}  // namespace qm::wordlists
