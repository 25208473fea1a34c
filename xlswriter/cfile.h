// A compound file for the spreadsheet library: the workbook's container on
// disk or in memory, with its storages and streams as a tree of items under
// the root storage "Root Entry".
//
// Saving: a file created with cfCreateNew or cfCreateNewInMemory is written
// only when its root is committed (Root()->Commit(), or SaveLockBytesToStream
// for a file in memory). Call it once the save is complete. A file on disk
// is written beside the target and renamed over it, so freeing a TCFile
// without a commit (a save that failed part way) leaves any previous file at
// that path exactly as it was.
//
// Opening (cfCreateFromFile, CreateFromStream) reads the whole file and
// checks it; a damaged file raises ECFileError and is never half read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/rt/stream.h"
#include "platform/storage/compound_file.h"
#include "platform/storage/lock_bytes.h"
#include "xlswriter/cfile_error.h"
#include "xlswriter/cfile_storage.h"

namespace qm::xlswriter {

enum class TCFileCreateMode : uint8_t { cfCreateNew = 0, cfCreateFromFile = 1, cfCreateNewInMemory = 2 };

class TCFile {
 public:
  // cfCreateNew: a new file at AFileName, replacing any file there on commit
  // (ECFILE_CREATE_DOCFILE when it cannot be made there). cfCreateFromFile:
  // opens AFileName read-only (ECFILE_OPEN_DOCFILE). cfCreateNewInMemory: a
  // new file in memory; AFileName is not used (ECFILE_CREATE_DOCFILE).
  TCFile(TCFileCreateMode ACreateMode, const std::u16string& AFileName);
  // Opens the compound file held in AStream, read-only; ECFILE_CREATE_DOCFILE
  // when it is not a sound compound file.
  static std::unique_ptr<TCFile> CreateFromStream(platform::TStream& AStream);

  TCFile(const TCFile&) = delete;
  TCFile& operator=(const TCFile&) = delete;
  ~TCFile();

  const std::u16string& Name() const { return FName; }
  TCFileStorage* Root() const { return FRoot.get(); }
  // The bytes of a file in memory; nullptr for a file on disk.
  platform::TLockBytes* LockBytes() const { return FLockBytes.get(); }

  // Only for a file in memory: replaces its bytes with the whole of AStream,
  // read from its start in chunks of 100,000 bytes.
  void ReadLockBytesFromStream(platform::TStream& AStream);
  // Only for a file in memory: commits it and writes its bytes to AStream at
  // AStream's position in chunks of 100,000 bytes. ECFILE_COMMIT_STORAGE when
  // the file cannot be committed, ECFILE_CREATE_DOCFILE when AStream takes
  // fewer bytes than given.
  void SaveLockBytesToStream(platform::TStream& AStream);

 private:
  TCFile() = default;
  void OpenRoot(std::unique_ptr<platform::TCompoundFile> AFile);

  std::u16string FName;
  // Destroyed in reverse order: the items, then the file, then its bytes.
  std::unique_ptr<platform::TLockBytes> FLockBytes;
  std::unique_ptr<platform::TCompoundFile> FCompoundFile;
  std::unique_ptr<TCFileStorage> FRoot;
};

}  // namespace qm::xlswriter
