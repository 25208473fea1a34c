// A storage of a compound file as the spreadsheet library sees it: a named
// item holding child storages and streams in the order they were added or
// found. Names are 8-bit text in the system code page; the file keeps them
// in UTF-16.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/storage/compound_file.h"
#include "xlswriter/cfile_stream.h"

namespace qm::xlswriter {

class TCFileStorage : public TCFileItem {
 public:
  // No storage yet (Create); CreateNew is the same with a name.
  TCFileStorage() = default;
  explicit TCFileStorage(std::string AName) : TCFileItem(std::move(AName)) {}

  // Replaces the children with one item per element of AStorage, storages
  // filled the same way, in the storage's own order.
  void FillFromIStorage(platform::TStorage& AStorage);
  // Keeps AStorage (a new, empty one) without reading it.
  void SetStorage(platform::TStorage& AStorage) { FStorage = &AStorage; }
  // The root storage commits the whole file through AFile.
  void SetCompoundFile(platform::TCompoundFile& AFile) { FCompoundFile = &AFile; }

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  // The child at Index; EListError outside 0..Count-1.
  TCFileItem* Items(int32_t Index) const;

  // New empty children, appended. ECFileError ECFILE_CREATE_STORAGE or
  // ECFILE_CREATE_STREAM when there is no storage, the file is read-only,
  // the name is not allowed (more than 31 characters, or one of / \ : !)
  // or taken.
  TCFileStorage* AddNewStorage(const std::string& AName);
  TCFileStream* AddNewStream(const std::string& AName);

  // The first child whose name equals AName ignoring case; nullptr if none.
  TCFileItem* FindItem(const std::string& AName) const;

  // On the root of a file created on disk or in memory, writes the complete
  // file; any other storage is written with its root. ECFileError
  // ECFILE_COMMIT_STORAGE when the file cannot be written.
  void Commit();

 private:
  platform::TStorage* FStorage = nullptr;
  platform::TCompoundFile* FCompoundFile = nullptr;
  std::vector<std::unique_ptr<TCFileItem>> FItems;
};

}  // namespace qm::xlswriter
