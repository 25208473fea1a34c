// TQuillmarkholder: everything one run of a tool produces (its data lists,
// notes, the settings in force, its timing) and the frame every saved data
// file of the suite shares:
//
//   57-byte header (TCheckSignature; byte 56 = 9: the extra block follows)
//   472-byte extra block and three int32 spare counts
//   the tool's own sections (colours, notes, text settings, key-word
//   settings and the lists), written by the tool holders.
//
// A file whose header byte 56 is not 9 is an older one: the tool's sections
// follow the header directly and its holder version counts as 0.
//
// The holder owns its notes, its extra block and its list of data lists,
// but not the lists in that list (the tool holder makes and frees them) nor
// the tag handlers it is given. Services used during a run (notes, timing,
// the settings description, batch saving, the file-information text) are in
// holder_notes.cpp, holder_settings.cpp, holder_batch.cpp and
// holder_file_info.cpp.
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "datamodel/base_data_class.h"
#include "datamodel/holder_extra_block.h"
#include "datamodel/holder_links.h"
#include "datamodel/notes_list.h"
#include "datamodel/progress.h"
#include "platform/rt/check_signature.h"
#include "platform/rt/datetime.h"
#include "platform/rt/files.h"
#include "platform/rt/stream.h"
#include "platform/rt/types.h"
#include "platform/toolhub/records.h"

namespace qm::platform {
class TZipWriter;
}

namespace qm::datamodel {

// Told the main list's entry count when a file is read.
using TOnMainListEntriesKnown = std::function<void(int32_t n)>;
// A set of list types (48 bits).
using TListTypeSet = std::bitset<48>;

// The data lists of a holder; the lists are not owned.
class TQMBaseListList {
public:
  // Gives the list the centre-of-main-form event and appends it.
  int32_t Add(TQMBaseDataClass* p, const TOnGetCentreOfMainForm& aOnGetFormCentre);
  // nullptr for an index outside 0..Count-1.
  TQMBaseDataClass* Items(int32_t index) const;
  int32_t Count() const { return static_cast<int32_t>(fLists.size()); }
  void Clear() { fLists.clear(); }

private:
  std::vector<TQMBaseDataClass*> fLists;
};

class TQuillmarkholder {
public:
  // The holder version every save raises the file to at least.
  static constexpr int32_t kMinimumHolderVersion = 7;
  // Results of a batch go into numbered sub-folders of this many texts.
  static constexpr int32_t kBatchTextsPerFolder = 512;

  TQuillmarkholder(TOnGetCentreOfMainForm AOnCentreOfMainForm, TOnMainListEntriesKnown AOnMainEntriesKnown,
                   TOnFileInformation AOnDudFile, const platform::textsett_rec32& ATextSettings,
                   bool AUsingStoplist, bool AUsingLemmaList, THolderTagHandlers* ATagHandlers);
  virtual ~TQuillmarkholder();
  TQuillmarkholder(const TQuillmarkholder&) = delete;
  TQuillmarkholder& operator=(const TQuillmarkholder&) = delete;

  // ---- Virtual operations, with the base behaviour --------------------------
  // Appends the text-settings description.
  virtual void DescribeSettings(TQuillmarkStringlist& lines);
  virtual TListTypeSet GetModifiedLists() const { return {}; }
  virtual void SetStandardGridHeadings() {}
  // Sets the Modified flag of every list in QMBaseLists.
  virtual void SetListsModified(bool value);
  virtual void RebuildQMBaseLists() {}
  virtual void CheckMenuItemsAfterLoadFromFile() {}
  virtual void ChangeAllToUnicode() {}
  // Adds a merge note and the other holder's notes; true.
  virtual bool MergeWith(const TQuillmarkholder& Another, const std::u16string& AnothersFilename);
  // Reads the frame after the header: the extra block when the header says
  // one follows.
  virtual bool ReadWholeFromStream(platform::TStream& Stream);
  // Rewrites the header at the start of the stream with the frame flag and
  // writes the extra block at the current position.
  virtual bool SaveToStream(platform::TStream& Stream);
  // Reads a file of tool as_tool; a file of another tool is refused with
  // the invalid-file message, a file that cannot be opened or read whole
  // with the failed-to-read message.
  virtual bool ReadWholeFromFile(const std::string& fname, platform::tool_type as_tool);
  virtual bool SaveWholeListAsText(const std::string& /*fname*/) { return false; }
  // Saves the whole holder through a temporary file renamed over fname once
  // complete, so a failed save leaves an earlier file as it was.
  virtual bool SaveToFile(const std::string& fname, int32_t cheight, int32_t cwidth);
  virtual bool AddToZipFile(platform::TZipWriter& /*AZip*/, const std::string& /*fname*/) { return false; }
  // Re-reads the shared settings (ATag 233 also re-checks the tags).
  virtual void UpdateSettingsFromTextbuf(int32_t ATag);
  virtual void WriteSettingsToLog() {}

  // ---- The file frame ---------------------------------------------------------
  // Fills the header for this holder and writes its 57 bytes.
  bool StartSaveToFile(platform::TStream& s, int32_t cheight, int32_t cwidth);
  // Reads the header; true when whole and written by the current tool.
  bool StartReadFromStream(platform::TStream& s);
  // The file name fname is saved under: fname, or fname with the list
  // type's default extension when it has none.
  std::string SavedNameFor(const std::string& fname) const;

  // ---- Shared sections -------------------------------------------------------
  bool SavedColours(platform::TStream& Stream) const;
  // 144 bytes into the start of the colours when aVersionNumber < 2, else 192.
  bool ReadColours(platform::TStream& Stream, int32_t aVersionNumber);
  bool SavedTextSettings(platform::TStream& Stream);
  bool ReadTextSettings(platform::TStream& Stream);
  static bool KWSettingsSaved(platform::TStream& Stream, platform::QM_keywords_settings_type32& ASett);
  bool KWSettingsRead(platform::TStream& Stream, platform::QM_keywords_settings_type32& ASett) const;

  // ---- Notes and timing (holder_notes.cpp) ------------------------------------
  void StartTiming();
  platform::TDateTime ElapsedTime(bool reset_time);
  void AddATimingNote(platform::list_type list);
  void AddNotes(int32_t aNumber, const std::u16string& aFilename, const std::u16string& aMessage);
  void SetStandardNotes(TQuillmarkStringlist& ANotes, int32_t aNumber, const std::u16string& aFilename,
                        const std::u16string& aMessage);
  void AddOneDuringMainComputationNote(const std::u16string& aMessage);
  void AddOneLaterNote(const std::u16string& aMessage);

  // ---- Settings and state (holder_settings.cpp) -------------------------------
  void CheckWhetherLogging();
  void ReCheckTags();
  void UpdateAllFileHandledInfo(const TFileHandledFormats& thisfile, bool first_file);
  void ApplyDefaultColumns(TGridHeaderList& list) const;
  // A new list's standard look: column 1 as wide as the settings say (in
  // the printer's units, made screen pixels) and the default columns. A
  // set the user customised is left as it is.
  void ApplyStandardColumns(TGridHeaderList& list) const;
  void DudTextFile(const TChosenTextDetails& D) const;
  // Upper-cases the word in place by the language of the holder's text
  // settings; returns its length in units of its width.
  int32_t Capitalised(std::u16string& word) const;
  int32_t Capitalised(std::string& word) const;
  // Sorts the tab-separated lines a small list box shows (a lemma list's
  // forms and their counts): column 0 by the file name before the first
  // tab, any other column by the whole number after it; descending unless
  // ascending. Lines that compare equal keep their order
  // (holder_list_box_sort.cpp).
  static void SortLemmaListShowing(std::vector<std::u16string>& lines, int32_t column, bool ascending);
  void SetTextSettingsMustUseUnicode(bool Value) { ftextsettings.SetMustUseUnicode(Value); }
  // Copies the language block of ALanguage and gives every list its LCID.
  void SetTextSettings_Language(const platform::fixed_lang_details_rec32& ALanguage);
  void SetQMBaseListsLCIDToTextSettingsLCID();
  bool SetProgressShowProc(TShowProgressNOutOfandMessageProc AShowProgressNOutOfandMessageProc);
  // " Only if: a,b,c Parts: x,y " : the text-selection criteria in force,
  // each kind only when it is switched on; " " when neither is.
  static std::u16string SelectingOrCuttingTextFiles();

  // ---- Grid cells of the holder's lists (holder_grid_cells.cpp) ----------------
  // False for a data cell (row and column from 1). Otherwise true, with D the
  // heading-row or row-number cell of AList: for a statistics list the
  // row-number cells read "Overall", then the text numbers; for any other
  // list they are numbers less the list's column-total rows, or, when
  // ShowingColTotals, the labels of those rows. ColumnTotalRows is not
  // used: the list's own count is.
  static bool IsAColumnOrRowHeader(const TQMBaseDataClass& AList, int32_t TheCol, int32_t TheRow,
                                   int32_t ColumnTotalRows, bool ShowingColTotals, drawgrid_data_rec& D);
  // A statistics list's cell showing the text's full name and date, marked
  // deleted when the text is gone; a blank record while grids must show no
  // data or when AList is no statistics list.
  static drawgrid_data_rec AStatsFilenameDataRec(const TQMBaseDataClass& AList, int32_t TheCol, int32_t TheRow);

  // ---- Batch (holder_batch.cpp) -----------------------------------------------
  // The folder results of text n of out_of go to, without trailing delimiter.
  std::string BatchFolderFor(int32_t n, int32_t out_of) const;
  bool BatchSaveToTempDir(const std::string& OriginalSourceFilename, int32_t n, int32_t out_of);
  // Zips the result files this batch saved (BatchSavednames); Filenames
  // only give the count the batch dialog shows.
  bool BatchZipFromTempDir(const std::u16string& SuggestedShortZipname, bool with_FolderAddonName,
                           const std::vector<std::string>& Filenames);

  // ---- File information (holder_file_info.cpp) ---------------------------------
  // Writes which texts were found, not found and not wanted to a UTF-16
  // text file in the tool's folder and opens it in the editor; the name of
  // the file written, empty when it could not be written.
  std::string CopyFilenamesInfoToNotepad(const std::vector<TChosenTextReport>& DataToProcess,
                                         const std::u16string& searchwords);

  // ---- Properties ---------------------------------------------------------------
  const platform::TCheckSignature& Check() const { return fCheck; }
  int32_t CheckHeight() const { return fCheck.check_height; }
  int32_t CheckWidth() const { return fCheck.check_width; }
  platform::list_type ThisList() const { return fthis_list; }
  void SetThisList(platform::list_type t) { fthis_list = t; }
  const platform::TColoursAndTypefacesRec& Colours() const { return fcolours; }
  void SetColours(const platform::TColoursAndTypefacesRec& c) { fcolours = c; }
  platform::TtriBool AtLeastOneTextFileInPlace() const { return fAtLeastOneTextFileInPlace; }
  void SetAtLeastOneTextFileInPlace(platform::TtriBool v) { fAtLeastOneTextFileInPlace = v; }
  TQMBaseDataClass* QMBaseFilenames() const { return fQMBaseFilenames; }
  void SetQMBaseFilenames(TQMBaseDataClass* l) { fQMBaseFilenames = l; }
  int32_t ZipsAdded() const { return fzips_added; }
  int32_t TotalTextsToProcess() const { return fTotalTextsToProcess; }
  void SetTotalTextsToProcess(int32_t n) { fTotalTextsToProcess = n; }
  const platform::textsett_rec32& TextSettings() const { return ftextsettings; }
  void SetTextSettings(const platform::textsett_rec32& t) { ftextsettings = t; }
  TQuillmarkStringlist& MainNotes() { return fNotes; }
  const TQuillmarkStringlist& MainNotes() const { return fNotes; }
  TQMBaseListList& QMBaseLists() { return fQMBaseLists; }
  const std::string& SavedFilename() const { return fSavedFilename; }
  const std::string& SuggestedFilename() const { return fSuggestedFilename; }
  void SetSuggestedFilename(std::string name) { fSuggestedFilename = std::move(name); }
  const TOnGetCentreOfMainForm& OnGetCentreOfMainForm() const { return fOnGetCentreOfMainForm; }
  const TOnFileInformation& OnDudFile() const { return fOnDudFile; }
  const TOnMainListEntriesKnown& OnMainListEntriesKnown() const { return fOnMainListEntriesKnown; }
  int32_t QuillmarkHolderVersionNumber() const { return QuillmarkExtraStuff.QuillmarkHolderVersion(); }
  // Keeps the larger of the stored and the given version.
  void SetQuillmarkHolderVersionNumber(int32_t v);
  int32_t QuillmarkHolderMainListCount() const { return QuillmarkExtraStuff.MainListCount(); }
  void SetQuillmarkHolderMainListCount(int32_t n) { QuillmarkExtraStuff.SetMainListCount(n); }

  // ---- Fields the tool holders and the main window use ------------------------
  TFileHandledFormats AllFileHandledInfo;
  TQuillmarkHolderExtraStuffHolder QuillmarkExtraStuff;
  THolderTagHandlers* TagHandlers = nullptr;  // not owned
  TShowProgressNOutOfandMessageProc ShowProgressNOutOfandMessageProc;
  platform::TPlotSettingsRec plot_settings;
  platform::TBatchMode batch_mode = platform::TBatchMode::NotInBatch;
  std::vector<std::u16string> dudfiles;
  std::vector<std::string> BatchSavednames;
  std::string error_filename;
  std::string ResultsToExcelFilenameSuffix;
  std::string ResultsToExcelFilename;
  std::string last_batch_zip_Fullname;
  bool mixed_text_formats = false;
  bool NewTabsheetMade = false;
  bool Using_Stoplist = false;
  bool Using_Lemmalist = false;
  // How SaveToFile waits for the disk (platform::TSaveSync).
  platform::TSaveSync SaveSync = platform::TSaveSync::ToDisk;

protected:
  platform::TDateTime fstart_time = 0;
  platform::TCheckSignature fCheck;
  platform::list_type fthis_list = platform::list_type::WordList;
  platform::TColoursAndTypefacesRec fcolours;
  platform::TtriBool fAtLeastOneTextFileInPlace = platform::TtriBool::tbUnknown;
  TQMBaseDataClass* fQMBaseFilenames = nullptr;
  int32_t fzips_added = 0;
  int32_t fTotalTextsToProcess = 0;
  platform::textsett_rec32 ftextsettings;
  TQuillmarkStringlist fNotes;
  TOnFileInformation fOnDudFile;
  TQMBaseListList fQMBaseLists;
  std::string fSavedFilename;
  std::string fSuggestedFilename;
  TOnMainListEntriesKnown fOnMainListEntriesKnown;
  TOnGetCentreOfMainForm fOnGetCentreOfMainForm;
};

}  // namespace qm::datamodel
