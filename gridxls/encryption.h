// The hook through which a compound-file writer would encrypt the records
// it writes. The engine holds no implementation and attaches none: it
// writes plain workbooks and refuses encrypted ones when reading.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm::gridxls {

class TEncryptionEngine {
 public:
  virtual ~TEncryptionEngine() = default;

  virtual bool CheckHash(const std::u16string& Password) = 0;
  virtual std::vector<uint8_t> Decode(const std::vector<uint8_t>& Data, int64_t StreamPosition, int32_t StartPos,
                                      int32_t Count, int32_t RecordLen) = 0;
  virtual std::vector<uint8_t> Encode(const std::vector<uint8_t>& Data, int64_t StreamPosition, int32_t StartPos,
                                      int32_t Count, int32_t RecordLen) = 0;
  virtual uint16_t Encode(uint16_t Data, int64_t StreamPosition, int32_t RecordLen) = 0;
  virtual uint32_t Encode(uint32_t Data, int64_t StreamPosition, int32_t RecordLen) = 0;
  virtual std::vector<uint8_t> GetFilePassRecord() = 0;
  virtual int32_t GetFilePassRecordLen() = 0;
};

// What a compound file carries about encryption: the password it was opened
// with, the engine (none in this engine) and the length of the record being
// written, which an engine needs to encode its bytes.
class TEncryptionData {
 public:
  explicit TEncryptionData(std::u16string aReadPassword) : ReadPassword(std::move(aReadPassword)) {}

  // Bytes an engine adds to the file: its FILEPASS record.
  int32_t TotalSize() const { return Engine != nullptr ? Engine->GetFilePassRecordLen() : 0; }

  std::u16string ReadPassword;
  TEncryptionEngine* Engine = nullptr;  // not owned
  int32_t ActualRecordLen = 0;
};

}  // namespace qm::gridxls
