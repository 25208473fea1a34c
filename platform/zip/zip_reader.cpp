// Zip reading through minizip's unzip interface.
#include "platform/zip/zip_reader.h"

#include <algorithm>
#include <array>

#include <minizip/unzip.h>

#include "platform/zip/zip_open_archive.h"

namespace qm::platform {

namespace {

// Reads the directory once on opening into a member list, a parallel list of entry offsets and two
// name indexes, so that later lookups and reads go straight to an entry. The minizip handle has
// one current member, which all reading shares: OpenMemberData moves to it and opens it, ReadMore
// takes pieces and FinishReading closes and checks it. ExtractToMemory runs that sequence whole,
// while ExtractStart has its own loop and skips the final checks.
constexpr uLong kDosFolderAttribute = 0x10;
constexpr uLong kEncipheredFlag = 0x1;
constexpr std::size_t kReadChunkBytes = 64 * 1024;
// Reserve no more than this up front: the recorded size may be a lie.
constexpr uint64_t kMaxReserveBytes = 16ULL << 20;

unzFile Unz(void* handle) { return static_cast<unzFile>(handle); }

// A count of 0xFFFF (in the end record, or in a zip64 end record that
// says the same) is a real count, but minizip takes it for a count that
// overflowed 16 bits: it reads entries on past the last, until what
// follows the directory is no entry, and reports that as damage. With
// that many members read, the directory has ended where it says it does
// (or, written by a writer that let the count overflow, later).
bool AllCountedMembersRead(ZPOS64_T counted, std::size_t read) {
  // 65,535 counted with 65,535 or more read is a complete directory; 65,535 counted with only 400
  // read is still damage.
  constexpr ZPOS64_T kCountMinizipReadsOn = 0xFFFF;
  return counted == kCountMinizipReadsOn && read >= kCountMinizipReadsOn;
}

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

// May be called twice or before Open, since a null handle is skipped. LastError is left alone, so
// the reason for a failure outlives the closing.
void TZipReader::Close() {
  if (fHandle != nullptr) unzClose(Unz(fHandle));
  fHandle = nullptr;
  fReading.reset();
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
    // The buffer has one byte more than the comment for the zero minizip puts after it; the resize
    // below takes it off again.
    const int copied = unzGetGlobalComment(Unz(fHandle), comment.data(), comment.size());
    if (copied < 0) return Fail("damaged archive comment");
    comment.resize(std::min<std::size_t>(static_cast<std::size_t>(copied), info.size_comment));
    fComment = std::move(comment);
  }
  // An empty archive is valid, but moving to its first entry would fail and look like damage.
  if (info.number_entry == 0) return true;

  int status = unzGoToFirstFile(Unz(fHandle));
  while (status == UNZ_OK) {
    unz_file_info64 entry{};
    // The first call gives only the name's length; the second fills a buffer of just that size.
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
    // Taken before moving on, so that one index serves both lists.
    fEntryOffsets.push_back(unzGetOffset64(Unz(fHandle)));
    status = unzGoToNextFile(Unz(fHandle));
  }
  if (status != UNZ_END_OF_LIST_OF_FILE && !AllCountedMembersRead(info.number_entry, fMembers.size()))
    return Fail("damaged zip directory");
  for (std::size_t i = 0; i < fMembers.size(); ++i) {
    // The keys point into the names held by fMembers, so they are made only once the list has
    // stopped growing: a reallocation would leave them dangling. try_emplace keeps the earliest of
    // equal names, so for a, b, a the name a gives 0.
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
  // No password is handed to minizip, so the data could not be read as plain bytes.
  if ((entry.flag & kEncipheredFlag) != 0) return Fail(member.name + " is enciphered");
  if (unzOpenCurrentFile(Unz(fHandle)) != UNZ_OK) return Fail(member.name + " cannot be unpacked");
  return true;
}

// The limit is tested against the recorded size, and ReadMore refuses data beyond that size, so
// the two together bound the memory used. An index out of range passes over the test and is
// refused by StartReading.
bool TZipReader::ExtractToMemory(std::size_t index, std::vector<uint8_t>& data, uint64_t max_bytes) {
  data.clear();
  if (index < fMembers.size() && fMembers[index].uncompressed_size > max_bytes)
    return Fail(fMembers[index].name + " is too large to read into memory");
  if (!StartReading(index)) return false;
  data.reserve(static_cast<std::size_t>(std::min(fMembers[index].uncompressed_size, kMaxReserveBytes)));
  std::array<uint8_t, kReadChunkBytes> chunk;
  std::size_t got = 0;
  bool read = true;
  while ((read = ReadMore(chunk.data(), chunk.size(), got)) && got > 0)
    data.insert(data.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
  // FinishReading stands first so that the member is closed even when a read failed.
  if (FinishReading() && read) return true;
  data.clear();
  return false;
}

bool TZipReader::StartReading(std::size_t index) {
  // A read left unfinished is closed and its result dropped, as only one member can be open.
  if (fReading) FinishReading();
  if (!OpenMemberData(index)) return false;
  fReading = index;
  fReadSoFar = 0;
  fReadFailed = false;
  return true;
}

bool TZipReader::ReadMore(uint8_t* data, std::size_t count, std::size_t& got) {
  got = 0;
  if (!fReading) return Fail("no member is being read");
  const TZipMember& member = fMembers[*fReading];
  const auto wanted = static_cast<unsigned>(std::min<std::size_t>(count, kReadChunkBytes));
  const int read = unzReadCurrentFile(Unz(fHandle), data, wanted);
  // With 10 bytes recorded, pieces of 8 and 4 would make 12 and fail; got then stays 0, so the
  // excess is not handed on.
  fReadFailed = read < 0 || fReadSoFar + static_cast<uint64_t>(std::max(read, 0)) > member.uncompressed_size;
  if (read < 0) return Fail(member.name + " is damaged");
  if (fReadFailed) return Fail(member.name + " holds more than its entry records");
  got = static_cast<std::size_t>(read);
  fReadSoFar += got;
  return true;
}

bool TZipReader::FinishReading() {
  if (!fReading) return Fail("no member is being read");
  const TZipMember& member = fMembers[*fReading];
  fReading.reset();
  const int closed = unzCloseCurrentFile(Unz(fHandle));
  // A failure met while reading stands: what follows is its consequence.
  if (fReadFailed) return false;
  if (closed == UNZ_CRCERROR) return Fail(member.name + " fails its checksum");
  // minizip compares the checksum only once the member is read to its end. A caller that stops
  // early, say after 60 of 100 bytes, therefore gets false here.
  if (fReadSoFar != member.uncompressed_size) return Fail(member.name + " is shorter than its entry records");
  return true;
}

bool TZipReader::ExtractStart(std::size_t index, std::size_t count, std::vector<uint8_t>& data) {
  data.clear();
  // Gives up a read begun by StartReading; minizip closes the member still open when it opens the
  // next.
  fReading.reset();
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
  // Zero means the member ended before count bytes and a positive value that the buffer is full;
  // only a negative one is an error.
  if (got >= 0) return true;
  data.clear();
  return Fail(fMembers[index].name + " is damaged");
}

bool TZipReader::Fail(std::string message) {
  fLastError = std::move(message);
  return false;
}

// Uses the thread's kept reader, so repeated questions about an unchanged archive read its
// directory once. An unreadable archive gives false, just as an absent member does.
bool ZipMemberExists(const std::string& archive_path, std::string_view member_name) {
  const TZipReader* reader = OpenedArchive(archive_path);
  return reader != nullptr && reader->MemberExists(member_name);
}

}  // namespace qm::platform
