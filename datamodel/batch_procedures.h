// BatchProcedures: how the current run saves its results when the user runs
// a tool in batch mode (one result file per text or per folder, perhaps
// zipped). The batch dialog fills it; the making and saving code reads it.
// Its events are never empty, so callers call them without testing.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/rt/types.h"

namespace qm::datamodel {

// Told the current batch file name, the process name and how many items
// there are to do.
using TNotifyFilenameAndMaxN =
    std::function<void(const std::u16string& aBatchFName, const std::u16string& aProcess, int32_t MaxToDo)>;
// Told how many items are done.
using TNotifyBatchProgress = std::function<void(int32_t n)>;
// Told each member stored in the zip, with its size.
using TZipStoreFileEvent = std::function<void(const std::string& member_name, uint64_t size)>;
// Told the progress of zipping one file.
using TZipFileProgressEvent = std::function<void(const std::string& FName, int64_t UncompressedSize,
                                                 int64_t CompressedSize, int64_t CurrentZipSize)>;

struct TBatchProceduresRec {
  platform::TBatchMode mode = platform::TBatchMode::NotInBatch;
  std::array<uint8_t, 104> spare{};
  int32_t files_saved = 0;
  TZipStoreFileEvent OnAddingToZip = [](const std::string&, uint64_t) {};
  TZipFileProgressEvent OnZipProgress = [](const std::string&, int64_t, int64_t, int64_t) {};
  TNotifyFilenameAndMaxN OnBatchFileNameAndMaxN = [](const std::u16string&, const std::u16string&, int32_t) {};
  TNotifyBatchProgress OnProgressing = [](int32_t) {};
  std::u16string FolderAddonName;
  std::u16string BatchRootFolder;
  std::u16string ZipShortFilename;
  bool ZipToStream = false;
  bool Computations_In_Place_Not_temp_dir = false;
  bool Delete_Results_After_Zipping = false;
  bool Zip_Too = false;
};

extern TBatchProceduresRec BatchProcedures;

}  // namespace qm::datamodel
