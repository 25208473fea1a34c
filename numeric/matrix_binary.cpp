// The binary matrix file of TMatrix: records of 4096 bytes, a header record
// (column and row counts, two reserved words that must be 0, the DataID as
// a length-prefixed string) followed by the elements as 8-byte doubles,
// column by column, 512 to a record.
#include <algorithm>
#include <bit>
#include <fstream>

#include "numeric/errors.h"
#include "numeric/matrix.h"
#include "numeric/text_file.h"

namespace qm::numeric {

namespace {

constexpr std::size_t kRecordSize = 4096;
constexpr std::size_t kElemsPerRecord = kRecordSize / 8;
constexpr std::size_t kDataIDOffset = 16;
constexpr std::size_t kMaxDataIDLength = 255;

void PutUInt64(std::string& bytes, std::size_t offset, uint64_t value) {
  for (int i = 0; i < 8; ++i) bytes[offset + i] = static_cast<char>(value >> (8 * i));
}

void PutInt32(std::string& bytes, std::size_t offset, int32_t value) {
  const uint32_t bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>(bits >> (8 * i));
}

uint64_t GetUInt64(const char* bytes) {
  uint64_t value = 0;
  for (int i = 0; i < 8; ++i) value |= static_cast<uint64_t>(static_cast<uint8_t>(bytes[i])) << (8 * i);
  return value;
}

int32_t GetInt32(const char* bytes) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << (8 * i);
  return static_cast<int32_t>(value);
}

static_assert(kDataIDOffset + 1 + kMaxDataIDLength <= kRecordSize);

// Record 0, field by field.
struct TBinaryHeader {
  int32_t NrOfColumns = 0;  // offset 0
  int32_t NrOfRows = 0;     // offset 4
  int32_t Reserved1 = 0;    // offset 8, always 0
  int32_t Reserved2 = 0;    // offset 12, always 0
  std::string DataID;       // offset 16: a length byte, then the characters

  bool ReservedZero() const { return Reserved1 == 0 && Reserved2 == 0; }
};

void EncodeHeader(const TBinaryHeader& header, std::string& record) {
  PutInt32(record, 0, header.NrOfColumns);
  PutInt32(record, 4, header.NrOfRows);
  PutInt32(record, 8, header.Reserved1);
  PutInt32(record, 12, header.Reserved2);
  const std::size_t length = std::min(header.DataID.size(), kMaxDataIDLength);
  record[kDataIDOffset] = static_cast<char>(length);
  record.replace(kDataIDOffset + 1, length, header.DataID, 0, length);
}

TBinaryHeader DecodeHeader(const char* record) {
  TBinaryHeader header;
  header.NrOfColumns = GetInt32(record);
  header.NrOfRows = GetInt32(record + 4);
  header.Reserved1 = GetInt32(record + 8);
  header.Reserved2 = GetInt32(record + 12);
  const std::size_t length = static_cast<uint8_t>(record[kDataIDOffset]);
  header.DataID.assign(record + kDataIDOffset + 1, length);
  return header;
}

// Reads record 0 and leaves the stream at record 1. Raises EFileError when
// the file cannot be opened or is shorter than a record.
TBinaryHeader ReadHeader(std::ifstream& in, const std::string& FName) {
  if (!in) throw EFileError("cannot open the file " + FName);
  char record[kRecordSize];
  if (!in.read(record, kRecordSize)) throw EFileError("cannot read the file " + FName);
  return DecodeHeader(record);
}

}  // namespace

void TMatrix::SaveBinary(const std::string& FName) const {
  const std::size_t cells = Mat.size();
  const std::size_t dataRecords = std::max<std::size_t>(1, (cells + kElemsPerRecord - 1) / kElemsPerRecord);
  std::string bytes((1 + dataRecords) * kRecordSize, '\0');
  TBinaryHeader header;
  header.NrOfColumns = FNCol;
  header.NrOfRows = FNRow;
  header.DataID = FDataID;
  EncodeHeader(header, bytes);
  // Mat is column-major, the order of the file.
  for (std::size_t i = 0; i < cells; ++i) PutUInt64(bytes, kRecordSize + 8 * i, std::bit_cast<uint64_t>(Mat[i]));
  if (!WriteFileAtomically(FName, bytes)) throw EFileError("cannot write the file " + FName);
}

bool TMatrix::ReadBinaryHeader(const std::string& FName, int32_t& NrColumns, int32_t& NrRows,
                               std::string& DataID) const {
  std::ifstream in(FName, std::ios::binary);
  const TBinaryHeader header = ReadHeader(in, FName);
  NrColumns = header.NrOfColumns;
  NrRows = header.NrOfRows;
  DataID = header.DataID;
  return header.ReservedZero();
}

void TMatrix::LoadBinary(const std::string& FName) {
  std::ifstream in(FName, std::ios::binary | std::ios::ate);
  const std::streamoff fileSize = in ? static_cast<std::streamoff>(in.tellg()) : 0;
  in.seekg(0);
  const TBinaryHeader header = ReadHeader(in, FName);
  if (!header.ReservedZero() || header.NrOfColumns < 0 || header.NrOfRows < 0)
    RaiseError(": binary matrix data has wrong format");
  // An empty matrix stores no element, so its other count is not bounded by
  // the elements; it is bounded by the file, as a count no file this small
  // could mean is damage (and would drive loops over the columns for ever).
  const int64_t cells = int64_t{header.NrOfColumns} * header.NrOfRows;
  if (cells > (fileSize - static_cast<std::streamoff>(kRecordSize)) / 8 || header.NrOfColumns > fileSize ||
      header.NrOfRows > fileSize)
    throw EFileError("the file " + FName + " is shorter than its header says");
  std::vector<char> data(static_cast<std::size_t>(cells) * 8);
  if (!in.read(data.data(), static_cast<std::streamsize>(data.size())))
    throw EFileError("cannot read the file " + FName);
  Resize(header.NrOfColumns, header.NrOfRows);
  FDataID = header.DataID;
  std::size_t i = 0;
  for (int64_t c = 1; c <= FNCol; ++c)
    for (int64_t r = 1; r <= FNRow; ++r, ++i)
      SetElem(static_cast<int32_t>(c), static_cast<int32_t>(r), std::bit_cast<double>(GetUInt64(&data[8 * i])));
}

}  // namespace qm::numeric
