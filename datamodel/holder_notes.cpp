// The holder's notes: the standard block that describes how a list was
// made, timing notes, the text-settings description and single notes.
#include <cmath>

#include "datamodel/quillmark_holder.h"
#include "platform/lemma/lemma_calls.h"
#include "platform/rt/format.h"
#include "platform/rt/globals.h"
#include "platform/rt/resources.h"
#include "platform/rt/tables.h"
#include "platform/rt/utf.h"
#include "platform/text/readable_text.h"
#include "platform/toolhub/toolhub.h"

namespace qm::datamodel {

using namespace qm::platform;

namespace {

// The tool whose settings description leaves out the numbers line.
constexpr tool_type kToolWithoutNumbersLine = static_cast<tool_type>(3);

// The tab sets detail lines apart from the opening lines of the notes (list type, batch number,
// file name, message), which stand at the margin.
std::u16string Indented(const std::u16string& text) { return u"\t" + text; }

// "05", "60", "125": minutes and seconds of a timing note.
std::u16string AtLeastTwoDigits(int64_t value) {
  std::u16string digits = IntToDecStr(value);
  return digits.size() < 2 ? u"0" + digits : digits;
}

// "<> []": the pairs of characters that open and close markup to ignore.
std::u16string IgnoreTag_TypeToString(const textsett_rec32& settings) {
  // Starts and ends are paired by position. A start without a matching end is shown alone, and
  // surplus ends are dropped.
  const std::u16string starts = settings.IgnoreTagStarts();
  const std::u16string ends = settings.IgnoreTagEnds();
  std::u16string text;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    if (!text.empty()) text += u' ';
    text += starts[i];
    if (i < ends.size()) text += ends[i];
  }
  return text;
}

std::u16string LemmaMatchStopFileTypeStr(int32_t kind, const std::string& file_name) {
  // The kind indexes the patterns directly, so it must be 0, 1 or 2, and a new kind needs its
  // pattern here.
  static constexpr const char16_t* kKindPatterns[] = {u"Lemma list: %s", u"Match list: %s", u"Stop list: %s"};
  return Format(kKindPatterns[kind], {Utf8ToUtf16(file_name)});
}

std::u16string SymbolsPlace(const textsett_rec32& settings) {
  const bool at_start = settings.SymbolsAllowedAtStart();
  const bool at_end = settings.SymbolsAllowedAtEnd();
  // Both flags must be tested together first, or symbols allowed at both ends would be described
  // as allowed at the start only. With neither flag set, the middle of the word is what remains.
  if (at_start && at_end) return ResourceText("_QMAllowedAnywhereInWord");
  if (at_start) return ResourceText("_QMAllowedAtStartOfWord");
  if (at_end) return ResourceText("_QMAllowedAtEndOfWord");
  return ResourceText("_QMAllowedInMiddleOfWord");
}

// Listed in the order of the marker numbers: DescribeSettings takes the entry at marker -
// kFirstMarker, so both must change together.
constexpr const char* kMarkerResources[] = {
    "_QMSentenceStartMarkedBy",  "_QMSentenceEndMarkedBy", "_QMParagraphStartMarkedBy",
    "_QMParagraphEndMarkedBy",   "_QMHeadingStartMarkedBy", "_QMHeadingEndMarkedBy",
    "_QMSectionStartMarkedBy",   "_QMSectionEndMarkedBy"};

// An automatic marker hides any text that is set. Other text is made readable first, since a
// marker may hold line breaks or tabs that would split the note.
std::u16string MarkerDescription(const textsett_rec32& settings, int marker) {
  if (settings.MarkerAutomatic(marker)) return u"auto";
  const std::u16string text = settings.MarkerText(marker);
  return text.empty() ? ResourceText("_QMNotMarked") : EncodedCRLFTABToReadableStr(text);
}

}  // namespace

// ---- Timing --------------------------------------------------------------------------

void TQuillmarkholder::StartTiming() { fstart_time = Now(); }

// A reset reuses the reading just taken, so no time is lost between one measured stretch and the
// next.
TDateTime TQuillmarkholder::ElapsedTime(bool reset_time) {
  const TDateTime now = Now();
  const TDateTime elapsed = now - fstart_time;
  if (reset_time) fstart_time = now;
  return elapsed;
}

// Takes the seconds stored for this list type in Global_process_times, not the holder's own
// fstart_time, and picks the wording by size. For example 3725.4 seconds become 3725400 ms, that
// is 1 hour, 2 minutes and 5 seconds, and are noted as 62:05.
void TQuillmarkholder::AddATimingNote(list_type list) {
  const int index = ListTypeIndex(list);
  if (index >= kListTypeSlots) return;
  const double seconds = Global_process_times[static_cast<std::size_t>(index)];
  // Working in whole milliseconds keeps the divisions below exact; a negative time counts as zero.
  const int64_t total_ms = std::llround(std::max(0.0, seconds) * 1000);
  const int64_t hours = total_ms / 3600000;
  const int64_t minutes = total_ms / 60000 % 60;
  const int64_t secs = total_ms / 1000 % 60;
  const int64_t ms = total_ms % 1000;
  std::u16string took;
  if (hours == 0 && minutes == 0 && secs == 0) {
    // Times up to 200 ms are not worth a note: 0.2 seconds adds nothing, 0.25 seconds gives 250
    // ms.
    if (ms <= 200) return;
    took = FormatResource("_QMTookNMs", {ms});
  } else if (hours == 0 && minutes == 0) {
    // The milliseconds are dropped here, not rounded, so 12.9 seconds are noted as 12.
    took = FormatResource("_QMTookNSeconds", {secs});
  } else {
    // Hours are folded into the minutes, which can therefore pass 59.
    took = FormatResource("_QMTookX", {AtLeastTwoDigits(hours * 60 + minutes) + u":" + AtLeastTwoDigits(secs)});
  }
  fNotes.Add(Indented(list_type_as_string(list) + u" (" + took + u")"));
}

// ---- Notes ------------------------------------------------------------------------------

void TQuillmarkholder::AddNotes(int32_t aNumber, const std::u16string& aFilename, const std::u16string& aMessage) {
  // Replaces the holder's notes, as SetStandardNotes clears the list first. Timing notes and
  // single notes must be added after this call or they are lost.
  SetStandardNotes(fNotes, aNumber, aFilename, aMessage);
}

void TQuillmarkholder::AddOneDuringMainComputationNote(const std::u16string& aMessage) {
  if (!aMessage.empty()) fNotes.Add(Indented(aMessage));
}

void TQuillmarkholder::AddOneLaterNote(const std::u16string& aMessage) { AddOneDuringMainComputationNote(aMessage); }

// Builds the whole block in ANotes: what was made, how the texts were read, which tags, selections
// and word lists were in force, and last the text settings. It mixes the holder's own state with
// the shared settings as they stand at the time of the call.
void TQuillmarkholder::SetStandardNotes(TQuillmarkStringlist& ANotes, int32_t aNumber,
                                        const std::u16string& aFilename, const std::u16string& aMessage) {
  ANotes.Clear();
  ANotes.Add(list_type_as_string(fthis_list));
  if (batch_mode != TBatchMode::NotInBatch) ANotes.Add(u"# " + IntToDecStr(aNumber));
  if (!aFilename.empty()) ANotes.Add(aFilename);
  if (!aMessage.empty()) ANotes.Add(aMessage);

  // AllFileHandledInfo keeps the formats of the first text only, so once a later text differed its
  // flags no longer describe the run, and one general line stands in for them.
  if (mixed_text_formats) {
    ANotes.Add(Indented(ResourceText("_QMMixedTextFormats")));
  } else {
    if (AllFileHandledInfo.html) ANotes.Add(Indented(ResourceText("_QMHTML")));
    if (AllFileHandledInfo.zipped) ANotes.Add(Indented(ResourceText("_QMZippedText")));
    if (AllFileHandledInfo.unicode) ANotes.Add(Indented(ResourceText("_QMUnicode")));
    if (AllFileHandledInfo.utf8) ANotes.Add(Indented(ResourceText("_QMUTF8")));
    if (AllFileHandledInfo.converted)
      ANotes.Add(Indented(FormatResource("_QMConvertedTo", {ResourceText("_QMUnicode")})));
  }

  const std::u16string header = GetEndOfTextHeader();
  if (!header.empty())
    ANotes.Add(Indented(FormatResource("_QMDocumentHeader", {header}) + u" (" +
                        FormatResource("_QMCutInNTexts", {int64_t{GetTimesEndOfTextHeaderCut()}}) + u")"));

  // A fresh copy of the shared settings, not the holder's ftextsettings, which may date from an
  // earlier update.
  textsett_rec32 current;
  GetTextSettings(current);
  if (current.TagsIgnored())
    ANotes.Add(Indented(
        FormatResource("_QMIgnoreTags", {IgnoreTag_TypeToString(current), int64_t{GetIgnoreTagsSpan()}})));

  // The tag counts come from the handlers, so without them no tag line is written even when tags
  // are wanted.
  if (TagHandlers) {
    if (GetTagsTranslateWanted())
      ANotes.Add(Indented(FormatResource("_QMTagsToTranslateHandled", {int64_t{TagHandlers->TranslationTagCount()}})));
    if (GetTagsWanted())
      ANotes.Add(Indented(FormatResource("_QMTagsToKeepHandled", {int64_t{TagHandlers->KeepTagCount()}})));
    if (GetTagsExcludeWanted())
      ANotes.Add(Indented(FormatResource("_QMTagsToExcludeHandled", {int64_t{TagHandlers->ExcludeTagCount()}})));
  }

  if (GetTextSelectingWithin()) ANotes.Add(Indented(ResourceText("_QMSelectingWithin")));
  if (GetTextSelectingAtAll()) ANotes.Add(Indented(ResourceText("_QMSelectingBetween")));

  const int32_t tool = static_cast<int32_t>(current_tool_var);
  // Only lists loaded for the current tool are named; a file name that is set but not loaded gives
  // no line.
  for (int32_t kind = 0; kind < kListKindCount; ++kind)
    if (TheLemmaLibrary().IsLoaded(current_tool_var, kind))
      ANotes.Add(Indented(LemmaMatchStopFileTypeStr(kind, GetLemmaMatchStopFilename(tool, kind))));

  DescribeSettings(ANotes);
}

// Appends to lines without clearing them. Language, typeface, symbols, numbers and hyphens come
// from ftextsettings, the markers from the shared settings.
void TQuillmarkholder::DescribeSettings(TQuillmarkStringlist& lines) {
  lines.Add(Indented(FormatResource("_QMLanguageUsed", {ftextsettings.LanguageName()})));
  const TTypefaceRec typeface = ftextsettings.Typeface();
  lines.Add(Indented(FormatResource("_QMFontIsAndSizeIs", {typeface.FaceName(), int64_t{typeface.PointSize()}})));

  const std::u16string symbols = ftextsettings.WordSymbols();
  if (!symbols.empty())
    lines.Add(Indented(FormatResource("_QMSymbolsTreatedAsCharacters", {symbols}) + u", " +
                       SymbolsPlace(ftextsettings)));

  if (current_tool_var != kToolWithoutNumbersLine)
    lines.Add(Indented(FormatResource(
        "_QMXIncludedTF", {ResourceText("_QMNumbers"), BooleanToStr(ftextsettings.NumbersIncluded())})));
  lines.Add(Indented(FormatResource("_QMHyphensSeparateWords", {BooleanToStr(ftextsettings.HyphensSeparateWords())})));

  // The markers described are those the text reader applies: the shared
  // settings of the moment.
  textsett_rec32 current;
  GetTextSettings(current);
  // Both ends are included, and the range may not span more than the eight entries of
  // kMarkerResources.
  for (int marker = textsett_rec32::kFirstMarker; marker <= textsett_rec32::kLastMarker; ++marker)
    lines.Add(Indented(FormatResource(kMarkerResources[marker - textsett_rec32::kFirstMarker],
                                      {MarkerDescription(current, marker)})));

  // A total of zero or less gives no line.
  if (fTotalTextsToProcess > 0)
    lines.Add(Indented(FormatResource("_QMNTotalTextsToProcess", {static_cast<double>(fTotalTextsToProcess)})));
}

}  // namespace qm::datamodel
