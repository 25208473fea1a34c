// The default values of the settings records and the table of scalar
// settings. The values that decide key-word results are listed in defaults.h.
#include "platform/toolhub/defaults.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace qm::platform {

namespace {

// Supplies starting values for the settings records and for the settings kept as single named
// values. Each FillDefaults overload is chosen by record type and writes through the record's
// setters; it does not reset the record first, so a field with no setter call here is not given a
// default. Records that share language fields go through one template, and the index record is
// built from the defaults of the two records inside it. The scalar settings sit in a constant
// table sorted by name, which FindScalarDefault searches by halves.
constexpr int32_t kEnglishLCID = 1033;
constexpr int16_t kWesternCodePage = 1252;

// Works for any record with these setters; a record type that lacks one fails to compile. Both
// callers run it first and then set their own fields, so a record that needs another language
// default can overwrite it afterwards.
template <class TRecord>
void FillLanguageDefaults(TRecord& rec) {
  rec.SetLCID(kEnglishLCID);
  rec.SetCodePage(kWesternCodePage);
  rec.SetLanguageName(u"English");
  // Both the straight apostrophe and U+2019 are listed, so "don't" is covered in either spelling.
  // The two settings below start with such symbols not allowed at the edges of a word.
  rec.SetWordSymbols(u"'\u2019");
  rec.SetSymbolsAllowedAtStart(false);
  rec.SetSymbolsAllowedAtEnd(false);
  rec.SetHyphensSeparateWords(false);
  // The typeface is filled as a local record and handed over whole, once its size and face name
  // are both set.
  TTypefaceRec face;
  face.SetPointSize(10);
  face.SetFaceName(u"Sans");
  rec.SetTypeface(face);
}

}  // namespace

void FillDefaults(textsett_rec32& rec) {
  FillLanguageDefaults(rec);
  rec.SetTagsTreatment(0);
  rec.SetNumbersIncluded(false);
  rec.SetTagsIgnored(true);
  // The start and end markers belong together: with these two, a tag such as <b> is enclosed from
  // its first character to its last.
  rec.SetIgnoreTagStarts(u"<");
  rec.SetIgnoreTagEnds(u">");
}

void FillDefaults(QM_keywords_settings_type32& rec) {
  FillLanguageDefaults(rec);
  // One in a million, a far stricter limit than the usual 0.05 or 0.01.
  rec.SetMaxPValue(0.000001f);
  rec.SetMinFrequency(3);
  rec.SetNumberWanted(500);
  rec.SetKeynessProcedure(keyness_procedure_type::log_likelihood);
  rec.SetNegativeExcluded(false);
  rec.SetTwoPass(false);
  rec.SetMinPercentOfTexts(5.0f);
  rec.SetMinClusterPhraseFrequency(3);
  rec.SetMinLinkPartners(1);
  rec.SetLinkHitsLimit(10000);
  rec.SetMinCoOccurrences(1);
  // The smallest and largest span form a range, here 1 to 5, so the minimum has to stay at or
  // below the maximum when either is changed.
  rec.SetMinLinkSpan(1);
  rec.SetMaxLinkSpan(5);
  rec.SetVersion(7);
}

void FillDefaults(TConcSettingsRec32& rec) {
  rec.SetEntriesWantedPerSw(100000);
  // Collocates are counted five words either side of the search word.
  rec.SetCollocateHorizonLeft(5);
  rec.SetCollocateHorizonRight(5);
  rec.SetContextHorizonLeft(5);
  rec.SetContextHorizonRight(5);
  // Two ranges are set here, cluster size 2 to 3 and cluster length 2 to 4. They are separate
  // fields, so changing one does not move the other.
  rec.SetClusterSizeSmallest(2);
  rec.SetClusterSizeLargest(3);
  rec.SetMinClusterFrequency(2);
  rec.SetMinClusterLength(2);
  rec.SetMaxClusterLength(4);
  rec.SetCharactersKept(1000);
  rec.SetMinCollocateLength(1);
  rec.SetMinCollocateFrequency(5);
  rec.SetMinCollocateTexts(1);
  rec.SetAssociationMeasure(1);
  // Only level 0 is switched on; the call says nothing about other levels, which keep the state
  // the record came with.
  rec.SetSortLevelInUse(0, true);
  rec.SetFormatByte(3);
  rec.SetSearchWordsTagMarked(true);
  rec.SetCharactersForTextOnly(100);
  rec.SetAvoidDistance(-1);
}

void FillDefaults(TMutual_info_settings32& rec) {
  rec.SetLayoutVersion(7);
  rec.SetStopAt(2);
  rec.SetSpan(5);
  rec.SetMinFrequency(5);
  rec.SetMaxPercent(100.0f);
  // The position in this array is the measure's number, so the order matters: measure 1 gets 3.0
  // and measure 4 gets 3.84. The array is sized by kMeasures: too many values would not compile,
  // while missing ones would silently become 0.0.
  constexpr std::array<float, TMutual_info_settings32::kMeasures> kThresholds = {
      0.0f, 3.0f, 0.0f, 0.0f, 3.84f, 2.0f};
  for (int m = 0; m < TMutual_info_settings32::kMeasures; ++m)
    rec.SetThreshold(m, kThresholds[static_cast<std::size_t>(m)]);
  rec.SetMinTexts(1);
}

// The nested records are filled by their own overloads and then stored, so a changed default for
// texts or relationships reaches the index settings as well. The cluster values below are set
// separately and do not follow the relationship ones: minimum frequency is 3 here but 5 there.
void FillDefaults(TWordlistIndexSettingsRec& rec) {
  textsett_rec32 text;
  FillDefaults(text);
  rec.SetTextSettings(text);
  TMutual_info_settings32 relationships;
  FillDefaults(relationships);
  rec.SetRelationshipSettings(relationships);
  rec.SetClusterMinLength(2);
  rec.SetClusterMinFrequency(3);
  // A ceiling of 100 percent shuts nothing out, since a share of the whole cannot exceed it.
  rec.SetClusterMaxPercent(100.0f);
  rec.SetClusterStopAt(2);
  rec.SetClusterMaxLength(5);
  rec.SetIndexProcessAll(true);
  rec.SetIndexMinTypeFrequency(1);
}

void FillDefaults(TKWDBSettingsRec& rec) {
  rec.Set_min_texts_for_entry(2);
  rec.Set_min_associate_texts(2);
  rec.Set_min_keywords_in_list(1);
  rec.Set_association_statistic(kwdb_association_statistic::log_likelihood);
  // Zero is the lowest bar for a statistic that is not negative.
  rec.Set_min_association_strength(0.0f);
}

void FillDefaults(TColoursAndTypefacesRec& rec) {
  // Colours are written as 0x00BBGGRR, blue in the high byte. So 0x800000 in the cloud colours
  // below is navy, not maroon, and 0x80FFFF has full red and green with half blue, a pale yellow.
  rec.SetTextColour(0x000000);
  // Word clouds: a black frame, navy words on white, a pale yellow
  // behind the word the pointer is on.
  constexpr std::array<uint32_t, TColoursAndTypefacesRec::kCloudColours> kCloud = {
      0x000000, 0xFFFFFF, 0x800000, 0x80FFFF};
  // The index is the colour's role, in the order the comment above gives: frame, background,
  // words, then the word under the pointer.
  for (int i = 0; i < TColoursAndTypefacesRec::kCloudColours; ++i)
    rec.SetCloudColour(i, kCloud[static_cast<std::size_t>(i)]);
}

void FillDefaults(TPrinterInfoRec& rec) {
  // A4 at 600 units per inch.
  rec.SetUnitsPerInch(600);
  // A4 is 210 by 297 mm. At 25.4 mm to the inch and 600 units per inch that is about 4960 by 7016
  // units. These figures depend on the resolution set above, so change them together. Entries 0
  // and 1 are not set here.
  rec.SetPageRect(2, 4960);
  rec.SetPageRect(3, 7016);
}

// Ticks, ticks that stand for several hits, division lines and the frame
// (0x00BBGGRR): navy, red, silver and black, as a grid starts.
void FillDefaults(TRulerAndPlotColoursRec& rec) {
  // The first argument follows the order in the comment above. 0x0000FF is red because the low
  // byte holds red.
  rec.SetColour(0, 0x800000);
  rec.SetColour(1, 0x0000FF);
  rec.SetColour(2, 0xC0C0C0);
  rec.SetColour(3, 0x000000);
  rec.SetPlotDivisions(8);
}

void FillDefaults(TWordCloudSettingsRec& rec) {
  rec.SetBackgroundShape(0);
  rec.SetAlternateVertical(false);
}

void FillDefaults(TMovingWindowSettingsRec& rec) {
  rec.SetCommonestWords(100);
  rec.SetMinFrequencyInWindow(2);
}

void FillDefaults(DetConsistSettings& rec) {
  // A total of 1 admits whatever occurs at all, so it is the next setting, at least two lists,
  // that narrows the result.
  rec.SetMinTotalFrequency(1);
  rec.SetMinLists(2);
}

void FillDefaults(TCollocateScriptSettingsRec& rec) {
  // The limits come in pairs of maximum and minimum. INT32_MAX is the largest value a 32-bit count
  // can hold, so those maxima exclude nothing, and the minima of 1 drop only what does not occur.
  // The limits that really bite are a word length of 50 and 1000 collocates.
  rec.SetMaxWordLength(50);
  rec.SetMinWordLength(1);
  rec.SetMaxWordFrequency(INT32_MAX);
  rec.SetMinWordFrequency(1);
  rec.SetMaxTexts(INT32_MAX);
  rec.SetMinTexts(1);
  rec.SetMaxCollocateFrequency(INT32_MAX);
  rec.SetMinCollocateFrequency(1);
  rec.SetMaxCollocates(1000);
  rec.SetMinCollocates(1);
}

namespace {

using enum TScalarKind;

// Held as 64-bit values so that one type of bound serves both the 32-bit ranges and the full
// 64-bit range of TempStart and TempDuration.
constexpr int64_t kInt32Max = INT32_MAX;
constexpr int64_t kInt64Min = INT64_MIN;
constexpr int64_t kInt64Max = INT64_MAX;

// Rows must stay in ordinal order of name, where capitals come before small letters: UseUserFilter
// precedes UserDLLFileName because U sorts before r. Defaults are written as text whatever the
// kind. Int rows add a lowest and a highest value, and the default has to lie between them, as 940
// does between 1 and 10000; Bool and Text rows leave the bounds out.
constexpr TScalarDefault kScalarDefaults[] = {
    {"AskWhetherToSaveModifiedData", Bool, "true", true},
    {"BaseHeadingsWidth", Int, "940", true, 1, 10000},
    {"CarryoutProcedureTagBoolean", Bool, "true", true},
    {"ChosenTextsCount", Int, "0", true, 0, kInt32Max},
    {"ChosenTextsFile", Text, "", true},
    {"Conc_Context_W_TXT_Marker", Text, "", true},
    {"Conc_SW_TXT_Marker", Text, "", true},
    {"ContinuousStopListProcessing", Bool, "false", true},
    {"ConvertTextFileOptions", Int, "0", true, 0, 255},
    {"CurrentCustomSortString", Text, "", true},
    {"CutLowCase", Bool, "false", true},
    {"CutStartOfTextLine", Int, "0", true, -2, kInt32Max},
    {"DeadKeyListCustomised", Bool, "false", true},
    {"DefaultColumns", Text, "111111111111111111111", true},
    {"DefaultFolder", Text, "", true},
    {"DefaultMonitor", Int, "0", true, 0, 255},
    {"EndOfTextHeader", Text, "", true},
    {"ExactWordLength", Bool, "false", true},
    {"FastMinimalProcessing", Bool, "false", true},
    {"FavouriteLanguages", Text, "English", true},
    {"GvOfficeStyleNum", Int, "1", true, 0, 25},
    {"Helpfilename", Text, "", true},
    {"IgnoreTagsSpan", Int, "1000", true, 0, kInt32Max},
    {"KeyboardChoice", Text, "", true},
    {"LastFileName", Text, "", true},
    {"LastOpenedFolder", Text, "", true},
    {"LemmaHeadWordFreqOnly", Bool, "false", true},
    {"LemmaMatchStopFilename", Text, "", true},
    {"LemmaMatchStopWanted", Bool, "false", true},
    {"LemmaOmitHeadWordInWordlist", Bool, "false", true},
    {"LogFilename", Text, "", true},
    {"Logging", Bool, "false", true},
    {"MatchActionWanted", Int, "4", true, 0, 4},
    {"MatchBasis", Int, "0", true, 0, 1},
    {"MatchFiftyWidechar", Text, "", true},
    {"MaximumWordFrequency", Int, "2147483647", true, 1, kInt32Max},
    {"MaximumWordLength", Int, "50", true, 1, 255},
    {"MaySaveQMBufferFile", Bool, "false", true},
    {"MediaDefaultSeconds", Int, "5", true, 0, kInt32Max},
    {"MediaDurationWord", Text, "", true},
    {"MediaExtension", Text, "", true},
    {"MediaFilenameStartMarker", Text, "", true},
    {"MediaFolder", Text, "", true},
    {"MediaLookupTableFilename", Text, "", true},
    {"MediaMarginSeconds", Int, "0", true, 0, kInt32Max},
    {"MediaMode", Int, "0", true, 0, 2},
    {"MediaStartWord", Text, "", true},
    {"MenuItemChecked", Bool, "false", true},
    {"MenuShortcut", Int, "-1", true, -1, 65535},
    {"MinimumAssociateTexts", Int, "2", true, 0, 32767},
    {"MinimumWordFrequency", Int, "1", true, 1, kInt32Max},
    {"MinimumWordLength", Int, "1", true, 1, 255},
    {"NewChoiceOfTextFiles", Bool, "false", false},
    {"OpenAndSaveDialogOption", Int, "0", true, 0, 255},
    {"PopupMenuTagInUse", Bool, "false", true},
    {"PostProcessSaveFilenames", Bool, "false", true},
    {"QMHelpAccessMode", Int, "1", true, 0, 255},
    {"RandomRange", Int, "100", true, 1, 32767},
    {"Randomising", Bool, "false", true},
    {"ReadingThreads", Int, "0", true, 0, 1024},
    {"RemoveDuplicatesAutomatically", Bool, "false", true},
    {"RestrictTo3LetterExtensions", Bool, "false", true},
    {"RetrieveLastFile", Bool, "false", true},
    {"ShouldColourPercentages", Bool, "false", true},
    {"StopListSubtractWordLengths", Bool, "false", true},
    {"TagModified", Bool, "false", true},
    {"TagTranslateModified", Bool, "false", true},
    {"TagsExcludeModified", Bool, "false", true},
    {"TagsExcludeWanted", Bool, "false", true},
    {"TagsTranslateWanted", Bool, "false", true},
    {"TagsWanted", Bool, "false", true},
    {"TempDuration", Int, "0", false, kInt64Min, kInt64Max},
    {"TempFilename", Text, "", false},
    {"TempStart", Int, "0", false, kInt64Min, kInt64Max},
    {"TempURL", Text, "", false},
    {"TempWideString", Text, "", false},
    {"TempZipFolder", Text, "", true},
    {"TextSelectingAtAll", Bool, "false", true},
    {"TextSelectingWithin", Bool, "false", true},
    {"TimeLinePlotBase", Int, "0", true, 0, 255},
    {"TimeLinePlotBaseRounding", Int, "0", true, 0, 255},
    {"TimesEndOfTextHeaderCut", Int, "0", false, 0, kInt32Max},
    {"TokenLimit", Int, "1000", true, 1, kInt32Max},
    {"ToolExtension", Text, "", true},
    {"UseUserFilter", Bool, "false", true},
    {"UserDLLFileName", Text, "", true},
    {"UserReadWriteFolder", Text, "", true},
    {"WordlistCaseSensitive", Bool, "false", true},
};

// A row put in the wrong place stops the build instead of making some names impossible to find at
// run time. Equal neighbours still count as sorted, so a repeated name would compile and the
// lookup would return its first row.
static_assert(std::ranges::is_sorted(kScalarDefaults, {}, &TScalarDefault::name),
              "FindScalarDefault searches the table by halves");

}  // namespace

// The table has static storage, so the span, and the pointers FindScalarDefault returns, stay
// valid for the whole run and need no freeing.
std::span<const TScalarDefault> ScalarDefaults() { return kScalarDefaults; }

const TScalarDefault* FindScalarDefault(std::string_view name) {
  // Finds the first row whose name is not less than the one sought, which is the matching row if
  // there is one.
  auto it = std::lower_bound(
      std::begin(kScalarDefaults), std::end(kScalarDefaults), name,
      [](const TScalarDefault& d, std::string_view n) { return d.name < n; });
  // The end test must come first, since there is no row to read there. A near miss is refused by
  // the name test: "Lemma" lands on LemmaHeadWordFreqOnly and gives nullptr. The comparison is
  // exact, so a name in different case is not found either.
  if (it == std::end(kScalarDefaults) || it->name != name) return nullptr;
  return &*it;
}

}  // namespace qm::platform
