// The concordance buffer processor: the search of each chunk, the hits that
// become lines, and the lengths of the units that hold them.
#include "concordance/conc_buffer_processor.h"

#include <algorithm>
#include <fstream>

#include "concordance/conc_holder.h"
#include "concordance/concordance_error.h"
#include "concordance/concordance_list.h"
#include "concordance/line_kinds.h"
#include "datamodel/progress.h"
#include "platform/rt/files.h"
#include "platform/rt/format.h"
#include "platform/rt/globals.h"
#include "platform/rt/log.h"
#include "platform/rt/random.h"
#include "platform/rt/resources.h"
#include "platform/rt/tables.h"
#include "platform/rt/utf.h"
#include "platform/text/code_pages.h"
#include "platform/toolhub/toolhub.h"
#include "textinput/file_details.h"
#include "textinput/raw_text.h"

namespace qm::concordance {

namespace {

// The tool whose user-filter setting the concordance reads.
constexpr int32_t kUserFilterTool = 1;
// Runs with more search words show which one is being sought.
constexpr int32_t kSearchWordsWithoutProgress = 10;

// The utf8 flag comes from the signature alone, so a UTF-8 text without one is not reported as
// such here.
datamodel::TFileHandledFormats FormatsOf(const textinput::TFileHandledRec& info) {
  datamodel::TFileHandledFormats formats;
  formats.html = info.html;
  formats.zipped = info.zip_member;
  formats.unicode = info.utf16;
  formats.converted = info.converted;
  formats.utf8 = info.utf8_signature;
  return formats;
}

// Bytes before the text in a plain file: a UTF-16 byte-order mark or a
// UTF-8 signature.
int32_t SignatureBytesOf(const std::string& path, const textinput::TFileHandledRec& info) {
  // A zip member gives 0 before its path could be opened. For UTF-16 the file itself is read,
  // because the flag does not tell whether a mark is present; a file that cannot be read or has
  // fewer than two bytes gives 0.
  if (info.zip_member) return 0;
  if (info.utf8_signature) return 3;
  if (!info.utf16) return 0;
  std::ifstream file(path, std::ios::binary);
  unsigned char mark[2] = {};
  if (!file.read(reinterpret_cast<char*>(mark), 2)) return 0;
  return (mark[0] == 0xFF && mark[1] == 0xFE) || (mark[0] == 0xFE && mark[1] == 0xFF) ? 2 : 0;
}

// U+0041 takes 1 byte, U+00E9 takes 2 and U+20AC takes 3.
int32_t Utf8Bytes(char16_t unit) {
  if (unit < 0x80) return 1;
  if (unit < 0x800) return 2;
  if (unit >= 0xD800 && unit <= 0xDFFF) return 2;  // each half of a pair: 4 bytes together
  return 3;
}

}  // namespace

// TConcordReadingState is the first base, so text_settings and reading exist before
// TBufferProcessor is given them. The callbacks hold this object's address and a reference to the
// holder, so the holder must outlive the processor.
TConcordBufferProcessor::TConcordBufferProcessor(
    T_WholeConcordHolder& aWSHolder, bool aIsFirstFile, TConcordShowIndividualProgress aConcordShowIndividualProgress,
    textinput::TSearchWordItems* Asearchworditems, textinput::TContextWordItems* aContextWordItems,
    textinput::TExclusionWordItems* aExclusionWordItems, textinput::TSearchAndDoEngine* aSearchAndDoEngine,
    platform::list_type L, bool aRequiringPrecomposedCharacters, const textinput::TChosenFileDetailsFullRec& d,
    textinput::TTextTagHandler& aTextTagHandler, const textinput::TReadingSettings& reading)
    : TConcordReadingState{aWSHolder.TextSettings(), reading},
      TBufferProcessor(text_settings, TConcordReadingState::reading, aIsFirstFile, platform::GetMaySaveQMBufferFile(),
                       aRequiringPrecomposedCharacters, L, d, aTextTagHandler,
                       [this](bool is_Unicode) { UnicodeChange(is_Unicode); },
                       [&aWSHolder](const textinput::TFileHandledRec& info, bool first) {
                         aWSHolder.UpdateAllFileHandledInfo(FormatsOf(info), first);
                       }),
      fHolder(aWSHolder),
      fList(aWSHolder.ConcordanceList()),
      fConcordShowIndividualProgress(std::move(aConcordShowIndividualProgress)),
      fSearchWordItems(Asearchworditems),
      fContextWordItems(aContextWordItems),
      fExclusionWordItems(aExclusionWordItems),
      fSearchAndDoEngine(aSearchAndDoEngine),
      fThis_text_file(d) {
  platform::TConcSettingsRec32 fresh;
  // The settings are fetched anew here and not taken from the holder. A negative distance switches
  // the check off, while 0 still drops a hit with the same word number as the last one kept.
  platform::GetConcSaveRec(fresh);
  allowed_last_word_gap = fresh.AvoidDistance();
  Checking_avoid_hits_within_X_chars = allowed_last_word_gap >= 0;

  fPending.fill(false);
  // Each unit starts at the present end of the list, so the walk in StructureEndReached stops
  // before the lines of earlier texts.
  fLineCounts.fill(fList.Count());
  // The end handlers are variables shared through textinput, not members, so the old four are kept
  // for the destructor to put back. Two processors alive at once must therefore end in the reverse
  // order of their making.
  fOldStructureEndProcs = {textinput::HandleSentenceEndProc, textinput::HandleParagraphEndProc,
                           textinput::HandleHeadingEndProc, textinput::HandleSectionEndProc};
  // Units are numbered 1 for sentence, 2 for paragraph, 3 for heading and 4 for section.
  // StructureEndReached works out its offsets in the extras from these numbers, so they cannot be
  // changed here alone.
  textinput::HandleSentenceEndProc = [this](int32_t n, int32_t v) { StructureEndReached(1, n, v); };
  textinput::HandleParagraphEndProc = [this](int32_t n, int32_t v) { StructureEndReached(2, n, v); };
  textinput::HandleHeadingEndProc = [this](int32_t n, int32_t v) { StructureEndReached(3, n, v); };
  textinput::HandleSectionEndProc = [this](int32_t n, int32_t v) { StructureEndReached(4, n, v); };

  fRandomising = platform::GetRandomising();
  platform::RandomizeFromClock();
  fRandomRange = platform::GetRandomRange();

  // The filter is loaded only if it is switched on, named and present on disk; otherwise
  // DoSearchFound keeps hits without asking it.
  if (platform::GetUseUserFilter(kUserFilterTool)) {
    const std::string library = platform::GetUserDLLFileName();
    if (!library.empty() && platform::DriveAndFileExist(library)) fUserFilter.Load(library);
  }

  // The handler's order must be kept, because ComputeTagContext turns a tag number back into a
  // stored tag by taking 1 from it.
  for (int32_t i = 0; i < aTextTagHandler.Count(); ++i) fTagFileTags.push_back(aTextTagHandler.GetStoredTag(i));
  const platform::TConcSettingsRec32& settings = fHolder.Settings();
  SetCharactersToSaveOnDisk(settings.CharactersKept());
  const uint32_t lcid = static_cast<uint32_t>(fHolder.TextSettings().LCID());
  // The two additional engines are made only when their setting is in use, so Engines() can hold
  // null pointers and its callers must test for them.
  if (settings.ContextWordsInUse())
    fContextEngine = std::make_unique<textinput::TAdditionalSearchAndDoEngine>(false, true, lcid);
  if (settings.ExclusionsInUse())
    fExclusionEngine = std::make_unique<textinput::TAdditionalSearchAndDoEngine>(false, true, lcid);
  // The engines just made have not yet been told the width of the text, so the current setting is
  // sent to them and to the main engine.
  if (fSearchAndDoEngine != nullptr) UnicodeChange(fusing_Unicode);
}

// The installed handlers hold a pointer to this object; left in place, they would be called on a
// destroyed processor.
TConcordBufferProcessor::~TConcordBufferProcessor() {
  textinput::HandleSentenceEndProc = fOldStructureEndProcs[0];
  textinput::HandleParagraphEndProc = fOldStructureEndProcs[1];
  textinput::HandleHeadingEndProc = fOldStructureEndProcs[2];
  textinput::HandleSectionEndProc = fOldStructureEndProcs[3];
}

// The order is main search, context, exclusion. The first is borrowed from the caller and the
// other two are owned by this object.
std::array<textinput::TSearchAndDoEngine*, 3> TConcordBufferProcessor::Engines() const {
  return {fSearchAndDoEngine, fContextEngine.get(), fExclusionEngine.get()};
}

// A negative number counts as 0. The kinds get two entries more than the characters kept, so 1000
// characters give 1002 zeros.
void TConcordBufferProcessor::SetCharactersToSaveOnDisk(int32_t n) {
  fCharactersToSaveonDisk = std::max(n, 0);
  fLineKinds.assign(static_cast<std::size_t>(fCharactersToSaveonDisk) + 2, 0);
}

// The base class sets the buffer up first and its result is handed back unchanged. The engines'
// counts and the search words' hits are then cleared, so that nothing carries over from the buffer
// before.
bool TConcordBufferProcessor::SetupTheBuffer() {
  const bool result = TBufferProcessor::SetupTheBuffer();
  for (textinput::TSearchAndDoEngine* engine : Engines())
    if (engine != nullptr) engine->ClearChunkTextStats();
  if (fSearchWordItems != nullptr) fSearchWordItems->ClearHits();
  // ComputeTagContext reads the section starts under this same condition, so the two tests must
  // stay alike.
  Retaining_Section_Starts = fTagHandler.HasSectionTags || fTagHandler.HasMediaTags;
  // One list without the other could not bound a stretch of text, so both must be filled.
  Marking_IgnoreTags = !text_settings.IgnoreTagStarts().empty() && !text_settings.IgnoreTagEnds().empty();
  Removing_IgnoreTags = false;
  Retaining_TagFileTags = false;
  Removing_Punctuation = false;
  fSkipPunctuation = fHolder.Settings().SkipPunctuation();
  return result;
}

// For the list and the holder's settings the change goes one way: a later 8-bit text leaves them
// in Unicode, and AddConcordanceLine widens its lines. The engines' flag follows the text in both
// directions.
void TConcordBufferProcessor::UnicodeChange(bool is_Unicode) {
  fusing_Unicode = is_Unicode;
  if (is_Unicode && !fList.OperatingInUnicode()) fHolder.ChangeAllToUnicode();
  if (is_Unicode) fHolder.SetTextSettingsMustUseUnicode(true);
  for (textinput::TSearchAndDoEngine* engine : Engines())
    if (engine != nullptr) engine->fBufferInUnicode = is_Unicode;
}

// ---- The search of a chunk -----------------------------------------------------------

bool TConcordBufferProcessor::ProcessAChunkOfFile(int32_t filenum, int32_t, int32_t) {
  // Level 2 or above refuses the chunk and gives false. Level 1 only stops the loop over the
  // search words below, and the chunk still counts as done.
  if (platform::panic_mode >= 2) {
    if (platform::keeping_log)
      platform::AddToLogFile(u"**** " + platform::ResourceText("_QMPanicMode") + u" = " +
                             platform::IntToDecStr(platform::panic_mode));
    return false;
  }
  textinput::TChunkText& chunk = Chunk();
  fChunkByteOffsets.clear();
  if (fSignatureBytes == 0) fSignatureBytes = SignatureBytesOf(FullFilename(), FileHandledInfo());
  // A text converted from UTF-8 has one unit where the file may have up to three bytes, so its
  // positions need a table. For other texts the index itself, or twice the index, is enough.
  if (chunk.unicode && FileHandledInfo().converted && !FileHandledInfo().utf16 && ChunkWasUTF8()) MapChunkToUTF8Bytes();
  // A negative file number together with a known line asks for that line to be read again; nothing
  // is searched and no line is added.
  if (filenum < 0 && fKnownConcordEntryPtr != nullptr) {
    RereadKnownLine();
    return true;
  }
  if (fSearchAndDoEngine == nullptr || fSearchWordItems == nullptr) return true;
  fCurrent_filenum = fHolder.Filenames().Count();

  textinput::TSearchAndDoEngine& engine = *fSearchAndDoEngine;
  engine.SetArrayOfTagsFound(BufferDetails().ArrayOfTextMarkersFound);
  std::span<uint16_t> kinds(chunk.kinds.data(), chunk.kinds.size());
  // The engine reports each hit through found and its word counts through counted. Both lead to
  // members of this object, so DoSearchFound decides whether a hit becomes a line.
  auto found = [this](textinput::TSearchAndDoEngine& sender, textinput::TSearchFound_Rec& hit) {
    return DoSearchFound(sender, hit);
  };
  auto counted = [this](textinput::TSearchAndDoEngine&, textinput::TSearchStatsRec& stats) { DoWordCount(stats); };
  if (chunk.unicode)
    engine.PrepareForConcordancing(FullFilename(), chunk.text16, kinds, FileHandledInfo().file_size,
                                   fTagHandler.FileBytePos, fSkipPunctuation, found, counted);
  else
    engine.PrepareForConcordancing(FullFilename(), chunk.text8, kinds, FileHandledInfo().file_size,
                                   fTagHandler.FileBytePos, fSkipPunctuation, found, counted);

  // Lines from this index on come from the present chunk, and RemoveHitsTooClose compares within
  // them only.
  const int32_t chunk_first = fList.Count();
  const int32_t wanted = engine.fConcordanceSettings.EntriesWantedPerSw();
  for (int32_t i = 0; i < fSearchWordItems->Count() && platform::panic_mode == 0; ++i) {
    engine.current_search_number = i;
    platform::MyYieldProcess();
    if (fSearchWordItems->Count() > kSearchWordsWithoutProgress)
      datamodel::GlobalProgress().ProgressShortMessageOutOf(fSearchWordItems->GetSearchWordRec(i).typed_in_widestr, i,
                                                           fSearchWordItems->Count());
    // A word that already has its full number of lines is passed over, which spares searching the
    // remaining chunks for it.
    if (fList.LinesOfSearchWord(i) >= wanted) continue;
    const int32_t word_first = fList.Count();
    // A value below 0 means no hit yet, so the distance test in DoSearchFound compares hits of one
    // search word only. Hits of different words are compared after each search by
    // RemoveHitsTooClose, which the first word does not need.
    last_hit_word_num = -1000;
    engine.ClearChunkTextStats();
    engine.SearchAndDo(fSearchWordItems->SearchWordRecPtr(i), i);
    if (Checking_avoid_hits_within_X_chars && i > 0) RemoveHitsTooClose(chunk_first, word_first, fList.Count());
  }
  // Added only after all the searches, because DoSearchFound needs the number of words before this
  // chunk while they run.
  fWordsBeforeChunk += ChunkWordCount();
  return platform::panic_mode < 2;
}

// Counts the whole chunk afresh, with the same punctuation setting as the search. The engine's own
// counts would not do, since they are cleared before each search word.
int32_t TConcordBufferProcessor::ChunkWordCount() {
  const textinput::TChunkText& chunk = Chunk();
  textinput::TBufferSearchOptions options;
  options.skip_punctuation = fSkipPunctuation;
  options.skip_tags = true;
  textinput::TBufferScan scan;
  textinput::CountBufferUpTo(chunk.kinds, chunk.Count(), options, scan);
  return scan.stats.Words();
}

bool TConcordBufferProcessor::ChunkWasUTF8() {
  // The text's encoding, told once for all of it.
  return TextEncoding() == textinput::TTextEncoding::UTF8;
}

// A line being read again counts from StartReadingFrom, an ordinary search from the tag handler's
// position. The 64-bit result lets RereadKnownLine subtract without wrapping.
int64_t TConcordBufferProcessor::ChunkStart() const {
  return fKnownConcordEntryPtr != nullptr ? int64_t{StartReadingFrom} : fTagHandler.FileBytePos;
}

// The way back from HitBytePosition. In UTF-16, offset 6 is unit 3. With a table of 0, 1, 3, 6,
// offset 3 gives unit 2, and offset 2, which lies inside a character, gives the next unit, also 2.
// An offset before the chunk or past its last unit gives -1.
int32_t TConcordBufferProcessor::CharacterAtByteOffset(int64_t offset) const {
  if (offset < 0) return -1;
  int64_t index = offset;
  if (FileHandledInfo().utf16) {
    index = offset / 2;
  } else if (!fChunkByteOffsets.empty()) {
    const auto at = std::lower_bound(fChunkByteOffsets.begin(), fChunkByteOffsets.end(), static_cast<uint32_t>(offset));
    index = at - fChunkByteOffsets.begin();
  }
  return index < const_cast<TConcordBufferProcessor*>(this)->Chunk().Count() ? static_cast<int32_t>(index) : -1;
}

// Adds the start of the chunk, the offset within it and, for a chunk at byte 0 only, the
// signature. In a UTF-16 file with a byte-order mark, unit 10 of the first chunk lies at 0 + 20 +
// 2 = 22.
uint32_t TConcordBufferProcessor::HitBytePosition(const textinput::TSearchFound_Rec& hit) const {
  const int32_t index = hit.hit_pos_in_wchar_kinds;
  int64_t offset = index;
  if (FileHandledInfo().utf16)
    offset = int64_t{index} * 2;
  else if (index >= 0 && static_cast<std::size_t>(index) < fChunkByteOffsets.size())
    offset = fChunkByteOffsets[static_cast<std::size_t>(index)];
  const int64_t signature = hit.FileBytePos == 0 ? fSignatureBytes : 0;
  return static_cast<uint32_t>(hit.FileBytePos + offset + signature);
}

void TConcordBufferProcessor::MapChunkToUTF8Bytes() {
  const std::string_view raw = RawTextOfChunk();
  if (!raw.empty()) {
    // Each character at its bytes, a byte that is not UTF-8 one of its own.
    fChunkByteOffsets = textinput::UTF8UnitOffsets(raw);
    return;
  }
  // A chunk from the pre-parsed cache: its characters as UTF-8 would write
  // them.
  const std::u16string& text = Chunk().text16;
  fChunkByteOffsets.reserve(text.size() + 1);
  uint32_t bytes = 0;
  for (char16_t unit : text) {
    fChunkByteOffsets.push_back(bytes);
    bytes += static_cast<uint32_t>(Utf8Bytes(unit));
  }
  // One entry past the last unit holds the whole length: units of 1, 2 and 3 bytes give the table
  // 0, 1, 3, 6.
  fChunkByteOffsets.push_back(bytes);
}

// ---- A hit becomes a line ---------------------------------------------------------------

bool TConcordBufferProcessor::DoSearchFound(textinput::TSearchAndDoEngine& Sender,
                                            textinput::TSearchFound_Rec& SearchFound) {
  // False means that the hit adds no line. The tests that need no text come first, then the line
  // is built, and the tests on its content follow.
  try {
    if (fList.EnoughHitsFound(Sender.fConcordanceSettings.EntriesWantedPerSw())) return false;
    // In random selection a hit is kept only when the draw is 0. This comes before the copying of
    // the line, so a rejected hit costs little.
    if (fRandomising && platform::RandomInt(fRandomRange) != 0) return false;
    const textinput::new_search_word_format_rec* item = fSearchWordItems->SearchWordRecPtr(SearchFound.search_number);
    if (item == nullptr) return false;

    TConcordEntryRec d;
    d.extras = SearchFound.count_stats;
    d.ExtraConcordEntryDatNum = TConcordEntryRec::kExtraDataNumber;
    d.byte_position = HitBytePosition(SearchFound);
    // The clamp makes sure that the value fits the single byte of the record.
    d.percent_of_file = static_cast<uint8_t>(std::clamp(SearchFound.percent_of_file, 0, 100));
    d.has_percent = true;
    // The number runs through the whole text: 1000 words before the chunk and a count of 24 within
    // it give word 1025.
    d.word_num = fWordsBeforeChunk + SearchFound.count_stats.Words() + 1;
    d.filename_num = fCurrent_filenum;
    d.hit_characters = SearchFound.hit_characters;

    textinput::TChunkText& chunk = Chunk();
    // BuildLine also fills fLineKinds, which the tag steps below read, so it has to succeed first.
    const bool built = chunk.unicode ? BuildLine<char16_t>(chunk.text16, SearchFound, *item, d)
                                     : BuildLine<char>(chunk.text8, SearchFound, *item, d);
    if (!built) return false;
    d.conc_line_chars = fCharactersToSaveonDisk;
    d.sw_contains_a_tag = item->contains_a_tag;
    if (!PassesContextAndExclusions(*item, d)) return false;

    // The order matters: BuildTagPositions fills the positions and the flag, and ComputeTagContext
    // then reads both. Without the reset the flag could still speak of the line before.
    fTagFileTagSeen = false;
    BuildTagPositions(d.tag_positions_in_line, fLineKinds, fTagFileTags, fTagFileTagSeen);
    ComputeTagContext(d);
    d.tag_context = fusing_Unicode ? datamodel::TStoredWord(fCurrent_tag_Context)
                                   : datamodel::TStoredWord(platform::ConvertedToAnsiString(fList.Codepage,
                                                                                            fCurrent_tag_Context));
    d.tag_context_distance_from_SW = fCurrent_tag_context_sw_nearness;
    d.tag_context_sort_Ptrpos = static_cast<uint8_t>(fCurrent_tag_context_Ptrpos & 0xFF);

    // With a gap of 5 and the last line at word 100, a hit at 105 is dropped and one at 106 is
    // kept. A dropped hit does not move the mark, so the next is measured from 100 again.
    if (Checking_avoid_hits_within_X_chars && last_hit_word_num >= 0 &&
        d.word_num - last_hit_word_num <= allowed_last_word_gap)
      return false;
    // Asked last, so a loaded filter sees only hits that the built-in tests let through. The facts
    // must be filled before d is moved away below.
    if (fUserFilter.Loaded()) {
      TUserLineFacts facts;
      facts.line = d.conc_line.IsUnicode() ? static_cast<const void*>(d.conc_line.Wide().c_str())
                                           : static_cast<const void*>(d.conc_line.Ansi().c_str());
      facts.midpoint = d.midpoint;
      facts.hit_characters = d.hit_characters;
      facts.byte_position = d.byte_position;
      facts.code_page = fList.Codepage;
      facts.unicode = fusing_Unicode;
      facts.filename = platform::Utf8ToUtf16(FullFilename());
      if (!fUserFilter.Keeps(facts)) return false;
    }
    return AddConcordanceLine(Sender, SearchFound, *item, std::move(d));
  } catch (const std::exception&) {
    // Whatever standard exception arises while the line is made, the caller gets this one error
    // type with a message from the resources.
    throw EConcordanceError(platform::Utf16ToUtf8(platform::ResourceText("_QMSearchCopyProblem")));
  }
}

template <typename Ch>
bool TConcordBufferProcessor::BuildLine(std::basic_string_view<Ch> text, const textinput::TSearchFound_Rec& hit,
                                        const textinput::new_search_word_format_rec& item, TConcordEntryRec& d) {
  const textinput::TChunkText& chunk = Chunk();
  TLineCopy<Ch> copy = CopyContextAroundHit<Ch>(text, chunk.kinds, hit.hit_pos_in_wchar_kinds, hit.hit_characters,
                                                fCharactersToSaveonDisk, item.spaces_in_sw, Marking_IgnoreTags);
  // An empty copy gives no line, and d has not been touched yet.
  if (copy.line.empty()) return false;
  d.midpoint = copy.midpoint;
  // The kinds and the text must both be in place before StoreSortPositions, which reads fLineKinds
  // and the length of d.conc_line.
  fLineKinds = std::move(copy.kinds);
  d.conc_line = datamodel::TStoredWord(std::move(copy.line));
  StoreSortPositions(copy.midpoint, copy.extra_spaces, item.contains_a_tag, d);
  return true;
}

void TConcordBufferProcessor::StoreSortPositions(int32_t midpoint, int32_t extra_spaces, bool sw_has_tag,
                                                 TConcordEntryRec& d) {
  const TCollocateList& collocates = fHolder.CollocateList();
  // The range begins as the fixed positions and is widened to take in the context, exclusion and
  // collocate spans, so that each position they cover is computed. If the fixed ones began at 20
  // and a span at 15, the range would begin at 15.
  const int32_t left = std::min({int32_t{kFirstFixedPosition}, int32_t{collocates.context_span.left},
                                 int32_t{collocates.exclusion_span.left}, int32_t{collocates.spans.left}});
  const int32_t right = std::max({int32_t{kLastFixedPosition}, int32_t{collocates.context_span.right},
                                  int32_t{collocates.exclusion_span.right}, int32_t{collocates.spans.right}});
  ComputeSortPositions(fLineKinds, midpoint, extra_spaces, d.hit_characters, d.conc_line.Length(),
                       fTempSortPositionsArray, left, right, sw_has_tag);
  // The extra positions on the left are stored outwards from the fixed block, then the block
  // itself, then the extra ones on the right. When no span is wider than the block, the two outer
  // loops do nothing.
  for (int32_t p = kFirstFixedPosition - 1; p >= left; --p)
    StoreSortInfoAtPosition(d, p, fTempSortPositionsArray[static_cast<std::size_t>(p)]);
  for (int32_t p = kFirstFixedPosition; p <= kLastFixedPosition; ++p)
    StoreSortInfoAtPosition(d, p, fTempSortPositionsArray[static_cast<std::size_t>(p)]);
  for (int32_t p = kLastFixedPosition + 1; p <= right; ++p)
    StoreSortInfoAtPosition(d, p, fTempSortPositionsArray[static_cast<std::size_t>(p)]);
}

// Takes the record by value and moves it into the list's entry, so changes to d must come before
// the entry is made. True is returned only when a line was added.
bool TConcordBufferProcessor::AddConcordanceLine(textinput::TSearchAndDoEngine& Sender,
                                                 const textinput::TSearchFound_Rec& hit,
                                                 const textinput::new_search_word_format_rec& item,
                                                 TConcordEntryRec d) {
  // Taken before the jump-to case below sets the word number to 0, so that the next distance test
  // still has the real number.
  last_hit_word_num = d.word_num;
  const int32_t sw = hit.search_number;
  // The count is of lines actually added, so it never passes the limit.
  if (fList.LinesOfSearchWord(sw) >= Sender.fConcordanceSettings.EntriesWantedPerSw()) {
    fList.sw_limit_reached = true;
    return false;
  }
  fList.IncLinesOfSearchWord(sw);
  // For jump-to reading the line carries no counts. When the next position is 0, the engine is
  // told that enough has been found.
  if (textinput::Global_LowestJumpTo > 0) {
    d.extras = {};
    d.word_num = 0;
    if (textinput::NextJumpToPosition(fThis_text_file) == 0) Sender.FoundEnough();
  }
  d.sw_number = sw;
  d.textfile_date = fThis_text_file.textual_date;
  const TSortInfoRec hit_word = SortInfoAtPosition(d, kHitPosition);
  // An ambiguous search word gets the bounds of the word actually hit. Midpoint 100, start 3 and
  // length 5 give 103 and 108, so the finish is one past the last character.
  if (item.ambiguous) {
    d.sw_starts = static_cast<int16_t>(d.midpoint + hit_word.start_position);
    d.sw_finishes = static_cast<int16_t>(d.sw_starts + hit_word.word_length);
  }
  // The new line still waits for the end of its sentence, paragraph, heading and section, so the
  // flag of each unit is raised; StructureEndReached does nothing while its flag is down.
  fPending.fill(true);
  if (!fList.fHasTagFileData && d.tag_positions_in_line.Count() > 0) fList.fHasTagFileData = true;
  d.tag_positions_in_line.extrainfo.centre_sw_position = d.midpoint + hit_word.start_position;

  // The list may have become Unicode through an earlier text, so an 8-bit line is widened with the
  // list's code page before it joins the others.
  if (fList.OperatingInUnicode() && !d.conc_line.IsUnicode()) {
    d.conc_line = datamodel::TStoredWord(d.conc_line.ToWide(fList.Codepage));
    d.tag_context = datamodel::TStoredWord(d.tag_context.ToWide(fList.Codepage));
  }
  auto entry = std::make_unique<TConcordanceEntry>(&fList, std::move(d), fList.OperatingInUnicode());
  // The plain pointer is taken before the entry is moved into the list, because entry is null
  // afterwards and the line is still needed below.
  TConcordanceEntry* line = entry.get();
  fList.Add(std::move(entry));
  if (fSearchWordItems->Count() > 1)
    line->SetCategoryString(item.typed_in_widestr, platform::PredefinedSetColumnNumber(platform::list_type::Concordance));
  if (fConcordShowIndividualProgress) {
    const std::u16string text = line->LineText();
    // The excerpt begins 20 characters before the midpoint: midpoint 100 shows 50 characters from
    // 80 on, and midpoint 5 starts at 0. The size test that follows keeps substr from throwing on
    // a short line.
    const std::size_t from = static_cast<std::size_t>(std::max(0, line->fData.midpoint - 20));
    const std::u16string context = u".... " + (from < text.size() ? text.substr(from, 50) : u"") + u" ....";
    fConcordShowIndividualProgress(fList.Count(), context);
  }
  return true;
}

// Lines from word_first up to, but not including, count belong to the latest search word, and
// those from first to word_first to earlier words. With a gap of 5 and an earlier line at word
// 100, a latest line at 103 goes, while those at 98 and 106 stay.
void TConcordBufferProcessor::RemoveHitsTooClose(int32_t first, int32_t word_first, int32_t count) {
  std::vector<int32_t> marked;
  for (int32_t j = word_first; j < count; ++j) {
    const int32_t later = fList.Line(j)->fData.word_num;
    for (int32_t i = first; i < word_first; ++i) {
      // Computed in 64 bits, so the difference of two word numbers cannot overflow.
      const int64_t gap = int64_t{later} - fList.Line(i)->fData.word_num;
      if (gap >= 0 && gap <= allowed_last_word_gap) {
        // One close neighbour is enough. Without the break the same index could be marked twice,
        // and the second removal would take a different line.
        marked.push_back(j);
        break;
      }
    }
  }
  // Removal runs from the highest index down, because taking a line out shifts those after it and
  // would make the higher marks wrong.
  for (auto it = marked.rbegin(); it != marked.rend(); ++it) fList.Remove(*it);
}

// ---- Re-reading a line from its source --------------------------------------------------

void TConcordBufferProcessor::RereadKnownLine() {
  // Renews the text, midpoint and tag positions of the stored line in place. Its hit length and
  // byte position are used as they stand, and the sort positions are not computed again.
  TConcordEntryRec& line = *fKnownConcordEntryPtr;
  // The signature was added for a chunk at byte 0, so it is taken off under the same condition: a
  // stored 22 less a 2-byte mark is 20, which is unit 10 in UTF-16.
  const int64_t signature = ChunkStart() == 0 ? fSignatureBytes : 0;
  const int32_t index = CharacterAtByteOffset(KnownBytePosition - ChunkStart() - signature);
  // The position lies outside this chunk, and the line stays as it was.
  if (index < 0) return;
  const textinput::new_search_word_format_rec* item =
      fSearchWordItems != nullptr ? fSearchWordItems->SearchWordRecPtr(line.sw_number) : nullptr;
  // When the search word cannot be found, the hit is copied as one without spaces.
  const int32_t spaces_in_sw = item != nullptr ? item->spaces_in_sw : 0;
  textinput::TChunkText& chunk = Chunk();
  // The character type comes from the view that is passed in, so 8-bit and 16-bit chunks share one
  // body.
  const auto rebuild = [&](auto text) {
    using Ch = typename decltype(text)::value_type;
    TLineCopy<Ch> copy = CopyContextAroundHit<Ch>(text, chunk.kinds, index, line.hit_characters,
                                                  fCharactersToSaveonDisk, spaces_in_sw, Marking_IgnoreTags);
    line.midpoint = copy.midpoint;
    fLineKinds = std::move(copy.kinds);
    line.conc_line = datamodel::TStoredWord(std::move(copy.line));
  };
  if (chunk.unicode)
    rebuild(std::u16string_view(chunk.text16));
  else
    rebuild(std::string_view(chunk.text8));
  if (fList.OperatingInUnicode() && !line.conc_line.IsUnicode())
    line.conc_line = datamodel::TStoredWord(line.conc_line.ToWide(fList.Codepage));
  // The old positions count from the old text of the line, so they go before new ones are built.
  line.tag_positions_in_line.Clear();
  fTagFileTagSeen = false;
  BuildTagPositions(line.tag_positions_in_line, fLineKinds, fTagFileTags, fTagFileTagSeen);
  // A tag context that is already stored is kept; only an empty one is worked out again.
  if (line.tag_context.IsEmpty()) {
    ComputeTagContext(line);
    line.tag_context = fList.OperatingInUnicode()
                           ? datamodel::TStoredWord(fCurrent_tag_Context)
                           : datamodel::TStoredWord(platform::ConvertedToAnsiString(fList.Codepage, fCurrent_tag_Context));
  }
}

// ---- Units of the text -----------------------------------------------------------------

void TConcordBufferProcessor::DoWordCount(textinput::TSearchStatsRec& Word_count) {
  // Passes on the engine's counts for units that may have no end of their own before the counting
  // stops. Unit u has its number at offset 4 * u and its value at 40 + 4 * u, so unit 3 uses 12
  // and 52. Units with no line waiting are left alone by the flag test.
  StructureEndReached(1, Word_count.Int32At(4), Word_count.Int32At(44));
  StructureEndReached(2, Word_count.Int32At(8), Word_count.Int32At(48));
  StructureEndReached(4, Word_count.Int32At(16), Word_count.Int32At(56));
  StructureEndReached(3, Word_count.Int32At(12), Word_count.Int32At(52));
}

// Fills in a value that is known only when the unit ends, after its lines were added. The flag is
// lowered at once, so a second end without a new line between costs nothing.
void TConcordBufferProcessor::StructureEndReached(int unit, int32_t number, int32_t value) {
  if (!fPending[static_cast<std::size_t>(unit)]) return;
  fPending[static_cast<std::size_t>(unit)] = false;
  // Walks back from the newest line to the first one not yet dealt with for this unit. For lines
  // in sentences 6, 7 and 7, an end of sentence 7 with value 12 gives the last two 12, and the 6
  // ends the walk. This relies on unit numbers not falling from line to line.
  for (int32_t i = fList.Count() - 1; i >= fLineCounts[static_cast<std::size_t>(unit)]; --i) {
    TConcordanceEntry* line = fList.Line(i);
    if (line == nullptr) continue;
    const int32_t unit_number = line->fData.extras.Int32At(static_cast<std::size_t>(4 * unit));
    if (unit_number < number) break;
    if (unit_number == number) line->fData.extras.Int32At(static_cast<std::size_t>(40 + 4 * unit)) = value;
  }
  // Later ends of this unit start from here, so lines already dealt with are not visited again.
  fLineCounts[static_cast<std::size_t>(unit)] = fList.Count();
}

// ---- Tag context ------------------------------------------------------------------------

void TConcordBufferProcessor::ComputeTagContext(TConcordEntryRec& d) {
  // The results are left in members which the caller reads after the call, so they are cleared
  // first; otherwise a line without tags would show those of the line before.
  fCurrent_tag_context_sw_nearness = 0;
  fCurrent_tag_context_Ptrpos = 0;
  fCurrent_tag_Context.clear();
  if (fTagHandler.HasSectionTags || fTagHandler.HasMediaTags) {
    // Section starts are kept as byte positions only: they give the
    // distance, and the tag-file tags in the line give the text.
    const textinput::TSectionStartsList& starts = SectionStarts();
    // Goes from the last start backwards, so the first one at or before the hit is the nearest. A
    // hit at byte 5000 and a start at 4200 give a distance of 800.
    for (int32_t i = starts.Count() - 1; i >= 0; --i) {
      platform::MyYieldProcess();
      const int64_t at = starts.Item(i).byte_position;
      if (at >= 0 && at <= int64_t{d.byte_position}) {
        fCurrent_tag_context_sw_nearness = static_cast<int32_t>(int64_t{d.byte_position} - at);
        break;
      }
    }
  }
  // With no tag-file tag in the line there is no text to gather, and the byte distance found above
  // stands.
  if (!fCurrent_tag_Context.empty() || !fTagFileTagSeen) return;
  const std::u16string line = d.conc_line.ToWide(fList.Codepage);
  bool unique_tag_met = false;
  const std::vector<TTagPositionRec>& tags = d.tag_positions_in_line.Items();
  // Items are taken from the last back and each text is put in front of what is there, so the
  // context reads in the order of the items.
  for (auto it = tags.rbegin(); it != tags.rend(); ++it) {
    // Tag numbers count from 1 and stored tags from 0. A number outside the handler's range, or a
    // tag that starts after the midpoint, is passed over.
    if (it->tag_number < 1 || it->tag_number > fTagHandler.Count() || it->tag_position > d.midpoint) continue;
    const textinput::TTag_OnOffUnique type = fTagHandler.GetStoredTag(it->tag_number - 1).tag_type;
    // The start is held within the line, because substr throws when it lies past the end, and a
    // negative length counts as 0.
    const std::u16string text = line.substr(std::min<std::size_t>(static_cast<std::size_t>(std::max<int16_t>(it->tag_position, 0)), line.size()),
                                            static_cast<std::size_t>(std::max<int16_t>(it->used_length, 0)));
    if (type == textinput::TTag_OnOffUnique::on_tag) {
      // Records the length gathered before this tag goes in front: if a text of 4 characters is
      // met first and then one of 6, the context has 10 and the position is 4.
      fCurrent_tag_context_Ptrpos = static_cast<int32_t>(fCurrent_tag_Context.size());
      fCurrent_tag_Context = text + fCurrent_tag_Context;
    } else if (type == textinput::TTag_OnOffUnique::unique_tag && !unique_tag_met) {
      // Only the first unique tag met on the way back counts. Its distance is in characters of the
      // line and replaces the byte distance: midpoint 120 and a tag at 95 give 25.
      unique_tag_met = true;
      fCurrent_tag_context_sw_nearness = d.midpoint - it->tag_position;
      fCurrent_tag_context_Ptrpos = static_cast<int32_t>(fCurrent_tag_Context.size());
      fCurrent_tag_Context = text + fCurrent_tag_Context;
    }
  }
}

}  // namespace qm::concordance
