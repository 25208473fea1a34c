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
#include "textinput/chunk_end.h"
#include "textinput/file_details.h"
#include "textinput/html_entities.h"
#include "textinput/raw_text.h"
#include "textinput/search_word_kinds.h"
#include "textinput/text_being_read.h"
#include "textinput/text_input_error.h"
#include "textinput/text_width.h"

namespace qm::textinput {

thread_local int64_t Global_LowestJumpTo = 0;

namespace {

// What a window into the middle of a text looks at to tell its encoding.
constexpr std::size_t kDetectionBytes = 4096;
// What a chunk looks at of the next one, for the first letter after it: the
// next line's first word is seldom further on.
constexpr std::size_t kNextBytesLookedAt = 256;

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
    std::replace(text.begin(), text.end(), typename Text::value_type{0}, typename Text::value_type{' '});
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
  if (!has_QMBufferFile) {
    // The first chunk is read with the bytes the encoding is told by.
    const int64_t n = stream.LoadChunk(chunk_start, chunknum == 0 ? fEncodingBytes : 0);
    ok = n > 0 && DecodeChunk(stream, chunknum) && DoAllPreProcessing(chunknum, fChunksToDo);
  }
  bool result = ok;
  if (ok && !fFileHandledInfo.rejected) {
    platform::MyYieldProcess();
    const int64_t jump = FirstJumpToPosition(fone_data_to_process);
    Global_LowestJumpTo = (jump != 0 && chunk_start != 0) ? jump - chunk_start : jump;
    if (stream.Last_chunk_ended_at >= jump) result = ProcessAChunkOfFile(fnum, chunknum, fChunksToDo);
  }
  return result;
}

bool TBufferProcessor::DecodeChunk(TMyMemoryStream& stream, int32_t chunknum) {
  platform::SetBugReportStep(u"allocating memory", u"AllocationDone");
  try {
    std::vector<uint8_t>& bytes = stream.Bytes();
    std::size_t text_start = 0;
    if (chunknum == 0) {
      // A first chunk holds every byte the text is told by (read with it,
      // in whole-file mode, past the chunk's own size), and is looked at
      // where it stands: a copy of the first two megabytes took a third of
      // the time before a long text's first chunk was handed on, most of it
      // in memory touched for the first time. A window elsewhere in the
      // text is decoded as the text's beginning says.
      const bool at_text_start = stream.ChunkStart == 0;
      // Both branches name a vector, so the chunk itself is looked at.
      const std::vector<uint8_t> text_begins =
          at_text_start ? std::vector<uint8_t>() : stream.BytesAt(0, kDetectionBytes);
      if (!DetectEncoding(at_text_start ? bytes : text_begins, text_start)) return false;
      if (!at_text_start) text_start = 0;
      // The bytes read past the chunk are read again as the next chunk's.
      if (fReadTheWholeFile) stream.KeepFirst(static_cast<std::size_t>(fChunkBytes));
    }

    fLastChunk = !fReadTheWholeFile || stream.Last_chunk_ended_at >= fFileHandledInfo.file_size;
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (fLastChunk)
      ApplyEncoding(raw.substr(std::min(text_start, raw.size())));
    else if (!DecodedToAChunkEnd(stream, text_start))
      return false;
    std::vector<uint8_t> next_bytes;  // the start of the next chunk
    if (!fLastChunk) {
      next_bytes = stream.BytesAt(stream.Last_chunk_ended_at, kNextBytesLookedAt);
      fChunksToDo = std::max(fChunksToDo, chunknum + 1);
    } else if (fReadTheWholeFile) {
      fChunksToDo = chunknum;
    }
    fBufferDetails.ChunkEndsAt = stream.Last_chunk_ended_at;
    fFirstValidCharacter =
        static_cast<int32_t>(fEncoding != TEncoding::Bytes ? text_start / 2 : text_start);
    if (OnChunkDecoded) OnChunkDecoded(fChunk, CodePage());
    platform::MyYieldProcess();
    if (!ChunkClassified()) return false;
    fChunk.lower_case_letter_follows = LowerCaseLetterFollows(next_bytes);
    return true;
  } catch (const std::exception&) {
    throw TTextInputError(platform::Utf16ToUtf8(platform::GetBugReportText()));
  }
}

bool TBufferProcessor::DecodedToAChunkEnd(TMyMemoryStream& stream, std::size_t text_start) {
  const TChunkEndRules rules = ChunkEndRules();
  const bool utf16 = fEncoding != TEncoding::Bytes;
  const bool big_endian = fEncoding == TEncoding::UTF16BigEndian;
  for (;;) {
    const std::vector<uint8_t>& bytes = stream.Bytes();
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Decoded up to the last blank, so that no character is cut in two.
    if (const std::size_t after_blank = AfterBlankFromEnd(raw, text_start, utf16, big_endian, 1)) {
      ApplyEncoding(raw.substr(text_start, after_blank - text_start));
      const std::size_t end = VisitText(fChunk, [&](const auto& text) {
        return ChunkEndIn(text, rules, fEntityBlanks);
      });
      if (end > 0) {
        // The blank the chunk ends after is the same one in the bytes.
        const std::size_t blanks_after = VisitText(fChunk, [&](const auto& text) {
          return BlanksFrom(text, end, fEntityBlanks);
        });
        const std::string_view kept = raw.substr(0, after_blank);
        stream.KeepFirst(AfterBlankFromEnd(kept, text_start, utf16, big_endian, blanks_after + 1));
        VisitText(fChunk, [&](auto& text) { text.resize(end); });
        return true;
      }
    }
    // Nowhere may the chunk end: it is read on, to such a place or to the
    // text's end.
    const auto had = static_cast<int64_t>(bytes.size());
    if (stream.LoadChunk(stream.ChunkStart, 2 * had) <= had) return false;
    if (stream.Last_chunk_ended_at >= fFileHandledInfo.file_size) {
      fLastChunk = true;
      ApplyEncoding(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()).substr(text_start));
      return true;
    }
  }
}

TChunkEndRules TBufferProcessor::ChunkEndRules() const {
  TChunkEndRules rules;
  rules.markup = fTagHandler.MarkupOpenings();
  rules.markup_span = static_cast<std::size_t>(std::max(ftag_clearing_max, 0));
  rules.spaces_join_words = wide_allowables.find(u' ') != std::u16string::npos;
  return rules;
}

bool TBufferProcessor::DetectEncoding(const std::vector<uint8_t>& bytes, std::size_t& text_start) {
  const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  fFileHandledInfo.utf8_signature = false;
  FileSignatureBytes = 0;
  fEncoding = TEncoding::Bytes;
  // A byte-order mark counts however short the text: "FF FE" alone read as
  // two 8-bit letters would be a word.
  switch (ByteOrderMarkOf(raw)) {
    case TByteOrderMark::LittleEndian: fEncoding = TEncoding::UTF16LittleEndian; FileSignatureBytes = 2; break;
    case TByteOrderMark::BigEndian: fEncoding = TEncoding::UTF16BigEndian; FileSignatureBytes = 2; break;
    case TByteOrderMark::None:
      if (raw.size() >= 3 && platform::IsTextUnicode(raw)) fEncoding = TEncoding::UTF16LittleEndian;
      else if (raw.size() >= 3 && platform::IsTextReverseUnicode(raw)) fEncoding = TEncoding::UTF16BigEndian;
      break;
  }
  const bool utf16 = fEncoding != TEncoding::Bytes;
  fFileHandledInfo.utf16 = utf16;
  fTagHandler.fUse_Unicode = utf16;
  fFileHandledInfo.html = false;
  text_start = static_cast<std::size_t>(FileSignatureBytes);
  if (utf16) {
    fFileHandledInfo.html = IsHtmlStart(UnitsOf(raw.substr(text_start, 12), fEncoding == TEncoding::UTF16BigEndian));
    return true;
  }

  fFileHandledInfo.utf8_signature = platform::IsUTF8Signature(raw);
  if (fFileHandledInfo.utf8_signature) text_start = kUTF8SignatureBytes;
  fFileHandledInfo.html = IsHtmlStart(raw.substr(text_start));
  if (!fFileHandledInfo.utf8_signature) {
    // UTF-8 saved without a signature is read as UTF-8, in memory: read in
    // the code page it would turn every accented letter and curly quote into
    // two or three wrong characters and split the words around them.
    if (LooksLikeUnsignedUTF8(raw.substr(text_start), true)) fHolderTextSettings.SetMustUseUnicode(true);
    return true;
  }
  const uint8_t options = fSettings.convert_text_file_options;
  const bool convert_on_disk =
      (options & kConvertUTF8Files) &&
      ((options & kConvertAlways) || ((options & kConvertAfterAsking) && !platform::Global_run_without_error_messages &&
                                      platform::OKtoSaveXInUnicode(Wide(fFullFilename))));
  if (convert_on_disk) {
    fPleaseConvertTheFileToUnicode = true;
    return false;
  }
  fHolderTextSettings.SetMustUseUnicode(true);
  return true;
}

void TBufferProcessor::ApplyEncoding(std::string_view raw) {
  fEntityBlanks.clear();
  fChunk.text8.clear();
  fChunk.text16.clear();
  if (fEncoding != TEncoding::Bytes) {
    fChunk.unicode = true;
    fChunk.text16 = UTF16UnitsOf(raw);
  } else {
    if (fHolderTextSettings.MustUseUnicode() || fFileHandledInfo.html) {
      ConvertToUnicode(raw);
      fTagHandler.fUse_Unicode = true;
    } else {
      fChunk.unicode = false;
      // A chunk is at most a chunk's bytes: one block serves them all.
      fChunk.ReserveFor(std::max<std::size_t>(
                            raw.size(), static_cast<std::size_t>(std::min(fChunkBytes, fFileHandledInfo.file_size))),
                        static_cast<std::size_t>(fCharacterParts));
      fChunk.text8.assign(raw);
    }
  }
  VisitText(fChunk, [](auto& text) { NulsToSpaces(text); });
  if (fFileHandledInfo.html) {
    LoadUserEntitiesOnce(fSettings.user_read_write_folder);
    ReplaceHTMLEntities(fChunk.text16, &fEntityBlanks);
  }
  if (fLastChunk) VisitText(fChunk, [](auto& text) { text.push_back(' '); });
  if (fTagHandler.fUse_Unicode) fHolderTextSettings.SetMustUseUnicode(true);
  if (fOnUnicodeChange) fOnUnicodeChange(fTagHandler.fUse_Unicode);
}

void TBufferProcessor::ConvertToUnicode(std::string_view bytes) {
  fFileHandledInfo.converted = true;
  fChunk.unicode = true;
  ConvertInto(bytes, fChunk.text16);
}

void TBufferProcessor::ConvertInto(std::string_view bytes, std::u16string& text) const {
  if (IsValidUTF8(bytes)) {
    platform::MultiByteToWideChar(platform::kUTF8CodePage, bytes, text, RequiringPrecomposedCharacters);
  } else {
    text = platform::ConvertedToWideString(CodePage(), bytes);
    if (RequiringPrecomposedCharacters) text = platform::FoldStringW(text);
  }
}

std::u16string TBufferProcessor::UTF16UnitsOf(std::string_view bytes) const {
  std::u16string units = UnitsOf(bytes, fEncoding == TEncoding::UTF16BigEndian);
  if (RequiringPrecomposedCharacters) units = platform::FoldStringW(units);
  return units;
}

bool TBufferProcessor::Classified(TChunkText& chunk) const {
  chunk.ResetKinds();
  return ClassifiedPart(chunk, 0, chunk.Count());
}

bool TBufferProcessor::ChunkClassified() {
  fChunk.SizeKindsForClassifying();
  std::atomic<bool> classified = true;
  ForEachCharacterPart([&](int32_t from, int32_t to) {
    if (!ClassifiedPart(fChunk, from, to)) classified = false;
  });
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

void TBufferProcessor::ForEachCharacterPart(const std::function<void(int32_t, int32_t)>& work) {
  // A part shorter than this takes less time than handing it to a helper.
  constexpr int32_t kFewestCharactersPerPart = 4096;
  const int32_t n = fChunk.Count();
  const int32_t parts = std::min(fCharacterParts, n / kFewestCharactersPerPart);
  std::vector<int32_t> places;
  if (parts > 1 && (fChunk.unicode || BytesAreCharacters()))
    places = VisitText(fChunk, [&](const auto& text) {
      using Ch = typename std::remove_reference_t<decltype(text)>::value_type;
      const std::basic_string<Ch> allowables = InTextWidth<Ch>(wide_allowables, CodePage());
      return CharacterPartPlaces<Ch>(text, allowables, parts);
    });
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

bool TBufferProcessor::LowerCaseLetterFollows(const std::vector<uint8_t>& bytes) const {
  if (bytes.empty()) return false;
  const std::string_view next_bytes(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // Decoded and classified as the chunk was (an entity seldom comes first).
  TChunkText next;
  next.unicode = fChunk.unicode;
  if (fEncoding != TEncoding::Bytes)
    next.text16 = UTF16UnitsOf(next_bytes);
  else if (next.unicode)
    ConvertInto(next_bytes.substr(0, WholeUTF8Bytes(next_bytes)), next.text16);
  else
    next.text8.assign(next_bytes);
  return Classified(next) &&
         VisitText(next, [&](const auto& text) { return FirstLetterIsLowerCase(text, next.kinds); });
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
