// A Workbook stream of given record bytes inside a compound file, opened
// for reading, and the records a writer copy of it receives.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "gridxls/base_record.h"
#include "gridxls/ole2_file.h"
#include "gx_test_support.h"

namespace qm::gridxls::test {

class TRecordStream {
 public:
  explicit TRecordStream(const TBytes& records);
  TOle2File& File() { return *fFile; }

  // Loads records until the EOF record or the end of the stream.
  std::vector<std::unique_ptr<TBaseRecord>> LoadAll();

 private:
  platform::TMemoryStream fInput;
  std::unique_ptr<TOle2File> fFile;
};

// The bytes the records write, read back out of a finished compound file.
TBytes SavedBytes(const std::vector<std::unique_ptr<TBaseRecord>>& records);
// The bytes one record writes.
TBytes SavedBytes(TBaseRecord& record);
// One record of a stream of bytes: its id, data size and data position.
struct TRecordSpan {
  uint16_t Id;
  uint16_t Size;
  std::size_t DataPos;
};
std::vector<TRecordSpan> RecordSpans(const TBytes& Stream);

// The bytes that write puts into a Workbook stream being written.
TBytes SavedBytes(const std::function<void(TOle2File&)>& write);

}  // namespace qm::gridxls::test
