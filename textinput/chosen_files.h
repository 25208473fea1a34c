// TSharedChosenFilesClass: the set of chosen texts that a run of a tool works
// on. It is filled from single files, whole folders (with sub-folders and
// members of zip archives when asked), another set or a saved chosen-texts
// file; it sorts itself on up to two keys, drops duplicates, checks that its
// files still exist and what each holds, and can take UTF-16 copies of its
// 8-bit and UTF-8 texts in their stead. A tool walks it text by text with
// GetFullFileDetails and writes back each text's words, wanted state,
// contents kind and hits.
//
// Sizes are 64-bit throughout, so texts of 2 GB and more are found and
// compared like any other.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/rt/check_signature.h"
#include "platform/rt/stream.h"
#include "platform/rt/types.h"
#include "textinput/chosen_files_lists.h"

namespace qm::textinput {

class TPeruseDir;
struct TPeruseFound;

class TSharedChosenFilesClass {
public:
  using TNotifyEvent = std::function<void(TSharedChosenFilesClass& Sender)>;
  using TZipReadEvent = std::function<void(int32_t member, int32_t members)>;
  using TFolderEvent = std::function<void(const std::string& folder)>;
  using TPercentEvent = std::function<void(int32_t percent)>;

  TSharedChosenFilesClass(bool ARestrictTo3LetterExtensions, TNotifyEvent AOnError, platform::tool_type ATool);
  virtual ~TSharedChosenFilesClass();
  TSharedChosenFilesClass(const TSharedChosenFilesClass&) = delete;
  TSharedChosenFilesClass& operator=(const TSharedChosenFilesClass&) = delete;

  // Empties notes, files and folders; the running totals stay.
  void ClearThem();

  // ---- Adding ----
  // Appends D; aPath names D's folder when D's folder index is below 0.
  // False, with the set unchanged, for a rejected extension.
  bool AddedAFile(TChosenFile_BaseRec D, const std::string& aPath);
  // AddedAFile unless the same file (size, folder, name) is in already.
  bool AddIfNotInAlready(const TChosenFile_BaseRec& D, const std::string& aPath);
  // Appends a file by its full name unless it is in already; false for a
  // missing or empty file.
  bool ToolAddAFile(const std::string& LongFilename);
  // The files of a folder that match AMask; the growth of FileCount.
  int32_t AddedFolderContents(const std::string& aPath, const std::string& AMask, bool WithSubDirs,
                              bool WithinZips);
  // Appends every file of Another (with new, empty jump lists).
  void CopyFrom(const TSharedChosenFilesClass& Another);
  // Ends a folder walk or a check walk early.
  void StopCollecting();

  // ---- Finding and reading ----
  // The first file with that size, folder and name (exact), or -1.
  int32_t FileIndex(int64_t ASize, const std::string& aPath, const std::string& AShortname);
  int32_t FolderIndex(const std::string& aPath) const { return fFolders.IndexOf(aPath); }
  // FolderIndex, appending the folder when it is new.
  TChosenDirRec GetFolderInfo(const std::string& adir);
  // File index's record with its folder name; sets starting_a_folder and
  // finishing_a_folder. Past the end: an all-zero record and OnError.
  TChosenFileDetailsFullRec GetFullFileDetails(int32_t index);
  std::string FolderName(int32_t AFileIndex) { return GetFullFileDetails(AFileIndex).folder; }
  std::string FullFilename(int32_t index);
  // For a zip member, the name of a temporary copy of it; else empty.
  std::string TempFilewithZipOpened(int32_t index);
  // The one file's name without extension, or a "These files" text.
  std::u16string SuggestedFilename() const;

  double FileJulianDate(int32_t i) const { return fFiles.GetFileRec(i).textual_date; }
  TFileContentsSet FileContentsKind(int32_t i) const { return fFiles.GetFileRec(i).contents; }
  void SetFileHitCount(int32_t i, int32_t n);
  void SetFileContentsKind(int32_t i, TFileContentsSet kind);
  void SetFileWanted(int32_t i, TFileWantedType w);
  void SetFileWordCount(int32_t i, int32_t n);
  void Delete(int32_t index) { fFiles.Delete(index); }

  // ---- Ordering and checks ----
  void SetSortTo(const TChosenFileStage& Value) { CurrentSort = Value; }
  void DoASort(bool main_sort_ascending);
  // Sorts by size and drops every repeat of a file (size, folder, name).
  void RemoveDuplicates();
  // Drops every repeat of a file (size, time, member, folder, name), keeping
  // the first; the sort keys are restored afterwards.
  void CheckDuplicates();
  // Drops the files that no longer exist; the files left.
  int32_t CheckFilesExist();
  void CheckForUnicode(bool thorough, bool& mixed_formats, bool& someUTF8);
  // Each plain text of kind 8-bit or UTF-8 alone gets a UTF-16 copy with a
  // byte-order mark beside it ("name.utf16.ext", or a free name near it),
  // which the set then holds in its stead, of kind UTF-16. The user's texts
  // are never rewritten. A text that cannot be read or copied stays as it
  // was. The number of texts converted.
  int32_t ConvertUTF8sToUnicode();

  // ---- The chosen-texts file ----
  bool SaveToStream(platform::TStream& Stream);
  // Reads a whole chosen-texts file and appends what it holds. False, with
  // the set unchanged, for a foreign or short header, any section that does
  // not read whole, or a text whose folder is not in the file.
  bool ReadFromStream(platform::TStream& Stream);

  // ---- Properties ----
  int32_t FileCount() const { return fFiles.Count(); }
  int32_t FolderCount() const { return fFolders.Count(); }
  int64_t TotalBytes() const { return fExtraStats.data.total_bytes; }
  void SetTotalBytes(int64_t v) { fExtraStats.data.total_bytes = v; }
  int32_t ZipsAdded() const { return fExtraStats.data.zips_added; }
  void SetZipsAdded(int32_t v) { fExtraStats.data.zips_added = v; }
  TChosenFileSort_type MainSort() const { return CurrentSort[0]; }
  void SetMainSort(TChosenFileSort_type v) { CurrentSort[0] = v; }
  TChosenFileSort_type Sort2() const { return CurrentSort[1]; }
  void SetSort2(TChosenFileSort_type v) { CurrentSort[1] = v; }
  platform::tool_type Tool() const { return fTool; }
  bool ThoroughCheckOfFileType() const { return fthorough_check; }
  void SetThoroughCheckOfFileType(bool v) { fthorough_check = v; }

  TChosenFilesList& Files() { return fFiles; }
  const TChosenFilesList& Files() const { return fFiles; }
  TChosenNotesList& Notes() { return fNotes; }
  const TChosenNotesList& Notes() const { return fNotes; }
  const TChosenFoldersList& Folders() const { return fFolders; }

  TZipReadEvent OnZipRead;
  TFolderEvent OnFolder;
  TPercentEvent OnFilesPercent;

  int32_t version = 1;
  bool RestrictTo3LetterExtensions;
  std::array<bool, 3> SortsAscending{true, true, true};
  std::array<bool, 3> SortsWanted{true, true, false};
  TChosenFileStage CurrentSort{TChosenFileSort_type::chosen_caminho, TChosenFileSort_type::chosen_nome_arquivo,
                               TChosenFileSort_type::chosen_caminho};
  bool Has_Sorted = false;
  bool Processing_Files = false;
  bool Sorting = false;
  bool starting_a_folder = false;
  bool finishing_a_folder = false;

protected:
  platform::TCheckSignature fCheck;
  TChosenFilesList fFiles;
  TChosenNotesList fNotes;
  TChosenFoldersList fFolders;
  TExtraStats fExtraStats;

private:
  void HandleFolder(const std::string& adir);
  bool HandleFoundFile(const TPeruseFound& found, bool within_zip);
  void HandleZipRead(int32_t a, int32_t b);
  // Whatever happened in a folder walk: the walker goes, and the repeats
  // that walking a known folder again brought in are dropped.
  void FinishWalk();

  // Sorting (chosen_files_sort.cpp).
  int CompareWithBase(int32_t i, TChosenFileSort_type key) const;
  void QuickSortLevel(int32_t L, int32_t R, int level);
  void Shuffle();
  using TRecordOrder = bool (*)(const TChosenFile_BaseRec&, const TChosenFile_BaseRec&);
  // Drops every entry that an earlier entry equals under less (neither is
  // less than the other), wherever the two stand in the list.
  void RemoveRepeats(TRecordOrder less);

  TPeruseDir* peruse = nullptr;  // only while AddedFolderContents runs
  TNotifyEvent fErrorEvent;
  bool fthorough_check = false;
  bool check_duplicates_needed = false;
  int32_t tempfolderPos = 0;
  platform::tool_type fTool;
};

// The record of an existing file as the add operations take it: folder not
// yet known, time stamp and textual date of its last write, its size, words
// not counted; folder is the absolute folder the file lies in. False when
// file_name names no regular file.
bool ChosenRecordOfFile(const std::string& file_name, TChosenFile_BaseRec& rec, std::string& folder);

// "These files: " and text less any trailing path delimiter.
std::u16string TheseFilesText(std::u16string_view text);
// The name suggested for work on files of these folders: TheseFilesText
// of the first 60 characters of the first four folder names.
std::u16string FoldersSuggestedFilename(const TChosenFoldersList& folders);

}  // namespace qm::textinput
