// The items of a compound file as the spreadsheet library sees them:
// TCFileItem, a named element, and TCFileStream, a stream of bytes with
// positioned reads and writes and little-endian scalar helpers.
//
// Reads and writes report how much moved and never throw; only setting
// Position raises (ECFileError ECFILE_STREAM_SETPOSITION) when the stream
// cannot reach the position asked for.
#pragma once

#include <cstdint>
#include <string>

#include "platform/storage/storage_tree.h"

namespace qm::xlswriter {

class TCFileItem {
 public:
  explicit TCFileItem(std::string AName = {}) : FName(std::move(AName)) {}
  virtual ~TCFileItem() = default;

  const std::string& Name() const { return FName; }
  void SetName(std::string AName) { FName = std::move(AName); }

 protected:
  std::string FName;  // 8-bit, in the system code page
};

class TCFileStream : public TCFileItem {
 public:
  // AStream belongs to the compound file, which outlives the item.
  TCFileStream(std::string AName, platform::TStorageStream& AStream);

  // Bytes moved; 0 for a negative count.
  int32_t Read(void* Buffer, int32_t Count);
  int32_t Write(const void* Buffer, int32_t Count);
  // Origin 0 from the start, 1 from the current position, 2 from the end.
  // The new position, or -1 (position unchanged) when it cannot be reached.
  int64_t Seek(int64_t Offset, uint16_t Origin);

  int64_t Size() const { return FStream->Size(); }
  int64_t Position() const { return FStream->Position(); }
  void SetPosition(int64_t APosition);

  // True when all 1, 2 or 4 bytes were written, least significant first.
  bool WriteByte(uint8_t AValue);
  bool WriteWord(uint16_t AValue);
  bool WriteDWord(uint32_t AValue);
  // False for a null buffer; true when all Size bytes were written.
  bool WriteBytes(const void* Buff, int32_t Size);

  // False for a null buffer; true only when every byte asked for was read.
  bool ReadWord(uint16_t* Buff);
  bool ReadDWord(uint32_t* Buff);
  bool ReadBytes(void* Buff, int32_t Size);

 private:
  platform::TStorageStream* FStream;
};

}  // namespace qm::xlswriter
