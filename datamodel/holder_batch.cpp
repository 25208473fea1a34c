// Batch runs: each result is saved into the batch folder (in numbered
// sub-folders of 512 texts for large one-file-per-text runs) and the
// results of the batch can then be zipped into one archive.
#include <sys/stat.h>

#include <filesystem>

#include "datamodel/batch_procedures.h"
#include "datamodel/quillmark_holder.h"
#include "platform/rt/files.h"
#include "platform/rt/resources.h"
#include "platform/rt/tables.h"
#include "platform/rt/utf.h"
#include "platform/zip/zip_member.h"
#include "platform/zip/zip_writer.h"

namespace qm::datamodel {

using namespace qm::platform;
namespace fs = std::filesystem;

namespace {

std::string WithoutTrailingDelimiter(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string BatchRootFolder() { return WithoutTrailingDelimiter(Utf16ToUtf8(BatchProcedures.BatchRootFolder)); }

std::string FolderAddonName() { return Utf16ToUtf8(BatchProcedures.FolderAddonName); }

// A short name: any folder part of the suggestion is dropped, so the
// archive always lands in the batch folder.
std::u16string ZipShortFilenameFrom(const std::u16string& suggested) {
  const std::u16string short_name = fs::path(suggested).filename().u16string();
  std::u16string name = short_name.empty() ? u"batch.zip" : short_name;
  if (!fs::path(name).has_extension()) name += u".zip";
  return name;
}

// The member name of a saved result: its path below the batch root, or its
// bare name when it lies elsewhere.
std::string MemberNameFor(const std::string& file, const std::string& root) {
  const fs::path relative = fs::path(file).lexically_relative(root);
  const std::string name = relative.generic_string();
  if (!name.empty() && IsSafeMemberName(name)) return name;
  return fs::path(file).filename().string();
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return fs::equivalent(a, b, error);
}

std::time_t ModifiedTime(const std::string& file) {
  struct stat st {};
  return stat(file.c_str(), &st) == 0 ? st.st_mtime : std::time(nullptr);
}

}  // namespace

std::string TQuillmarkholder::BatchFolderFor(int32_t n, int32_t out_of) const {
  std::string folder = BatchRootFolder();
  const std::string addon = FolderAddonName();
  if (!addon.empty()) folder += "/" + addon;
  const bool one_file_per_text =
      batch_mode == TBatchMode::NotInBatch || batch_mode == TBatchMode::OnePerText;
  if (out_of >= kBatchTextsPerFolder && one_file_per_text) folder += "/" + std::to_string(n / kBatchTextsPerFolder);
  return folder;
}

bool TQuillmarkholder::BatchSaveToTempDir(const std::string& OriginalSourceFilename, int32_t n, int32_t out_of) {
  const fs::path source_name = fs::path(OriginalSourceFilename).filename();
  if (source_name.empty()) return false;
  const std::string folder = BatchFolderFor(n, out_of);
  if (!ForceDirectories(folder)) return false;
  fs::path name = fs::path(folder) / source_name;
  name.replace_extension(DefaultExtFromListType(fthis_list));
  const std::string target = ForcedToBeNewFile(name.string());
  const bool saved = SaveToFile(target, 0, 0);
  if (saved) {
    BatchSavednames.push_back(target);
    BatchProcedures.OnProgressing(n);
  }
  return saved;
}

bool TQuillmarkholder::BatchZipFromTempDir(const std::u16string& SuggestedShortZipname, bool with_FolderAddonName,
                                           const std::vector<std::string>& Filenames) {
  GlobalProgress().Hide();
  BatchProcedures.ZipShortFilename = ZipShortFilenameFrom(SuggestedShortZipname);
  const std::string root = BatchRootFolder();
  fzips_added = 0;
  BatchProcedures.OnBatchFileNameAndMaxN(BatchProcedures.ZipShortFilename, ResourceText("_QMZipping"),
                                         static_cast<int32_t>(Filenames.size()));

  std::string archive = root + "/";
  if (with_FolderAddonName && !FolderAddonName().empty()) archive += FolderAddonName() + "/";
  archive += Utf16ToUtf8(BatchProcedures.ZipShortFilename);
  if (!ForceDirectories(fs::path(archive).parent_path().string())) return false;

  TZipWriter zip;
  zip.SetBaseDir(root);
  zip.OnStoreFile = BatchProcedures.OnAddingToZip;
  // Nothing saved: no archive, not even an empty one.
  if (BatchSavednames.empty() || !zip.OpenArchive(archive)) return false;
  const int32_t entries_before = zip.EntryCount();
  zip.SetComment("QuMark Batch file " + DefaultExtFromListType(fthis_list));

  // Only what this batch saved goes in: never other files of the folder,
  // earlier archives, or the archive itself.
  for (const std::string& file : BatchSavednames) {
    if (SameFile(file, archive)) continue;
    TMemoryStream data;
    if (!data.LoadFromFile(file) || !zip.AddFromMemory(MemberNameFor(file, root), data.Bytes(), ModifiedTime(file))) {
      zip.DiscardArchive();
      return false;
    }
    ++fzips_added;
  }
  const bool added = zip.EntryCount() > entries_before;
  if (!zip.CloseArchive()) return false;
  last_batch_zip_Fullname = archive;
  BatchSavednames.clear();
  return added;
}

}  // namespace qm::datamodel
