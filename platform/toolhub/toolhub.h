// The suite's shared settings library: every setting the tools read when an
// operation starts, by the names the tools call it.
//
// Getters copy out; setters change the settings in memory only, and
// SaveSettings() makes them permanent. On first use the settings are loaded
// from the settings folder (SettingsFolder()): each fixed-size record as a
// commented text file a person may edit (record_fields.h) and the scalar
// settings in one name=value text file. A missing or damaged file or value
// gives the documented defaults (defaults.h) and a message, naming the file
// and line, in SettingsMessages(); it never stops the program.
//
// "tool" is the suite's tool number (0 the word-list tool, 2 the key-words
// tool, ...); per-tool settings fall back to the tool-independent default.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/toolhub/records.h"

namespace qm::platform {

// ---- Where the settings live ------------------------------------------------

// $QM_HOME, else $XDG_CONFIG_HOME/quillmark, else ~/.config/quillmark
// (else .quillmark in the working folder when there is no home).
std::string DefaultSettingsFolder();
// Where the word lists the program makes of texts named on its command
// line are kept: $XDG_DATA_HOME/quillmark/word-lists, else
// ~/.local/share/quillmark/word-lists (else .quillmark/word-lists in the
// working folder when there is no home).
std::string WordListsOfTextsFolder();
// The folder in use (DefaultSettingsFolder() until SetSettingsFolder).
std::string SettingsFolder();
// Switches to another folder and loads the settings found there.
void SetSettingsFolder(const std::string& folder);
// Switches to the defaults held in memory only: nothing is read, and
// SaveSettings() writes nothing. For runs (and tests) that must not depend
// on, or change, the user's settings.
void UseSettingsInMemory();
// Loads again from the current folder, dropping unsaved changes.
void ReloadSettings();
// Every setting back to its default, in memory.
void ResetSettingsToDefaults();
// Writes every record and the scalar file, each through a temporary file in
// the settings folder renamed over the old one. False when any write failed;
// the reason is added to SettingsMessages() and older files stay as they were.
bool SaveSettings();
// The choices the suite keeps between runs, written at once into their
// files as they are in memory: only the line that sets each is rewritten,
// so that a person's own lines and comments stay (a missing file is
// written whole, with its defaults). Each change is made to the file as it
// is on disk, under the folder's lock, so that copies of the program
// running side by side keep each other's choices. False when the file
// could not be written; the reason is added to SettingsMessages().
bool KeepKeywordsSettingsReferenceCorpus();
bool KeepLastFileName(int32_t tool);
bool KeepLastOpenedFolder(int32_t tool);
bool KeepMenuItemChecked(int32_t tag);
// What the last load or save found wrong or missing, one message each.
const std::vector<std::string>& SettingsMessages();
// Of those, what the last load could not use (a value outside what its
// setting allows, a line that cannot be read, a file that is no text or
// that is no regular file of a sane size), each naming its file and line;
// a missing file is none. Then the other user files that were not read so
// far and why (platform/rt/user_files.h).
std::vector<std::string> SettingsProblems();

// ---- Fixed-size records -------------------------------------------------------

void GetTextSettings(textsett_rec32& rec);
// The shared text settings, as a copy.
textsett_rec32 SharedTextSettings();
void SetTextSettings(const textsett_rec32& rec);
void GetKeywordsSettings(QM_keywords_settings_type32& rec);
void SetKeywordsSettings(const QM_keywords_settings_type32& rec);
// The reference corpus (a word-list file) of key-word runs.
void SetKeywordsSettingsReferenceCorpus(const std::u16string& filename);
void SetKeyWordsSettingsMaxWanted(int32_t n);

void GetConcSaveRec(TConcSettingsRec32& rec);
void SetConcSaveRec(const TConcSettingsRec32& rec);
void SetConcSaveRecEntriesWantedPerSw(int32_t n);
void SetConcSaveRecSkipPunctuation(bool skip);
void SetConcSaveRecHideOptions(uint8_t options);
void SetConcSaveRecDisplayOptions(uint8_t options);
int32_t GetConcSaveRecCharactersForTextOnly();
void SetConcSaveRecCharactersForTextOnly(int32_t n);

void GetWordlistIndexSettings(TWordlistIndexSettingsRec& rec);
void SetWordlistIndexSettings(const TWordlistIndexSettingsRec& rec);
void GetKeywordsDatabaseSettings(TKWDBSettingsRec& rec);
void SetKeywordsDatabaseSettings(const TKWDBSettingsRec& rec);
void GetDefaultColoursAndTypefaces(TColoursAndTypefacesRec& rec);
void SetDefaultColoursAndTypefaces(const TColoursAndTypefacesRec& rec);
void GetPlotSettings(TPlotSettingsRec& rec);
void SetPlotSettings(const TPlotSettingsRec& rec);
void GetPrinterInfo(TPrinterInfoRec& rec);
void SetPrinterInfo(const TPrinterInfoRec& rec);
void GetRulerAndPlotColours(TRulerAndPlotColoursRec& rec);
void SetRulerAndPlotColours(const TRulerAndPlotColoursRec& rec);
void GetClipboardSettings(TClipboardSettingsRec& rec);
void SetClipboardSettings(const TClipboardSettingsRec& rec);
void GetWordCloudSettings(TWordCloudSettingsRec& rec);
void SetWordCloudSettings(const TWordCloudSettingsRec& rec);
void GetMovingWindowSettings(TMovingWindowSettingsRec& rec);
void SetMovingWindowSettings(const TMovingWindowSettingsRec& rec);
void GetDetailedConsistencySettings(DetConsistSettings& rec);
void SetDetailedConsistencySettings(const DetConsistSettings& rec);
void GetCollocateScriptSettings(TCollocateScriptSettingsRec& rec);
void SetCollocateScriptSettings(const TCollocateScriptSettingsRec& rec);
// The relationship thresholds that collocate scripts apply.
void GetConcgramMutualChecks(TMutual_info_settings32& rec);
void SetConcgramMutualChecks(const TMutual_info_settings32& rec);

// The progress block of the running operation (no controller draws it on
// this system; it is kept so that it can be inspected).
void SetProgressParams(const TProgressParamsRec& block);
void GetProgressParams(TProgressParamsRec& block);

// ---- Tags and markup -----------------------------------------------------------

bool GetTagsWanted();
void SetTagsWanted(bool v);
bool GetTagsExcludeWanted();
void SetTagsExcludeWanted(bool v);
bool GetTagsTranslateWanted();
void SetTagsTranslateWanted(bool v);
bool GetTagModified();
void SetTagModified(bool v);
bool GetTagsExcludeModified();
void SetTagsExcludeModified(bool v);
bool GetTagTranslateModified();
void SetTagTranslateModified(bool v);
// How many characters a tag being ignored may span at most.
int32_t GetIgnoreTagsSpan();
void SetIgnoreTagsSpan(int32_t n);
// The text that ends a document header; empty: headers are not cut.
std::u16string GetEndOfTextHeader();
void SetEndOfTextHeader(const std::u16string& v);
int32_t GetTimesEndOfTextHeaderCut();
void SetTimesEndOfTextHeaderCut(int32_t n);
void IncTimesEndOfTextHeaderCut();

// ---- Text selection and reading ---------------------------------------------

bool GetTextSelectingAtAll();
void SetTextSelectingAtAll(bool v);
bool GetTextSelectingWithin();
void SetTextSelectingWithin(bool v);
// i = 1..28.
void GetTextSelectAtAllString(int i, TSelectTextFile_RecW& rec);
void SetTextSelectAtAllString(int i, const TSelectTextFile_RecW& rec);
void GetTextSelectWithinContext(int i, TSelectTextFile_RecW& rec);
void SetTextSelectWithinContext(int i, const TSelectTextFile_RecW& rec);
// -2, -1, 0 (no cutting) or a number of characters.
int32_t GetCutStartOfTextLine();
void SetCutStartOfTextLine(int32_t v);
// Bits 0x04, 0x08 and 0x10: what to do with UTF-8 texts.
int32_t GetConvertTextFileOptions();
void SetConvertTextFileOptions(int32_t bits);
bool GetMaySaveQMBufferFile();
void SetMaySaveQMBufferFile(bool v);
bool GetCutLowCase();
void SetCutLowCase(bool v);

// Media markers of texts that point into recordings.
struct TMediaMarkersRec {
  static constexpr int kExtensions = 6;
  static constexpr std::size_t kWordChars = 10;

  int32_t mode = 0;  // 0 none, 1 and 2 the two marking schemes
  std::u16string filename_start_marker;
  std::u16string media_folder;
  std::array<std::u16string, kExtensions> extensions;
  std::u16string start_word;     // at most kWordChars characters
  std::u16string duration_word;  // at most kWordChars characters
  int32_t default_seconds = 0;
  int32_t margin_seconds = 0;
  std::u16string lookup_table_filename;
};
void GetMediaMarkers(TMediaMarkersRec& rec);
void SetMediaMarkers(const TMediaMarkersRec& rec);
// Where the last media reference found points (told by the text reader).
void SetTempURL(const std::u16string& url);
std::u16string GetTempURL();
void SetTempFilename(const std::u16string& name);
std::u16string GetTempFilename();
void SetTempDoubleInt64(int64_t start, int64_t duration);
void GetTempDoubleInt64(int64_t& start, int64_t& duration);
// The search text shared between tools.
std::u16string GetTempWideString();
void SetTempWideString(const std::u16string& v);

// ---- Word lists ----------------------------------------------------------------

bool GetWordlistCaseSensitive();
void SetWordlistCaseSensitive(bool v);
// The type/token ratio basis, in running words.
int32_t GetTokenLimit();
void SetTokenLimit(int32_t n);
int32_t GetMinimumWordFrequency();
void SetMinimumWordFrequency(int32_t n);
int32_t GetMaximumWordFrequency();
void SetMaximumWordFrequency(int32_t n);
int32_t GetMinimumWordLength();
void SetMinimumWordLength(int32_t n);
int32_t GetMaximumWordLength();
void SetMaximumWordLength(int32_t n);
// True: longer words are kept whole instead of being cut with "+".
bool GetExactWordLength();
void SetExactWordLength(bool v);
bool GetContinuousStopListProcessing(int32_t tool);
void SetContinuousStopListProcessing(int32_t tool, bool v);
bool GetStopListSubtractWordLengths();
void SetStopListSubtractWordLengths(bool v);
bool GetLemmaHeadWordFreqOnly();
void SetLemmaHeadWordFreqOnly(bool v);
bool GetLemmaOmitHeadWordInWordlist();
void SetLemmaOmitHeadWordInWordlist(bool v);
bool GetUseUserFilter(int32_t tool);
void SetUseUserFilter(int32_t tool, bool v);
std::string GetUserDLLFileName();
void SetUserDLLFileName(const std::string& v);
// The user's custom sort order; empty: none.
std::u16string GetCurrentCustomSortString();
void SetCurrentCustomSortString(const std::u16string& v);
int16_t GetMinimumAssociateTexts();
void SetMinimumAssociateTexts(int16_t n);

// ---- Lemma, match and stop lists (kind 0..3) ---------------------------------

bool GetLemmaMatchStopWanted(int32_t tool, int32_t kind);
void SetLemmaMatchStopWanted(int32_t tool, int32_t kind, bool v);
std::string GetLemmaMatchStopFilename(int32_t tool, int32_t kind);
void SetLemmaMatchStopFilename(int32_t tool, int32_t kind, const std::string& v);
// 0 mark, 1 delete matches, 2 delete non-matches, 3 remove marking, 4 none.
int32_t GetMatchActionWanted(int32_t tool);
void SetMatchActionWanted(int32_t tool, int32_t action);
// 0 the match list, 1 the template.
int32_t GetMatchBasis(int32_t tool);
void SetMatchBasis(int32_t tool, int32_t basis);
// The match template, at most 50 UTF-16 characters.
std::u16string GetMatchFiftyWidechar(int32_t tool);
void SetMatchFiftyWidechar(int32_t tool, const std::u16string& v);
bool GetRemoveDuplicatesAutomatically(int32_t tool);
void SetRemoveDuplicatesAutomatically(int32_t tool, bool v);

// ---- Display -----------------------------------------------------------------

bool GetShouldColourPercentages();
void SetShouldColourPercentages(bool v);
// Background colour (0x00BBGGRR) of a per-cent cell holding value.
uint32_t GetAPercentageColour(int64_t value);
int32_t GetTimeLinePlotBase();
void SetTimeLinePlotBase(int32_t v);
int32_t GetTimeLinePlotBaseRounding();
void SetTimeLinePlotBaseRounding(int32_t v);
// Width of the first column of a new list in the printer's units (its
// units per inch, GetPrinterInfo), made screen pixels for the grid.
int32_t GetBaseHeadingsWidth(int32_t tool);
void SetBaseHeadingsWidth(int32_t tool, int32_t width);
// Visibility of columns 2..20 of a new list (bytes 0 and 1 unused).
using TDefaultColumns = std::array<uint8_t, 21>;
TDefaultColumns GetDefaultColumns(int32_t tool);
void SetDefaultColumns(int32_t tool, const TDefaultColumns& columns);
std::u16string GetConc_SW_TXT_Marker();
void SetConc_SW_TXT_Marker(const std::u16string& v);
std::u16string GetConc_Context_W_TXT_Marker();
void SetConc_Context_W_TXT_Marker(const std::u16string& v);
// Menu states by tag 0..199.
bool GetMenuItemChecked(int32_t tag);
void SetMenuItemChecked(int32_t tag, bool v);
// Every checked state, by tag.
std::array<bool, 200> GetAllMenuCheckStates();
// The shortcut of the command numbered tag in shortcut set n (0 the one
// set in use): what the user gave it, else the suite's default
// (menu_shortcut_defaults.h). 0 is none.
uint16_t GetMenuShortcut(int32_t tag, int32_t n);
void SetMenuShortcut(int32_t tag, int32_t n, uint16_t shortcut);
// The shortcuts of set 0, by tag.
std::array<uint16_t, 200> GetMenuCurrentShortcuts();
// Which commands the user put on the pop-up menu of the lists.
bool GetPopupMenuTagInUse(int32_t tag);
void SetPopupMenuTagInUse(int32_t tag, bool v);
void ClearPopupMenuTagsInUse();
// How help is shown: 0 the program's own help, 1 the help pages in a
// browser; other values show none.
int32_t GetQMHelpAccessMode();
void SetQMHelpAccessMode(int32_t v);
// Whether the procedure of a menu tag is carried out.
bool GetCarryoutProcedureTagBoolean(int32_t tag);
void SetCarryoutProcedureTagBoolean(int32_t tag, bool v);

// ---- Processing --------------------------------------------------------------

bool GetFastMinimalProcessing(int32_t tool);
void SetFastMinimalProcessing(int32_t tool, bool v);
bool GetPostProcessSaveFilenames();
void SetPostProcessSaveFilenames(bool v);
bool GetRandomising();
void SetRandomising(bool v);
// Threads that read the texts of a word list made of several texts and
// collate the words of a long list; 0 for as many as the machine has cores.
int32_t GetReadingThreads();
void SetReadingThreads(int32_t v);
int16_t GetRandomRange();
void SetRandomRange(int16_t v);
// Told when the chosen texts change.
void SetNewChoiceOfTextFiles(bool changed, bool announce);
bool GetNewChoiceOfTextFiles();

// ---- Logging, folders, the controller ----------------------------------------

bool GetLogging();
void SetLogging(bool v);
std::string GetLogFilename();
// The stored setting; the runtime's SetLogFilename directs the log itself.
void SetLogFilenameSetting(const std::string& v);
std::string GetUserReadWriteFolder();
void SetUserReadWriteFolder(const std::string& v);
std::string GetTempZipFolder();
void SetTempZipFolder(const std::string& v);
// The data file a tool opened or saved last; empty when none.
std::string GetLastFileName(int32_t tool);
void SetLastFileName(int32_t tool, const std::string& v);
// Whether a tool started with nothing to open reopens its last file.
bool GetRetrieveLastFile();
void SetRetrieveLastFile(bool v);
std::string GetLastOpenedFolder(int32_t tool);
void SetLastOpenedFolder(int32_t tool, const std::string& v);
std::string GetDefaultFolder(int32_t tool);
void SetDefaultFolder(int32_t tool, const std::string& v);
// The controller's main window: none runs on this system, so always 0.
std::intptr_t GetShellWnd();

// ---- What the list windows read: menus, dialogs, help, the chosen texts -----

std::string GetHelpfilename();
// The folder view the open and save dialogs start with.
int32_t GetOpenAndSaveDialogOption();
// A tool's data-file extension with its dot (".qkw" for the key-words
// tool); empty for a tool without one.
std::string GetToolExtension(int32_t tool);
std::string GetKWDBExtension();
// The chosen-texts file of a tool and how many texts it names; count 0:
// no texts are chosen.
struct TChosenTextFilesRec {
  std::string path;
  int32_t count = 0;
};
TChosenTextFilesRec GetChosenTextFiles(int32_t tool);
void SetChosenTextFiles(int32_t tool, const TChosenTextFilesRec& rec);
// The grid style number plus 1 (0: none).
int32_t GetGvOfficeStyleNum();
// The names of the favourite languages, joined by tabs.
std::u16string GetNamesOfFavouriteLanguages();
bool GetAskWhetherToSaveModifiedData();
bool GetRestrictTo3LetterExtensions();
bool GetDeadKeyListCustomised();
// The keyboard layout to activate; empty: none.
std::string GetKeyboardChoice();
// The monitor tools open on, of monitors 0..highest.
int32_t GetDefaultMonitor(int32_t highest);

}  // namespace qm::platform
