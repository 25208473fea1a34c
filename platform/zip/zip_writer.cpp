// Zip writing through minizip's zip interface, on a working copy.
#include "platform/zip/zip_writer.h"

#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <vector>

#include <minizip/zip.h>

#include "platform/zip/zip64_end.h"
#include "platform/zip/zip_member.h"
#include "platform/zip/zip_reader.h"

namespace qm::platform {

namespace {

namespace fs = std::filesystem;

// Builds the archive in a working file that two fields keep track of: a non-null fHandle means
// minizip has it open, a non-empty fWorkingPath that there is a file to delete. A member goes
// through BeginMember, writes in pieces and EndMember, whether it comes from memory or from disk.
// A failed add leaves the working file open, and the caller chooses to discard it. Only
// CloseArchive touches the real archive, by a rename as its last step.
constexpr uLong kArchiveAttribute = 0x20;
// Marks names as UTF-8 for unpackers; the bytes are stored as given, without conversion.
constexpr uLong kUtf8NamesFlag = 1u << 11;
constexpr int kMadeOnDos = 0;  // so that external attributes are DOS attributes
constexpr std::size_t kMaxCommentBytes = 0xFFFF;
constexpr uint64_t kZip64Threshold = 0xFFFFFFFFULL;
constexpr std::size_t kCopyChunkBytes = 64 * 1024;

zipFile Zip(void* handle) { return static_cast<zipFile>(handle); }

zip_fileinfo InfoFor(std::time_t modified) {
  std::tm local{};
  localtime_r(&modified, &local);
  zip_fileinfo info{};
  info.tmz_date.tm_sec = local.tm_sec;
  info.tmz_date.tm_min = local.tm_min;
  info.tmz_date.tm_hour = local.tm_hour;
  info.tmz_date.tm_mday = local.tm_mday;
  info.tmz_date.tm_mon = local.tm_mon;
  // The month stays counted from 0, as minizip expects, but the year is made full: March 2024
  // arrives as 2 and 124 and leaves as 2 and 2024.
  info.tmz_date.tm_year = local.tm_year + 1900;
  info.external_fa = kArchiveAttribute;
  return info;
}

bool MatchesMask(const std::string& file_name, std::string_view mask) {
  // To fnmatch "*.*" demands a dot, which would leave out a file named README.
  if (mask == "*.*" || mask == "*") return true;
  return fnmatch(std::string(mask).c_str(), file_name.c_str(), 0) == 0;
}

bool SameFile(const fs::path& a, const std::string& b) {
  std::error_code error;
  // Resolving both paths makes links and relative spellings compare equal; the weak form also
  // takes an archive that does not exist yet.
  return fs::weakly_canonical(a, error) == fs::weakly_canonical(b, error);
}

// A file name that is free beside the archive, made and held open by
// mkstemp so that no one else takes it.
std::string MadeWorkingFile(const std::string& archive_path) {
  // Being in the archive's own folder keeps the later rename within one file system. mkstemp
  // writes the chosen name into this string.
  std::string pattern = archive_path + ".XXXXXX";
  const int fd = mkstemp(pattern.data());
  if (fd < 0) return {};
  close(fd);
  return pattern;
}

// mkstemp makes the file private; the archive gets the mode it had, or the
// mode a new file of this user gets.
void GiveArchiveMode(const std::string& working_path, const std::string& archive_path, bool exists) {
  std::error_code error;
  fs::perms mode;
  if (exists) {
    mode = fs::status(archive_path, error).permissions();
  } else {
    // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives mode
    // 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = static_cast<fs::perms>(0666 & ~mask);
  }
  if (!error) fs::permissions(working_path, mode, error);
}

}  // namespace

// A writer that goes away without CloseArchive leaves the archive unchanged.
TZipWriter::~TZipWriter() { DiscardArchive(); }

bool TZipWriter::OpenArchive(const std::string& archive_path) {
  DiscardArchive();
  fLastError.clear();
  fComment.clear();
  fCommentSet = false;
  fEntryCount = 0;

  std::error_code error;
  const bool exists = fs::exists(archive_path, error);
  if (exists) {
    TZipReader existing;
    // Refuses a file that is no zip before any copy is made, and supplies the starting count.
    if (!existing.Open(archive_path)) return Fail(existing.LastError());
    fEntryCount = existing.EntryCount();
  }
  fWorkingPath = MadeWorkingFile(archive_path);
  if (fWorkingPath.empty()) return Fail("cannot make a working file beside " + archive_path);
  // Overwriting is needed because mkstemp has already created the file.
  if (exists && !fs::copy_file(archive_path, fWorkingPath, fs::copy_options::overwrite_existing, error)) {
    DiscardArchive();
    return Fail("cannot copy " + archive_path + ": " + error.message());
  }
  GiveArchiveMode(fWorkingPath, archive_path, exists);
  // Adding writes new members over the old directory in place, which is why it is done on the
  // copy.
  fHandle = zipOpen64(fWorkingPath.c_str(), exists ? APPEND_STATUS_ADDINZIP : APPEND_STATUS_CREATE);
  if (fHandle == nullptr) {
    DiscardArchive();
    return Fail("cannot open " + archive_path + " for writing");
  }
  fArchivePath = archive_path;
  return true;
}

// Must follow OpenArchive, which clears the comment. The separate flag lets an empty text replace
// an existing comment.
bool TZipWriter::SetComment(std::string comment) {
  if (comment.size() > kMaxCommentBytes) return Fail("archive comment longer than 65,535 bytes");
  fComment = std::move(comment);
  fCommentSet = true;
  return true;
}

bool TZipWriter::BeginMember(const std::string& member_name, std::time_t modified, uint64_t size) {
  if (fHandle == nullptr) return Fail("no archive is open");
  if (!IsSafeMemberName(member_name)) return Fail("unsafe member name: " + member_name);
  const zip_fileinfo info = InfoFor(modified);
  // The zip64 choice is made from the size announced here because the member's header goes out
  // before its data: 4,294,967,295 bytes asks for zip64, one byte less does not. Negative window
  // bits give raw deflate data, as zip requires.
  const int status = zipOpenNewFileInZip4_64(
      Zip(fHandle), member_name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
      Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, kMadeOnDos,
      kUtf8NamesFlag, size >= kZip64Threshold ? 1 : 0);
  return status == ZIP_OK || Fail("cannot add " + member_name);
}

bool TZipWriter::EndMember(const std::string& member_name, uint64_t size) {
  if (zipCloseFileInZip(Zip(fHandle)) != ZIP_OK) return Fail("cannot finish " + member_name);
  // Counted and reported only after minizip has closed the member, so a failed one is neither.
  ++fEntryCount;
  if (OnStoreFile) OnStoreFile(member_name, size);
  return true;
}

bool TZipWriter::AddFromMemory(std::string_view member_name, std::span<const uint8_t> data, std::time_t modified) {
  const std::string name(member_name);
  if (!BeginMember(name, modified, data.size())) return false;
  std::size_t written = 0;
  // 2.5 GiB goes out as 1, 1 and 0.5 GiB; empty data skips the loop and still makes a member.
  while (written < data.size()) {
    // minizip takes at most 32 bits of length per call.
    const std::size_t part = std::min<std::size_t>(data.size() - written, 1u << 30);
    if (zipWriteInFileInZip(Zip(fHandle), data.data() + written, static_cast<unsigned>(part)) != ZIP_OK) {
      zipCloseFileInZip(Zip(fHandle));
      return Fail("cannot write " + name);
    }
    written += part;
  }
  return EndMember(name, data.size());
}

bool TZipWriter::AddFile(const std::string& path, const std::string& member_name) {
  std::error_code error;
  const uint64_t size = fs::file_size(path, error);
  if (error) return Fail("cannot read " + path);
  struct stat status {};
  const std::time_t modified = ::stat(path.c_str(), &status) == 0 ? status.st_mtime : std::time(nullptr);
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail("cannot open " + path);
  if (!BeginMember(member_name, modified, size)) return false;
  std::array<char, kCopyChunkBytes> chunk;
  uint64_t copied = 0;
  // The last read usually ends short and sets the stream's fail state, yet its bytes still count:
  // 100,000 bytes go as 65,536 and 34,464.
  while (in) {
    in.read(chunk.data(), chunk.size());
    const auto got = static_cast<unsigned>(in.gcount());
    if (got == 0) break;
    if (zipWriteInFileInZip(Zip(fHandle), chunk.data(), got) != ZIP_OK) {
      zipCloseFileInZip(Zip(fHandle));
      return Fail("cannot write " + member_name);
    }
    copied += got;
  }
  // Reaching the end of the file is normal; only bad() tells of a read error.
  if (in.bad()) {
    zipCloseFileInZip(Zip(fHandle));
    return Fail("cannot read " + path);
  }
  return EndMember(member_name, copied);
}

bool TZipWriter::AddFiles(std::string_view mask, bool recurse) {
  if (fHandle == nullptr) return Fail("no archive is open");
  std::error_code error;
  const fs::path base(fBaseDir);
  if (!fs::is_directory(base, error)) return Fail("no base folder " + fBaseDir);

  // The list is completed before anything is added, then sorted, since folders are listed in no
  // fixed order.
  std::vector<fs::path> files;
  auto consider = [&](const fs::directory_entry& entry) {
    if (entry.is_regular_file(error) && MatchesMask(entry.path().filename().string(), mask) &&
        !SameFile(entry.path(), fArchivePath) && !SameFile(entry.path(), fWorkingPath))
      files.push_back(entry.path());
  };
  if (recurse) {
    for (auto it = fs::recursive_directory_iterator(base, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
      consider(*it);
  } else {
    for (auto it = fs::directory_iterator(base, error); !error && it != fs::directory_iterator(); it.increment(error))
      consider(*it);
  }
  if (error) return Fail("cannot list " + fBaseDir + ": " + error.message());

  std::sort(files.begin(), files.end());
  // With base /data, the file /data/a/b.txt becomes a/b.txt. The first failure ends the run,
  // leaving earlier files in the working copy.
  for (const fs::path& file : files)
    if (!AddFile(file.string(), file.lexically_relative(base).generic_string())) return false;
  return true;
}

bool TZipWriter::CloseArchive() {
  if (fHandle == nullptr) return Fail("no archive is open");
  const int closed = zipClose(Zip(fHandle), fCommentSet ? fComment.c_str() : nullptr);
  // zipClose gives up the handle even when it fails, so DiscardArchive below must not close it
  // again.
  fHandle = nullptr;
  std::error_code error;
  std::string zip64_error;
  // Runs on the closed file, and before the rename, so that the archive is complete when it takes
  // its place.
  const bool ended = closed == ZIP_OK && AddMissingZip64End(fWorkingPath, zip64_error);
  if (ended) fs::rename(fWorkingPath, fArchivePath, error);
  if (!ended || error) {
    DiscardArchive();
    return Fail("cannot finish " + fArchivePath + (zip64_error.empty() ? "" : ": " + zip64_error));
  }
  fWorkingPath.clear();
  return true;
}

// Does nothing when nothing is open, so it can be called at any time. The result of zipClose is
// dropped because the file is deleted next.
void TZipWriter::DiscardArchive() {
  if (fHandle != nullptr) zipClose(Zip(fHandle), nullptr);
  fHandle = nullptr;
  if (!fWorkingPath.empty()) {
    std::error_code ignored;
    fs::remove(fWorkingPath, ignored);
  }
  fWorkingPath.clear();
}

bool TZipWriter::Fail(std::string message) {
  fLastError = std::move(message);
  return false;
}

}  // namespace qm::platform
