// Metafiles of drawing records made into .emz and .wmz files; see
// xls_metafile_file.h.
#include "xlswriter/xls_metafile_file.h"

#include <zlib.h>

#include <cstdint>
#include <limits>

#include "xlswriter/xls_error.h"

namespace qm::xlswriter {

namespace {

constexpr size_t kMarkerSize = 10;
constexpr size_t kIdSize = 16;
constexpr size_t kHeaderSize = 34;
constexpr size_t kHeaderAt = kMarkerSize + kIdSize;
constexpr size_t kUncompressedSizeAt = kHeaderAt + 0;
constexpr size_t kCompressionAt = kHeaderAt + 32;
constexpr size_t kDataAt = kHeaderAt + kHeaderSize;
constexpr uint8_t kDeflated = 0x00;
constexpr uint8_t kStored = 0xFE;
// A metafile of a cell picture is never near this; a header that claims
// more is taken for damage rather than allocated.
constexpr uint32_t kMostMetafileBytes = 256u << 20;

[[noreturn]] void Invalid() { throw EXLSError(TXLSErrorCode::EXLS_INVALIDDRAWING); }

uint32_t U32At(std::string_view B, size_t At) {
  uint32_t Value = 0;
  for (size_t I = 0; I < 4; ++I) Value |= static_cast<uint32_t>(static_cast<uint8_t>(B[At + I])) << (8 * I);
  return Value;
}

std::string Inflated(std::string_view AData, uint32_t AExpectedSize) {
  if (AExpectedSize == 0 || AExpectedSize > kMostMetafileBytes ||
      AData.size() > std::numeric_limits<uInt>::max())
    Invalid();
  std::string Out(AExpectedSize, '\0');
  z_stream Z{};
  if (inflateInit(&Z) != Z_OK) Invalid();
  Z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(AData.data()));
  Z.avail_in = static_cast<uInt>(AData.size());
  Z.next_out = reinterpret_cast<Bytef*>(Out.data());
  Z.avail_out = static_cast<uInt>(Out.size());
  const int Result = inflate(&Z, Z_FINISH);
  const uLong Produced = Z.total_out;
  inflateEnd(&Z);
  if (Result != Z_STREAM_END) Invalid();
  Out.resize(Produced);
  return Out;
}

std::string Gzipped(std::string_view AData) {
  z_stream Z{};
  constexpr int kGzipWindow = 15 + 16;
  if (deflateInit2(&Z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK) Invalid();
  std::string Out(deflateBound(&Z, static_cast<uLong>(AData.size())) + 32, '\0');
  Z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(AData.data()));
  Z.avail_in = static_cast<uInt>(AData.size());
  Z.next_out = reinterpret_cast<Bytef*>(Out.data());
  Z.avail_out = static_cast<uInt>(Out.size());
  const int Result = deflate(&Z, Z_FINISH);
  const uLong Produced = Z.total_out;
  deflateEnd(&Z);
  if (Result != Z_STREAM_END) Invalid();
  Out.resize(Produced);
  return Out;
}

}  // namespace

std::string MetafileFileBytes(std::string_view AGiven) {
  if (AGiven.size() <= kDataAt) Invalid();
  const std::string_view Data = AGiven.substr(kDataAt);
  switch (static_cast<uint8_t>(AGiven[kCompressionAt])) {
    case kDeflated: return Gzipped(Inflated(Data, U32At(AGiven, kUncompressedSizeAt)));
    case kStored: return Gzipped(Data);
    default: Invalid();
  }
}

}  // namespace qm::xlswriter
