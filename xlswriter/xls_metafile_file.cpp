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

uint32_t U32At(std::string_view B, size_t At) {
  uint32_t Value = 0;
  for (size_t I = 0; I < 4; ++I) Value |= static_cast<uint32_t>(static_cast<uint8_t>(B[At + I])) << (8 * I);
  return Value;
}

// The whole of AIn through the stream Z (set up by the caller, ended here)
// into at most AOutSize bytes; false unless the stream came to its end.
bool Through(z_stream& Z, int (*AStep)(z_streamp, int), int (*AEnd)(z_streamp), std::string_view AIn,
             size_t AOutSize, std::string& AOut) {
  AOut.assign(AOutSize, '\0');
  Z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(AIn.data()));
  Z.avail_in = static_cast<uInt>(AIn.size());
  Z.next_out = reinterpret_cast<Bytef*>(AOut.data());
  Z.avail_out = static_cast<uInt>(AOut.size());
  const int Result = AStep(&Z, Z_FINISH);
  AOut.resize(Z.total_out);
  AEnd(&Z);
  return Result == Z_STREAM_END;
}

std::string Inflated(std::string_view AData, uint32_t AExpectedSize) {
  if (AExpectedSize == 0 || AExpectedSize > kMostMetafileBytes || AData.size() > std::numeric_limits<uInt>::max())
    InvalidDrawing();
  z_stream Z{};
  std::string Out;
  if (inflateInit(&Z) != Z_OK || !Through(Z, inflate, inflateEnd, AData, AExpectedSize, Out)) InvalidDrawing();
  return Out;
}

std::string Gzipped(std::string_view AData) {
  constexpr int kGzipWindow = 15 + 16;
  z_stream Z{};
  if (deflateInit2(&Z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK) InvalidDrawing();
  std::string Out;
  if (!Through(Z, deflate, deflateEnd, AData, deflateBound(&Z, static_cast<uLong>(AData.size())) + 32, Out))
    InvalidDrawing();
  return Out;
}

}  // namespace

std::string MetafileFileBytes(std::string_view AGiven) {
  if (AGiven.size() <= kDataAt) InvalidDrawing();
  const std::string_view Data = AGiven.substr(kDataAt);
  switch (static_cast<uint8_t>(AGiven[kCompressionAt])) {
    case kDeflated: return Gzipped(Inflated(Data, U32At(AGiven, kUncompressedSizeAt)));
    case kStored: return Gzipped(Data);
    default: InvalidDrawing();
  }
}

}  // namespace qm::xlswriter
