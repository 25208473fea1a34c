// The pre-processing pipeline of a chunk: whole-text selection, selecting
// within texts, the header cut, markup and the character filters, in a fixed
// order, and the cache record at the end.
#include <array>

#include "platform/rt/globals.h"
#include "platform/rt/unit_scan.h"
#include "platform/rt/utf.h"
#include "platform/services/bug_report.h"
#include "platform/text/case_mapping.h"
#include "platform/text/char_kinds.h"
#include "platform/text/word_search.h"
#include "textinput/buffer_processor.h"
#include "textinput/character_parts.h"
#include "textinput/kinds_marks.h"
#include "textinput/text_input_error.h"
#include "textinput/text_width.h"

namespace qm::textinput {

namespace {

constexpr int kRequiredCriteria = 12;
constexpr int kCriteriaPerGroup = 3;
constexpr std::size_t kHeaderSettingChars = 80;
constexpr uint16_t kMidWordNeighbours = platform::kCharAlpha | platform::kCharDigit;

// Calls action(opening, closing) for each marker pair of the tags to ignore:
// the openings fill the first kIgnoreTagPairs places of tags, up to a NUL,
// and each closing stands kIgnoreTagPairs places after its opening.
template <class TAction>
void ForEachIgnoredTagPair(const std::u16string& tags, TAction action) {
  for (std::size_t i = 0; i < kIgnoreTagPairs && tags[i] != 0; ++i) action(tags[i], tags[i + kIgnoreTagPairs]);
}

// Names the stage being run, for the message of a failure inside it.
void Step(const char16_t* caption) { platform::SetBugReportStep(caption, u"PreProcessing"); }

// The end-of-header setting's alternatives; a ";" at the very end belongs to
// the last one.
std::vector<std::u16string> HeaderAlternatives(std::u16string setting) {
  if (setting.size() > kHeaderSettingChars) setting.resize(kHeaderSettingChars);
  std::vector<std::u16string> alternatives;
  std::size_t from = 0;
  while (from < setting.size()) {
    std::size_t semicolon = setting.find(u';', from);
    if (semicolon == std::u16string::npos || semicolon + 1 == setting.size()) semicolon = setting.size();
    if (semicolon > from) alternatives.push_back(setting.substr(from, semicolon - from));
    from = semicolon + 1;
  }
  return alternatives;
}

}  // namespace

void TBufferProcessor::StoreSelectionCriterion(int i, const TSelectionRecord& rec) {
  if (rec.text.empty() || i < 1 || i > kSelectionRecords) return;
  fCheckingBetween = true;
  const auto slot = static_cast<std::size_t>(i - 1);
  ftext_select_atall_W[slot] = rec;
  ftext_select_atall_A[slot] = AnsiSelectionStrings(rec, CodePage());
}

bool TBufferProcessor::MeetsSelectionCriteria() {
  const auto found = [&](int i) {
    const auto slot = static_cast<std::size_t>(i - 1);
    if (ftext_select_atall_W[slot].text.empty()) return false;
    if (fChunk.unicode)
      return FindSelection(WideSelectionStrings(ftext_select_atall_W[slot]), fChunk.text16, fChunk.kinds) != kNotFound;
    return FindSelection(ftext_select_atall_A[slot], fChunk.text8, fChunk.kinds) != kNotFound;
  };
  const auto present = [&](int i) { return !ftext_select_atall_W[static_cast<std::size_t>(i - 1)].text.empty(); };

  fFileHandledInfo.rejected = true;
  for (int i = kRequiredCriteria + 1; i <= kSelectionRecords; ++i)
    if (found(i)) return true;

  bool any_present = false;
  bool any_found = false;
  bool every_used_group_found = true;
  for (int group = 0; group < kRequiredCriteria / kCriteriaPerGroup; ++group) {
    bool used = false;
    bool group_found = false;
    for (int i = group * kCriteriaPerGroup + 1; i <= (group + 1) * kCriteriaPerGroup; ++i) {
      if (!present(i)) continue;
      used = true;
      if (found(i)) group_found = true;
    }
    any_present = any_present || used;
    any_found = any_found || group_found;
    if (used && !group_found) every_used_group_found = false;
  }
  fFileHandledInfo.rejected = any_present && (!any_found || !every_used_group_found);
  return true;
}

bool TBufferProcessor::CutHeader() {
  for (const std::u16string& alternative : HeaderAlternatives(End_Of_Header)) {
    const std::u16string uppered = platform::WinUpperCased(alternative, LCID());
    std::size_t at = platform::npos;
    std::size_t length = 0;
    if (fChunk.unicode) {
      at = platform::FastStrIPosW(fChunk.text16, uppered, LCID());
      length = uppered.size();
    } else {
      const std::string uppered8 = InTextWidth<char>(uppered, CodePage());
      at = platform::FastStrIPos(fChunk.text8, uppered8, LCID());
      length = uppered8.size();
    }
    if (at == platform::npos) continue;
    // The header runs from the start of the text through the alternative.
    fHeaderLengthInChars = static_cast<int32_t>(at + length);
    VisitText(fChunk, [&](auto& text) { BlankOutSomeBytes(text, fChunk.kinds, 0, fHeaderLengthInChars, kCutHeaderKind); });
    return true;
  }
  return false;
}

void TBufferProcessor::RemoveIgnoreTags() {
  // The tags of an HTML text are a good part of its characters: looked
  // for on the reading thread alone, they held the other threads up.
  ForEachIgnoredTagPair(fTagHandler.fUnwantedTags, [this](char16_t opening, char16_t closing) {
    VisitText(fChunk, [&](auto& text) {
      ForEachPartAt(TagPartPlaces(text, opening, closing, ChunkParts()), [&](int32_t from, int32_t to) {
        BlankUnwantedTags(opening, closing, text, fChunk.kinds, ftag_clearing_max, static_cast<std::size_t>(from),
                          static_cast<std::size_t>(to));
      });
    });
  });
}

void TBufferProcessor::MarkIgnoreTags() {
  ForEachIgnoredTagPair(fTagHandler.fUnwantedTags, [this](char16_t opening, char16_t closing) {
    VisitText(fChunk, [&](auto& text) { MarkUnwantedTags(opening, closing, text, fChunk.kinds, ftag_clearing_max); });
  });
}

bool TBufferProcessor::RetainingTagFileTagsFirst() const {
  const bool word_list_tool = platform::current_tool_var == platform::tool_type::WordListTool;
  return (word_list_tool && Retaining_Section_Starts) || (Retaining_TagFileTags && !Retaining_Section_Starts);
}

bool TBufferProcessor::TagsBlankedAsClassified() const {
  const std::u16string& tags = fTagHandler.fUnwantedTags;
  const bool one_pair = tags[0] != 0 && tags[1] == 0;
  const char16_t closing = tags[kIgnoreTagPairs];
  return Removing_IgnoreTags && one_pair && (closing < 0xD800 || closing > 0xDFFF) && !fCheckingBetween &&
         !fHandlingOnlyPartsOfTexts && !Cutting_Header && !(fMarking_Text_Elements && fTagHandler.MarksTextMarkers()) &&
         !Removing_unwanted_TagFile_Tags && !RetainingTagFileTagsFirst() && !Translating_Tags;
}

bool TBufferProcessor::DoAllPreProcessing(int32_t chunknum, int32_t chunksToDo) {
  fHeaderLengthInChars = 0;
  bool result = true;
  try {
    platform::SetBugReportStep(u"pre-processing", u"DoAllPreProcessing");
    platform::MyYieldProcess();
    if (chunknum == 0 && fCheckingBetween) {
      platform::SetBugReportStep(u"ensuring text file meets your criteria", u"DoAllPreProcessing");
      result = MeetsSelectionCriteria();
    }
    platform::MyYieldProcess();
    if (!result || fFileHandledInfo.rejected) return result;

    if (fHandlingOnlyPartsOfTexts) {
      Step(u"checking within text");
      platform::MyYieldProcess();
      fTagHandler.HandleOnlyPartsOfText(fChunk);
    }
    if (Cutting_Header && chunknum == 0) {
      Step(u"cutting header");
      fHeaderCut = CutHeader();
    }
    fSentenceUnrest.clear();
    if (fMarking_Text_Elements) {
      Step(u"text segments");
      platform::MyYieldProcess();
      // The walk for sentence ends tells where it does not rest in a chunk
      // the text goes on after.
      fTagHandler.CheckBufferForTextMarkerTags(fChunk, fWindowEndsText ? nullptr : &fSentenceUnrest);
    }
    if (Removing_unwanted_TagFile_Tags) {
      Step(u"removing unwanted tagfile tags");
      platform::MyYieldProcess();
      fTagHandler.CheckBufferForTagFileMarkup(TTagHandleOperation::ttho_exclude, false, fChunk, ftag_clearing_max,
                                              fFirstValidCharacter);
    }
    if (RetainingTagFileTagsFirst()) {
      Step(u"tags to retain file");
      platform::MyYieldProcess();
      fTagHandler.CheckBufferForTagFileMarkup(TTagHandleOperation::ttho_keep, Retaining_Section_Starts, fChunk,
                                              ftag_clearing_max, fFirstValidCharacter);
    }
    if (Translating_Tags) {
      Step(u"translation tags");
      platform::MyYieldProcess();
      fTagHandler.CheckBufferForTranslationTags(fChunk);
    }
    if (fTagsBlanked) {
      // Blanked as the chunk was classified.
    } else if (Removing_IgnoreTags) {
      Step(u"removing default tags");
      platform::MyYieldProcess();
      RemoveIgnoreTags();
    } else if (Marking_IgnoreTags) {
      Step(u"marking unwanted tags");
      platform::MyYieldProcess();
      MarkIgnoreTags();
    }
    if (platform::current_tool_var != platform::tool_type::WordListTool && Retaining_Section_Starts) {
      Step(u"tags to retain with sections file");
      platform::MyYieldProcess();
      fTagHandler.CheckBufferForTagFileMarkup(TTagHandleOperation::ttho_keep, true, fChunk, ftag_clearing_max,
                                              fFirstValidCharacter);
    }
    if (!fLateStageSettings) fLateStageSettings = LateStageSettings();
    // The stages after this one look at a character and its neighbours
    // alone: the chunk may end here, where the reading rests.
    if (!fLastChunk && !CutAtARestPlace()) {
      fReadOnFurther = true;
      return true;
    }
    CountTextMarkersFound();
    if (Removing_Punctuation) Step(u"filtering punctuation");
    platform::MyYieldProcess();
    const bool saved_to_cache = May_Save_QMbufferfile && !has_QMBufferFile;
    // What reads or saves the chunk after the late stages here needs them run.
    fLateStagesLeft = fLateStagesToTheTool && !Clearing_All_Control_Chars && !Clearing_Excess_Spaces && !saved_to_cache;
    if (!fLateStagesLeft) {
      VisitText(fChunk, [&](auto& text) {
        // The middle characters of one part change no kind the punctuation
        // filter of another reads (character_parts.h): each part takes both.
        ForEachCharacterPart([&](int32_t from, int32_t to) {
          RunMiddleStages(text, fChunk.kinds, *fLateStageSettings, static_cast<std::size_t>(from),
                          static_cast<std::size_t>(to));
        });
      });
    }
    if (Clearing_All_Control_Chars) {
      Step(u"filtering control characters");
      platform::MyYieldProcess();
      VisitText(fChunk, [&](auto& text) { BlankOutUnwantedsTest(text, fChunk.kinds, platform::kCharControl); });
    }
    if (Clearing_Excess_Spaces) {
      Step(u"clearing blank spaces");
      VisitText(fChunk, [&](auto& text) { ShrinkOutUnwanteds(text, fChunk.kinds, kMarkupKind); });
    }
    result = FinishPreProcessing();
    if (result) {
      fBufferDetails.HasMediaTags = fTagHandler.HasMediaTags;
      fBufferDetails.HasSectionTags = fTagHandler.HasSectionTags;
      if (saved_to_cache) SavedToBufferFile(chunknum, chunksToDo);
    }
  } catch (const std::exception&) {
    throw TTextInputError(platform::Utf16ToUtf8(platform::GetBugReportText()));
  }
  return result;
}

void TBufferProcessor::CountTextMarkersFound() {
  // Counted in the chunk as it is handed over: the stages that mark the
  // markers looked past its end, and later ones may blank a marker.
  TTagsFoundArray& found = fBufferDetails.ArrayOfTextMarkersFound;
  found.fill(0);
  // Only the text-markers stage marks one: without a marker to look for,
  // no look through the kinds (a tenth of a millisecond a chunk of 1 MB,
  // on the reading thread).
  if (!fMarking_Text_Elements || !fTagHandler.MarksTextMarkers()) return;
  constexpr TKind kFirstMarkerKind = kTextMarkerKind + kFirstTextMarker;
  const auto is_marker = [](TKind k) { return static_cast<TKind>(k - kFirstMarkerKind) < kTextMarkerCount; };
  const auto n = static_cast<std::size_t>(fChunk.Count());
  for (std::size_t i = 0; (i = platform::FirstPassing(fChunk.kinds.data(), i, n, is_marker)) < n; ++i)
    ++found[static_cast<std::size_t>(fChunk.kinds[i] - kFirstMarkerKind)];
}

TBufferProcessor::TLateStageSettings TBufferProcessor::LateStageSettings() const {
  TLateStageSettings settings;
  settings.allowables8 = InTextWidth<char>(wide_allowables, CodePage());
  settings.allowables16 = wide_allowables;
  settings.middle_chars_in_numbers = fHolderTextSettings.MiddleCharsInNumbers();
  settings.symbols_at_end = fHolderTextSettings.SymbolsAllowedAtEnd();
  settings.symbols_at_start = fHolderTextSettings.SymbolsAllowedAtStart();
  settings.removing_punctuation = Removing_Punctuation;
  settings.bytes_are_characters = BytesAreCharacters();
  settings.lcid = LCID();
  return settings;
}

template <class Ch>
void TBufferProcessor::RunMiddleStages(std::basic_string<Ch>& text, std::vector<uint16_t>& kinds,
                                       const TLateStageSettings& settings, std::size_t from, std::size_t to) {
  HandleMiddleCharsInNumbers(text, kinds, settings.middle_chars_in_numbers, from, to);
  HandleMiddleChars(text, kinds, settings.Allowables<Ch>(), settings.symbols_at_end, settings.symbols_at_start, from,
                    to);
  if (settings.removing_punctuation)
    BlankOutMidWordPunctuation(text, kinds, platform::kCharPunct, kMidWordNeighbours, from, to);
}

void TBufferProcessor::RunLateStages(TChunkText& chunk, int32_t from, int32_t to, bool upper_case) const {
  const TLateStageSettings& settings = *fLateStageSettings;
  VisitText(chunk, [&](auto& text) {
    using Ch = typename std::remove_reference_t<decltype(text)>::value_type;
    const auto begin = static_cast<std::size_t>(from);
    const auto end = static_cast<std::size_t>(to);
    RunMiddleStages(text, chunk.kinds, settings, begin, end);
    if (upper_case) platform::Capitalise(std::span<Ch>(text.data() + begin, end - begin), settings.lcid);
  });
}

bool TBufferProcessor::LateStagesMayPartBefore(const TChunkText& chunk, int32_t p) const {
  const TLateStageSettings& settings = *fLateStageSettings;
  if (chunk.unicode)
    return textinput::LateStagesMayPartBefore<char16_t>(chunk.text16, chunk.kinds, settings.allowables16, p);
  return settings.bytes_are_characters &&
         textinput::LateStagesMayPartBefore<char>(chunk.text8, chunk.kinds, settings.allowables8, p);
}

}  // namespace qm::textinput
