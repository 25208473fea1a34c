// The attachment archive on minizip: whole files read into memory (report
// attachments are small) and written as one deflated entry each; entries to
// encipher are deflated and enciphered here and stored raw.
#include "crashreport/report/zip_writer.h"

#include <minizip/zip.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <ctime>
#include <fstream>
#include <random>
#include <vector>

#include "crashreport/report/zip_crypt.h"

namespace qm::crashreport {
namespace {

zipFile Handle(void* handle) { return static_cast<zipFile>(handle); }

// The entry's time fields from the file's local modification time; all
// zero when that is unknown.
zip_fileinfo EntryInfo(const struct stat& status) {
  zip_fileinfo info{};
  std::tm local{};
  if (localtime_r(&status.st_mtime, &local) == nullptr) return info;
  // Both forms of the time are filled in; minizip uses dosDate when it is not zero and otherwise
  // works it out from tmz_date.
  info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
  info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
  info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
  info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
  info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);  // 0-11, as minizip counts
  info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
  // The DOS form starts in 1980; older files are stamped with its first day.
  if (local.tm_year + 1900 < 1980) {
    // Month 1 and day 1, with the year field 0 standing for 1980 and the time left at midnight.
    info.dosDate = (1u << 21) | (1u << 16);
    return info;
  }
  // The year counts from 1980, the month from 1 and the seconds in steps of two: year 2000 is
  // stored as 20, tm_mon 2 as 3 and second 31 as 15.
  info.dosDate = (static_cast<uLong>(local.tm_year + 1900 - 1980) << 25) |
                 (static_cast<uLong>(local.tm_mon + 1) << 21) | (static_cast<uLong>(local.tm_mday) << 16) |
                 (static_cast<uLong>(local.tm_hour) << 11) | (static_cast<uLong>(local.tm_min) << 5) |
                 static_cast<uLong>(local.tm_sec / 2);
  return info;
}

// Exactly size bytes from the start of the file.
bool ReadWhole(const std::string& path, std::size_t size, std::vector<uint8_t>& content) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  content.resize(size);
  // A file that has become shorter since its size was taken makes the read fail; one that has
  // grown gives just its first size bytes.
  return size == 0 || static_cast<bool>(in.read(reinterpret_cast<char*>(content.data()),
                                                static_cast<std::streamsize>(size)));
}

constexpr int kLevel = 9;
constexpr int kMemoryLevel = 8;

bool OpenEntry(zipFile zip, const std::string& name, const zip_fileinfo& info, bool raw, uLong flags) {
  // The negative window size means deflate data without zlib's header and trailer, as zip entries
  // hold it. With raw set, minizip stores the bytes as they come. No password is passed, since
  // enciphering is done before the bytes get here.
  return zipOpenNewFileInZip4(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, kLevel,
                              raw ? 1 : 0, -MAX_WBITS, kMemoryLevel, Z_DEFAULT_STRATEGY, nullptr, 0, 0,
                              flags) == ZIP_OK;
}

bool AddDeflated(zipFile zip, const std::string& name, const zip_fileinfo& info, const std::vector<uint8_t>& content) {
  if (!OpenEntry(zip, name, info, false, 0)) return false;
  const bool written = zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size())) == ZIP_OK;
  // The close comes first in the condition so that the entry is closed even after a failed write.
  return zipCloseFileInZip(zip) == ZIP_OK && written;
}

// Raw deflate of the content, as the entry stores it.
bool Deflate(const std::vector<uint8_t>& content, std::vector<uint8_t>& compressed) {
  z_stream stream{};
  if (deflateInit2(&stream, kLevel, Z_DEFLATED, -MAX_WBITS, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  // deflateBound leaves room for the whole result, so a single call with Z_FINISH must reach
  // Z_STREAM_END; anything else counts as failure.
  compressed.resize(deflateBound(&stream, content.size()));
  stream.next_in = const_cast<Bytef*>(content.data());
  stream.avail_in = static_cast<uInt>(content.size());
  stream.next_out = compressed.data();
  stream.avail_out = static_cast<uInt>(compressed.size());
  const int result = deflate(&stream, Z_FINISH);
  compressed.resize(stream.total_out);
  // Runs before the result is judged, so the stream is released on failure as well.
  deflateEnd(&stream);
  return result == Z_STREAM_END;
}

TZipCryptHead RandomHead() {
  std::random_device random;
  TZipCryptHead head;
  for (uint8_t& byte : head) byte = static_cast<uint8_t>(random());
  return head;
}

// Bit 0 of the entry's flags marks it enciphered.
bool AddEnciphered(zipFile zip, const std::string& name, const zip_fileinfo& info,
                   const std::vector<uint8_t>& content, const std::string& password) {
  // Taken over the plain content, before compression. It supplies the check bytes of the cipher
  // header and the CRC recorded when the entry is closed.
  const auto crc = static_cast<uint32_t>(crc32(crc32(0, nullptr, 0), content.data(), static_cast<uInt>(content.size())));
  std::vector<uint8_t> compressed;
  // Compressing and enciphering come before the entry is opened, so a failed Deflate writes
  // nothing to the archive.
  if (!Deflate(content, compressed)) return false;
  const std::vector<uint8_t> stored = EncipherZipEntry(compressed, password, crc, RandomHead());
  if (!OpenEntry(zip, name, info, true, 1)) return false;
  const bool written = zipWriteInFileInZip(zip, stored.data(), static_cast<unsigned>(stored.size())) == ZIP_OK;
  // In raw mode minizip has seen only enciphered bytes, so it must be told the size and CRC of the
  // plain content.
  return zipCloseFileInZipRaw(zip, content.size(), crc) == ZIP_OK && written;
}

}  // namespace

TZipWriter::TZipWriter(const std::string& FileName, const std::string& Password)
    : FPassword(Password), fArchivePath(FileName) {
  // A symbolic link of that name is removed itself, never followed.
  unlink(FileName.c_str());
  // If the archive cannot be created the handle stays null, and AddFile and Close then return
  // false.
  FZipHandle = zipOpen(FileName.c_str(), APPEND_STATUS_CREATE);
}

// The result of this Close is lost; a caller who needs to know whether the archive was completed
// must call Close itself, after which this call does nothing.
TZipWriter::~TZipWriter() { Close(); }

// A file refused before anything is written, because it is missing, not regular, too large or
// unreadable, leaves the archive usable. A failure while adding the entry marks the whole archive
// damaged, and Close then deletes it.
bool TZipWriter::AddFile(const std::string& FileName, const std::string& ArchiveFileName) {
  if (FZipHandle == nullptr) return false;
  struct stat status {};
  // stat follows symbolic links, so a link to a regular file is accepted, while directories and
  // devices are refused.
  if (stat(FileName.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  // The content's size is later cast to 32-bit counts for zlib and minizip; this limit keeps those
  // casts from cutting it.
  if (static_cast<uint64_t>(status.st_size) > UINT32_MAX - 1) return false;
  std::vector<uint8_t> content;
  if (!ReadWhole(FileName, static_cast<std::size_t>(status.st_size), content)) return false;

  const zip_fileinfo info = EntryInfo(status);
  const bool added = FPassword.empty() ? AddDeflated(Handle(FZipHandle), ArchiveFileName, info, content)
                                       : AddEnciphered(Handle(FZipHandle), ArchiveFileName, info, content, FPassword);
  if (!added) fDamaged = true;
  return added;
}

bool TZipWriter::Close() {
  if (FZipHandle == nullptr) return false;
  const bool closed = zipClose(Handle(FZipHandle), nullptr) == ZIP_OK;
  // Cleared whatever the outcome, so that the handle is not closed twice; a second Close returns
  // false.
  FZipHandle = nullptr;
  if (closed && !fDamaged) return true;
  // An archive that failed to close or holds a failed entry is removed, so no partial file is left
  // under that name.
  unlink(fArchivePath.c_str());
  return false;
}

}  // namespace qm::crashreport
