// Writing a zip archive: members from memory or every file under a base
// folder, with an archive comment. An existing archive keeps its members
// and new ones are added after them.
//
// The work goes to a copy beside the archive, which CloseArchive renames
// over it; an archive that is discarded or fails leaves the old file as it
// was.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace qm::platform {

class TZipWriter {
 public:
  TZipWriter() = default;
  TZipWriter(const TZipWriter&) = delete;
  TZipWriter& operator=(const TZipWriter&) = delete;
  ~TZipWriter();

  // The folder AddFiles takes files from and names members relative to.
  void SetBaseDir(std::string folder) { fBaseDir = std::move(folder); }

  // Opens the archive for adding, creating it when missing. False, with
  // LastError set, when the file exists but is no zip archive or the copy
  // cannot be made. Discards whatever was open before.
  bool OpenArchive(const std::string& archive_path);

  // 8-bit text written as the archive comment on close; at most 65,535
  // bytes (false when longer). Without one an existing comment stays.
  bool SetComment(std::string comment);

  // One member from memory, compressed, stamped with the given time.
  // The name must pass IsSafeMemberName.
  bool AddFromMemory(std::string_view member_name, std::span<const uint8_t> data, std::time_t modified);

  // Every file under the base folder whose name matches mask (shell
  // wildcards; "*.*" takes every file), in sub-folders too when recurse,
  // named by its path relative to the base folder, in name order. The
  // archive itself and its working copy are never added.
  bool AddFiles(std::string_view mask = "*.*", bool recurse = true);

  // Members the archive will hold: those it had plus those added.
  int32_t EntryCount() const { return fEntryCount; }

  // Finishes the archive and puts it in place; false, with the old file
  // untouched, when that fails.
  bool CloseArchive();
  // Drops the working copy; the archive stays as it was before opening.
  void DiscardArchive();

  const std::string& LastError() const { return fLastError; }

  // Called after each member is stored, with its name and size.
  std::function<void(const std::string& member_name, uint64_t size)> OnStoreFile;

 private:
  bool Fail(std::string message);
  bool AddFile(const std::string& path, const std::string& member_name);
  bool BeginMember(const std::string& member_name, std::time_t modified, uint64_t size);
  bool EndMember(const std::string& member_name, uint64_t size);

  void* fHandle = nullptr;  // the minizip writer
  std::string fArchivePath;
  std::string fWorkingPath;
  std::string fBaseDir;
  std::string fComment;
  bool fCommentSet = false;
  int32_t fEntryCount = 0;
  std::string fLastError;
};

}  // namespace qm::platform
