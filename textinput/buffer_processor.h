// The buffer processor: reads one chosen text for a tool, chunk by chunk
// (at most 2 MB of the file at a time), decodes each chunk to 8-bit or UTF-16
// characters, classifies every character, runs the pre-processing stages and
// hands the cleaned chunk to the tool through ProcessAChunkOfFile. The
// word-list and concordance readers derive from it.
//
// Calling order: construct, SetupTheBuffer, (when true) ReadAndProcess,
// destroy. The encoding is the text's, told once from the text itself
// (text_encoding.h) and the same for every chunk, thread and reader. A
// chunk is read with some more of the text after it than any stage looks
// ahead, decoded, and cleaned by the stages that look at a whole chunk;
// it then ends where the reading rests (rest_place.h), after a line break
// where it can, and what follows is read again as the next chunk, from the
// byte it begins at. So the chunks put together are exactly the text,
// whatever its encoding and shape, and are read as the text read whole is
// read: no word, number, entity, tag or sentence end goes on from one chunk
// into the next, and a text is read in the memory of a few chunks. Only a
// word longer than a chunk leaves its chunk no such place; that chunk is
// read on until it has one.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rt/types.h"
#include "platform/toolhub/records.h"
#include "textinput/buffer_records.h"
#include "textinput/chosen_text.h"
#include "textinput/chunk_stream.h"
#include "textinput/chunk_text.h"
#include "textinput/preparsed_cache.h"
#include "textinput/raw_text.h"
#include "textinput/reading_settings.h"
#include "textinput/rest_place.h"
#include "textinput/section_starts.h"
#include "textinput/selection_match.h"
#include "textinput/text_encoding.h"
#include "textinput/text_tag_handler.h"

namespace qm::textinput {

// Length of the UTF-8 signature that may begin a text.
inline constexpr std::size_t kUTF8SignatureBytes = 3;

// Offset of the first jump-to position of the current text within the
// current chunk; the search engine starts there. One per thread, since
// texts may be read on worker threads.
extern thread_local int64_t Global_LowestJumpTo;

using TOnUnicodeChangeEvent = std::function<void(bool IsUnicode)>;
using TUpdateAllFileHandledInfoEvent = std::function<void(const TFileHandledRec& info, bool IsFirstFile)>;

class TBufferProcessor {
public:
  // holderTextSettings is the owning holder's copy of the text settings: it
  // is read for the language, code page and word characters and told when
  // the run must go on in Unicode. Both settings and the tag handler must
  // outlive the processor.
  TBufferProcessor(platform::textsett_rec32& holderTextSettings, const TReadingSettings& settings, bool aIsFirstFile,
                   bool AMay_Save_QMbufferfile, bool ARequiringPrecomposedCharacters, platform::list_type L,
                   TChosenFileDetailsFullRec Adata_to_process, TTextTagHandler& ATagHandler,
                   TOnUnicodeChangeEvent AnOnUnicodeChange = {},
                   TUpdateAllFileHandledInfoEvent aOnUpdateAllFileHandledInfo = {});
  virtual ~TBufferProcessor();
  TBufferProcessor(const TBufferProcessor&) = delete;
  TBufferProcessor& operator=(const TBufferProcessor&) = delete;

  // Sizes the text and takes the pre-processing switches; false for a text
  // that is missing or empty (no bytes, or only a byte-order mark).
  virtual bool SetupTheBuffer();
  // Reads and processes the whole text (or its window); fnum goes on to
  // ProcessAChunkOfFile. A text of size 0 gives true without any chunk.
  bool ReadAndProcess(int32_t fnum);

  // Words that begin with a lower-case letter lose that lower-case run.
  void CutLowerCaseWords();
  void CutUpperCaseWords() {}
  // Upper-cases the chunk in place under the text settings' language.
  void Capitalise();

  // The stages that look at each character and its neighbours alone
  // (classifying, the middle characters, the punctuation filter,
  // upper-casing) take a long chunk in up to `parts` parts at once, on
  // helper threads; 1, the default, on this thread. Set before
  // ReadAndProcess.
  void SetCharacterParts(int32_t parts) { fCharacterParts = std::max(parts, 1); }

  // The late stages, those of the per-character ones that follow the
  // stages of the whole chunk (the middle characters of words and
  // numbers, the punctuation filter), are left with upper-casing to the
  // tool, which runs them part by part (RunLateStages) as each part's
  // words are found, on the thread that finds them: run on the reading
  // thread in parts, each chunk waited for the slowest part, with every
  // helper at work on the chunks before. A chunk saved to the pre-parsed
  // cache or read from it, or cleared of control characters or spaces
  // after them, has them run here as before (LateStagesLeft). Set before
  // ReadAndProcess.
  void LeaveLateStagesToTheTool() { fLateStagesToTheTool = true; }
  // The current chunk's late stages are left to the tool.
  bool LateStagesLeft() const { return fLateStagesLeft; }
  // Runs the late stages of characters [from, to) of a chunk whose late
  // stages were left, and upper-cases them when upper_case, on any thread:
  // parts cut where LateStagesMayPartBefore allows may run at once.
  void RunLateStages(TChunkText& chunk, int32_t from, int32_t to, bool upper_case) const;
  // Whether the late stages of a chunk may run apart on the characters
  // before p and on those from p on (0 < p < chunk.Count()).
  bool LateStagesMayPartBefore(const TChunkText& chunk, int32_t p) const;

  // The current chunk: text from StartOfText on, with its kinds.
  TChunkText& Chunk() { return fChunk; }
  int32_t ValidBufferCharacters() const { return fChunk.Count(); }
  const std::string& FullFilename() const { return fFullFilename; }
  const TChosenFileDetailsFullRec& OneDataToProcess() const { return fone_data_to_process; }
  TTextTagHandler& TagHandler() { return fTagHandler; }
  platform::list_type ThisList() const { return fThis_List; }
  const TFileHandledRec& FileHandledInfo() const { return fFileHandledInfo; }
  const TBufferDetailsRec& BufferDetails() const { return fBufferDetails; }
  const TSectionStartsList& SectionStarts() const { return fSectionStarts; }
  bool PleaseConvertTheFileToUnicode() const { return fPleaseConvertTheFileToUnicode; }
  // Bytes of the text's file before its first character (a byte-order mark
  // or a UTF-8 signature): the first chunk's characters begin after them.
  int32_t SignatureBytesBeforeText() const {
    return fFileHandledInfo.utf8_signature ? static_cast<int32_t>(kUTF8SignatureBytes) : FileSignatureBytes;
  }
  int32_t ChunksToDo() const { return fChunksToDo; }
  // Whole-file mode reads chunks of about this many bytes at a time (2 MB
  // unless a test makes it small; a word list read ahead halves it), each
  // with some more after it that the stages look ahead into; set before
  // SetupTheBuffer.
  void SetChunkBytes(int64_t bytes) { fChunkBytes = std::max<int64_t>(bytes, 16); }
  int64_t ChunkBytes() const { return fChunkBytes; }
  // The text's encoding, once its first chunk is read.
  TTextEncoding TextEncoding() const { return fBeginning.encoding; }
  // The bytes the current chunk's characters were decoded from, while the
  // tool has the chunk; empty for a chunk taken from the pre-parsed cache.
  std::string_view RawTextOfChunk() const;

  // While set, told each chunk as decoded, before the pre-processing blanks
  // its markup or changes its case: its characters, of an 8-bit chunk the
  // code page they are in; before the chunk is handed to the tool. Called on
  // the thread that reads the text.
  std::function<void(const TChunkText& chunk, uint32_t code_page)> OnChunkDecoded;

  bool ReadTheWholeFile() const { return fReadTheWholeFile; }
  void SetReadTheWholeFile(bool v) { fReadTheWholeFile = v; }
  int32_t TagClearingMax() const { return ftag_clearing_max; }
  void SetTagClearingMax(int32_t v) { ftag_clearing_max = v; }
  bool Marking_Text_Elements() const { return fMarking_Text_Elements; }
  void SetMarking_Text_Elements(bool v) { fMarking_Text_Elements = v; }

  // Window mode: the requested start (lowered to a multiple of 256 when read)
  // and the window size in bytes.
  uint32_t StartReadingFrom = 0;
  int32_t SpareBufferSize = 10000;
  int64_t KnownBytePosition = 0;

  // Pre-processing switches, set by SetupTheBuffer; descendants may change
  // them after calling it.
  bool fCheckingBetween = false;
  bool fHandlingOnlyPartsOfTexts = false;
  bool fMarking_Text_Elements = true;
  bool Cutting_Header = false;
  bool Removing_unwanted_TagFile_Tags = false;
  bool Retaining_TagFileTags = false;
  bool Retaining_Section_Starts = false;
  bool Translating_Tags = false;
  bool Removing_IgnoreTags = false;
  bool Marking_IgnoreTags = false;
  bool Removing_Punctuation = true;
  bool Clearing_All_Control_Chars = false;
  bool Clearing_Excess_Spaces = false;
  bool Compacting_Text = false;
  bool WordListTagTreatment = false;

  int32_t ftag_clearing_max = 0;
  std::u16string End_Of_Header;
  std::u16string wide_allowables;
  int32_t fHeaderLengthInChars = 0;

protected:
  // Cache records: read exactly what SaveChunkToBufferFile wrote, base first.
  virtual bool ReadChunkFromBufferFile(platform::TStream& s, int32_t chunknum, int32_t chunksToDo);
  virtual bool SaveChunkToBufferFile(platform::TStream& s, int32_t chunknum, int32_t chunksToDo);
  // Last pre-processing stage; false rejects the chunk and ends the reading.
  virtual bool FinishPreProcessing() { return true; }
  // After every chunk in whole-file mode, numbered from 1.
  virtual void HandleTextStatsAtEndOfBuffer(int32_t /*this_chunk*/, int32_t /*TotalChunksOfFile*/) {}
  // The tool's work on the chunk; true to go on.
  virtual bool ProcessAChunkOfFile(int32_t /*filenum*/, int32_t /*chunknum*/, int32_t /*chunksToDo*/) {
    return false;
  }

  bool DoAllPreProcessing(int32_t chunknum, int32_t chunksToDo);
  // The text markers of the chunk (its found array).
  void CountTextMarkersFound();
  // Calls work(from, to) for parts of the chunk's characters that together
  // make [0, Count()), at once on helper threads when character parts are
  // set and the chunk is long (see character_parts.h). A part's failure is
  // thrown here once every part has ended.
  void ForEachCharacterPart(const std::function<void(int32_t, int32_t)>& work);
  // The same for parts cut at places (in order) that a stage chose.
  void ForEachPartAt(const std::vector<int32_t>& places, const std::function<void(int32_t, int32_t)>& work);
  // Into how many parts a stage may cut the chunk: none shorter than a
  // helper takes to be handed it.
  int32_t ChunkParts() const;
  void StoreSelectionCriterion(int i, const TSelectionRecord& rec);
  bool MeetsSelectionCriteria();
  bool CutHeader();
  void RemoveIgnoreTags();
  void MarkIgnoreTags();

  platform::textsett_rec32& fHolderTextSettings;
  const TReadingSettings& fSettings;
  TTextTagHandler& fTagHandler;

private:
  bool ReadAndProcessAChunk(TMyMemoryStream& stream, int32_t chunknum, int32_t fnum);
  // Reads the chunk that begins where the last one ended (with what the
  // stages look ahead into), decodes and cleans it, and ends it where the
  // reading rests; a chunk with no such place is read on, twice as far each
  // time, until it has one or the text ends.
  bool ChunkReadAndCleaned(TMyMemoryStream& stream, int32_t chunknum);
  // reading_on: the chunk is read again, further, for a place to end at.
  bool DecodeChunk(TMyMemoryStream& stream, bool reading_on);
  // Tells the text's encoding (once) and whether it is HTML; false when the
  // text is to be converted to UTF-16 on disk first.
  bool TellEncoding(TMyMemoryStream& stream);
  // Decodes a chunk's text (its bytes from its first character on) into
  // the chunk, keeping the characters as decoded where the cut or a watch
  // needs them.
  void ApplyEncoding(std::string_view raw);
  // The bytes of raw (from text_start) that decode whole, without a
  // character cut in two at the end: all of them in the text's last chunk.
  std::size_t DecodedBytesEnd(std::string_view raw, std::size_t text_start) const;
  void ConvertToUnicode(std::string_view bytes);
  // Text not in UTF-16 decoded to it: as UTF-8 when the text is that, else
  // in the code page.
  void ConvertInto(std::string_view bytes, std::u16string& text) const;
  std::u16string UTF16UnitsOf(std::string_view bytes) const;
  // After the stages that look at the whole chunk: ends a chunk the text
  // goes on after where the reading rests (rest_place.h), and the stream's
  // chunk at the byte that place stands at. False when the chunk holds no
  // such place.
  bool CutAtARestPlace();
  // The byte (of the stream's chunk) that place p of the decoded chunk
  // stands at, p being right after an anchor.
  std::size_t RawPlaceOf(int32_t p) const;
  TRestRules RestRules() const;
  // Characters read after a chunk's end for the stages that look ahead: a
  // tag, a translated tag or a text marker reaches no further.
  int32_t LookaheadCharacters() const;
  // Sizes the chunk's kinds and fills them with its characters' classes;
  // the current chunk's in parts (ForEachCharacterPart).
  bool Classified(TChunkText& chunk) const;
  // Classifies the current chunk, and blanks its ignore-tags in the same
  // parts when TagsBlankedAsClassified allows and its tags part it as
  // finely as classifying alone would (fTagsBlanked).
  bool ChunkClassified();
  // Whether the chunk's ignore-tags may be blanked as its characters are
  // classified: one pair of tag characters, and no stage between the two
  // that looks at the chunk (selection, the header, text markers, tag-file
  // markup, translated tags). Each part is then taken once, while it is in
  // the core's cache, and the reading thread waits for the helpers once:
  // on an HTML text, waiting for them twice a chunk held the reading up.
  bool TagsBlankedAsClassified() const;
  // The tag-file tags kept (or the section starts) are found before the
  // ignore-tags are blanked.
  bool RetainingTagFileTagsFirst() const;
  // Classifies characters [from, to) of chunk, whose kinds are sized.
  bool ClassifiedPart(TChunkText& chunk, int32_t from, int32_t to) const;
  // Whether an 8-bit chunk may be cut anywhere between two characters for
  // the stages of ForEachCharacterPart: its bytes are characters.
  bool BytesAreCharacters() const;
  // What the late stages read of the settings, taken on the reading
  // thread: the threads that run them read nothing else.
  struct TLateStageSettings {
    std::string allowables8;  // in the text's code page
    std::u16string allowables16;
    bool middle_chars_in_numbers = false;
    bool symbols_at_end = false;
    bool symbols_at_start = false;
    bool removing_punctuation = false;
    bool bytes_are_characters = false;
    uint32_t lcid = 0;

    template <class Ch>
    const std::basic_string<Ch>& Allowables() const {
      if constexpr (sizeof(Ch) == 1)
        return allowables8;
      else
        return allowables16;
    }
  };
  TLateStageSettings LateStageSettings() const;
  // The middle characters and the punctuation filter on characters
  // [from, to) of text and its kinds.
  template <class Ch>
  static void RunMiddleStages(std::basic_string<Ch>& text, std::vector<uint16_t>& kinds,
                              const TLateStageSettings& settings, std::size_t from, std::size_t to);
  // A text of size bytes that holds only a byte-order mark.
  bool HoldsOnlyAByteOrderMark(int64_t size);
  bool LoadedFromBufferFile(int32_t chunknum, int32_t chunksToDo);
  bool SavedToBufferFile(int32_t chunknum, int32_t chunksToDo);
  // A digest of everything that decides what pre-processing makes of a
  // text: the reader's switches, the text settings, the markup lists and the
  // entities. A cache made under another digest is not used.
  TPreparsedCache::TFingerprint PreprocessingFingerprint() const;
  uint32_t CodePage() const;
  uint32_t LCID() const;

  bool IsFirstFile;
  bool May_Save_QMbufferfile;
  bool RequiringPrecomposedCharacters;
  platform::list_type fThis_List;
  TChosenFileDetailsFullRec fone_data_to_process;
  std::string fFullFilename;
  TOnUnicodeChangeEvent fOnUnicodeChange;
  TUpdateAllFileHandledInfoEvent fOnUpdateAllFileHandledInfo;

  bool fReadTheWholeFile = true;
  bool file_analysed = false;
  int32_t fChunksToDo = 0;
  int64_t fChunkBytes = kChunkBytes;
  int32_t fCharacterParts = 1;
  bool fLateStagesToTheTool = false;
  bool fLateStagesLeft = false;
  // Taken at the text's first chunk, before it is handed over, and kept
  // for the rest of the text, whichever thread runs the stages.
  std::optional<TLateStageSettings> fLateStageSettings;
  TTextBeginning fBeginning;
  bool fBeginningTold = false;
  int32_t FileSignatureBytes = 0;
  // Characters of the chunk before its text (a byte-order mark or signature).
  int32_t fFirstValidCharacter = 0;
  bool fPleaseConvertTheFileToUnicode = false;
  // The chunk is the text's last; the text ends among what it read.
  bool fLastChunk = false;
  bool fWindowEndsText = false;
  // The chunk being read, its bytes before its first character and those
  // its characters were decoded from.
  TMyMemoryStream* fStream = nullptr;
  std::size_t fTextStart = 0;
  std::size_t fDecodedBytesEnd = 0;
  // The chunk's characters as decoded, before the stages, where the cut or
  // a watch needs them (an 8-bit chunk's are its bytes).
  TChunkText fDecoded;
  bool fDecodedKept = false;
  // Where, in an HTML chunk as decoded, entities stood for characters.
  std::vector<std::size_t> fEntityMade;
  // Where the sentence-end walk of the chunk does not rest.
  TUnrestSpans fSentenceUnrest;
  // The chunk has no place to end at: it is read on.
  bool fReadOnFurther = false;
  // The chunk's ignore-tags were blanked as it was classified.
  bool fTagsBlanked = false;
  // The chunk's header was cut (told once the chunk is whole).
  bool fHeaderCut = false;
  int32_t fLookahead = 0;

  TChunkText fChunk;
  TFileHandledRec fFileHandledInfo;
  TBufferDetailsRec fBufferDetails;
  TSectionStartsList fSectionStarts;

  std::array<TSelectionRecord, kSelectionRecords> ftext_select_atall_W;
  std::array<TSelectionStrings<char>, kSelectionRecords> ftext_select_atall_A;

  TPreparsedCache fCache;
  TPreparsedCache::TFingerprint fProcessing{};
  bool has_QMBufferFile = false;
};

}  // namespace qm::textinput
