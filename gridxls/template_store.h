// The template store: where an application keeps workbook files that the
// spreadsheet-file facade opens by name instead of reading them from disk.
// The engine only asks for a file's bytes; what the store holds, and what
// being up to date or refreshing means, is the application's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm::gridxls {

class TXlsBaseTemplateStore {
 public:
  virtual ~TXlsBaseTemplateStore() = default;

  // Fills Data with the bytes of the stored file named FileName.
  virtual void GetData(const std::u16string& FileName, std::vector<uint8_t>& Data) = 0;
  virtual bool IsUpToDate() = 0;
  virtual void Refresh() = 0;
};

}  // namespace qm::gridxls
