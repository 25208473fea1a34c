// Checked reading of one BIFF record body.
#include "xlswriter/xls_reader_body.h"

#include <bit>
#include <vector>

#include "xlswriter/biff_stream.h"
#include "xlswriter/xls_error.h"
#include "xlswriter/xls_text.h"

namespace qm::xlswriter {

// Takes a record body apart from front to back over a view it does not own. The field reads all
// end in Bytes, which alone checks the length and moves the position, so a read past the end
// throws.
void RaiseRecordNotProcessed() { throw Exception(std::string(kRecordNotProcessedText)); }

std::string_view BodyOf(const TBIFFRecord& ARecord) {
  const std::vector<uint8_t>& bytes = ARecord.Data().Bytes();
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::string_view TReaderBody::Bytes(size_t ACount) {
  if (ACount > Remaining()) RaiseRecordNotProcessed();
  const std::string_view part = FBody.substr(FPosition, ACount);
  FPosition += ACount;
  return part;
}

uint8_t TReaderBody::U8() { return static_cast<uint8_t>(Bytes(1)[0]); }

uint16_t TReaderBody::U16() {
  const std::string_view b = Bytes(2);
  // The casts to uint8_t prevent sign extension: bytes 0x34 0x92 give 0x9234.
  return static_cast<uint16_t>(static_cast<uint8_t>(b[0]) | static_cast<uint8_t>(b[1]) << 8);
}

uint32_t TReaderBody::U32() {
  const uint32_t low = U16();
  return low | static_cast<uint32_t>(U16()) << 16;
}

double TReaderBody::F64() {
  const std::string_view b = Bytes(8);
  uint64_t bits = 0;
  // Runs from the last byte down, so the result does not depend on the machine's byte order.
  for (int i = 7; i >= 0; --i) bits = bits << 8 | static_cast<uint8_t>(b[static_cast<size_t>(i)]);
  return std::bit_cast<double>(bits);
}

std::u16string TReaderBody::Characters(size_t ACount, bool A16Bit) {
  if (A16Bit) {
    // Halving the remainder avoids overflow in ACount * 2; with five bytes left, two characters
    // fit and three are refused.
    if (ACount > Remaining() / 2) RaiseRecordNotProcessed();
    return BytesToWide(Bytes(ACount * 2));
  }
  return WidenCompressed(Bytes(ACount));
}

std::u16string WidenCompressed(std::string_view ABytes) {
  std::u16string text(ABytes.size(), u'\0');
  // Without the cast, 0xE9 could become U+FFE9 where char is signed.
  for (size_t i = 0; i < ABytes.size(); ++i) text[i] = static_cast<uint8_t>(ABytes[i]);
  return text;
}

}  // namespace qm::xlswriter
