// The search engine: finds every occurrence of one search word in a text
// buffer (8-bit or UTF-16, with its kinds array) and reports each hit to a
// receiver, which builds concordance lines or counts from them.
//
// Life: construct -> PrepareFirst or PrepareForConcordancing (or SetABuffer)
// -> SearchAndDo per search word -> destroy. A receiver may call FoundEnough
// or Cancel from inside its found event to stop the current search.
//
// The buffer is not copied: it and a caller's kinds array must outlive the
// searches made on them.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/toolhub/records.h"
#include "textinput/search_buffer.h"
#include "textinput/search_found.h"
#include "textinput/search_word_record.h"
#include "textinput/text_tag_handler.h"

namespace qm::textinput {

class TSearchAndDoEngine;

// False: the hit does not count towards the search word's limit.
using TSearchFoundEvent = std::function<bool(TSearchAndDoEngine& Sender, TSearchFound_Rec& hit)>;
using TWordCountEvent = std::function<void(TSearchAndDoEngine& Sender, TSearchStatsRec& stats)>;

class TSearchAndDoEngine {
public:
  // ABufferDetails, when given, is the kinds array of every buffer bound
  // later (it is used as it is); otherwise the engine classifies each buffer.
  // Search words are always UTF-16 records; the engine puts them into the
  // buffer's width itself, so ASearchWordsInUnicode changes nothing.
  TSearchAndDoEngine(bool ABufferInUnicode, bool ASearchWordsInUnicode, uint32_t AnLCID,
                     std::span<uint16_t> ABufferDetails = {});
  virtual ~TSearchAndDoEngine();
  TSearchAndDoEngine(const TSearchAndDoEngine&) = delete;
  TSearchAndDoEngine& operator=(const TSearchAndDoEngine&) = delete;

  // Binds a buffer, which ends at its first NUL or at its end.
  void SetABuffer(std::string_view b);
  void SetABuffer(std::u16string_view b);

  // AComplete_file_Size is the size of the whole file in bytes (-1 when not
  // known); ABufferStartPosInFile where the buffer begins in it.
  void PrepareFirst(std::string_view ABuffer, int64_t AComplete_file_Size, int64_t ABufferStartPosInFile,
                    TSearchFoundEvent ASearchFoundEvent, TWordCountEvent AWordCountEvent = {});
  void PrepareFirst(std::u16string_view ABuffer, int64_t AComplete_file_Size, int64_t ABufferStartPosInFile,
                    TSearchFoundEvent ASearchFoundEvent, TWordCountEvent AWordCountEvent = {});

  // Binds a chunk the buffer processor has classified: its text from the
  // start of the text on and its kinds array (used as it is when given).
  // Markup is skipped from here on.
  void PrepareForConcordancing(const std::string& AFilename, std::string_view AStartOfText,
                               std::span<uint16_t> ABufferDetails, int64_t AComplete_file_Size,
                               int64_t ABufferStartPosInFile, bool ASkipPunctuation,
                               TSearchFoundEvent ASearchFoundEvent, TWordCountEvent AWordCountEvent);
  void PrepareForConcordancing(const std::string& AFilename, std::u16string_view AStartOfText,
                               std::span<uint16_t> ABufferDetails, int64_t AComplete_file_Size,
                               int64_t ABufferStartPosInFile, bool ASkipPunctuation,
                               TSearchFoundEvent ASearchFoundEvent, TWordCountEvent AWordCountEvent);

  void SetArrayOfTagsFound(const TTagsFoundArray& anArrayOfTagsFound) { ArrayOfTagsFound = anArrayOfTagsFound; }
  void SetTheLCID(uint32_t lcid);
  // Zeroes the chunk's counts and starts counting again from its start.
  void ClearChunkTextStats() { fScan = {}; }
  void FoundEnough() { fChega = true; }
  void Cancel();
  // Lets the characters the user allows inside words (and, at the right or
  // left, at word ends) belong to words in the bound buffer's kinds.
  void HandleAllowables(std::u16string_view wide_allowables, bool allow_middles_at_right,
                        bool allow_middles_at_left);

  // Reports every hit of item in the bound buffer; false (searching nothing)
  // unless a found event is set, a buffer is bound and item has a search
  // text. An error inside the search throws TTextInputError "problem
  // searching <file> for "<typed word>"".
  bool SearchAndDo(const new_search_word_format_rec* item);
  bool SearchAndDo(const new_search_word_format_rec* item, int32_t item_num);

  int32_t Hits_found() const { return fHits_found; }
  int32_t Buffer_Characters() const { return fBuffer_Characters; }
  const TSearchStatsRec& ThisFileChunk_Stats() const { return fScan.stats; }
  bool LowestJumpToChanged() const { return fLowestJumpToChanged; }

  // Read and set by receivers and dialogs.
  bool fCancelled = false;
  bool fBufferInUnicode;
  int32_t current_search_row = 0;
  int32_t current_search_number = 0;
  std::string fFilename;
  int64_t FileBytePos = 0;
  uint32_t Codepage;
  TTagsFoundArray ArrayOfTagsFound{};
  // The concordance settings a receiver works to: the shared ones when the
  // engine was made, or those of the run that made it, so settings changed
  // while a run is under way do not reach its later hits.
  platform::TConcSettingsRec32 fConcordanceSettings;

protected:
  // The three case copies of a search text in the bound buffer's width.
  struct TWantedCopies {
    std::u16string wide[3];
    std::string narrow[3];
  };
  TWantedCopies CopiesForBuffer(const std::u16string& upper, const std::u16string& lower,
                                const std::u16string& title, bool exact_case) const;
  bool FindInBuffer(const TWantedCopies& copies, TMySearchFlags flags, std::span<const uint16_t> kinds, int32_t from,
                    const TBufferSearchOptions& options, TBufferScan& scan, TBufferHit& hit) const;
  // Classifies the bound buffer into kinds (its length + 2 entries).
  void ClassifyBuffer(std::vector<uint16_t>& kinds) const;

  std::string_view fBuffer8;
  std::u16string_view fBuffer16;
  bool fHasBuffer = false;
  int32_t fBuffer_Characters = 0;
  std::span<uint16_t> fBufferDetails;
  uint32_t fLCID;
  bool IsAdditionalEngine = false;

private:
  // What both widths of PrepareForConcordancing set before the buffer.
  void TakeConcordancingOptions(const std::string& AFilename, std::span<uint16_t> ABufferDetails,
                                bool ASkipPunctuation);
  // PrepareFirst for either width of text (TText std::string_view or
  // std::u16string_view).
  template <class TText>
  void PrepareFirstOf(TText ABuffer, int64_t AComplete_file_Size, int64_t ABufferStartPosInFile,
                      TSearchFoundEvent ASearchFoundEvent, TWordCountEvent AWordCountEvent);
  void BindBuffer();
  void SetEvents(TSearchFoundEvent found, TWordCountEvent count);
  int32_t JumpToCharacter() const;
  const char* BufferBytes() const;
  int32_t CharacterWidth() const { return fBufferInUnicode ? 2 : 1; }
  void FillHitReport(const TBufferHit& hit, TSearchFound_Rec& rec) const;
  void LogSeeking(const TWantedCopies& copies, int32_t start) const;
  void LogHit(const TSearchFound_Rec& rec, int32_t count, int32_t done) const;
  void SearchFrom(const new_search_word_format_rec& item, int32_t start);

  TSearchFoundEvent fSearchFoundEvent;
  TWordCountEvent fWordCountEvent;
  std::vector<uint16_t> fOwnKinds;
  std::span<uint16_t> fPreAssignedKinds;
  bool fPreAssigned = false;
  bool fReady = false;
  bool fChega = false;
  bool fSkipPunctuation = false;
  bool fSkipAnyTags = false;
  bool fLowestJumpToChanged = false;
  int32_t fHits_found = 0;
  int64_t fComplete_file_size = 0;
  TBufferScan fScan;
};

// The engine for context and exclusion words: the same search, without
// logging.
class TAdditionalSearchAndDoEngine : public TSearchAndDoEngine {
public:
  TAdditionalSearchAndDoEngine(bool ABufferInUnicode, bool ASearchWordsInUnicode, uint32_t AnLCID,
                               std::span<uint16_t> ABufferDetails = {});
};

// Answers whether one word-list search word occurs in the bound buffer,
// markup included.
class TWLSearchAndDo : public TSearchAndDoEngine {
public:
  using TSearchAndDoEngine::TSearchAndDoEngine;

  // With kExactCaseFlag the word is sought as it stands; otherwise in upper,
  // lower or title case.
  void SetSearchWord(const std::u16string& aSearchWord, TMySearchFlags AFlags);
  bool QuickSearchFoundIgnoringTags();

  std::u16string search_text;
  std::u16string lo_copy;
  std::u16string title_copy;
  TMySearchFlags flags = 0;

private:
  std::vector<uint16_t> fBufferPWChar;
};

}  // namespace qm::textinput
