// Zip reading through minizip's unzip interface.
#include "platform/zip/zip_reader.h"

#include <algorithm>
#include <array>

#include <minizip/unzip.h>

#include "platform/zip/zip_open_archive.h"

namespace qm::platform {

namespace {

constexpr uLong kDosFolderAttribute = 0x10;
constexpr uLong kEncipheredFlag = 0x1;
constexpr std::size_t kReadChunkBytes = 64 * 1024;
// Reserve no more than this up front: the recorded size may be a lie.
constexpr uint64_t kMaxReserveBytes = 16ULL << 20;

unzFile Unz(void* handle) { return static_cast<unzFile>(handle); }

}  // namespace

TZipReader::~TZipReader() { Close(); }

bool TZipReader::Open(const std::string& archive_path) {
  Close();
  fLastError.clear();
  fHandle = unzOpen64(archive_path.c_str());
  if (fHandle == nullptr) return Fail("not a readable zip archive: " + archive_path);
  if (ReadDirectory()) return true;
  const std::string error = fLastError;
  Close();
  fLastError = error;
  return false;
}

void TZipReader::Close() {
  if (fHandle != nullptr) unzClose(Unz(fHandle));
  fHandle = nullptr;
  fMembers.clear();
  fEntryOffsets.clear();
  fFirstFile.clear();
  fFirstMember.clear();
  fComment.clear();
}

bool TZipReader::ReadDirectory() {
  unz_global_info64 info{};
  if (unzGetGlobalInfo64(Unz(fHandle), &info) != UNZ_OK) return Fail("damaged zip directory");
  if (info.size_comment > 0) {
    // The recorded length is 16 bits, so this buffer stays small.
    std::string comment(info.size_comment + 1, '\0');
    const int copied = unzGetGlobalComment(Unz(fHandle), comment.data(), comment.size());
    if (copied < 0) return Fail("damaged archive comment");
    comment.resize(std::min<std::size_t>(static_cast<std::size_t>(copied), info.size_comment));
    fComment = std::move(comment);
  }
  if (info.number_entry == 0) return true;

  int status = unzGoToFirstFile(Unz(fHandle));
  while (status == UNZ_OK) {
    unz_file_info64 entry{};
    if (unzGetCurrentFileInfo64(Unz(fHandle), &entry, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
      return Fail("damaged member entry");
    std::string name(entry.size_filename, '\0');  // 16-bit length
    if (unzGetCurrentFileInfo64(Unz(fHandle), &entry, name.data(), name.size(), nullptr, 0, nullptr, 0) != UNZ_OK)
      return Fail("damaged member entry");
    TZipMember member;
    member.is_folder = name.ends_with('/') || (entry.external_fa & kDosFolderAttribute) != 0;
    member.name = std::move(name);
    member.uncompressed_size = entry.uncompressed_size;
    member.compressed_size = entry.compressed_size;
    fMembers.push_back(std::move(member));
    fEntryOffsets.push_back(unzGetOffset64(Unz(fHandle)));
    status = unzGoToNextFile(Unz(fHandle));
  }
  if (status != UNZ_END_OF_LIST_OF_FILE) return Fail("damaged zip directory");
  for (std::size_t i = 0; i < fMembers.size(); ++i) {
    fFirstMember.try_emplace(fMembers[i].name, i);
    if (!fMembers[i].is_folder) fFirstFile.try_emplace(fMembers[i].name, i);
  }
  return true;
}

std::optional<std::size_t> TZipReader::FindMember(std::string_view name, bool folders_too) const {
  const auto& index = folders_too ? fFirstMember : fFirstFile;
  const auto found = index.find(name);
  if (found == index.end()) return std::nullopt;
  return found->second;
}

bool TZipReader::OpenMemberData(std::size_t index) {
  if (!IsOpen() || index >= fMembers.size()) return Fail("no such member");
  const TZipMember& member = fMembers[index];
  if (member.is_folder) return Fail(member.name + " is a folder");
  unz_file_info64 entry{};
  if (unzSetOffset64(Unz(fHandle), fEntryOffsets[index]) != UNZ_OK ||
      unzGetCurrentFileInfo64(Unz(fHandle), &entry, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
    return Fail("damaged member entry of " + member.name);
  if ((entry.flag & kEncipheredFlag) != 0) return Fail(member.name + " is enciphered");
  if (unzOpenCurrentFile(Unz(fHandle)) != UNZ_OK) return Fail(member.name + " cannot be unpacked");
  return true;
}

bool TZipReader::ExtractToMemory(std::size_t index, std::vector<uint8_t>& data, uint64_t max_bytes) {
  data.clear();
  if (index < fMembers.size() && fMembers[index].uncompressed_size > max_bytes)
    return Fail(fMembers[index].name + " is too large to read into memory");
  if (!OpenMemberData(index)) return false;
  const TZipMember& member = fMembers[index];

  data.reserve(static_cast<std::size_t>(std::min(member.uncompressed_size, kMaxReserveBytes)));
  std::array<uint8_t, kReadChunkBytes> chunk;
  std::string problem;
  for (;;) {
    const int got = unzReadCurrentFile(Unz(fHandle), chunk.data(), chunk.size());
    if (got < 0) {
      problem = member.name + " is damaged";
      break;
    }
    if (got == 0) break;
    if (data.size() + static_cast<uint64_t>(got) > member.uncompressed_size) {
      problem = member.name + " holds more than its entry records";
      break;
    }
    data.insert(data.end(), chunk.begin(), chunk.begin() + got);
  }
  const int closed = unzCloseCurrentFile(Unz(fHandle));
  if (problem.empty() && closed == UNZ_CRCERROR) problem = member.name + " fails its checksum";
  if (problem.empty() && data.size() != member.uncompressed_size) problem = member.name + " is shorter than its entry records";
  if (problem.empty()) return true;
  data.clear();
  return Fail(problem);
}

bool TZipReader::ExtractStart(std::size_t index, std::size_t count, std::vector<uint8_t>& data) {
  data.clear();
  if (!OpenMemberData(index)) return false;
  data.resize(count);
  std::size_t filled = 0;
  int got = 0;
  while (filled < count) {
    const auto wanted = static_cast<unsigned>(std::min<std::size_t>(count - filled, kReadChunkBytes));
    got = unzReadCurrentFile(Unz(fHandle), data.data() + filled, wanted);
    if (got <= 0) break;
    filled += static_cast<std::size_t>(got);
  }
  unzCloseCurrentFile(Unz(fHandle));  // the checksum covers the whole member, so it says nothing here
  data.resize(filled);
  if (got >= 0) return true;
  data.clear();
  return Fail(fMembers[index].name + " is damaged");
}

bool TZipReader::Fail(std::string message) {
  fLastError = std::move(message);
  return false;
}

bool ZipMemberExists(const std::string& archive_path, std::string_view member_name) {
  const TZipReader* reader = OpenedArchive(archive_path);
  return reader != nullptr && reader->MemberExists(member_name);
}

}  // namespace qm::platform
