// A PNG reader for the tests, independent of the writer: it splits a file
// into chunks, checks each chunk's CRC with zlib's crc32 and inflates the
// joined IDAT data with zlib's uncompress.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm::crashreport::testing {

struct TPngChunk {
  std::string type;
  std::vector<uint8_t> data;
  uint32_t storedCrc = 0;
  uint32_t computedCrc = 0;
};

struct TDecodedPng {
  bool signatureOk = false;
  std::vector<TPngChunk> chunks;
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rows;  // inflated IDAT data: filter byte + indices per row
  bool inflated = false;
};

TDecodedPng DecodePng(const std::vector<uint8_t>& bytes);

}  // namespace qm::crashreport::testing
