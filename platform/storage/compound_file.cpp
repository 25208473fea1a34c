// Creating, opening and committing compound files on disk and in memory.
// The file's bytes are laid out or parsed whole (cfb_writer, cfb_reader);
// this file deals with where they live and who may hold them.
#include "platform/storage/compound_file.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/rt/files.h"
#include "platform/storage/cfb_reader.h"
#include "platform/storage/cfb_writer.h"
#include "platform/storage/storage_error.h"

namespace qm::platform {

namespace {

// Opens path and takes an exclusive lock on it without waiting; -1 when the
// file cannot be opened. TStorageError when another holder has the lock.
int OpenLocked(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    throw TStorageError("the file " + path + " is in use");
  }
  return fd;
}

std::vector<uint8_t> ReadWholeFile(int fd, const std::string& path) {
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) throw TStorageError("the file " + path + " cannot be read");
  std::vector<uint8_t> bytes;
  try {
    bytes.resize(static_cast<std::size_t>(info.st_size));
  } catch (const std::bad_alloc&) {
    throw TStorageError("the file " + path + " is too large to read");
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw TStorageError("the file " + path + " cannot be read");
    done += static_cast<std::size_t>(n);
  }
  return bytes;
}

// Fails early, before anything is written, when the new file could never be
// put in place.
void CheckTargetCanBeCreated(const std::string& path) {
  if (path.empty()) throw TStorageError("no file name was given for the compound file");
  const std::filesystem::path target(path);
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  if (!DriveAndFolderExist(folder.string())) throw TStorageError("the folder of " + path + " does not exist");
  if (access(folder.c_str(), W_OK) != 0) throw TStorageError("the folder of " + path + " cannot be written");
  if (DriveAndFolderExist(path)) throw TStorageError(path + " is a folder");
}

}  // namespace

TCompoundFile::TCompoundFile(std::unique_ptr<TStorage> root, std::string path, TLockBytes* lockBytes, int lockedFile)
    : fRoot(std::move(root)), fPath(std::move(path)), fLockBytes(lockBytes), fLockedFile(lockedFile) {}

TCompoundFile::~TCompoundFile() {
  if (fLockedFile >= 0) close(fLockedFile);
}

std::unique_ptr<TCompoundFile> TCompoundFile::CreateOnDisk(const std::string& path) {
  CheckTargetCanBeCreated(path);
  const int locked = OpenLocked(path);  // an existing file stays ours until replaced
  auto root = std::make_unique<TStorage>(std::u16string(kRootEntryName), true);
  return std::unique_ptr<TCompoundFile>(new TCompoundFile(std::move(root), path, nullptr, locked));
}

std::unique_ptr<TCompoundFile> TCompoundFile::CreateInMemory(TLockBytes& bytes) {
  auto root = std::make_unique<TStorage>(std::u16string(kRootEntryName), true);
  return std::unique_ptr<TCompoundFile>(new TCompoundFile(std::move(root), {}, &bytes, -1));
}

std::unique_ptr<TCompoundFile> TCompoundFile::OpenFile(const std::string& path) {
  const int locked = OpenLocked(path);
  if (locked < 0) throw TStorageError("the file " + path + " does not exist or cannot be read");
  try {
    std::unique_ptr<TStorage> root = ParseCompoundFile(ReadWholeFile(locked, path));
    return std::unique_ptr<TCompoundFile>(new TCompoundFile(std::move(root), path, nullptr, locked));
  } catch (const TStorageError& e) {
    close(locked);
    // The parser does not know the file's name; the person reading the
    // message needs it.
    const std::string what = e.what();
    if (what.find(path) != std::string::npos) throw;
    throw TStorageError(path + ": " + what);
  } catch (...) {
    close(locked);
    throw;
  }
}

std::unique_ptr<TCompoundFile> TCompoundFile::OpenInMemory(const TLockBytes& bytes) {
  return std::unique_ptr<TCompoundFile>(new TCompoundFile(ParseCompoundFile(bytes.Bytes()), {}, nullptr, -1));
}

void TCompoundFile::Commit() {
  if (!IsWritable()) return;
  const std::vector<uint8_t> bytes = SerializeCompoundFile(*fRoot);
  if (fLockBytes != nullptr) {
    fLockBytes->SetSize(0);
    fLockBytes->WriteAt(0, bytes.data(), bytes.size());
    return;
  }
  const bool saved = SaveFileAtomically(fPath, [&bytes](TStream& out) { return out.Write(bytes.data(), bytes.size()); });
  if (!saved) throw TStorageError("the file " + fPath + " could not be written");
}

}  // namespace qm::platform
