// The settings library's functions over the one TToolhubState of the process.
#include "platform/toolhub/toolhub.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>

#include "platform/toolhub/menu_shortcut_defaults.h"
#include "platform/toolhub/toolhub_state.h"
#include "platform/rt/tables.h"
#include "platform/rt/user_files.h"
#include "platform/rt/utf.h"

namespace qm::platform {

namespace {

// Gives typed access to one TToolhubState, which Hub() creates and loads on first use. Single
// values are found by name, with qualifiers such as the tool or menu tag where a setting exists
// more than once; fixed-size records are found by their C++ type. On the way out the getters
// narrow integers, convert UTF-8 to UTF-16 or put a fallback in place of an empty text. Changing a
// value and asking for it to be kept are separate calls: the setters work on the state, while
// SaveSettings and the Keep functions are called on their own.
std::unique_ptr<TToolhubState>& StateSlot() {
  static std::unique_ptr<TToolhubState> state;
  return state;
}

// The reference holds only until SetSettingsFolder replaces the state, so fetch it anew for each
// use and do not store it. DefaultSettingsFolder runs while the slot is still empty and therefore
// must not call Hub() itself, or the two would call each other without end.
TToolhubState& Hub() {
  auto& state = StateSlot();
  if (!state) {
    state = std::make_unique<TToolhubState>(DefaultSettingsFolder());
    state->Load();
  }
  return *state;
}

// These build the qualifiers that tell apart the values of one setting: 3 becomes tool3, kind3 or
// tag3, so a tool and a tag with the same number do not look alike. A getter, its setter and its
// Keep function must build the same qualifiers to meet at the same value.
std::string Tool(int32_t tool) { return "tool" + std::to_string(tool); }
std::string Kind(int32_t kind) { return "kind" + std::to_string(kind); }
std::string Tag(int32_t tag) { return "tag" + std::to_string(tag); }

// Integers come out of the state as 64 bits. A value outside the narrower type becomes its nearest
// limit instead of wrapping: 3000000000 read as int32_t gives 2147483647, and -40000 read as
// int16_t gives -32768.
template <class TInt>
TInt Clamped(int64_t v) {
  return static_cast<TInt>(std::clamp<int64_t>(v, std::numeric_limits<TInt>::min(),
                                               std::numeric_limits<TInt>::max()));
}

int32_t GetInt32(std::string_view name, std::initializer_list<std::string> qualifiers = {}) {
  return Clamped<int32_t>(Hub().GetInt(name, qualifiers));
}

// The state holds text as UTF-8 while many callers work in UTF-16. The conversion happens here and
// in SetWide, so a setting written with one should be read with the other.
std::u16string GetWide(std::string_view name,
                       std::initializer_list<std::string> qualifiers = {}) {
  return Utf8ToUtf16(Hub().GetText(name, qualifiers));
}

void SetWide(std::string_view name, const std::u16string& v,
             std::initializer_list<std::string> qualifiers = {}) {
  Hub().SetText(name, Utf16ToUtf8(v), qualifiers);
}

// A variable that is not set and one set to nothing both come back empty, so callers need only one
// test. The check for null is needed because a std::string cannot be built from a null pointer.
std::string EnvironmentValue(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? std::string(v) : std::string();
}

std::string TemporaryFolder() {
  std::string tmp = EnvironmentValue("TMPDIR");
  return tmp.empty() ? std::string("/tmp") : tmp;
}

// Asks for the folder at each call, so the path follows a later SetSettingsFolder.
std::string InSettingsFolder(std::string_view fileName) {
  return (std::filesystem::path(SettingsFolder()) / fileName).string();
}

}  // namespace

// ---- Where the settings live ------------------------------------------------

std::string DefaultSettingsFolder() {
  // The first variable that is not empty wins. QM_HOME is taken as the settings folder itself,
  // while the other two get a quillmark folder below them: with only HOME=/home/u set, the result
  // is /home/u/.config/quillmark.
  if (std::string home = EnvironmentValue("QM_HOME"); !home.empty()) return home;
  if (std::string config = EnvironmentValue("XDG_CONFIG_HOME"); !config.empty())
    return (std::filesystem::path(config) / "quillmark").string();
  if (std::string home = EnvironmentValue("HOME"); !home.empty())
    return (std::filesystem::path(home) / ".config" / "quillmark").string();
  // A relative path, so this last resort depends on the current folder of the process.
  return ".quillmark";
}

std::string WordListsOfTextsFolder() {
  std::filesystem::path data;
  // QM_HOME plays no part here: moving the settings with it leaves the word lists where they were.
  // With only HOME=/home/u set, the result is /home/u/.local/share/quillmark/word-lists.
  if (std::string xdg = EnvironmentValue("XDG_DATA_HOME"); !xdg.empty()) data = std::filesystem::path(xdg) / "quillmark";
  else if (std::string home = EnvironmentValue("HOME"); !home.empty())
    data = std::filesystem::path(home) / ".local" / "share" / "quillmark";
  else data = ".quillmark";
  return (data / "word-lists").string();
}

std::string SettingsFolder() { return Hub().Folder(); }

void SetSettingsFolder(const std::string& folder) {
  // The new state is built and loaded before it takes the slot, so an exception on the way leaves
  // the old one in use. The move then destroys the old state, which ends every reference taken
  // from it; this function does not call Save on it first, so a caller that wants its changes kept
  // calls SaveSettings beforehand.
  auto state = std::make_unique<TToolhubState>(folder);
  state->Load();
  StateSlot() = std::move(state);
}

void UseSettingsInMemory() { SetSettingsFolder(std::string()); }

// Loads into the state already in use, so the folder stays the same, unlike with
// SetSettingsFolder.
void ReloadSettings() { Hub().Load(); }
void ResetSettingsToDefaults() { Hub().ResetToDefaults(); }
bool SaveSettings() { return Hub().Save(); }
// Names one field of one record, where SaveSettings asks for the whole state. The record type
// given here must be the one that SetKeywordsSettingsReferenceCorpus changes.
bool KeepKeywordsSettingsReferenceCorpus() {
  return Hub().KeepField<QM_keywords_settings_type32>("reference_corpus");
}
// The name and qualifier must match those in SetLastFileName exactly, since they are what leads to
// the value. The same holds for the two functions below and their setters.
bool KeepLastFileName(int32_t tool) { return Hub().KeepScalar("LastFileName", {Tool(tool)}); }
bool KeepLastOpenedFolder(int32_t tool) { return Hub().KeepScalar("LastOpenedFolder", {Tool(tool)}); }
bool KeepMenuItemChecked(int32_t tag) { return Hub().KeepScalar("MenuItemChecked", {Tag(tag)}); }
const std::vector<std::string>& SettingsMessages() { return Hub().Messages(); }
std::vector<std::string> SettingsProblems() {
  // A list of its own, so the additions below do not touch what the state holds. The state's
  // problems come first, then the files that the runtime did not read.
  std::vector<std::string> problems = Hub().Problems();
  for (std::string& not_read : UserFilesNotRead()) problems.push_back(std::move(not_read));
  return problems;
}

// ---- Fixed-size records -------------------------------------------------------

void GetTextSettings(textsett_rec32& rec) { rec = Hub().Record<textsett_rec32>(); }
// Returns a copy taken at the time of the call; later changes to the shared record do not show in
// it.
textsett_rec32 SharedTextSettings() { return Hub().Record<textsett_rec32>(); }
// Record gives a reference into the state, and the assignment replaces the record whole. To change
// one field, read the record first, alter it and write it back, or the other fields are
// overwritten with whatever rec holds. The other setters in this group that take a full record
// work the same way.
void SetTextSettings(const textsett_rec32& rec) { Hub().Record<textsett_rec32>() = rec; }

void GetKeywordsSettings(QM_keywords_settings_type32& rec) {
  rec = Hub().Record<QM_keywords_settings_type32>();
}
void SetKeywordsSettings(const QM_keywords_settings_type32& rec) {
  Hub().Record<QM_keywords_settings_type32>() = rec;
}
// Changes the name inside the shared record, so the caller need not fetch and write back the rest.
// A copy fetched earlier does not see the change, and storing that copy afterwards would undo it.
void SetKeywordsSettingsReferenceCorpus(const std::u16string& filename) {
  Hub().Record<QM_keywords_settings_type32>().SetReferenceCorpusName(filename);
}
void SetKeyWordsSettingsMaxWanted(int32_t n) {
  Hub().Record<QM_keywords_settings_type32>().SetNumberWanted(n);
}

void GetConcSaveRec(TConcSettingsRec32& rec) { rec = Hub().Record<TConcSettingsRec32>(); }
void SetConcSaveRec(const TConcSettingsRec32& rec) { Hub().Record<TConcSettingsRec32>() = rec; }
// This and the single-field setters below work on the record in place, for callers that hold no
// full TConcSettingsRec32.
void SetConcSaveRecEntriesWantedPerSw(int32_t n) {
  Hub().Record<TConcSettingsRec32>().SetEntriesWantedPerSw(n);
}
void SetConcSaveRecSkipPunctuation(bool skip) {
  Hub().Record<TConcSettingsRec32>().SetSkipPunctuation(skip);
}
void SetConcSaveRecHideOptions(uint8_t options) {
  Hub().Record<TConcSettingsRec32>().SetHideOptions(options);
}
void SetConcSaveRecDisplayOptions(uint8_t options) {
  Hub().Record<TConcSettingsRec32>().SetDisplayOptions(options);
}
int32_t GetConcSaveRecCharactersForTextOnly() {
  return Hub().Record<TConcSettingsRec32>().CharactersForTextOnly();
}
void SetConcSaveRecCharactersForTextOnly(int32_t n) {
  Hub().Record<TConcSettingsRec32>().SetCharactersForTextOnly(n);
}

void GetWordlistIndexSettings(TWordlistIndexSettingsRec& rec) {
  rec = Hub().Record<TWordlistIndexSettingsRec>();
}
void SetWordlistIndexSettings(const TWordlistIndexSettingsRec& rec) {
  Hub().Record<TWordlistIndexSettingsRec>() = rec;
}
void GetKeywordsDatabaseSettings(TKWDBSettingsRec& rec) { rec = Hub().Record<TKWDBSettingsRec>(); }
void SetKeywordsDatabaseSettings(const TKWDBSettingsRec& rec) {
  Hub().Record<TKWDBSettingsRec>() = rec;
}
void GetDefaultColoursAndTypefaces(TColoursAndTypefacesRec& rec) {
  rec = Hub().Record<TColoursAndTypefacesRec>();
}
// Changes only the record in the state. The program's global_colours_and_typefaces is a separate
// copy and is not refreshed here.
void SetDefaultColoursAndTypefaces(const TColoursAndTypefacesRec& rec) {
  Hub().Record<TColoursAndTypefacesRec>() = rec;
}
void GetPlotSettings(TPlotSettingsRec& rec) { rec = Hub().Record<TPlotSettingsRec>(); }
void SetPlotSettings(const TPlotSettingsRec& rec) { Hub().Record<TPlotSettingsRec>() = rec; }
void GetPrinterInfo(TPrinterInfoRec& rec) { rec = Hub().Record<TPrinterInfoRec>(); }
void SetPrinterInfo(const TPrinterInfoRec& rec) { Hub().Record<TPrinterInfoRec>() = rec; }
void GetRulerAndPlotColours(TRulerAndPlotColoursRec& rec) {
  rec = Hub().Record<TRulerAndPlotColoursRec>();
}
void SetRulerAndPlotColours(const TRulerAndPlotColoursRec& rec) {
  Hub().Record<TRulerAndPlotColoursRec>() = rec;
}
void GetClipboardSettings(TClipboardSettingsRec& rec) {
  rec = Hub().Record<TClipboardSettingsRec>();
}
void SetClipboardSettings(const TClipboardSettingsRec& rec) {
  Hub().Record<TClipboardSettingsRec>() = rec;
}
void GetWordCloudSettings(TWordCloudSettingsRec& rec) {
  rec = Hub().Record<TWordCloudSettingsRec>();
}
void SetWordCloudSettings(const TWordCloudSettingsRec& rec) {
  Hub().Record<TWordCloudSettingsRec>() = rec;
}
void GetMovingWindowSettings(TMovingWindowSettingsRec& rec) {
  rec = Hub().Record<TMovingWindowSettingsRec>();
}
void SetMovingWindowSettings(const TMovingWindowSettingsRec& rec) {
  Hub().Record<TMovingWindowSettingsRec>() = rec;
}
void GetDetailedConsistencySettings(DetConsistSettings& rec) {
  rec = Hub().Record<DetConsistSettings>();
}
void SetDetailedConsistencySettings(const DetConsistSettings& rec) {
  Hub().Record<DetConsistSettings>() = rec;
}
void GetCollocateScriptSettings(TCollocateScriptSettingsRec& rec) {
  rec = Hub().Record<TCollocateScriptSettingsRec>();
}
void SetCollocateScriptSettings(const TCollocateScriptSettingsRec& rec) {
  Hub().Record<TCollocateScriptSettingsRec>() = rec;
}
void GetConcgramMutualChecks(TMutual_info_settings32& rec) {
  rec = Hub().Record<TMutual_info_settings32>();
}
void SetConcgramMutualChecks(const TMutual_info_settings32& rec) {
  Hub().Record<TMutual_info_settings32>() = rec;
}

// This block has an accessor of its own in the state and is not looked up by type through Record.
void SetProgressParams(const TProgressParamsRec& block) { Hub().ProgressParams() = block; }
void GetProgressParams(TProgressParamsRec& block) { block = Hub().ProgressParams(); }

// ---- Tags and markup -----------------------------------------------------------

bool GetTagsWanted() { return Hub().GetBool("TagsWanted"); }
void SetTagsWanted(bool v) { Hub().SetBool("TagsWanted", v); }
bool GetTagsExcludeWanted() { return Hub().GetBool("TagsExcludeWanted"); }
void SetTagsExcludeWanted(bool v) { Hub().SetBool("TagsExcludeWanted", v); }
bool GetTagsTranslateWanted() { return Hub().GetBool("TagsTranslateWanted"); }
void SetTagsTranslateWanted(bool v) { Hub().SetBool("TagsTranslateWanted", v); }
bool GetTagModified() { return Hub().GetBool("TagModified"); }
// The modified flags are plain stored values: SetTagsWanted and its neighbours do not raise them,
// so whoever changes the tags sets the flag as well.
void SetTagModified(bool v) { Hub().SetBool("TagModified", v); }
bool GetTagsExcludeModified() { return Hub().GetBool("TagsExcludeModified"); }
void SetTagsExcludeModified(bool v) { Hub().SetBool("TagsExcludeModified", v); }
bool GetTagTranslateModified() { return Hub().GetBool("TagTranslateModified"); }
void SetTagTranslateModified(bool v) { Hub().SetBool("TagTranslateModified", v); }
int32_t GetIgnoreTagsSpan() { return GetInt32("IgnoreTagsSpan"); }
void SetIgnoreTagsSpan(int32_t n) { Hub().SetInt("IgnoreTagsSpan", n); }
std::u16string GetEndOfTextHeader() { return GetWide("EndOfTextHeader"); }
void SetEndOfTextHeader(const std::u16string& v) { SetWide("EndOfTextHeader", v); }
int32_t GetTimesEndOfTextHeaderCut() { return GetInt32("TimesEndOfTextHeaderCut"); }
void SetTimesEndOfTextHeaderCut(int32_t n) { Hub().SetInt("TimesEndOfTextHeaderCut", n); }
void IncTimesEndOfTextHeaderCut() {
  int32_t n = GetTimesEndOfTextHeaderCut();
  // Stops at the largest int32_t, because adding one there would overflow: 4 becomes 5, but
  // 2147483647 stays as it is.
  if (n < std::numeric_limits<int32_t>::max()) SetTimesEndOfTextHeaderCut(n + 1);
}

// ---- Text selection and reading ---------------------------------------------

bool GetTextSelectingAtAll() { return Hub().GetBool("TextSelectingAtAll"); }
void SetTextSelectingAtAll(bool v) { Hub().SetBool("TextSelectingAtAll", v); }
bool GetTextSelectingWithin() { return Hub().GetBool("TextSelectingWithin"); }
void SetTextSelectingWithin(bool v) { Hub().SetBool("TextSelectingWithin", v); }
void GetTextSelectAtAllString(int i, TSelectTextFile_RecW& rec) {
  // The whole list is one record, and i picks the entry inside it. The index is handed to the list
  // type unchanged, as it is in the three functions that follow.
  rec = Hub().Record<TTextSelectAtAllList>().Item(i);
}
void SetTextSelectAtAllString(int i, const TSelectTextFile_RecW& rec) {
  Hub().Record<TTextSelectAtAllList>().SetItem(i, rec);
}
void GetTextSelectWithinContext(int i, TSelectTextFile_RecW& rec) {
  rec = Hub().Record<TTextSelectWithinList>().Item(i);
}
void SetTextSelectWithinContext(int i, const TSelectTextFile_RecW& rec) {
  Hub().Record<TTextSelectWithinList>().SetItem(i, rec);
}
int32_t GetCutStartOfTextLine() { return GetInt32("CutStartOfTextLine"); }
void SetCutStartOfTextLine(int32_t v) { Hub().SetInt("CutStartOfTextLine", v); }
int32_t GetConvertTextFileOptions() { return GetInt32("ConvertTextFileOptions"); }
void SetConvertTextFileOptions(int32_t bits) { Hub().SetInt("ConvertTextFileOptions", bits); }
bool GetMaySaveQMBufferFile() { return Hub().GetBool("MaySaveQMBufferFile"); }
void SetMaySaveQMBufferFile(bool v) { Hub().SetBool("MaySaveQMBufferFile", v); }
bool GetCutLowCase() { return Hub().GetBool("CutLowCase"); }
void SetCutLowCase(bool v) { Hub().SetBool("CutLowCase", v); }

// The record is put together from separate named values, not fetched through Record. A field added
// to TMediaMarkersRec therefore needs a line here and one in SetMediaMarkers under the same name.
void GetMediaMarkers(TMediaMarkersRec& rec) {
  rec.mode = GetInt32("MediaMode");
  rec.filename_start_marker = GetWide("MediaFilenameStartMarker");
  rec.media_folder = GetWide("MediaFolder");
  // The position in the array is the qualifier, as a bare number: the first extension is found
  // under 0, the second under 1. Reordering the array would change which stored value each place
  // gets.
  for (int i = 0; i < TMediaMarkersRec::kExtensions; ++i)
    rec.extensions[static_cast<std::size_t>(i)] = GetWide("MediaExtension", {std::to_string(i)});
  // The words are cut on reading as well as on writing, so that a stored text longer than
  // kWordChars cannot get into the record. A shorter text comes through whole.
  rec.start_word = GetWide("MediaStartWord").substr(0, TMediaMarkersRec::kWordChars);
  rec.duration_word = GetWide("MediaDurationWord").substr(0, TMediaMarkersRec::kWordChars);
  rec.default_seconds = GetInt32("MediaDefaultSeconds");
  rec.margin_seconds = GetInt32("MediaMarginSeconds");
  rec.lookup_table_filename = GetWide("MediaLookupTableFilename");
}
void SetMediaMarkers(const TMediaMarkersRec& rec) {
  Hub().SetInt("MediaMode", rec.mode);
  SetWide("MediaFilenameStartMarker", rec.filename_start_marker);
  SetWide("MediaFolder", rec.media_folder);
  for (int i = 0; i < TMediaMarkersRec::kExtensions; ++i)
    SetWide("MediaExtension", rec.extensions[static_cast<std::size_t>(i)], {std::to_string(i)});
  SetWide("MediaStartWord", rec.start_word.substr(0, TMediaMarkersRec::kWordChars));
  SetWide("MediaDurationWord", rec.duration_word.substr(0, TMediaMarkersRec::kWordChars));
  Hub().SetInt("MediaDefaultSeconds", rec.default_seconds);
  Hub().SetInt("MediaMarginSeconds", rec.margin_seconds);
  SetWide("MediaLookupTableFilename", rec.lookup_table_filename);
}
void SetTempURL(const std::u16string& url) { SetWide("TempURL", url); }
std::u16string GetTempURL() { return GetWide("TempURL"); }
void SetTempFilename(const std::u16string& name) { SetWide("TempFilename", name); }
std::u16string GetTempFilename() { return GetWide("TempFilename"); }
// The pair is stored as two values of full 64-bit width. There is one such pair for the process,
// so a second call overwrites the first and a reader must fetch its pair before that.
void SetTempDoubleInt64(int64_t start, int64_t duration) {
  Hub().SetInt("TempStart", start);
  Hub().SetInt("TempDuration", duration);
}
void GetTempDoubleInt64(int64_t& start, int64_t& duration) {
  // Read without Clamped, as both results are 64 bits wide already.
  start = Hub().GetInt("TempStart");
  duration = Hub().GetInt("TempDuration");
}
std::u16string GetTempWideString() { return GetWide("TempWideString"); }
void SetTempWideString(const std::u16string& v) { SetWide("TempWideString", v); }

// ---- Word lists ----------------------------------------------------------------

bool GetWordlistCaseSensitive() { return Hub().GetBool("WordlistCaseSensitive"); }
void SetWordlistCaseSensitive(bool v) { Hub().SetBool("WordlistCaseSensitive", v); }
int32_t GetTokenLimit() { return GetInt32("TokenLimit"); }
void SetTokenLimit(int32_t n) { Hub().SetInt("TokenLimit", n); }
int32_t GetMinimumWordFrequency() { return GetInt32("MinimumWordFrequency"); }
// Stored as given: the setters for minimum and maximum, here and for the word length below, do not
// compare one bound with the other.
void SetMinimumWordFrequency(int32_t n) { Hub().SetInt("MinimumWordFrequency", n); }
int32_t GetMaximumWordFrequency() { return GetInt32("MaximumWordFrequency"); }
void SetMaximumWordFrequency(int32_t n) { Hub().SetInt("MaximumWordFrequency", n); }
int32_t GetMinimumWordLength() { return GetInt32("MinimumWordLength"); }
void SetMinimumWordLength(int32_t n) { Hub().SetInt("MinimumWordLength", n); }
int32_t GetMaximumWordLength() { return GetInt32("MaximumWordLength"); }
void SetMaximumWordLength(int32_t n) { Hub().SetInt("MaximumWordLength", n); }
bool GetExactWordLength() { return Hub().GetBool("ExactWordLength"); }
void SetExactWordLength(bool v) { Hub().SetBool("ExactWordLength", v); }
// Kept per tool, unlike the settings around it, which have one value for all tools.
bool GetContinuousStopListProcessing(int32_t tool) {
  return Hub().GetBool("ContinuousStopListProcessing", {Tool(tool)});
}
void SetContinuousStopListProcessing(int32_t tool, bool v) {
  Hub().SetBool("ContinuousStopListProcessing", v, {Tool(tool)});
}
bool GetStopListSubtractWordLengths() { return Hub().GetBool("StopListSubtractWordLengths"); }
void SetStopListSubtractWordLengths(bool v) { Hub().SetBool("StopListSubtractWordLengths", v); }
bool GetLemmaHeadWordFreqOnly() { return Hub().GetBool("LemmaHeadWordFreqOnly"); }
void SetLemmaHeadWordFreqOnly(bool v) { Hub().SetBool("LemmaHeadWordFreqOnly", v); }
bool GetLemmaOmitHeadWordInWordlist() { return Hub().GetBool("LemmaOmitHeadWordInWordlist"); }
void SetLemmaOmitHeadWordInWordlist(bool v) {
  Hub().SetBool("LemmaOmitHeadWordInWordlist", v);
}
bool GetUseUserFilter(int32_t tool) { return Hub().GetBool("UseUserFilter", {Tool(tool)}); }
void SetUseUserFilter(int32_t tool, bool v) { Hub().SetBool("UseUserFilter", v, {Tool(tool)}); }
// Stays in UTF-8 both ways; only the settings that go through GetWide and SetWide are converted.
std::string GetUserDLLFileName() { return Hub().GetText("UserDLLFileName"); }
void SetUserDLLFileName(const std::string& v) { Hub().SetText("UserDLLFileName", v); }
std::u16string GetCurrentCustomSortString() { return GetWide("CurrentCustomSortString"); }
void SetCurrentCustomSortString(const std::u16string& v) {
  SetWide("CurrentCustomSortString", v);
}
int16_t GetMinimumAssociateTexts() {
  // The result type is 16 bits wide, so the clamp is made to that range and not through GetInt32:
  // a stored 70000 is read as 32767.
  return Clamped<int16_t>(Hub().GetInt("MinimumAssociateTexts"));
}
void SetMinimumAssociateTexts(int16_t n) { Hub().SetInt("MinimumAssociateTexts", n); }

// ---- Lemma, match and stop lists --------------------------------------------

bool GetLemmaMatchStopWanted(int32_t tool, int32_t kind) {
  // Two qualifiers, so each tool has its own value for each kind of list. The kind comes first
  // although the parameters start with the tool: tool 2 with kind 1 gives kind1, tool2. Both are
  // int32_t, so the compiler would not notice if they were swapped.
  return Hub().GetBool("LemmaMatchStopWanted", {Kind(kind), Tool(tool)});
}
void SetLemmaMatchStopWanted(int32_t tool, int32_t kind, bool v) {
  Hub().SetBool("LemmaMatchStopWanted", v, {Kind(kind), Tool(tool)});
}
std::string GetLemmaMatchStopFilename(int32_t tool, int32_t kind) {
  return Hub().GetText("LemmaMatchStopFilename", {Kind(kind), Tool(tool)});
}
void SetLemmaMatchStopFilename(int32_t tool, int32_t kind, const std::string& v) {
  Hub().SetText("LemmaMatchStopFilename", v, {Kind(kind), Tool(tool)});
}
int32_t GetMatchActionWanted(int32_t tool) { return GetInt32("MatchActionWanted", {Tool(tool)}); }
void SetMatchActionWanted(int32_t tool, int32_t action) {
  Hub().SetInt("MatchActionWanted", action, {Tool(tool)});
}
int32_t GetMatchBasis(int32_t tool) { return GetInt32("MatchBasis", {Tool(tool)}); }
void SetMatchBasis(int32_t tool, int32_t basis) {
  Hub().SetInt("MatchBasis", basis, {Tool(tool)});
}
std::u16string GetMatchFiftyWidechar(int32_t tool) {
  // Cut here too, so a caller gets at most 50 UTF-16 units even when the stored text is longer.
  return GetWide("MatchFiftyWidechar", {Tool(tool)}).substr(0, 50);
}
void SetMatchFiftyWidechar(int32_t tool, const std::u16string& v) {
  SetWide("MatchFiftyWidechar", v.substr(0, 50), {Tool(tool)});
}
bool GetRemoveDuplicatesAutomatically(int32_t tool) {
  return Hub().GetBool("RemoveDuplicatesAutomatically", {Tool(tool)});
}
void SetRemoveDuplicatesAutomatically(int32_t tool, bool v) {
  Hub().SetBool("RemoveDuplicatesAutomatically", v, {Tool(tool)});
}

// ---- Display -----------------------------------------------------------------

bool GetShouldColourPercentages() { return Hub().GetBool("ShouldColourPercentages"); }
void SetShouldColourPercentages(bool v) { Hub().SetBool("ShouldColourPercentages", v); }

// Each channel moves in a straight line from 255 to its value in kFull, and red goes into the
// lowest byte. At 50 the red and blue channels are 255 - 111 * 50 / 100 = 200 and green is 255 -
// 17 * 50 / 100 = 247, which packs to 0x00C8F7C8.
uint32_t GetAPercentageColour(int64_t value) {
  // From white at 0% to a light green at 100% and above.
  constexpr uint32_t kFull[3] = {0x90, 0xEE, 0x90};  // red, green, blue
  // Without the limits a value above 100 would run past the full colour and a negative one past
  // 255, spilling into the next channel. So -5 gives white and 250 gives the same green as 100.
  const int64_t percent = std::clamp<int64_t>(value, 0, 100);
  uint32_t colour = 0;
  for (int channel = 0; channel < 3; ++channel) {
    // Multiplies before dividing, as percent / 100 alone would be 0 for everything below 100.
    uint32_t c = static_cast<uint32_t>(255 - (255 - kFull[channel]) * percent / 100);
    colour |= c << (8 * channel);
  }
  return colour;
}

int32_t GetTimeLinePlotBase() { return GetInt32("TimeLinePlotBase"); }
void SetTimeLinePlotBase(int32_t v) { Hub().SetInt("TimeLinePlotBase", v); }
int32_t GetTimeLinePlotBaseRounding() { return GetInt32("TimeLinePlotBaseRounding"); }
void SetTimeLinePlotBaseRounding(int32_t v) { Hub().SetInt("TimeLinePlotBaseRounding", v); }
int32_t GetBaseHeadingsWidth(int32_t tool) { return GetInt32("BaseHeadingsWidth", {Tool(tool)}); }
void SetBaseHeadingsWidth(int32_t tool, int32_t width) {
  Hub().SetInt("BaseHeadingsWidth", width, {Tool(tool)});
}

// The text holds one character per column, and only a 0 hides a column. Places beyond the end of
// the text count as visible, so 101 gives 1, 0, 1 and then 1 for the rest; a text stored when
// there were fewer columns still works.
TDefaultColumns GetDefaultColumns(int32_t tool) {
  const std::string flags = Hub().GetText("DefaultColumns", {Tool(tool)});
  TDefaultColumns columns{};
  for (std::size_t i = 0; i < columns.size(); ++i)
    columns[i] = (i >= flags.size() || flags[i] != '0') ? 1 : 0;
  return columns;
}
void SetDefaultColumns(int32_t tool, const TDefaultColumns& columns) {
  std::string flags;
  // Writes a character for every column and reduces any non-zero value to 1, so a 2 handed in
  // comes back as 1.
  for (uint8_t visible : columns) flags.push_back(visible != 0 ? '1' : '0');
  Hub().SetText("DefaultColumns", flags, {Tool(tool)});
}

std::u16string GetConc_SW_TXT_Marker() { return GetWide("Conc_SW_TXT_Marker"); }
void SetConc_SW_TXT_Marker(const std::u16string& v) { SetWide("Conc_SW_TXT_Marker", v); }
std::u16string GetConc_Context_W_TXT_Marker() { return GetWide("Conc_Context_W_TXT_Marker"); }
void SetConc_Context_W_TXT_Marker(const std::u16string& v) {
  SetWide("Conc_Context_W_TXT_Marker", v);
}
bool GetMenuItemChecked(int32_t tag) { return Hub().GetBool("MenuItemChecked", {Tag(tag)}); }
void SetMenuItemChecked(int32_t tag, bool v) { Hub().SetBool("MenuItemChecked", v, {Tag(tag)}); }
std::array<bool, 200> GetAllMenuCheckStates() {
  std::array<bool, 200> states{};
  // kMenuTagCount must not exceed the 200 places of the array, as the index is not checked. Any
  // places from kMenuTagCount up stay false.
  for (int32_t tag = 0; tag < kMenuTagCount; ++tag) states[tag] = GetMenuItemChecked(tag);
  return states;
}
uint16_t GetMenuShortcut(int32_t tag, int32_t n) {
  // The tag and the number of the set together pick the value: tag 12 in set 0 is looked up under
  // tag12, set0.
  int64_t stored = Hub().GetInt("MenuShortcut", {Tag(tag), "set" + std::to_string(n)});
  // A negative number marks a shortcut that has not been chosen, and the default for the tag then
  // applies whatever the set. Zero is not negative, so a stored 0 is returned as it is and does
  // not bring the default back.
  return stored < 0 ? DefaultMenuShortcut(tag) : static_cast<uint16_t>(stored);
}
void SetMenuShortcut(int32_t tag, int32_t n, uint16_t shortcut) {
  // The parameter is unsigned, so this cannot store the negative mark that makes GetMenuShortcut
  // use the default.
  Hub().SetInt("MenuShortcut", shortcut, {Tag(tag), "set" + std::to_string(n)});
}
std::array<uint16_t, 200> GetMenuCurrentShortcuts() {
  std::array<uint16_t, 200> shortcuts{};
  // Reads set 0 only. Tags without a stored choice get their defaults, because the lookup goes
  // through GetMenuShortcut.
  for (int32_t tag = 0; tag < kMenuTagCount; ++tag) shortcuts[tag] = GetMenuShortcut(tag, 0);
  return shortcuts;
}
bool GetPopupMenuTagInUse(int32_t tag) { return Hub().GetBool("PopupMenuTagInUse", {Tag(tag)}); }
void SetPopupMenuTagInUse(int32_t tag, bool v) { Hub().SetBool("PopupMenuTagInUse", v, {Tag(tag)}); }
void ClearPopupMenuTagsInUse() {
  // Stores false for each tag below kMenuTagCount, whether or not it was in use; a tag set outside
  // that range is not reached.
  for (int32_t tag = 0; tag < kMenuTagCount; ++tag) SetPopupMenuTagInUse(tag, false);
}
int32_t GetQMHelpAccessMode() { return GetInt32("QMHelpAccessMode"); }
void SetQMHelpAccessMode(int32_t v) { Hub().SetInt("QMHelpAccessMode", v); }
bool GetCarryoutProcedureTagBoolean(int32_t tag) {
  return Hub().GetBool("CarryoutProcedureTagBoolean", {Tag(tag)});
}
void SetCarryoutProcedureTagBoolean(int32_t tag, bool v) {
  Hub().SetBool("CarryoutProcedureTagBoolean", v, {Tag(tag)});
}

// ---- Processing --------------------------------------------------------------

bool GetFastMinimalProcessing(int32_t tool) {
  return Hub().GetBool("FastMinimalProcessing", {Tool(tool)});
}
void SetFastMinimalProcessing(int32_t tool, bool v) {
  Hub().SetBool("FastMinimalProcessing", v, {Tool(tool)});
}
bool GetPostProcessSaveFilenames() { return Hub().GetBool("PostProcessSaveFilenames"); }
void SetPostProcessSaveFilenames(bool v) { Hub().SetBool("PostProcessSaveFilenames", v); }
bool GetRandomising() { return Hub().GetBool("Randomising"); }
void SetRandomising(bool v) { Hub().SetBool("Randomising", v); }
int32_t GetReadingThreads() { return Clamped<int32_t>(Hub().GetInt("ReadingThreads")); }
void SetReadingThreads(int32_t v) { Hub().SetInt("ReadingThreads", v); }
int16_t GetRandomRange() { return Clamped<int16_t>(Hub().GetInt("RandomRange")); }
void SetRandomRange(int16_t v) { Hub().SetInt("RandomRange", v); }
void SetNewChoiceOfTextFiles(bool changed, bool /*announce: no other tool to tell*/) {
  // The flag keeps its value until the next call. Reading it with GetNewChoiceOfTextFiles does not
  // clear it, so a tool that has dealt with the new choice stores false itself.
  Hub().SetBool("NewChoiceOfTextFiles", changed);
}
bool GetNewChoiceOfTextFiles() { return Hub().GetBool("NewChoiceOfTextFiles"); }

// ---- Logging, folders, the controller ----------------------------------------

bool GetLogging() { return Hub().GetBool("Logging"); }
void SetLogging(bool v) { Hub().SetBool("Logging", v); }
std::string GetLogFilename() {
  std::string name = Hub().GetText("LogFilename");
  // The fallback is worked out at each call and not stored, so it moves with the settings folder,
  // while a name set by the user stays put.
  return name.empty() ? InSettingsFolder("keywords.log") : name;
}
void SetLogFilenameSetting(const std::string& v) { Hub().SetText("LogFilename", v); }
std::string GetUserReadWriteFolder() {
  std::string folder = Hub().GetText("UserReadWriteFolder");
  // As with the log file, an empty setting follows the settings folder in use at the time of the
  // call.
  return folder.empty() ? SettingsFolder() : folder;
}
void SetUserReadWriteFolder(const std::string& v) { Hub().SetText("UserReadWriteFolder", v); }
std::string GetTempZipFolder() {
  std::string folder = Hub().GetText("TempZipFolder");
  // Falls back to TMPDIR, or to /tmp when that is empty too.
  return folder.empty() ? TemporaryFolder() : folder;
}
void SetTempZipFolder(const std::string& v) { Hub().SetText("TempZipFolder", v); }
std::string GetLastFileName(int32_t tool) { return Hub().GetText("LastFileName", {Tool(tool)}); }
void SetLastFileName(int32_t tool, const std::string& v) { Hub().SetText("LastFileName", v, {Tool(tool)}); }
bool GetRetrieveLastFile() { return Hub().GetBool("RetrieveLastFile"); }
void SetRetrieveLastFile(bool v) { Hub().SetBool("RetrieveLastFile", v); }
std::string GetLastOpenedFolder(int32_t tool) {
  return Hub().GetText("LastOpenedFolder", {Tool(tool)});
}
void SetLastOpenedFolder(int32_t tool, const std::string& v) {
  Hub().SetText("LastOpenedFolder", v, {Tool(tool)});
}
std::string GetDefaultFolder(int32_t tool) {
  std::string folder = Hub().GetText("DefaultFolder", {Tool(tool)});
  // The folder set for the tool comes first, then HOME, then the root, so the result is never
  // empty. The stored path is returned without a check that it exists.
  if (!folder.empty()) return folder;
  std::string home = EnvironmentValue("HOME");
  return home.empty() ? std::string("/") : home;
}
void SetDefaultFolder(int32_t tool, const std::string& v) {
  Hub().SetText("DefaultFolder", v, {Tool(tool)});
}

// A constant: no controller window is known to this process. Code that tests the result for
// non-zero therefore takes its path for running without a controller.
std::intptr_t GetShellWnd() { return 0; }

std::string GetHelpfilename() { return Hub().GetText("Helpfilename"); }
int32_t GetOpenAndSaveDialogOption() { return Clamped<int32_t>(Hub().GetInt("OpenAndSaveDialogOption")); }
// A stored extension wins. Otherwise tools 0, 1 and 2 get the extension of the list type they are
// matched with below, and any other number gets an empty text, which the caller must be ready for.
std::string GetToolExtension(int32_t tool) {
  const std::string stored = Hub().GetText("ToolExtension", {Tool(tool)});
  if (!stored.empty()) return stored;
  switch (tool) {
    case 0: return DefaultExtFromListType(list_type::WordList);
    case 1: return DefaultExtFromListType(list_type::Concordance);
    case 2: return DefaultExtFromListType(list_type::KeyWords);
    default: return {};
  }
}
// Comes straight from the list type, so no ToolExtension setting can change it.
std::string GetKWDBExtension() { return DefaultExtFromListType(list_type::KeyWordsDatabase); }
TChosenTextFilesRec GetChosenTextFiles(int32_t tool) {
  TChosenTextFilesRec rec{Hub().GetText("ChosenTextsFile", {Tool(tool)}),
                          Clamped<int32_t>(Hub().GetInt("ChosenTextsCount", {Tool(tool)}))};
  // A count means nothing without its file, so an empty path with a stored count of 12 is reported
  // as 0. SetChosenTextFiles stores both parts as given, which makes this the one place where the
  // two are brought into line.
  if (rec.path.empty()) rec.count = 0;
  return rec;
}
void SetChosenTextFiles(int32_t tool, const TChosenTextFilesRec& rec) {
  Hub().SetText("ChosenTextsFile", rec.path, {Tool(tool)});
  Hub().SetInt("ChosenTextsCount", rec.count, {Tool(tool)});
}
int32_t GetGvOfficeStyleNum() { return Clamped<int32_t>(Hub().GetInt("GvOfficeStyleNum")); }
std::u16string GetNamesOfFavouriteLanguages() { return Utf8ToUtf16(Hub().GetText("FavouriteLanguages")); }
bool GetAskWhetherToSaveModifiedData() { return Hub().GetBool("AskWhetherToSaveModifiedData"); }
bool GetRestrictTo3LetterExtensions() { return Hub().GetBool("RestrictTo3LetterExtensions"); }
bool GetDeadKeyListCustomised() { return Hub().GetBool("DeadKeyListCustomised"); }
std::string GetKeyboardChoice() { return Hub().GetText("KeyboardChoice"); }
int32_t GetDefaultMonitor(int32_t highest) {
  // The stored monitor may no longer be there, so the number is brought into 0 to highest: a
  // stored 3 with highest 1 gives 1. The inner max is needed because std::clamp is undefined when
  // its upper bound lies below the lower one; with highest at -1 the result is 0.
  return std::clamp<int32_t>(Clamped<int32_t>(Hub().GetInt("DefaultMonitor")), 0, std::max(highest, 0));
}

}  // namespace qm::platform
