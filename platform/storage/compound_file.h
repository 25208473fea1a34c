// A compound file: a tree of storages and streams kept in one file on disk
// or in a byte array in memory, in the compound file format version 3
// (512-byte sectors).
//
// A file is either created (empty and writable) or opened (read-only):
//   - CreateOnDisk replaces any file at the path, but only when Commit has
//     written the complete new file beside it and renamed it over the old
//     one; until then, and after a failed commit, the old file stays as it
//     was. A file that is never committed is never written.
//   - CreateInMemory writes into a TLockBytes on Commit.
//   - OpenFile and OpenInMemory read and check the whole file at once: every
//     sector number, chain, size and directory entry. A malformed file gives
//     a TStorageError that says what is wrong.
// A file opened or created on disk is held with an exclusive lock for the
// object's life, so two holders cannot work on the same file.
#pragma once

#include <memory>
#include <string>

#include "platform/storage/lock_bytes.h"
#include "platform/storage/storage_tree.h"

namespace qm::platform {

class TCompoundFile {
 public:
  static std::unique_ptr<TCompoundFile> CreateOnDisk(const std::string& path);
  // bytes must outlive the compound file.
  static std::unique_ptr<TCompoundFile> CreateInMemory(TLockBytes& bytes);
  static std::unique_ptr<TCompoundFile> OpenFile(const std::string& path);
  static std::unique_ptr<TCompoundFile> OpenInMemory(const TLockBytes& bytes);

  ~TCompoundFile();
  TCompoundFile(const TCompoundFile&) = delete;
  TCompoundFile& operator=(const TCompoundFile&) = delete;

  TStorage& Root() { return *fRoot; }
  bool IsWritable() const { return fRoot->IsWritable(); }

  // Writes the whole tree to the file or byte array; nothing to do for a
  // file opened read-only. TStorageError when it cannot be written.
  void Commit();

 private:
  TCompoundFile(std::unique_ptr<TStorage> root, std::string path, TLockBytes* lockBytes, int lockedFile);

  std::unique_ptr<TStorage> fRoot;
  std::string fPath;                // empty in memory
  TLockBytes* fLockBytes = nullptr;  // set for a writable file in memory
  int fLockedFile = -1;             // descriptor holding the lock, or -1
};

// The root storage's name in every compound file.
inline constexpr std::u16string_view kRootEntryName = u"Root Entry";

}  // namespace qm::platform
