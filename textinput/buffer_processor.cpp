// The buffer processor: setting up, the chunk loop, decoding and the cache.
#include "textinput/buffer_processor.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>

#include "platform/rt/datetime.h"
#include "platform/rt/format.h"
#include "platform/rt/globals.h"
#include "platform/rt/helper_threads.h"
#include "platform/rt/log.h"
#include "platform/rt/messages.h"
#include "platform/rt/strings.h"
#include "platform/rt/unit_scan.h"
#include "platform/rt/utf.h"
#include "platform/services/bug_report.h"
#include "platform/text/case_mapping.h"
#include "platform/text/char_kinds.h"
#include "platform/text/code_pages.h"
#include "platform/text/encoding_detection.h"
#include "platform/text/languages.h"
#include "platform/text/normalisation.h"
#include "textinput/buffer_filters.h"
#include "textinput/character_parts.h"
#include "textinput/file_details.h"
#include "textinput/html_entities.h"
#include "textinput/kinds_marks.h"
#include "textinput/raw_text.h"
#include "textinput/search_word_kinds.h"
#include "textinput/text_being_read.h"
#include "textinput/text_input_error.h"
#include "textinput/text_width.h"

namespace qm::textinput {

thread_local int64_t Global_LowestJumpTo = 0;

namespace {

// What the stages look ahead at least, beyond a chunk's end: a line with
// its tags, translated tags and text markers is seldom longer.
constexpr int32_t kFewestLookaheadCharacters = 4096;
// Markup reaches no further than its span; a span set larger than this
// is taken as this far, beyond which a tag may be told otherwise.
constexpr int32_t kMostLookaheadCharacters = 1 << 20;
// The most bytes a character of the BMP takes (UTF-8).
constexpr int64_t kMostBytesPerUnit = 3;

void Log(const std::u16string& line) {
  if (platform::keeping_log) platform::AddToLogFile(line);
}

std::u16string Wide(const std::string& utf8) { return platform::Utf8ToUtf16(utf8); }

template <typename Text>
void NulsToSpaces(Text& text) {
  if constexpr (sizeof(typename Text::value_type) == 1) {
    // Once per byte of every 8-bit text, where a NUL is rare: memchr finds
    // them many bytes at a time.
    char* at = text.data();
    char* const end = at + text.size();
    while ((at = static_cast<char*>(std::memchr(at, 0, static_cast<std::size_t>(end - at)))) != nullptr) *at++ = ' ';
  } else {
    using Unit = typename Text::value_type;
    const auto is_nul = [](Unit c) { return c == 0; };
    for (std::size_t at = 0; (at = platform::FirstPassing(text.data(), at, text.size(), is_nul)) < text.size();)
      text[at++] = Unit{' '};
  }
}

}  // namespace

TBufferProcessor::TBufferProcessor(platform::textsett_rec32& holderTextSettings, const TReadingSettings& settings,
                                   bool aIsFirstFile, bool AMay_Save_QMbufferfile,
                                   bool ARequiringPrecomposedCharacters, platform::list_type L,
                                   TChosenFileDetailsFullRec Adata_to_process, TTextTagHandler& ATagHandler,
                                   TOnUnicodeChangeEvent AnOnUnicodeChange,
                                   TUpdateAllFileHandledInfoEvent aOnUpdateAllFileHandledInfo)
    : fHolderTextSettings(holderTextSettings),
      fSettings(settings),
      fTagHandler(ATagHandler),
      IsFirstFile(aIsFirstFile),
      May_Save_QMbufferfile(AMay_Save_QMbufferfile),
      RequiringPrecomposedCharacters(ARequiringPrecomposedCharacters),
      fThis_List(L),
      fone_data_to_process(std::move(Adata_to_process)),
      fFullFilename(ChosenFullFilename(fone_data_to_process)),
      fOnUnicodeChange(std::move(AnOnUnicodeChange)),
      fOnUpdateAllFileHandledInfo(std::move(aOnUpdateAllFileHandledInfo)) {
  fFileHandledInfo.zip_member = fone_data_to_process.zip_member > 0;
  fTagHandler.AttachBufferDetails(&fBufferDetails.ArrayOfTextMarkersFound, &fSectionStarts);
  Global_LowestJumpTo = 0;
}

TBufferProcessor::~TBufferProcessor() {
  if (fOnUpdateAllFileHandledInfo) fOnUpdateAllFileHandledInfo(fFileHandledInfo, IsFirstFile);
  fTagHandler.AttachBufferDetails(nullptr, nullptr);
}

uint32_t TBufferProcessor::CodePage() const { return static_cast<uint16_t>(fHolderTextSettings.CodePage()); }
uint32_t TBufferProcessor::LCID() const { return static_cast<uint32_t>(fHolderTextSettings.LCID()); }

bool TBufferProcessor::SetupTheBuffer() {
  const int64_t size = AnalyseFile(fone_data_to_process);
  file_analysed = true;
  fFileHandledInfo.file_size = std::max<int64_t>(size, 0);
  fChunksToDo = static_cast<int32_t>(fFileHandledInfo.file_size / fChunkBytes);
  if (size <= 0 || HoldsOnlyAByteOrderMark(size)) {
    Log(u"SetupTheBuffer failed");
    return false;
  }
  if (platform::keeping_log && fone_data_to_process.zip_member == 0)
    Log(platform::Format(u"Analysing %s: %0.n bytes", {Wide(fFullFilename), static_cast<double>(size)}));

  ftag_clearing_max = fSettings.ignore_tags_span;
  Clearing_Excess_Spaces = false;
  Translating_Tags = fSettings.tags_translate_wanted;
  Retaining_TagFileTags = fSettings.tags_wanted;
  End_Of_Header = fSettings.end_of_text_header;
  Cutting_Header = !End_Of_Header.empty();
  const bool ignore_tags_set =
      !fHolderTextSettings.IgnoreTagStarts().empty() && !fHolderTextSettings.IgnoreTagEnds().empty();
  Removing_IgnoreTags = ignore_tags_set;
  Marking_IgnoreTags = ignore_tags_set;
  Removing_Punctuation = true;
  fMarking_Text_Elements = true;
  wide_allowables = fHolderTextSettings.WordSymbols();
  if (!fHolderTextSettings.HyphensSeparateWords()) wide_allowables += u'-';
  Removing_unwanted_TagFile_Tags = fSettings.tags_exclude_wanted;

  if (fSettings.text_selecting_at_all)
    for (int i = 1; i <= kSelectionRecords; ++i)
      StoreSelectionCriterion(i, fSettings.select_at_all[static_cast<std::size_t>(i - 1)]);
  fHandlingOnlyPartsOfTexts = fTagHandler.HandlingOnlyPartsOfText;
  // A chunk read from the pre-parsed cache is never decoded: one that is
  // watched is read from its text.
  May_Save_QMbufferfile = May_Save_QMbufferfile && !fHandlingOnlyPartsOfTexts && !fCheckingBetween && !OnChunkDecoded;
  fTagHandler.ClearArrayOfTagsPresent();
  return true;
}

bool TBufferProcessor::ReadAndProcess(int32_t fnum) {
  TMyMemoryStream stream(fReadTheWholeFile, StartReadingFrom, SpareBufferSize, fChunkBytes);
  stream.WriteNewPagesInParts(static_cast<std::size_t>(fCharacterParts));
  ShowTextBeingRead(fFullFilename);
  Log(u"TEXT FILE = " + Wide(fFullFilename) + u" at " + platform::FormatDateTime(u"hh:nn:ss", platform::Now()));
  if (!file_analysed) {
    fFileHandledInfo.file_size = std::max<int64_t>(AnalyseFile(fone_data_to_process), 0);
    fChunksToDo = static_cast<int32_t>(fFileHandledInfo.file_size / fChunkBytes);
    file_analysed = true;
  }
  bool result = true;
  fStream = &stream;
  if (fFileHandledInfo.file_size > 0) {
    if (!stream.Open(fone_data_to_process)) {
      result = false;
    } else if (fReadTheWholeFile) {
      const bool plain_text = fone_data_to_process.zip_member == 0;
      May_Save_QMbufferfile =
          May_Save_QMbufferfile && plain_text && TPreparsedCache::FolderAllowsCache(fFullFilename);
      if (May_Save_QMbufferfile) {
        // Taken before the text is read: reading may switch the run to Unicode.
        LoadUserEntitiesOnce(fSettings.user_read_write_folder);
        fProcessing = PreprocessingFingerprint();
      }
      has_QMBufferFile = May_Save_QMbufferfile && fCache.OpenForReading(fFullFilename, fProcessing);
      for (int32_t i = 0; i <= fChunksToDo; ++i) {
        if (result && platform::panic_mode == 0) {
          Log(Wide(fFullFilename) + u" chunk " + platform::IntToDecStr(i + 1) + u" of " +
              platform::IntToDecStr(fChunksToDo + 1) + u" *************");
          result = ReadAndProcessAChunk(stream, i, fnum);
        }
        HandleTextStatsAtEndOfBuffer(i + 1, fChunksToDo + 1);
      }
    } else {
      result = platform::panic_mode == 0 && ReadAndProcessAChunk(stream, 0, -1);
    }
    Log(u"TEXT FILE analysed. Size = " + platform::IntToDecStr(fFileHandledInfo.file_size) + u" (whole file = " +
        platform::BooleanToStr(fReadTheWholeFile) + u") & processed = " + platform::BooleanToStr(result));
  }
  fCache.Abandon();
  fStream = nullptr;
  return result;
}

bool TBufferProcessor::HoldsOnlyAByteOrderMark(int64_t size) {
  if (size > static_cast<int64_t>(kUTF8SignatureBytes)) return false;
  uint32_t start = 0;
  TMyMemoryStream stream(true, start, 0);
  if (!stream.Open(fone_data_to_process)) return false;
  const std::vector<uint8_t> bytes = stream.BytesAt(0, kUTF8SignatureBytes);
  return IsOnlyAByteOrderMark(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool TBufferProcessor::ReadAndProcessAChunk(TMyMemoryStream& stream, int32_t chunknum, int32_t fnum) {
  platform::MyYieldProcess();
  const int64_t chunk_start = stream.Last_chunk_ended_at;
  fTagHandler.FileBytePos = chunk_start;
  fLateStagesLeft = false;
  bool ok = false;
  if (has_QMBufferFile) {
    ok = LoadedFromBufferFile(chunknum, fChunksToDo);
    if (ok) {
      stream.Last_chunk_ended_at = fBufferDetails.ChunkEndsAt;
    } else if (chunknum == 0) {
      // A damaged cache is read no further; the text itself is read instead.
      fCache.Abandon();
      has_QMBufferFile = false;
    } else {
      Log(Wide(TPreparsedCache::NameFor(fFullFilename)) + u" is damaged");
    }
  }
  if (!has_QMBufferFile) ok = ChunkReadAndCleaned(stream, chunknum);
  bool result = ok;
  if (ok && !fFileHandledInfo.rejected) {
    platform::MyYieldProcess();
    const int64_t jump = FirstJumpToPosition(fone_data_to_process);
    Global_LowestJumpTo = (jump != 0 && chunk_start != 0) ? jump - chunk_start : jump;
    if (stream.Last_chunk_ended_at >= jump) result = ProcessAChunkOfFile(fnum, chunknum, fChunksToDo);
  }
  return result;
}

bool TBufferProcessor::ChunkReadAndCleaned(TMyMemoryStream& stream, int32_t chunknum) {
  const int64_t chunk_start = stream.Last_chunk_ended_at;
  if (fLookahead == 0) fLookahead = LookaheadCharacters();
  int64_t reading = fChunkBytes + kMostBytesPerUnit * fLookahead;
  const int32_t section_starts_before = fSectionStarts.Count();
  for (;;) {
    if (stream.LoadChunk(chunk_start, reading) <= 0) return false;
    fReadOnFurther = false;
    fHeaderCut = false;
    const bool reading_on = reading > fChunkBytes + kMostBytesPerUnit * fLookahead;
    if (!DecodeChunk(stream, reading_on) || !DoAllPreProcessing(chunknum, fChunksToDo)) return false;
    if (!fReadOnFurther) break;
    // Nowhere may the chunk end: it is read again, twice as far.
    fSectionStarts.KeepFirst(section_starts_before);
    reading = 2 * static_cast<int64_t>(stream.Bytes().size());
  }
  if (fHeaderCut && fSettings.on_end_of_text_header_cut) fSettings.on_end_of_text_header_cut();
  if (!fLastChunk)
    fChunksToDo = std::max(fChunksToDo, chunknum + 1);
  else if (fReadTheWholeFile)
    fChunksToDo = chunknum;
  if (OnChunkDecoded) OnChunkDecoded(fDecodedKept ? fDecoded : fChunk, CodePage());
  return true;
}

bool TBufferProcessor::DecodeChunk(TMyMemoryStream& stream, bool reading_on) {
  platform::SetBugReportStep(u"allocating memory", u"AllocationDone");
  try {
    if (!fBeginningTold && !TellEncoding(stream)) return false;
    const std::vector<uint8_t>& bytes = stream.Bytes();
    // A window elsewhere in the text is decoded as the text's beginning
    // says; only the text's own beginning has a mark before its first
    // character.
    fTextStart = stream.ChunkStart == 0 ? fBeginning.text_start : 0;
    // A chunk whose own bytes reach the text's end is its last; one read
    // with the text's end among what it looks ahead at still ends where
    // the reading rests, so that a text is read in as many chunks as its
    // size says.
    fWindowEndsText = !fReadTheWholeFile || stream.Last_chunk_ended_at >= fFileHandledInfo.file_size;
    fLastChunk = fWindowEndsText && (!fReadTheWholeFile || reading_on ||
                                     stream.ChunkStart + fChunkBytes >= fFileHandledInfo.file_size);
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    fDecodedBytesEnd = DecodedBytesEnd(raw, fTextStart);
    ApplyEncoding(raw.substr(std::min(fTextStart, raw.size()), fDecodedBytesEnd - std::min(fTextStart, raw.size())));
    fBufferDetails.ChunkEndsAt = stream.Last_chunk_ended_at;
    fFirstValidCharacter = static_cast<int32_t>(IsUTF16(fBeginning.encoding) ? fTextStart / 2 : fTextStart);
    platform::MyYieldProcess();
    return ChunkClassified();
  } catch (const std::exception&) {
    throw TTextInputError(platform::Utf16ToUtf8(platform::GetBugReportText()));
  }
}

bool TBufferProcessor::TellEncoding(TMyMemoryStream& stream) {
  fBeginning = TextEncodingOf(fFullFilename, fone_data_to_process.zip_member, fFileHandledInfo.file_size,
                              [&stream](int64_t from, std::size_t n) { return stream.BytesAt(from, n); });
  fBeginningTold = true;
  const bool utf16 = IsUTF16(fBeginning.encoding);
  FileSignatureBytes = utf16 ? static_cast<int32_t>(fBeginning.text_start) : 0;
  fFileHandledInfo.utf16 = utf16;
  fFileHandledInfo.utf8_signature = fBeginning.utf8_signature;
  fFileHandledInfo.html = fBeginning.html;
  fTagHandler.fUse_Unicode = utf16;
  if (fBeginning.encoding != TTextEncoding::UTF8) return true;
  // UTF-8 is read in UTF-16, in memory: read in the code page it would
  // turn every accented letter and curly quote into two or three wrong
  // characters and split the words around them. A text with a signature
  // may be converted on disk first, as the options say.
  const uint8_t options = fSettings.convert_text_file_options;
  const bool convert_on_disk =
      fBeginning.utf8_signature && (options & kConvertUTF8Files) &&
      ((options & kConvertAlways) || ((options & kConvertAfterAsking) && !platform::Global_run_without_error_messages &&
                                      platform::OKtoSaveXInUnicode(Wide(fFullFilename))));
  if (convert_on_disk) {
    fPleaseConvertTheFileToUnicode = true;
    return false;
  }
  fHolderTextSettings.SetMustUseUnicode(true);
  return true;
}

std::size_t TBufferProcessor::DecodedBytesEnd(std::string_view raw, std::size_t text_start) const {
  text_start = std::min(text_start, raw.size());
  if (fWindowEndsText) return raw.size();
  switch (fBeginning.encoding) {
    case TTextEncoding::UTF16LittleEndian:
    case TTextEncoding::UTF16BigEndian:
      return text_start + (raw.size() - text_start) / 2 * 2;
    case TTextEncoding::UTF8:
      return text_start + WholeUTF8Bytes(raw.substr(text_start));
    case TTextEncoding::CodePage:
      break;
  }
  // Converted from a page of several bytes a character: up to its last
  // byte below 0x40 other than a digit, which is a character of its own in
  // every such page (a digit may stand inside a character of four bytes).
  const bool converted = fHolderTextSettings.MustUseUnicode() || fFileHandledInfo.html;
  if (!converted || BytesAreCharacters()) return raw.size();
  const auto stands_alone = [](uint8_t b) { return b < 0x40 && !(b >= '0' && b <= '9'); };
  std::size_t end = raw.size();
  while (end > text_start && !stands_alone(static_cast<uint8_t>(raw[end - 1]))) --end;
  return end;
}

void TBufferProcessor::ApplyEncoding(std::string_view raw) {
  fEntityMade.clear();
  fChunk.text8.clear();
  // A chunk decoded from bytes is at most a chunk's bytes of characters:
  // one block serves them all.
  const auto reserve_for_bytes = [&] {
    fChunk.ReserveFor(std::max<std::size_t>(
                          raw.size(), static_cast<std::size_t>(std::min(fChunkBytes, fFileHandledInfo.file_size))),
                      static_cast<std::size_t>(fCharacterParts));
  };
  if (IsUTF16(fBeginning.encoding)) {
    fChunk.unicode = true;
    fChunk.text16 = UTF16UnitsOf(raw);
  } else if (fHolderTextSettings.MustUseUnicode() || fFileHandledInfo.html) {
    fChunk.unicode = true;
    reserve_for_bytes();
    ConvertToUnicode(raw);
    fTagHandler.fUse_Unicode = true;
  } else {
    fChunk.unicode = false;
    fChunk.text16.clear();
    reserve_for_bytes();
    fChunk.text8.assign(raw);
  }
  VisitText(fChunk, [](auto& text) { NulsToSpaces(text); });
  if (fFileHandledInfo.html) {
    LoadUserEntitiesOnce(fSettings.user_read_write_folder);
    ReplaceHTMLEntities(fChunk.text16, &fEntityMade);
  }
  if (fWindowEndsText) VisitText(fChunk, [](auto& text) { text.push_back(' '); });
  // The cut finds its place's byte by the characters as decoded, which the
  // stages change; an 8-bit chunk's are its bytes, but a watch is told
  // them as they were.
  fDecodedKept = (fChunk.unicode && !fLastChunk) || OnChunkDecoded;
  if (fDecodedKept) {
    fDecoded.unicode = fChunk.unicode;
    fDecoded.text8 = fChunk.text8;
    fDecoded.text16 = fChunk.text16;
  }
  if (fTagHandler.fUse_Unicode) fHolderTextSettings.SetMustUseUnicode(true);
  if (fOnUnicodeChange) fOnUnicodeChange(fTagHandler.fUse_Unicode);
}

void TBufferProcessor::ConvertToUnicode(std::string_view bytes) {
  fFileHandledInfo.converted = true;
  fChunk.unicode = true;
  ConvertInto(bytes, fChunk.text16);
}

void TBufferProcessor::ConvertInto(std::string_view bytes, std::u16string& text) const {
  // Into the buffer the chunk before had: fresh memory for every chunk of
  // a converted text cost more than its decoding. A page's decoding writes
  // over it; UTF-8's adds to it.
  if (fBeginning.encoding == TTextEncoding::UTF8) {
    text.clear();
    DecodeUTF8(bytes, text);
  } else if (!platform::MultiByteToWideChar(CodePage(), bytes, text))
    text = platform::ConvertedToWideString(CodePage(), bytes);
  if (RequiringPrecomposedCharacters && !platform::BeforeCombiningMarks(text)) text = platform::FoldStringW(text);
}

std::u16string TBufferProcessor::UTF16UnitsOf(std::string_view bytes) const {
  std::u16string units = UnitsOf(bytes, fBeginning.encoding == TTextEncoding::UTF16BigEndian);
  if (RequiringPrecomposedCharacters) units = platform::FoldStringW(units);
  return units;
}

bool TBufferProcessor::CutAtARestPlace() {
  const int32_t n = fChunk.Count();
  // Before what the stages look ahead at, or before the space after the
  // text's last character.
  const int32_t limit = fWindowEndsText ? n - 1 : n - fLookahead;
  if (limit <= 0) return false;
  // Where the chunk's own bytes end, as near as the characters tell.
  const auto decoded_bytes = static_cast<int64_t>(fDecodedBytesEnd - std::min(fTextStart, fDecodedBytesEnd));
  const int64_t own_bytes = std::max<int64_t>(fChunkBytes - static_cast<int64_t>(fTextStart), 1);
  const auto nominal =
      static_cast<int32_t>(decoded_bytes > 0 ? std::min<int64_t>(n, n * own_bytes / decoded_bytes) : n);
  const TChunkText& decoded = fDecodedKept ? fDecoded : fChunk;
  const int32_t p = ChunkEndAtRest(fChunk, decoded, fEntityMade, fSentenceUnrest, RestRules(), nominal, limit);
  if (p == 0) return false;
  const std::size_t raw_end = RawPlaceOf(p);
  if (raw_end <= fTextStart) return false;
  if (fStream->ChunkStart + static_cast<int64_t>(raw_end) >= fFileHandledInfo.file_size) {
    // Nothing but the text's end after the place: the chunk is the last.
    fLastChunk = true;
    return true;
  }
  fStream->KeepFirst(raw_end);
  fBufferDetails.ChunkEndsAt = fStream->Last_chunk_ended_at;
  VisitText(fChunk, [&](auto& text) { text.resize(static_cast<std::size_t>(p)); });
  fChunk.kinds.resize(static_cast<std::size_t>(p) + 2);
  fChunk.kinds[static_cast<std::size_t>(p)] = 0;
  fChunk.kinds[static_cast<std::size_t>(p) + 1] = 0;
  if (fDecodedKept) VisitText(fDecoded, [&](auto& text) { text.resize(static_cast<std::size_t>(p)); });
  // What the stages found in the characters after the place is found again
  // in the next chunk.
  const int64_t unit = fChunk.unicode ? 2 : 1;
  fSectionStarts.KeepBefore(fTagHandler.FileBytePos + (p + fFirstValidCharacter) * unit);
  return true;
}

std::string_view TBufferProcessor::RawTextOfChunk() const {
  if (fStream == nullptr || has_QMBufferFile) return {};
  const std::vector<uint8_t>& bytes = fStream->Bytes();
  const std::size_t start = std::min(fTextStart, bytes.size());
  return {reinterpret_cast<const char*>(bytes.data()) + start, bytes.size() - start};
}

std::size_t TBufferProcessor::RawPlaceOf(int32_t p) const {
  const auto place = static_cast<std::size_t>(p);
  const bool folded = RequiringPrecomposedCharacters;
  // Where characters and bytes go one for one, the place is counted.
  if (!fChunk.unicode) return fTextStart + place;
  if (IsUTF16(fBeginning.encoding) && !folded && fEntityMade.empty()) return fTextStart + 2 * place;
  const bool single_bytes = fBeginning.encoding == TTextEncoding::CodePage && BytesAreCharacters();
  if (single_bytes && !folded && fEntityMade.empty()) return fTextStart + place;
  // Elsewhere the character before the place is found again among the
  // bytes, by the characters like it that follow it.
  const std::u16string& text = fDecoded.text16;
  const char16_t anchor = text[place - 1];
  // Not the space put after the text's last character: no byte of it.
  const std::size_t decoded_end = text.size() - (fWindowEndsText ? 1 : 0);
  std::size_t after = 0;
  for (std::size_t i = place; i < decoded_end; ++i)
    if (IsAnchorLike(text[i], anchor) && !std::binary_search(fEntityMade.begin(), fEntityMade.end(), i)) ++after;
  TRawForm form = TRawForm::CodePage;
  switch (fBeginning.encoding) {
    case TTextEncoding::UTF16LittleEndian: form = TRawForm::UTF16LittleEndian; break;
    case TTextEncoding::UTF16BigEndian: form = TRawForm::UTF16BigEndian; break;
    case TTextEncoding::UTF8: form = TRawForm::UTF8; break;
    case TTextEncoding::CodePage: break;
  }
  const std::vector<uint8_t>& bytes = fStream->Bytes();
  const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), fDecodedBytesEnd);
  return AfterAnchorFromEnd(raw, fTextStart, form, anchor, after + 1);
}

TRestRules TBufferProcessor::RestRules() const {
  TRestRules rules;
  if (fChunk.unicode)
    rules.allowables = fLateStageSettings->allowables16;
  else
    for (const char c : fLateStageSettings->allowables8) rules.allowables.push_back(CodeOf(c));
  rules.middle_chars_in_numbers = fLateStageSettings->middle_chars_in_numbers;
  TAnchors& anchors = rules.anchors;
  const bool folded = RequiringPrecomposedCharacters && fChunk.unicode;
  if (!fChunk.unicode) {
    // The bytes themselves: a byte below 0x40 never stands inside a
    // character of a page of several bytes a character.
    anchors.highest = BytesAreCharacters() ? 0xFF : 0x3F;
  } else if (fBeginning.encoding == TTextEncoding::CodePage) {
    anchors.highest = BytesAreCharacters() ? 0x7F : 0x3F;
  }
  if (folded) {
    // Folding joins a character with the marks after it, and makes a few
    // of others: these stay themselves.
    anchors.highest = std::min<char16_t>(anchors.highest, 0x7F);
    anchors.excluded += u"<=>;`";
  }
  if (fFileHandledInfo.html) {
    // An entity's characters go when it is replaced.
    anchors.excluded += u"&#;";
    const TEntityRecList& entities = EntityList();
    for (int32_t i = 0; i < entities.Count(); ++i) anchors.excluded += entities.Entry(i).human;
  }
  return rules;
}

int32_t TBufferProcessor::LookaheadCharacters() const {
  int64_t reach = std::min<int64_t>(std::max(ftag_clearing_max, 0), kMostLookaheadCharacters);
  for (const TTranslateTagRec& tag : fTagHandler.TranslationTags())
    reach = std::max<int64_t>(reach, static_cast<int64_t>(tag.long_form.size()));
  for (int marker = kFirstTextMarker; marker <= kLastTextMarker; ++marker)
    reach = std::max<int64_t>(reach, static_cast<int64_t>(fTagHandler.TextMarker(marker).tag.size()));
  return static_cast<int32_t>(std::clamp<int64_t>(reach + 1, kFewestLookaheadCharacters, kMostLookaheadCharacters));
}

bool TBufferProcessor::Classified(TChunkText& chunk) const {
  chunk.ResetKinds();
  return ClassifiedPart(chunk, 0, chunk.Count());
}

bool TBufferProcessor::ChunkClassified() {
  fChunk.SizeKindsForClassifying();
  std::atomic<bool> classified = true;
  const auto classify = [&](int32_t from, int32_t to) {
    if (!ClassifiedPart(fChunk, from, to)) classified = false;
  };
  fTagsBlanked = false;
  if (TagsBlankedAsClassified()) {
    const char16_t opening = fTagHandler.fUnwantedTags[0];
    const char16_t closing = fTagHandler.fUnwantedTags[kIgnoreTagPairs];
    VisitText(fChunk, [&](auto& text) {
      // Right after a tag's end character no tag reaches over, nor the
      // look for one; nor is it inside a character: the end is no
      // surrogate, and an 8-bit chunk is parted only where its bytes are
      // characters. A chunk with too few tags to be parted so (a plain
      // text) is classified in parts of its own, its tags blanked after.
      const int32_t parts = ChunkParts();
      const bool may_part = parts > 1 && (fChunk.unicode || BytesAreCharacters());
      const std::vector<int32_t> places =
          may_part ? TagPartPlaces(text, opening, closing, parts) : std::vector<int32_t>();
      if (may_part && static_cast<int32_t>(places.size()) + 1 < parts) return;
      fTagsBlanked = true;
      ForEachPartAt(places, [&](int32_t from, int32_t to) {
        classify(from, to);
        BlankUnwantedTags(opening, closing, text, fChunk.kinds, ftag_clearing_max, static_cast<std::size_t>(from),
                          static_cast<std::size_t>(to));
      });
    });
  }
  if (!fTagsBlanked) ForEachCharacterPart(classify);
  return classified;
}

bool TBufferProcessor::ClassifiedPart(TChunkText& chunk, int32_t from, int32_t to) const {
  const auto at = static_cast<std::size_t>(from);
  const auto count = static_cast<std::size_t>(to - from);
  std::span<uint16_t> kinds(chunk.kinds.data() + at, count);
  if (!chunk.unicode)
    return platform::GetStringTypeKinds(std::string_view(chunk.text8).substr(at, count), LCID(), kinds);
  const std::u16string_view units = std::u16string_view(chunk.text16).substr(at, count);
  if (!platform::GetStringTypeKinds(units, kinds)) return false;
  if (RequiringPrecomposedCharacters) platform::SetZeroWidthJoinersToDefined(units, kinds);
  return true;
}

bool TBufferProcessor::BytesAreCharacters() const {
  return platform::IsSingleByteCodePage(platform::LCIDToCodePage(LCID()));
}

int32_t TBufferProcessor::ChunkParts() const {
  // A part shorter than this takes less time than handing it to a helper.
  constexpr int32_t kFewestCharactersPerPart = 4096;
  return std::min(fCharacterParts, fChunk.Count() / kFewestCharactersPerPart);
}

void TBufferProcessor::ForEachCharacterPart(const std::function<void(int32_t, int32_t)>& work) {
  const int32_t parts = ChunkParts();
  std::vector<int32_t> places;
  if (parts > 1 && (fChunk.unicode || BytesAreCharacters()))
    places = VisitText(fChunk, [&](const auto& text) {
      using Ch = typename std::remove_reference_t<decltype(text)>::value_type;
      const std::basic_string<Ch> allowables = InTextWidth<Ch>(wide_allowables, CodePage());
      return CharacterPartPlaces<Ch>(text, allowables, parts);
    });
  ForEachPartAt(places, work);
}

void TBufferProcessor::ForEachPartAt(const std::vector<int32_t>& places,
                                     const std::function<void(int32_t, int32_t)>& work) {
  const int32_t n = fChunk.Count();
  if (places.empty()) {
    work(0, n);
    return;
  }
  std::vector<std::exception_ptr> failures(places.size() + 1);
  platform::RunInParts(places.size() + 1, [&](std::size_t p) {
    try {
      work(p == 0 ? 0 : places[p - 1], p < places.size() ? places[p] : n);
    } catch (...) {
      failures[p] = std::current_exception();
    }
  });
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
}

void TBufferProcessor::CutLowerCaseWords() {
  constexpr uint16_t kWordStartAfter =
      platform::kCharBlank | platform::kCharSpace | platform::kCharControl | platform::kCharPunct;
  const auto is_lower_letter = [&](std::size_t i) {
    return (fChunk.kinds[i] & platform::kCharAlpha) && (fChunk.kinds[i] & platform::kCharLower);
  };
  const std::size_t usable = fChunk.kinds.size() >= 2 ? fChunk.kinds.size() - 2 : 0;
  for (std::size_t i = 0; i < usable; ++i) {
    if (!is_lower_letter(i) || (i > 0 && (fChunk.kinds[i - 1] & kWordStartAfter) == 0)) continue;
    while (i < usable && is_lower_letter(i)) fChunk.kinds[i++] = platform::kCharSpace;
  }
}

void TBufferProcessor::Capitalise() {
  ForEachCharacterPart([this](int32_t from, int32_t to) {
    const auto at = static_cast<std::size_t>(from);
    const auto count = static_cast<std::size_t>(to - from);
    if (fChunk.unicode)
      platform::Capitalise(std::span<char16_t>(fChunk.text16.data() + at, count), LCID());
    else
      platform::Capitalise(std::span<char>(fChunk.text8.data() + at, count), LCID());
  });
}

// ---- the pre-parsed cache ---------------------------------------------------

bool TBufferProcessor::SaveChunkToBufferFile(platform::TStream& s, int32_t chunknum, int32_t) {
  if (chunknum == 0 && !WriteFileHandledRec(s, fFileHandledInfo)) return false;
  const bool text_written =
      fChunk.unicode ? platform::WriteKnownLengthPointer(s, fChunk.text16.data(), true, fChunk.Count())
                     : platform::WriteKnownLengthPointer(s, fChunk.text8.data(), false, fChunk.Count());
  if (!text_written || !platform::WriteInt32(s, static_cast<int32_t>(fChunk.kinds.size()))) return false;
  for (uint16_t kind : fChunk.kinds)
    if (!platform::WriteUInt16(s, kind)) return false;
  fBufferDetails.ValidBufferCharacters = fChunk.Count();
  return WriteBufferDetailsRec(s, fBufferDetails) && fSectionStarts.SaveToStream(s);
}

bool TBufferProcessor::ReadChunkFromBufferFile(platform::TStream& s, int32_t chunknum, int32_t) {
  if (chunknum == 0) {
    TFileHandledRec info;
    if (!ReadFileHandledRec(s, info)) return false;
    fFileHandledInfo = info;
    fTagHandler.fUse_Unicode = info.utf16 || info.converted;
    if (fTagHandler.fUse_Unicode) fHolderTextSettings.SetMustUseUnicode(true);
    if (fOnUnicodeChange) fOnUnicodeChange(fTagHandler.fUse_Unicode);
  }
  TChunkText chunk;
  chunk.unicode = fTagHandler.fUse_Unicode;
  if (!platform::ReadUnknownLengthPointer(s, chunk.unicode, chunk.text8, chunk.text16)) return false;
  int32_t n = 0;
  if (!platform::ReadInt32(s, n) || n != chunk.Count() + 2 || n > s.Remaining() / 2) return false;
  chunk.kinds.resize(static_cast<std::size_t>(n));
  for (uint16_t& kind : chunk.kinds)
    if (!platform::ReadUInt16(s, kind)) return false;
  TBufferDetailsRec details;
  TSectionStartsList starts;
  if (!ReadBufferDetailsRec(s, details) || !starts.ReadFromStream(s)) return false;
  if (details.ValidBufferCharacters != chunk.Count() || details.ChunkEndsAt <= fTagHandler.FileBytePos ||
      details.ChunkEndsAt > fFileHandledInfo.file_size)
    return false;
  fChunk = std::move(chunk);
  fBufferDetails = details;
  fSectionStarts = std::move(starts);
  return true;
}

bool TBufferProcessor::LoadedFromBufferFile(int32_t chunknum, int32_t chunksToDo) {
  if (!fCache.Reading() || !ReadChunkFromBufferFile(fCache.Stream(), chunknum, chunksToDo)) return false;
  const bool last = fBufferDetails.ChunkEndsAt >= fFileHandledInfo.file_size;
  fChunksToDo = last ? chunknum : std::max(fChunksToDo, chunknum + 1);
  return true;
}

bool TBufferProcessor::SavedToBufferFile(int32_t chunknum, int32_t chunksToDo) {
  if (chunknum == 0 && !fCache.StartWriting(fFullFilename, fProcessing)) return false;
  if (!fCache.Writing()) return false;
  if (!SaveChunkToBufferFile(fCache.Stream(), chunknum, chunksToDo)) {
    fCache.Abandon();
    return false;
  }
  return !fLastChunk || fCache.FinishWriting();
}

}  // namespace qm::textinput
