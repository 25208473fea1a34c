// Appending records to the in-memory record stream of a save.
#include "xlswriter/xls_writer_record.h"

#include <bit>
#include <stdexcept>

#include "xlswriter/xls_error.h"
#include "xlswriter/xls_fmt_bytes.h"

namespace qm::xlswriter {

void TBiffRecordWriter::WriteRecord(uint16_t AId, std::string_view ABody) {
  // Checked before the first append, so a refused record leaves no half-written header. The limit
  // also guarantees that the length fits its u16 field.
  if (ABody.size() > kMaxRecordBodySize)
    throw Exception("A record of the workbook is longer than the file format allows.");
  FmtAppendU16(FBytes, static_cast<uint16_t>(AId));
  FmtAppendU16(FBytes, static_cast<uint16_t>(ABody.size()));
  FBytes.append(ABody);
}

void TBiffRecordWriter::WriteWordRecord(uint16_t AId, uint16_t AValue) {
  std::string body;
  FmtAppendU16(body, AValue);
  WriteRecord(AId, body);
}

void TBiffRecordWriter::PatchDWord(int64_t AOffset, uint32_t AValue) {
  // The four bytes must already exist: with 10 bytes written, 6 is the last offset accepted.
  if (AOffset < 0 || AOffset + 4 > BytesWrote()) throw std::out_of_range("TBiffRecordWriter::PatchDWord");
  // Lowest byte first: 0x12345678 is stored as 78 56 34 12.
  for (int shift = 0; shift < 32; shift += 8)
    FBytes[static_cast<size_t>(AOffset++)] = static_cast<char>((AValue >> shift) & 0xFF);
}

// The low half goes first, so 1.0 ends in the bytes F0 3F.
void AppendF64(std::string& ABody, double AValue) {
  const auto bits = std::bit_cast<uint64_t>(AValue);
  FmtAppendU32(ABody, static_cast<uint32_t>(bits & 0xFFFFFFFF));
  FmtAppendU32(ABody, static_cast<uint32_t>(bits >> 32));
}

// Writes no length and no terminator; a surrogate pair takes four bytes.
void AppendUTF16LE(std::string& ABody, std::u16string_view AText) {
  for (char16_t unit : AText) FmtAppendU16(ABody, static_cast<uint16_t>(unit));
}

}  // namespace qm::xlswriter
