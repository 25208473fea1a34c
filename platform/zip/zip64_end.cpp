// Finding the end of the central directory, counting its members and
// writing the zip64 end records, field by field.
#include "platform/zip/zip64_end.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string_view>
#include <vector>

namespace qm::platform {

namespace {

// Finds the end record in the archive's tail and, when a member count there is 0xFFFF with no
// zip64 locator in front, walks the central directory to get the true count. It then writes the
// zip64 record, its locator and the old end record from the place where the old one began. The
// checks come before the first write, so an archive refused by them keeps its bytes. Numbers go
// through LittleEndian and Put, which makes the result independent of the machine's byte order.
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kZip64EndSignature = 0x06064b50;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr std::size_t kEndBytes = 22;
constexpr std::size_t kZip64EndBytes = 56;
constexpr std::size_t kLocatorBytes = 20;
constexpr std::size_t kCentralHeaderBytes = 46;
constexpr std::size_t kMostCommentBytes = 0xFFFF;
constexpr uint16_t kCountInZip64 = 0xFFFF;
constexpr uint16_t kZip64Version = 45;

// Starts at the highest byte, so 50 4B 05 06 reads as 0x06054b50. The cast to uint8_t keeps bytes
// above 0x7F from being sign-extended. The caller makes sure that width bytes exist from at.
uint64_t LittleEndian(std::string_view bytes, std::size_t at, int width) {
  uint64_t v = 0;
  for (int k = width - 1; k >= 0; --k) v = v << 8 | static_cast<uint8_t>(bytes[at + static_cast<std::size_t>(k)]);
  return v;
}

// Lowest byte first: 0x0102 in width 2 is written as 02 01. Bits beyond width are dropped.
void Put(std::string& out, uint64_t v, int width) {
  for (int k = 0; k < width; ++k) out.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
}

// Where the end record lies in the archive's tail: the last one whose
// comment reaches exactly to the end; npos when none does.
std::size_t EndRecordIn(std::string_view tail) {
  if (tail.size() < kEndBytes) return std::string_view::npos;
  // The condition tests and then lowers at, so the body runs from the last place where 22 bytes
  // fit down to 0. Checking the comment length as well as the signature passes over signature
  // bytes that merely occur inside a comment.
  for (std::size_t at = tail.size() - kEndBytes + 1; at-- > 0;)
    if (LittleEndian(tail, at, 4) == kEndSignature && at + kEndBytes + LittleEndian(tail, at + 20, 2) == tail.size())
      return at;
  return std::string_view::npos;
}

// The members of the central directory of size bytes; -1 when it is damaged.
int64_t CentralMembers(std::string_view directory) {
  int64_t members = 0;
  for (std::size_t at = 0; at < directory.size(); ++members) {
    // The fixed 46 bytes must be there before the lengths at 28, 30 and 32 are read.
    if (directory.size() - at < kCentralHeaderBytes || LittleEndian(directory, at, 4) != kCentralHeaderSignature)
      return -1;
    // The name, extra field and comment follow the fixed part: with a name of 8 bytes and nothing
    // else, the next header is 54 bytes on.
    at += kCentralHeaderBytes + LittleEndian(directory, at + 28, 2) + LittleEndian(directory, at + 30, 2) +
          LittleEndian(directory, at + 32, 2);
  }
  return members;
}

}  // namespace

bool AddMissingZip64End(const std::string& path, std::string& error) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  if (!file) {
    error = "cannot open " + path;
    return false;
  }
  file.seekg(0, std::ios::end);
  const auto size = static_cast<uint64_t>(file.tellg());
  // The end record starts at most 65,557 bytes before the end (22 and the longest comment). The
  // min keeps a shorter file from wrapping below zero; it is read whole.
  const uint64_t tail_start = size - std::min<uint64_t>(size, kEndBytes + kMostCommentBytes);
  std::string tail(static_cast<std::size_t>(size - tail_start), '\0');
  file.seekg(static_cast<std::streamoff>(tail_start));
  file.read(tail.data(), static_cast<std::streamsize>(tail.size()));
  const std::size_t end = EndRecordIn(tail);
  if (!file || end == std::string_view::npos) {
    error = path + " has no end of its central directory";
    return false;
  }
  // The counts at 8 and 10 are the members on this disk and in all; either one can point to zip64.
  const bool counts_in_zip64 = LittleEndian(tail, end + 8, 2) == kCountInZip64 ||
                                LittleEndian(tail, end + 10, 2) == kCountInZip64;
  // The locator's place is directly before the end record; the first test keeps the subtraction
  // from wrapping.
  const bool has_locator = end >= kLocatorBytes && LittleEndian(tail, end - kLocatorBytes, 4) == kZip64LocatorSignature;
  if (!counts_in_zip64 || has_locator) return true;

  const uint64_t directory_size = LittleEndian(tail, end + 12, 4);
  const uint64_t directory_start = LittleEndian(tail, end + 16, 4);
  const uint64_t end_position = tail_start + end;
  // The new records go exactly between the directory and the end record, so the two must touch.
  // This also keeps the buffer below no larger than the file.
  if (directory_start + directory_size != end_position) {
    error = path + ": its central directory does not end where its end record begins";
    return false;
  }
  std::string directory(static_cast<std::size_t>(directory_size), '\0');
  file.seekg(static_cast<std::streamoff>(directory_start));
  file.read(directory.data(), static_cast<std::streamsize>(directory.size()));
  // A short read sets the stream's fail state and is reported as damage too.
  const int64_t members = file ? CentralMembers(directory) : -1;
  if (members < 0) {
    error = path + ": its central directory is damaged";
    return false;
  }
  std::string records;
  Put(records, kZip64EndSignature, 4);
  // 56 - 12 = 44: the signature (4) and this size field (8) are not counted.
  Put(records, kZip64EndBytes - 12, 8);  // the record's size after this field
  // The version that made the record, then the version needed to read it.
  Put(records, kZip64Version, 2);
  Put(records, kZip64Version, 2);
  Put(records, 0, 4);  // this disk
  Put(records, 0, 4);  // the disk of the central directory
  Put(records, static_cast<uint64_t>(members), 8);
  Put(records, static_cast<uint64_t>(members), 8);
  Put(records, directory_size, 8);
  Put(records, directory_start, 8);
  Put(records, kZip64LocatorSignature, 4);
  Put(records, 0, 4);  // the disk of the zip64 end record
  // The zip64 record starts where the old end record did.
  Put(records, end_position, 8);
  Put(records, 1, 4);  // disks in all
  // The old end record and its comment follow unchanged; its 0xFFFF still sends readers to the
  // zip64 record.
  records.append(tail, end, std::string::npos);
  // Overwrites from the old end record on, so the file grows by 76 bytes and nothing before it
  // moves. A seek is also required when a stream turns from reading to writing.
  file.seekp(static_cast<std::streamoff>(end_position));
  file.write(records.data(), static_cast<std::streamsize>(records.size()));
  // Pushes out buffered bytes now, so that a failed write shows in the check below instead of
  // going unnoticed when the file closes.
  file.flush();
  if (!file) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace qm::platform
