// Checked reading of one BIFF record body for the workbook reader: every
// field is taken only when the body still holds it, so a short or damaged
// record raises the reader's error instead of reading past its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qm::xlswriter {

class TBIFFRecord;

// The text of every fault of a record the reader cannot take apart.
inline constexpr std::string_view kRecordNotProcessedText = "Error: BIFF record can not be processed";

// The option bit of a stored string whose characters take two bytes each.
inline constexpr uint8_t k16BitCharacters = 0x01;

// Throws Exception with kRecordNotProcessedText.
[[noreturn]] void RaiseRecordNotProcessed();

class TReaderBody {
 public:
  // ABody must outlive the reader.
  explicit TReaderBody(std::string_view ABody) : FBody(ABody) {}

  size_t Remaining() const { return FBody.size() - FPosition; }
  size_t Position() const { return FPosition; }

  // Each read throws (RaiseRecordNotProcessed) when the body holds fewer
  // bytes than the field; nothing is consumed then.
  uint8_t U8();
  uint16_t U16();
  uint32_t U32();
  double F64();
  std::string_view Bytes(size_t ACount);
  void Skip(size_t ACount) { Bytes(ACount); }
  // ACount characters: UTF-16LE units when A16Bit, else one byte each,
  // taken as U+0000..U+00FF as the format defines compressed characters.
  std::u16string Characters(size_t ACount, bool A16Bit);

 private:
  std::string_view FBody;
  size_t FPosition = 0;
};

// The body of a record as the record stream holds it.
std::string_view BodyOf(const TBIFFRecord& ARecord);

// Compressed characters (one byte each, U+0000..U+00FF) as UTF-16.
std::u16string WidenCompressed(std::string_view ABytes);

}  // namespace qm::xlswriter
