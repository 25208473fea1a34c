// Walking a buffer for the hits of one search word.
#include "textinput/search_engine.h"

#include <climits>
#include <cmath>
#include <exception>

#include "platform/rt/globals.h"
#include "platform/rt/log.h"
#include "platform/rt/utf.h"
#include "platform/text/char_kinds.h"
#include "platform/text/code_pages.h"
#include "platform/text/languages.h"
#include "platform/text/middle_characters.h"
#include "platform/toolhub/toolhub.h"
#include "textinput/buffer_processor.h"
#include "textinput/text_input_error.h"

namespace qm::textinput {

// Walks the bound text for one search word and hands each hit to the found event. Binding sets the
// text view, its length and the kinds array, which is either the caller's or classified here.
// SearchAndDo clears the stop flags, then SearchFrom repeats FindInBuffer, FillHitReport and the
// event until no hit is left, the limit is reached or a receiver stops it. The scan state in fScan
// outlives a search and is not reset by binding, so a caller starting a new chunk must clear it
// with ClearChunkTextStats.
TSearchAndDoEngine::TSearchAndDoEngine(bool ABufferInUnicode, bool /*ASearchWordsInUnicode*/, uint32_t AnLCID,
                                       std::span<uint16_t> ABufferDetails)
    : fBufferInUnicode(ABufferInUnicode), Codepage(platform::LCIDToCodePage(AnLCID)), fLCID(AnLCID),
      fPreAssignedKinds(ABufferDetails), fPreAssigned(!ABufferDetails.empty()) {
  platform::GetConcSaveRec(fConcordanceSettings);
}

TSearchAndDoEngine::~TSearchAndDoEngine() = default;

void TSearchAndDoEngine::SetABuffer(std::string_view b) {
  // Without a NUL, find gives npos and substr keeps the whole view; "ab", NUL, "cd" binds two
  // characters.
  fBuffer8 = b.substr(0, b.find('\0'));
  fBuffer16 = {};
  // The bound text decides the width from here on, whatever the constructor was told.
  fBufferInUnicode = false;
  BindBuffer();
}

void TSearchAndDoEngine::SetABuffer(std::u16string_view b) {
  fBuffer16 = b.substr(0, b.find(u'\0'));
  fBuffer8 = {};
  fBufferInUnicode = true;
  BindBuffer();
}

void TSearchAndDoEngine::BindBuffer() {
  fHasBuffer = true;
  fBuffer_Characters = static_cast<int32_t>(fBufferInUnicode ? fBuffer16.size() : fBuffer8.size());
  fOwnKinds.clear();
  // A caller's array is taken for each buffer bound, so it must describe the present text index by
  // index.
  if (fPreAssigned) {
    fBufferDetails = fPreAssignedKinds;
    return;
  }
  ClassifyBuffer(fOwnKinds);
  fBufferDetails = fOwnKinds;
}

void TSearchAndDoEngine::ClassifyBuffer(std::vector<uint16_t>& kinds) const {
  // Two zero entries follow the text: 5 characters give 7 kinds. Assigning also wipes kinds left
  // from an earlier buffer.
  kinds.assign(static_cast<std::size_t>(fBuffer_Characters) + 2, 0);
  if (fBufferInUnicode)
    platform::GetStringTypeKinds(fBuffer16, kinds);
  else
    platform::GetStringTypeKinds(fBuffer8, fLCID, kinds);
}

void TSearchAndDoEngine::SetEvents(TSearchFoundEvent found, TWordCountEvent count) {
  fSearchFoundEvent = std::move(found);
  fWordCountEvent = std::move(count);
  // Only the found event is required; without it SearchAndDo returns false. The count event may be
  // empty.
  fReady = static_cast<bool>(fSearchFoundEvent);
}

template <class TText>
void TSearchAndDoEngine::PrepareFirstOf(TText ABuffer, int64_t AComplete_file_Size, int64_t ABufferStartPosInFile,
                                        TSearchFoundEvent ASearchFoundEvent, TWordCountEvent AWordCountEvent) {
  FileBytePos = ABufferStartPosInFile;
  SetEvents(std::move(ASearchFoundEvent), std::move(AWordCountEvent));
  SetABuffer(ABuffer);
  fComplete_file_size = AComplete_file_Size;
}

void TSearchAndDoEngine::PrepareFirst(std::string_view ABuffer, int64_t AComplete_file_Size,
                                      int64_t ABufferStartPosInFile, TSearchFoundEvent ASearchFoundEvent,
                                      TWordCountEvent AWordCountEvent) {
  PrepareFirstOf(ABuffer, AComplete_file_Size, ABufferStartPosInFile, std::move(ASearchFoundEvent),
                 std::move(AWordCountEvent));
}

void TSearchAndDoEngine::PrepareFirst(std::u16string_view ABuffer, int64_t AComplete_file_Size,
                                      int64_t ABufferStartPosInFile, TSearchFoundEvent ASearchFoundEvent,
                                      TWordCountEvent AWordCountEvent) {
  PrepareFirstOf(ABuffer, AComplete_file_Size, ABufferStartPosInFile, std::move(ASearchFoundEvent),
                 std::move(AWordCountEvent));
}

void TSearchAndDoEngine::TakeConcordancingOptions(const std::string& AFilename,
                                                  std::span<uint16_t> ABufferDetails, bool ASkipPunctuation) {
  fFilename = AFilename;
  // An empty span leaves an array given earlier in force; it does not switch back to classifying.
  if (!ABufferDetails.empty()) {
    fPreAssignedKinds = ABufferDetails;
    fPreAssigned = true;
  }
  fSkipAnyTags = true;
  fSkipPunctuation = ASkipPunctuation;
}

void TSearchAndDoEngine::PrepareForConcordancing(const std::string& AFilename, std::string_view AStartOfText,
                                                 std::span<uint16_t> ABufferDetails, int64_t AComplete_file_Size,
                                                 int64_t ABufferStartPosInFile, bool ASkipPunctuation,
                                                 TSearchFoundEvent ASearchFoundEvent,
                                                 TWordCountEvent AWordCountEvent) {
  // The options must come first, because PrepareFirst binds the buffer and BindBuffer chooses the
  // kinds array by fPreAssigned.
  TakeConcordancingOptions(AFilename, ABufferDetails, ASkipPunctuation);
  PrepareFirst(AStartOfText, AComplete_file_Size, ABufferStartPosInFile, std::move(ASearchFoundEvent),
               std::move(AWordCountEvent));
}

void TSearchAndDoEngine::PrepareForConcordancing(const std::string& AFilename, std::u16string_view AStartOfText,
                                                 std::span<uint16_t> ABufferDetails, int64_t AComplete_file_Size,
                                                 int64_t ABufferStartPosInFile, bool ASkipPunctuation,
                                                 TSearchFoundEvent ASearchFoundEvent,
                                                 TWordCountEvent AWordCountEvent) {
  TakeConcordancingOptions(AFilename, ABufferDetails, ASkipPunctuation);
  PrepareFirst(AStartOfText, AComplete_file_Size, ABufferStartPosInFile, std::move(ASearchFoundEvent),
               std::move(AWordCountEvent));
}

// Keeps the code page in step with the locale. Kinds already made for a bound 8-bit buffer are not
// made again, so a new locale reaches them only at the next binding.
void TSearchAndDoEngine::SetTheLCID(uint32_t lcid) {
  if (lcid == fLCID) return;
  fLCID = lcid;
  Codepage = platform::LCIDToCodePage(lcid);
}

// Only raises a flag, which SearchFrom tests after the found event returns. SearchAndDo lowers it
// at the start, so a cancel made before a search does not stop that search.
void TSearchAndDoEngine::Cancel() {
  fCancelled = true;
  platform::MyYieldProcess();
}

void TSearchAndDoEngine::HandleAllowables(std::u16string_view wide_allowables, bool allow_middles_at_right,
                                          bool allow_middles_at_left) {
  platform::MyYieldProcess();
  if (!fHasBuffer) return;
  const void* text = fBufferInUnicode ? static_cast<const void*>(fBuffer16.data()) : fBuffer8.data();
  // The kinds array may be longer than the text, as the engine's own is by two, or shorter when a
  // caller supplies it; the smaller length keeps the pass inside both.
  const int32_t count = std::min(fBuffer_Characters, static_cast<int32_t>(fBufferDetails.size()));
  // The kinds go in as a writable view, so with a caller's array any change lands in that array.
  platform::HandleMiddleChars(text, fBufferDetails, wide_allowables, count, fBufferInUnicode, allow_middles_at_right,
                              allow_middles_at_left, fLCID);
}

TSearchAndDoEngine::TWantedCopies TSearchAndDoEngine::CopiesForBuffer(const std::u16string& upper,
                                                                      const std::u16string& lower,
                                                                      const std::u16string& title,
                                                                      bool exact_case) const {
  TWantedCopies copies;
  // An exact-case search is made with the typed form, which the caller
  // passes as upper.
  copies.wide[0] = upper;
  // With three equal forms, a match on any of them is a match on the typed form.
  copies.wide[1] = exact_case ? upper : lower;
  copies.wide[2] = exact_case ? upper : title;
  if (fBufferInUnicode) return copies;
  // Each copy gets its own bytes, so the record stays valid for buffers of
  // either width; a case form whose bytes differ in length (possible in a
  // multi-byte code page) is left out by using the first form instead.
  for (int i = 0; i < 3; ++i) copies.narrow[i] = platform::ConvertedToAnsiString(Codepage, copies.wide[i]);
  // If the first form takes 3 bytes and the second 2, the second becomes a copy of the first, so
  // all three keep one length.
  for (int i = 1; i < 3; ++i)
    if (copies.narrow[i].size() != copies.narrow[0].size()) copies.narrow[i] = copies.narrow[0];
  return copies;
}

bool TSearchAndDoEngine::FindInBuffer(const TWantedCopies& copies, TMySearchFlags flags,
                                      std::span<const uint16_t> kinds, int32_t from,
                                      const TBufferSearchOptions& options, TBufferScan& scan,
                                      TBufferHit& hit) const {
  const bool start = (flags & kAnchoredStartFlag) != 0;
  const bool end = (flags & kAnchoredEndFlag) != 0;
  // The width picks which set of copies is used; the narrow ones are empty for a UTF-16 buffer, as
  // CopiesForBuffer returns before filling them.
  if (fBufferInUnicode) {
    const TWantedText<char16_t> wanted{copies.wide[0], copies.wide[1], copies.wide[2], start, end};
    return NewFindWantedInBuffer(fBuffer16, kinds, from, wanted, options, scan, hit);
  }
  const TWantedText<char> wanted{copies.narrow[0], copies.narrow[1], copies.narrow[2], start, end};
  return NewFindWantedInBuffer(fBuffer8, kinds, from, wanted, options, scan, hit);
}

int32_t TSearchAndDoEngine::JumpToCharacter() const {
  // The jump-to offset counts bytes; in a UTF-16 buffer an odd offset would
  // fall inside a character, so it is taken as that character.
  const int64_t bytes = Global_LowestJumpTo;
  if (bytes <= 0) return 0;
  // Byte 7 gives index 3 in UTF-16 and 7 in 8-bit text. An offset beyond the buffer becomes its
  // length, which ends the loop in SearchFrom before it searches.
  return static_cast<int32_t>(std::min<int64_t>(bytes / CharacterWidth(), fBuffer_Characters));
}

const char* TSearchAndDoEngine::BufferBytes() const {
  return fBufferInUnicode ? reinterpret_cast<const char*>(fBuffer16.data()) : fBuffer8.data();
}

void TSearchAndDoEngine::FillHitReport(const TBufferHit& hit, TSearchFound_Rec& rec) const {
  rec = {};
  // Hit positions count characters, while addresses and file places count bytes: position 10 in
  // UTF-16 is byte 20.
  const int64_t byte_offset = static_cast<int64_t>(hit.position) * CharacterWidth();
  rec.start_of_text = rec.start_of_memory = BufferBytes();
  rec.where_hit_started = BufferBytes() + byte_offset;
  // Skips unknown (-1) and zero sizes, leaving 0 per cent. A hit 500 bytes into a buffer that
  // starts at byte 1000 of a 6000-byte file gives 25.
  if (fComplete_file_size > 0)
    rec.percent_of_file = static_cast<int32_t>(
        std::llround(100.0 * static_cast<double>(byte_offset + FileBytePos) / static_cast<double>(fComplete_file_size)));
  rec.hit_pos_in_wchar_kinds = rec.hit_pos_in_characters = hit.position;
  rec.FileBytePos = FileBytePos;
  rec.exact_hit_len = hit.exact_hit_len;
  rec.hit_characters = hit.hit_characters;
  rec.search_number = current_search_number;
  rec.count_stats = hit.stats;
  // Units are numbered from 0, so 0 would name a real heading; -1 marks none. Only the report's
  // copy is changed.
  if (!hit.in_heading) {
    rec.count_stats.UnitNumber(kHeadingUnit) = -1;
    rec.count_stats.UnitWordPosition(kHeadingUnit) = -1;
  }
}

bool TSearchAndDoEngine::SearchAndDo(const new_search_word_format_rec* item, int32_t item_num) {
  // Set before the search because FillHitReport copies it into each report.
  current_search_number = item_num;
  return SearchAndDo(item);
}

bool TSearchAndDoEngine::SearchAndDo(const new_search_word_format_rec* item) {
  // The null test must precede the look at search_text.
  if (!fReady || !fHasBuffer || item == nullptr || item->search_text.empty()) {
    if (platform::keeping_log)
      platform::AddToLogFile(std::string("item = nil ") + (item == nullptr ? "True" : "False") + "buffer = nil " +
                             (fHasBuffer ? "False" : "True"));
    return false;
  }
  // Clears stops left by the previous search. fHits_found is not cleared and goes on adding up
  // over searches.
  fCancelled = false;
  fChega = false;
  fLowestJumpToChanged = false;
  try {
    SearchFrom(*item, JumpToCharacter());
  } catch (const std::exception&) {
    // Errors thrown by the found event arrive here too. The new error names the file and the typed
    // word but drops the first message, and the count event is then not called.
    throw TTextInputError("problem searching " + fFilename + " for \"" + platform::Utf16ToUtf8(item->typed_in_widestr) +
                          "\"");
  }
  // Called once after the walk, even with no hits. It receives the engine's own counts by
  // reference, so a change made there stays in fScan.
  if (fWordCountEvent) fWordCountEvent(*this, fScan.stats);
  return true;
}

void TSearchAndDoEngine::SearchFrom(const new_search_word_format_rec& item, int32_t start) {
  // A limit below 1 means no limit.
  const int32_t limit = item.n_to_find < 1 ? INT32_MAX : item.n_to_find;
  const bool exact = (item.flags & kExactCaseFlag) != 0;
  const TWantedCopies copies = exact ? CopiesForBuffer(item.copies[unchanged_copy], {}, {}, true)
                                     : CopiesForBuffer(item.copies[upper_copy], item.copies[lower_copy],
                                                       item.copies[title_copy], false);
  TBufferSearchOptions options;
  options.skip_punctuation = fSkipPunctuation;
  options.skip_tags = fSkipAnyTags;
  // Case folding gets a locale only when the search is not exact.
  if (!exact) options.fold_lcid = fLCID;
  // The odd entries of the tag array tell whether ends were found: the sentence at index 0 reads
  // entry 1, the section at index 3 reads entry 7. PassMarker uses the answer to decide whether a
  // start mark closes the unit before it.
  for (int unit = 0; unit < kUnitKinds; ++unit)
    options.unit_ends_marked[static_cast<std::size_t>(unit)] = ArrayOfTagsFound[static_cast<std::size_t>(2 * unit + 1)] > 0;
  if (platform::keeping_log && !IsAdditionalEngine) LogSeeking(copies, start);

  int32_t count = 0;
  int32_t position = start;
  while (true) {
    platform::MyYieldProcess();
    // Tested before searching, since a jump or a hit on the last character can put position at the
    // buffer's length.
    if (platform::panic_mode >= 2 || fBuffer_Characters - position < 1) break;
    TBufferHit hit;
    if (!FindInBuffer(copies, item.flags, fBufferDetails, position, options, fScan, hit)) break;
    TSearchFound_Rec rec;
    FillHitReport(hit, rec);
    // Two counters differ on purpose: this one includes hits the receiver refuses, while count
    // drops them again below and is what the limit is held against.
    ++fHits_found;
    ++count;
    if (platform::keeping_log && !IsAdditionalEngine) LogHit(rec, count, position);
    // The receiver may move the jump-to place during the event, so the value is kept to compare
    // afterwards.
    const int64_t jump_before = Global_LowestJumpTo;
    if (!fSearchFoundEvent(*this, rec)) --count;
    fLowestJumpToChanged = Global_LowestJumpTo != jump_before;
    // A jump-to place at or before this hit would find it again for ever.
    position = hit.position + 1;
    // The larger place wins, so the walk moves forward every time. After a hit at 10 in 8-bit
    // text, a jump to byte 40 resumes at 40, a jump to byte 5 at 11.
    if (fLowestJumpToChanged) position = std::max(position, JumpToCharacter());
    // Checked after the event, so the hit during which a receiver asks to stop is still reported
    // and counted.
    if (count >= limit || fChega || fCancelled) break;
  }
}

}  // namespace qm::textinput
