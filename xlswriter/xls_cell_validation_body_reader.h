// TRecordBodyReader: reads the fields of one record body read from a file
// (DV, HLINK) from front to back, checking every field against the bytes
// left, so that a damaged body ends in one clear error instead of a read
// past its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "xlswriter/xls_error.h"
#include "xlswriter/xls_fmt_bytes.h"

namespace qm::xlswriter {

class TRecordBodyReader {
 public:
  // Every read past the end throws EXLSError AFaultCode.
  TRecordBodyReader(std::string_view ABody, TXLSErrorCode AFaultCode) : FBody(ABody), FFaultCode(AFaultCode) {}

  size_t Position() const { return FPosition; }
  size_t Left() const { return FBody.size() - FPosition; }

  uint8_t ReadU8() { return FmtReadU8(Take(1), 0); }
  uint16_t ReadU16() { return FmtReadU16(Take(2), 0); }
  uint32_t ReadU32() { return FmtReadU32(Take(4), 0); }
  // The next ACount bytes; ACount may be any value read from the body.
  std::string_view ReadBytes(uint64_t ACount) { return Take(ACount); }
  void Skip(uint64_t ACount) { Take(ACount); }
  // Moves to an offset from the start of the body.
  void Seek(size_t AOffset) {
    if (AOffset > FBody.size()) Fail();
    FPosition = AOffset;
  }

  [[noreturn]] void Fail() const { throw EXLSError(FFaultCode); }

 private:
  std::string_view Take(uint64_t ACount) {
    if (ACount > Left()) Fail();
    const std::string_view Bytes = FBody.substr(FPosition, static_cast<size_t>(ACount));
    FPosition += static_cast<size_t>(ACount);
    return Bytes;
  }

  std::string_view FBody;
  TXLSErrorCode FFaultCode;
  size_t FPosition = 0;
};

}  // namespace qm::xlswriter
