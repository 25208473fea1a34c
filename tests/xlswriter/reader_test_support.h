// Helpers of the workbook-reader tests: record streams assembled record by
// record, put into a compound file as its "Workbook" stream, and read into
// a facade's workbook.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rt/stream.h"
#include "tests/xlswriter/byte_strings.h"
#include "xlswriter/cfile.h"
#include "xlswriter/xls_file.h"
#include "xlswriter/xls_fmt_bytes.h"
#include "xlswriter/xls_reader.h"
#include "xlswriter/xls_record_ids.h"

namespace qm::xlswriter::testing {

// One record: identifier, body length, body.
inline std::string Rec(uint16_t AId, std::string_view ABody = {}) {
  std::string record;
  FmtAppendU16(record, AId);
  FmtAppendU16(record, static_cast<uint16_t>(ABody.size()));
  record.append(ABody);
  return record;
}

inline std::string U16s(std::initializer_list<uint16_t> AValues) {
  std::string bytes;
  for (uint16_t value : AValues) FmtAppendU16(bytes, value);
  return bytes;
}

inline std::string BOFRecord(uint16_t ASubstream) {
  return Rec(kRecordBOF, U16s({0x0600, ASubstream, 0, 0}) + U32(0) + U32(0));
}
inline std::string EOFRecord() { return Rec(kRecordEOF); }

// A BOUNDSHEET with an 8-bit name and the given options.
inline std::string BoundSheetRecord(std::string_view AName, uint16_t AOptions = 0) {
  std::string body = U32(0) + U16s({AOptions});
  FmtAppendU8(body, static_cast<uint8_t>(AName.size()));
  FmtAppendU8(body, 0);
  body.append(AName);
  return Rec(kRecordBOUNDSHEET, body);
}

// The globals of one sheet "Sheet1" (ABetween goes before their EOF), then
// the sheet substream with ASheet.
inline std::string OneSheetStream(std::string_view ASheet, std::string_view ABetween = {}) {
  return BOFRecord(0x0005) + BoundSheetRecord("Sheet1") + std::string(ABetween) + EOFRecord() + BOFRecord(0x0010) +
         std::string(ASheet) + EOFRecord();
}

// The bytes of a compound file holding AStream under AStreamName.
inline std::string CompoundFileOf(std::string_view AStream, const std::string& AStreamName = "Workbook") {
  TCFile cfile(TCFileCreateMode::cfCreateNewInMemory, {});
  TCFileStream* stream = cfile.Root()->AddNewStream(AStreamName);
  EXPECT_TRUE(stream->WriteBytes(AStream.data(), static_cast<int32_t>(AStream.size())));
  platform::TMemoryStream out;
  cfile.SaveLockBytesToStream(out);
  return {out.Bytes().begin(), out.Bytes().end()};
}

// Reads a compound file's bytes into AFile's workbook.
inline void ReadCompoundFile(TXLSFile& AFile, const std::string& ABytes, const TReaderOptions& AOptions = {},
                             const std::u16string& APassword = {}) {
  platform::TMemoryStream stream(std::vector<uint8_t>(ABytes.begin(), ABytes.end()));
  TXLSReader reader(AFile);
  reader.ReadFromStream(&stream, APassword, AOptions);
}

// Reads a record stream into AFile's workbook.
inline void ReadRecordStream(TXLSFile& AFile, std::string_view AStream, const TReaderOptions& AOptions = {}) {
  ReadCompoundFile(AFile, CompoundFileOf(AStream), AOptions);
}

// The text of what the call throws; empty when it throws nothing.
template <class TCall>
std::string ThrownText(TCall ACall) {
  try {
    ACall();
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

}  // namespace qm::xlswriter::testing
