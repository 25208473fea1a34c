// Reading a zip archive: its members, its comment, and one member at a time
// into memory. Sizes are checked before anything is allocated, and a member
// whose data does not match its recorded size or checksum is refused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/zip/zip_member.h"

namespace qm::platform {

// The largest member read into memory unless the caller asks for less.
inline constexpr uint64_t kDefaultMaxMemberBytes = 1ULL << 30;

class TZipReader {
 public:
  TZipReader() = default;
  TZipReader(const TZipReader&) = delete;
  TZipReader& operator=(const TZipReader&) = delete;
  ~TZipReader();

  // False, with LastError set, when the file is missing or is no readable
  // zip archive. Closes whatever was open before.
  bool Open(const std::string& archive_path);
  void Close();
  bool IsOpen() const { return fHandle != nullptr; }

  int32_t EntryCount() const { return static_cast<int32_t>(fMembers.size()); }
  const std::vector<TZipMember>& Members() const { return fMembers; }
  const std::string& Comment() const { return fComment; }

  // The index of the first member of that exact name; folders only when
  // asked for. Looked up by name, not by walking the members.
  std::optional<std::size_t> FindMember(std::string_view name, bool folders_too = false) const;
  // A member that is a file, not a folder.
  bool MemberExists(std::string_view name) const { return FindMember(name).has_value(); }

  // The member's bytes. False, with LastError set and data left empty, when
  // the index is out of range, the member is a folder, enciphered, larger
  // than max_bytes, damaged, or not the size its entry records.
  bool ExtractToMemory(std::size_t index, std::vector<uint8_t>& data,
                       uint64_t max_bytes = kDefaultMaxMemberBytes);

  // A member read in pieces, for one too large to hold whole: StartReading
  // opens it, ReadMore gives the next bytes (got 0 at its end) and
  // FinishReading closes it, checking that it held the size its entry
  // records and passes its checksum. Each is false, with LastError set,
  // on failure; a member whose data run past its recorded size fails as it
  // does. One member at a time.
  bool StartReading(std::size_t index);
  bool ReadMore(uint8_t* data, std::size_t count, std::size_t& got);
  bool FinishReading();

  // At most the first count bytes of a file member (fewer when it is
  // shorter), for a look at its header without unpacking all of it.
  bool ExtractStart(std::size_t index, std::size_t count, std::vector<uint8_t>& data);

  const std::string& LastError() const { return fLastError; }

 private:
  // Opens the data of a file member for reading; the caller closes it.
  bool OpenMemberData(std::size_t index);
  // Records the message and gives false.
  bool Fail(std::string message);
  bool ReadDirectory();

  void* fHandle = nullptr;  // the minizip reader
  std::vector<TZipMember> fMembers;
  std::vector<uint64_t> fEntryOffsets;  // where each member's entry lies in the directory
  // The first file member and the first member of any kind by name; the
  // names are those of fMembers, which is left alone once read.
  std::unordered_map<std::string_view, std::size_t> fFirstFile;
  std::unordered_map<std::string_view, std::size_t> fFirstMember;
  std::string fComment;
  std::string fLastError;
  // The member StartReading opened, and the bytes read of it so far.
  std::optional<std::size_t> fReading;
  uint64_t fReadSoFar = 0;
  bool fReadFailed = false;
};

// Whether the archive exists and holds a file member of that name.
bool ZipMemberExists(const std::string& archive_path, std::string_view member_name);

}  // namespace qm::platform
