// Filling, finding and reading a set of chosen texts.
#include "textinput/chosen_files.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

#include "platform/rt/files.h"
#include "platform/rt/globals.h"
#include "platform/rt/resources.h"
#include "platform/rt/utf.h"
#include "platform/zip/zip_open_archive.h"
#include "textinput/chosen_file_names.h"
#include "textinput/chosen_folder_walk.h"
#include "textinput/chosen_zip_names.h"
#include "textinput/preparsed_cache.h"

namespace qm::textinput {

using namespace qm::platform;

namespace {

// With the 3-letter restriction, a longer extension must occur in this.
constexpr std::string_view kAllowedLongExtensions = ".html.qmencrypted";
// Folder names SuggestedFilename shows at most, and its characters.
constexpr int32_t kSuggestedFolders = 4;
constexpr std::size_t kSuggestedChars = 60;

// Up to kSuggestedFolders folder names, separated by "; ".
std::u16string FolderNamesAsText(const TChosenFoldersList& folders) {
  std::u16string text;
  for (int32_t i = 0; i < folders.Count() && i < kSuggestedFolders; ++i) {
    if (i > 0) text += u"; ";
    text += folders[i];
  }
  return text;
}

}  // namespace

bool ChosenRecordOfFile(const std::string& file_name, TChosenFile_BaseRec& rec, std::string& folder) {
  std::error_code ec;
  // Made absolute so that the folder can be compared as a string in FileIndex, whatever folder a
  // relative name started from.
  const std::string full_name = std::filesystem::absolute(file_name, ec).string();
  struct stat info {};
  // stat follows links, so a link to a regular file is accepted, while a folder or a device is
  // refused. Neither output has been written at this point.
  if (ec || stat(full_name.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  folder = FolderPart(full_name);
  rec = TChosenFile_BaseRec{};
  rec.folder_index = -1;
  rec.time_stamp = DateTimeFromUnixTime(info.st_mtime);
  rec.textual_date = DateTimeToJulianAddingConst(rec.time_stamp);
  rec.size = static_cast<int64_t>(info.st_size);
  rec.words = -1;
  rec.short_name = NamePart(full_name);
  return true;
}

std::u16string TheseFilesText(std::u16string_view text) {
  while (!text.empty() && text.back() == u'/') text.remove_suffix(1);
  return FormatResource("_QMTheseFiles", {std::u16string(text)});
}

std::u16string FoldersSuggestedFilename(const TChosenFoldersList& folders) {
  // The cut to 60 characters comes before TheseFilesText, so a "/" that the cut leaves at the end
  // is trimmed too.
  return TheseFilesText(FolderNamesAsText(folders).substr(0, kSuggestedChars));
}

TSharedChosenFilesClass::TSharedChosenFilesClass(bool ARestrictTo3LetterExtensions, TNotifyEvent AOnError,
                                                 tool_type ATool)
    : RestrictTo3LetterExtensions(ARestrictTo3LetterExtensions), fErrorEvent(std::move(AOnError)), fTool(ATool) {}

TSharedChosenFilesClass::~TSharedChosenFilesClass() = default;

void TSharedChosenFilesClass::ClearThem() {
  fNotes.Clear();
  fFiles.Clear();
  fFolders.Clear();
}

// ---- Adding ----

bool TSharedChosenFilesClass::AddedAFile(TChosenFile_BaseRec D, const std::string& aPath) {
  MyYieldProcess();
  std::string ext = ExtensionOf(D.short_name);
  // Four characters are the dot and three letters: ".txt" skips this block and keeps the
  // enciphered flag it came with, while ".html" enters it.
  if (ext.size() > 4) {
    // The cache files of pre-parsed texts are never texts to choose.
    if (ext == kPreparsedExtension) return false;
    ext = AsciiLowerCase(ext);
    // A substring test: ".html" and ".qmencrypted" both occur in the constant, while ".docx" does
    // not and is refused.
    if (RestrictTo3LetterExtensions && kAllowedLongExtensions.find(ext) == std::string_view::npos) return false;
    D.enciphered = ext == kEncipheredExtension;
  }
  // Comes after the refusals, so a refused text adds no folder here. An index of 0 or more must
  // already belong to this set's own folder list; aPath is then not read.
  if (D.folder_index < 0) {
    D.folder_index = FolderIndex(aPath);
    if (D.folder_index < 0) D.folder_index = fFolders.AddFolder(aPath);
  }
  const int64_t size = D.size;
  fFiles.Add(std::make_unique<TChosenFileHolder>(D));
  SetTotalBytes(TotalBytes() + size);
  return true;
}

// A text counts as present only when size, folder and short name all match, so a file that has
// since grown is added beside its old record.
bool TSharedChosenFilesClass::AddIfNotInAlready(const TChosenFile_BaseRec& D, const std::string& aPath) {
  if (FileIndex(D.size, aPath, D.short_name) != -1) return false;
  return AddedAFile(D, aPath);
}

bool TSharedChosenFilesClass::ToolAddAFile(const std::string& LongFilename) {
  MyYieldProcess();
  TChosenFile_BaseRec rec;
  std::string folder;
  if (!ChosenRecordOfFile(LongFilename, rec, folder) || rec.size <= 0) return false;
  return AddIfNotInAlready(rec, folder);
}

// The starting folder goes through HandleFolder, which has the walker list its files;
// HandleFoundFile then adds them through AddedAFile without looking for duplicates. That check is
// put off to FinishWalk, once for the whole walk.
int32_t TSharedChosenFilesClass::AddedFolderContents(const std::string& aPath, const std::string& AMask,
                                                     bool WithSubDirs, bool WithinZips) {
  const int32_t before = FileCount();
  check_duplicates_needed = false;
  TPeruseDir walker(AMask, WithinZips);
  walker.OnFolder = [this](const std::string& folder) { HandleFolder(folder); };
  walker.OnFoundFile = [this](const TPeruseFound& found, bool within_zip) {
    return HandleFoundFile(found, within_zip);
  };
  walker.OnZipRead = [this](int32_t a, int32_t b) { HandleZipRead(a, b); };
  // Set before HandleFolder, which lists files through this pointer; StopCollecting also reaches
  // the walker by it. The walker is local, so both ways out must pass FinishWalk, or the pointer
  // would dangle.
  peruse = &walker;
  const std::string folder = WithoutTrailingDelimiter(aPath);
  try {
    HandleFolder(folder);
    if (WithSubDirs) walker.ProcessAllSubDirectories(folder);
  } catch (...) {
    FinishWalk();
    throw;
  }
  FinishWalk();
  return FileCount() - before;
}

void TSharedChosenFilesClass::FinishWalk() {
  peruse = nullptr;
  // Needed only when the walk met a folder that was already listed, whose texts may thus be in the
  // set twice.
  if (check_duplicates_needed) CheckDuplicates();
}

void TSharedChosenFilesClass::HandleFolder(const std::string& adir) {
  const TChosenDirRec info = GetFolderInfo(adir);
  // Must be set before HandleAllFilesIn below, because HandleFoundFile gives this index to plain
  // files.
  tempfolderPos = info.index;
  if (!info.brand_new) check_duplicates_needed = true;
  if (OnFolder) OnFolder(adir);
  if (peruse != nullptr) peruse->HandleAllFilesIn(adir);
  MyYieldProcess();
}

bool TSharedChosenFilesClass::HandleFoundFile(const TPeruseFound& found, bool within_zip) {
  TChosenFile_BaseRec rec;
  std::string folder;
  // For an archive member the folder is the archive itself: a name "/t/a.zip/b.txt" gives "b.txt"
  // in "/t/a.zip". It is looked up for each member, since tempfolderPos stands for the folder
  // being walked.
  if (within_zip) {
    rec.short_name = NamePart(found.name);
    folder = FolderPart(found.name);
    rec.folder_index = GetFolderInfo(folder).index;
    rec.zip_member = found.zip_member;
  } else {
    rec.folder_index = tempfolderPos;
    rec.short_name = found.name;
  }
  rec.size = found.size;
  rec.time_stamp = found.time_stamp;
  rec.textual_date = DateTimeToJulianAddingConst(found.time_stamp);
  rec.words = -1;
  const bool added = AddedAFile(rec, folder);
  MyYieldProcess();
  return added;
}

void TSharedChosenFilesClass::HandleZipRead(int32_t a, int32_t b) {
  if (OnZipRead) OnZipRead(a, b);
  MyYieldProcess();
}

void TSharedChosenFilesClass::CopyFrom(const TSharedChosenFilesClass& Another) {
  for (int32_t i = 0; i < Another.FileCount(); ++i) {
    TChosenFile_BaseRec copy = Another.fFiles.GetFileRec(i);
    const std::string folder = Another.fFolders.Folder(copy.folder_index);
    // The old index counts in Another's folder list; -1 makes AddedAFile find or add the folder by
    // name in this set.
    copy.folder_index = -1;
    // Copies of a record share this list, so keeping it would let one set move the other's
    // position.
    copy.jump_list = nullptr;
    AddedAFile(copy, folder);
  }
}

void TSharedChosenFilesClass::StopCollecting() {
  Processing_Files = false;
  if (peruse != nullptr) peruse->keep_going = false;
}

// ---- Finding and reading ----

int32_t TSharedChosenFilesClass::FileIndex(int64_t ASize, const std::string& aPath, const std::string& AShortname) {
  for (int32_t i : fFiles.WithSizeAndName(ASize, AShortname))
    if (fFolders.Folder(fFiles[i].data.folder_index) == aPath) return i;
  return -1;
}

TChosenDirRec TSharedChosenFilesClass::GetFolderInfo(const std::string& adir) {
  TChosenDirRec info;
  info.index = FolderIndex(adir);
  info.brand_new = info.index < 0;
  if (info.brand_new) info.index = fFolders.AddFolder(adir);
  return info;
}

TChosenFileDetailsFullRec TSharedChosenFilesClass::GetFullFileDetails(int32_t index) {
  TChosenFileDetailsFullRec details;
  // A bad index raises the error event and gives an empty record; starting_a_folder and
  // finishing_a_folder keep their former values.
  if (index < 0 || index >= FileCount()) {
    if (fErrorEvent) fErrorEvent(*this);
    return details;
  }
  static_cast<TChosenFile_BaseRec&>(details) = fFiles[index].data;
  const int32_t folder = details.folder_index;
  if (folder >= 0 && folder < FolderCount()) {
    details.folder = fFolders.Folder(folder);
    // Told from the neighbours: with folder indexes 0, 0, 1 the text at 1 finishes a folder but
    // does not start one. This marks whole folders only where the texts of one folder stand
    // together.
    starting_a_folder = index == 0 || fFiles[index - 1].data.folder_index != folder;
    finishing_a_folder = index == FileCount() - 1 || fFiles[index + 1].data.folder_index != folder;
  }
  return details;
}

std::string TSharedChosenFilesClass::FullFilename(int32_t index) {
  const TChosenFileDetailsFullRec d = GetFullFileDetails(index);
  return JoinedPath(d.folder, d.short_name);
}

std::string TSharedChosenFilesClass::TempFilewithZipOpened(int32_t index) {
  if (fFiles.GetFileRec(index).zip_member <= 0) return {};
  const std::string full = FullFilename(index);
  TZipReader* zip = OpenedArchive(ZipFileFullFileName(full));
  std::vector<uint8_t> bytes;
  // The member is found by its name; zip_member only tells that the text is in an archive.
  const auto member = zip != nullptr ? zip->FindMember(ZipFileWantedFileNameWithin(full)) : std::nullopt;
  if (!member || !zip->ExtractToMemory(*member, bytes)) return {};
  const std::string copy = NewTempFileName("zipped-");
  const bool saved = !copy.empty() && SaveFileAtomically(copy, [&bytes](TStream& s) {
    // An empty member is no failure: nothing is written and the save still counts as done.
    return bytes.empty() || s.Write(bytes.data(), bytes.size());
  });
  return saved ? copy : std::string();
}

std::u16string TSharedChosenFilesClass::SuggestedFilename() const {
  // A single text gives its name up to the last dot, "a.b.txt" becoming "a.b". With no texts or
  // several, the folder names serve.
  if (FileCount() == 1) {
    const std::string name = fFiles[0].data.short_name;
    const std::size_t dot = name.rfind('.');
    return Utf8ToUtf16(dot == std::string::npos ? name : name.substr(0, dot));
  }
  return FoldersSuggestedFilename(fFolders);
}

// An index outside the list is ignored without the error event, unlike in GetFullFileDetails.
void TSharedChosenFilesClass::SetFileHitCount(int32_t i, int32_t n) {
  if (i >= 0 && i < FileCount()) fFiles[i].data.hits = n;
}

void TSharedChosenFilesClass::SetFileContentsKind(int32_t i, TFileContentsSet kind) {
  if (i >= 0 && i < FileCount()) fFiles[i].data.contents = kind;
}

void TSharedChosenFilesClass::SetFileWanted(int32_t i, TFileWantedType w) {
  if (i >= 0 && i < FileCount()) fFiles[i].data.wanted = w;
}

void TSharedChosenFilesClass::SetFileWordCount(int32_t i, int32_t n) {
  if (i >= 0 && i < FileCount()) fFiles[i].data.words = n;
}

}  // namespace qm::textinput
