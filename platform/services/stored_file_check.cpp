// The saved-file test on plain files and on batch zips.
#include "platform/services/stored_file_check.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/rt/tables.h"
#include "platform/rt/utf.h"
#include "platform/zip/zip_reader.h"

namespace qm::platform {

namespace {

// Decides from a file's first 57 bytes whether it is a tool's saved list. ListTypeOfHeader makes
// that decision for all the public tests, which differ in where the bytes come from: the caller,
// the start of a plain file read by HeaderOf, or the first file in a zip, unpacked by
// LookAtBatchZip. Refusals travel as text, an empty one meaning accepted, and the yes or no for a
// zip is taken from that text.
constexpr std::size_t kToolSignatureOffset = 0;
constexpr std::size_t kHeaderSizeOffset = 4;
constexpr std::size_t kListSignatureOffset = 16;
// Byte 56 doubles as the frame flag, so a signature ends before it.
constexpr std::size_t kMaxListSignatureLength = 39;
constexpr std::string_view kZipLocalHeader = "PK\x03\x04";

// Lowest byte first whatever the machine's own order: 39 00 00 00 in hex gives 57. Nothing is
// checked here, so the caller must know that four bytes follow offset.
int32_t Int32At(std::span<const uint8_t> bytes, std::size_t offset) {
  uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(bytes[offset + i]) << (8 * i);
  return static_cast<int32_t>(value);
}

bool IsZipStart(std::span<const uint8_t> bytes) {
  return bytes.size() >= kZipLocalHeader.size() &&
         std::string_view(reinterpret_cast<const char*>(bytes.data()), kZipLocalHeader.size()) == kZipLocalHeader;
}

// The list type a header of tool's names; none when it is no such header.
std::optional<list_type> ListTypeOfHeader(std::span<const uint8_t> header, tool_type tool) {
  // Has to come first: the fixed offsets below are read without further checks.
  if (header.size() < kStoredFileHeaderBytes) return std::nullopt;
  if (Int32At(header, kToolSignatureOffset) != CurrentSignature(tool) ||
      Int32At(header, kHeaderSizeOffset) != static_cast<int32_t>(kStoredFileHeaderBytes))
    return std::nullopt;
  // The characters start at byte 17, after the length byte, so the longest signature, 39, ends at
  // byte 55.
  const std::size_t length = header[kListSignatureOffset];
  if (length == 0 || length > kMaxListSignatureLength) return std::nullopt;
  const std::string signature(reinterpret_cast<const char*>(header.data()) + kListSignatureOffset + 1, length);
  return DiskFileType(signature);
}

// The file's first bytes, at most a header's worth; empty when unreadable.
std::vector<uint8_t> HeaderOf(const std::string& file_name) {
  std::ifstream in(file_name, std::ios::binary);
  if (!in) return {};
  std::vector<uint8_t> header(kStoredFileHeaderBytes);
  in.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()));
  // Cut to what was really read, so that a short file fails the size test instead of being judged
  // on the zeros that filled the buffer.
  header.resize(static_cast<std::size_t>(in.gcount()));
  return header;
}

// What a zip archive is as a batch of tool's lists: why it is none, or the
// list type of its first file and how many files it holds.
struct TBatchZipLook {
  std::string why_not;
  list_type type = list_type::NoList;
  int32_t files = 0;
};

TBatchZipLook LookAtBatchZip(const std::string& file_name, tool_type tool) {
  TZipReader zip;
  if (!zip.Open(file_name)) return {"it cannot be read as a zip archive (" + zip.LastError() + ")"};
  const auto& members = zip.Members();
  const auto is_file = [](const TZipMember& m) { return !m.is_folder; };
  const auto first = std::ranges::find_if(members, is_file);
  if (first == members.end()) return {"it holds no files"};
  const std::string named = "its first file, " + first->name + ",";
  std::vector<uint8_t> header;
  // The index counts folders as well, because it refers to the whole member list: with a folder
  // ahead of a.txt, a.txt is member 1.
  if (!zip.ExtractStart(static_cast<std::size_t>(first - members.begin()), kStoredFileHeaderBytes, header))
    return {named + " cannot be unpacked (" + zip.LastError() + ")"};
  // Only the first file's header is examined, but the count covers every file: a folder and three
  // files give 3.
  if (const std::optional<list_type> type = ListTypeOfHeader(header, tool))
    return {{}, *type, static_cast<int32_t>(std::ranges::count_if(members, is_file))};
  return {named + " " + WhyNoListOfTool(header, tool)};
}

}  // namespace

std::string WhyNoListOfTool(std::span<const uint8_t> header, tool_type tool) {
  if (ListTypeOfHeader(header, tool)) return {};
  // A header that belongs to another tool gets the more helpful answer; the lowest matching slot
  // is the one named.
  for (int other = 0; other < kToolSlots; ++other)
    if (other != static_cast<int>(tool) && ListTypeOfHeader(header, static_cast<tool_type>(other)))
      return "is a file of " + Utf16ToUtf8(Tool_Name(static_cast<tool_type>(other))) + ", not of this tool";
  return "is no saved list of this tool";
}

bool IsStoredFileHeaderForTool(std::span<const uint8_t> header, tool_type tool) {
  return ListTypeOfHeader(header, tool).has_value();
}

bool IsStoredFileForTool(const std::string& file_name, tool_type tool) {
  const std::vector<uint8_t> header = HeaderOf(file_name);
  // A zip is opened again by name, as its list header lies inside a member. An unreadable file
  // gives no bytes and so fails both tests.
  if (IsZipStart(header)) return WhyNotABatchZipForTool(file_name, tool).empty();
  return IsStoredFileHeaderForTool(header, tool);
}

std::string WhyNotABatchZipForTool(const std::string& file_name, tool_type tool) {
  return LookAtBatchZip(file_name, tool).why_not;
}

bool IsABatchZipFileForListType(TQMStored_File_rec& file, tool_type tool) {
  const TBatchZipLook look = LookAtBatchZip(file.filename, tool);
  // On refusal the record keeps its old type and count.
  if (!look.why_not.empty()) return false;
  file.type = look.type;
  file.count = look.files;
  return true;
}

bool IsAQuillmark32BitFile(const std::string& file_name, list_type& type) {
  const std::vector<uint8_t> header = HeaderOf(file_name);
  for (int tool = 0; tool < kToolSlots; ++tool)
    if (const std::optional<list_type> found = ListTypeOfHeader(header, static_cast<tool_type>(tool))) {
      // Set only on a match; otherwise the caller's value stays as it was.
      type = *found;
      return true;
    }
  return false;
}

}  // namespace qm::platform
