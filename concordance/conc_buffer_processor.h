// TConcordBufferProcessor: reads one text for a concordance holder, runs the
// holder's search words over each chunk with the search engine, and turns
// each accepted hit into a line of the holder's concordance list. A hit
// becomes a line unless the per-search-word limit is reached, random
// sampling drops it, a context or exclusion test fails, it lies too few
// words after the last line of its search word, or the user's line filter
// refuses it. The numbers and lengths of the sentence, paragraph, heading
// and section holding each hit are kept in the line's statistics.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "concordance/concord_entry_rec.h"
#include "concordance/derived_lists.h"
#include "concordance/line_text.h"
#include "concordance/user_line_filter.h"
#include "textinput/buffer_processor.h"
#include "textinput/chosen_file_records.h"
#include "textinput/search_engine.h"
#include "textinput/search_word_items.h"

namespace qm::concordance {

class T_WholeConcordHolder;
class TConcordanceList;

// Told the line count and the last hit's context while a text is read.
using TConcordShowIndividualProgress = std::function<void(int32_t lines, const std::u16string& context)>;

// The settings a processor reads with, kept beside it so that the reading
// layer can refer to them for the processor's whole life.
struct TConcordReadingState {
  platform::textsett_rec32 text_settings;
  textinput::TReadingSettings reading;
};

class TConcordBufferProcessor final : private TConcordReadingState, public textinput::TBufferProcessor {
public:
  // The item lists and the engine belong to the caller and outlive the
  // processor. reading is the reading layer's settings for this text.
  TConcordBufferProcessor(T_WholeConcordHolder& aWSHolder, bool aIsFirstFile,
                          TConcordShowIndividualProgress aConcordShowIndividualProgress,
                          textinput::TSearchWordItems* Asearchworditems, textinput::TContextWordItems* aContextWordItems,
                          textinput::TExclusionWordItems* aExclusionWordItems,
                          textinput::TSearchAndDoEngine* aSearchAndDoEngine, platform::list_type L,
                          bool aRequiringPrecomposedCharacters, const textinput::TChosenFileDetailsFullRec& d,
                          textinput::TTextTagHandler& aTextTagHandler, const textinput::TReadingSettings& reading);
  ~TConcordBufferProcessor() override;

  bool SetupTheBuffer() override;
  void SetCharactersToSaveOnDisk(int32_t n);

  // Re-read mode: the window read (StartReadingFrom, SpareBufferSize) holds
  // the hit of line at KnownBytePosition; reading rebuilds the line's text,
  // midpoint and tag positions from the window instead of searching.
  void SetKnownLine(TConcordEntryRec* line) { fKnownConcordEntryPtr = line; }

  // Words of the text read so far (every chunk handed over).
  int32_t WordsInText() const { return fWordsBeforeChunk; }
  bool UsingUnicode() const { return fusing_Unicode; }

protected:
  bool ProcessAChunkOfFile(int32_t filenum, int32_t chunknum, int32_t chunksToDo) override;

private:
  bool DoSearchFound(textinput::TSearchAndDoEngine& Sender, textinput::TSearchFound_Rec& SearchFound);
  void DoWordCount(textinput::TSearchStatsRec& Word_count);
  void UnicodeChange(bool is_Unicode);
  // The search-word engine and the context and exclusion engines (each may
  // be missing).
  std::array<textinput::TSearchAndDoEngine*, 3> Engines() const;

  // Line building from the current chunk.
  template <typename Ch>
  bool BuildLine(std::basic_string_view<Ch> text, const textinput::TSearchFound_Rec& hit,
                 const textinput::new_search_word_format_rec& item, TConcordEntryRec& d);
  void StoreSortPositions(int32_t midpoint, int32_t extra_spaces, bool sw_has_tag, TConcordEntryRec& d);
  bool PassesContextAndExclusions(const textinput::new_search_word_format_rec& item, TConcordEntryRec& d);
  // The part of the line between two sort positions, cut further at the
  // settings' barrier level; start is its first character in the line.
  std::u16string ContextWindow(const TConcordEntryRec& d, TSpanPositions bounds, int32_t& start) const;
  void PrepareWindowSearch(textinput::TSearchAndDoEngine& engine, const std::u16string& window,
                           textinput::TSearchFoundEvent found);
  bool ExclusionWordFound(const TConcordEntryRec& d);
  bool ContextWordsFound(const textinput::new_search_word_format_rec& item, TConcordEntryRec& d);
  void RecordContextWordPositions(int32_t window_start, TConcordEntryRec& d);
  void ComputeTagContext(TConcordEntryRec& d);
  bool AddConcordanceLine(textinput::TSearchAndDoEngine& Sender, const textinput::TSearchFound_Rec& hit,
                          const textinput::new_search_word_format_rec& item, TConcordEntryRec d);
  void RemoveHitsTooClose(int32_t first, int32_t word_first, int32_t count);
  void RereadKnownLine();
  // The character of the current chunk at a byte offset from its start; -1
  // outside the chunk.
  int32_t CharacterAtByteOffset(int64_t offset) const;
  void StructureEndReached(int unit, int32_t number, int32_t value);
  // Where the current chunk starts in the file, in bytes.
  int64_t ChunkStart() const;
  // Where the hit lies in the file, in bytes.
  uint32_t HitBytePosition(const textinput::TSearchFound_Rec& hit) const;
  int32_t ChunkWordCount();
  // Whether the current chunk, converted to UTF-16 in memory, came from UTF-8
  // (else from the text's code page, one byte per character).
  bool ChunkWasUTF8();
  // The file byte offset of each character of a chunk decoded from UTF-8.
  void MapChunkToUTF8Bytes();

  T_WholeConcordHolder& fHolder;
  TConcordanceList& fList;
  TConcordShowIndividualProgress fConcordShowIndividualProgress;
  textinput::TSearchWordItems* fSearchWordItems;
  textinput::TContextWordItems* fContextWordItems;
  textinput::TExclusionWordItems* fExclusionWordItems;
  textinput::TSearchAndDoEngine* fSearchAndDoEngine;
  std::unique_ptr<textinput::TAdditionalSearchAndDoEngine> fContextEngine;
  std::unique_ptr<textinput::TAdditionalSearchAndDoEngine> fExclusionEngine;
  textinput::TChosenFileDetailsFullRec fThis_text_file;

  bool Checking_avoid_hits_within_X_chars = false;
  int32_t allowed_last_word_gap = 0;
  int32_t last_hit_word_num = -1000;
  int32_t fCurrent_filenum = 0;
  bool fRandomising = false;
  int32_t fRandomRange = 0;
  bool fSkipPunctuation = false;
  bool fusing_Unicode = false;
  int32_t fCharactersToSaveonDisk = 0;
  int32_t fWordsBeforeChunk = 0;
  int32_t fSignatureBytes = 0;
  // Byte offsets of the current chunk's characters when it was decoded from
  // UTF-8 in memory; empty when a character is a byte (or two in UTF-16).
  std::vector<uint32_t> fChunkByteOffsets;
  // The tag handler's tag-file tags, for the colours of tag positions.
  TextTagArray fTagFileTags;
  TSortPositionsArray fTempSortPositionsArray{};
  std::vector<uint16_t> fLineKinds;
  textinput::TSearchFoundList fContextWordDetails;
  bool fRequiring_all_context_words = false;
  bool fAContextWordFound = false;
  bool fAllContextWordsFound = false;
  bool fExclusionWordFound = false;
  // The window a context or exclusion search runs on, in the chunk's width.
  std::string fWindow8;
  std::u16string fWindow16;
  int32_t fCurrent_tag_context_sw_nearness = 0;
  int32_t fCurrent_tag_context_Ptrpos = 0;
  std::u16string fCurrent_tag_Context;
  bool fTagFileTagSeen = false;

  // Per structure unit 1..4 (index 0 unused): a line waits for its unit's
  // length, and the line count when the unit's last length was given.
  std::array<bool, 5> fPending{};
  std::array<int32_t, 5> fLineCounts{};
  std::array<textinput::TStructureEndProc, 4> fOldStructureEndProcs;

  TUserLineFilter fUserFilter;
  TConcordEntryRec* fKnownConcordEntryPtr = nullptr;
};

}  // namespace qm::concordance
