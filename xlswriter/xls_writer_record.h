// The record stream of a workbook save: BIFF8 records (u16 identifier,
// u16 body length, body, all little-endian) appended to a byte buffer.
//
// The whole stream is built in memory before it goes into the compound
// file, so that a save that fails part way never reaches the target, and so
// that sheet offsets can be patched and the stream encrypted in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "xlswriter/xls_record_ids.h"

namespace qm::xlswriter {

// The longest record body the format allows; longer data goes on in
// CONTINUE records.
inline constexpr size_t kMaxRecordBodySize = 8224;
// Every record starts with its identifier and its body length.
inline constexpr size_t kRecordHeaderSize = 4;

class TBiffRecordWriter {
 public:
  // A whole record at the end of the stream. A body longer than kMaxRecordBodySize throws
  // Exception: no reader could take it, and the stream is left as it was.
  void WriteRecord(uint16_t AId, std::string_view ABody);
  // Records made elsewhere, each complete with its header.
  void WriteRecords(std::string_view ARecords) { FBytes.append(ARecords); }
  // A record whose body is one u16.
  void WriteWordRecord(uint16_t AId, uint16_t AValue);

  // The bytes written so far: the stream offset of the next byte.
  int64_t BytesWrote() const { return static_cast<int64_t>(FBytes.size()); }
  // Overwrites four bytes written earlier (sheet offsets).
  void PatchDWord(int64_t AOffset, uint32_t AValue);

  const std::string& Bytes() const { return FBytes; }
  std::string& Bytes() { return FBytes; }

 private:
  std::string FBytes;
};

// Body helpers beside the u8/u16/u32 appenders of xls_fmt_bytes.h.
void AppendF64(std::string& ABody, double AValue);
// The UTF-16LE bytes of AText.
void AppendUTF16LE(std::string& ABody, std::u16string_view AText);

}  // namespace qm::xlswriter
