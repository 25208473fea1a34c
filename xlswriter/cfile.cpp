// Creating, opening and copying compound files for the spreadsheet library.
#include "xlswriter/cfile.h"

#include <algorithm>
#include <vector>

#include "platform/rt/utf.h"
#include "platform/storage/storage_error.h"
#include "platform/text/code_pages.h"
#include "xlswriter/cfile_error.h"

namespace qm::xlswriter {

namespace {

// Opens a compound file on disk or in memory and hangs a root storage object on it. In-memory
// files live in FLockBytes, which can be filled from a stream before opening and copied out to one
// afterwards. Storage errors raised while opening are turned into ECFileError.
constexpr std::size_t kCopyChunk = 100000;

std::string RootName() {
  return platform::ConvertedToAnsiString(platform::kSystemDefaultCodePage, platform::kRootEntryName);
}

}  // namespace

TCFile::TCFile(TCFileCreateMode ACreateMode, const std::u16string& AFileName) : FName(AFileName) {
  const std::string path = platform::Utf16ToUtf8(AFileName);
  try {
    switch (ACreateMode) {
      case TCFileCreateMode::cfCreateNew:
        OpenRoot(platform::TCompoundFile::CreateOnDisk(path));
        break;
      case TCFileCreateMode::cfCreateFromFile:
        OpenRoot(platform::TCompoundFile::OpenFile(path));
        break;
      case TCFileCreateMode::cfCreateNewInMemory:
        FLockBytes = std::make_unique<platform::TLockBytes>();
        OpenRoot(platform::TCompoundFile::CreateInMemory(*FLockBytes));
        break;
      default:
        throw ECFileError(TCFileErrorCode::ECFILE_CREATE_DOCFILE);
    }
  } catch (const platform::TStorageError&) {
    // Only opening an existing file reports the open code; both ways of creating one report the
    // create code.
    throw ECFileError(ACreateMode == TCFileCreateMode::cfCreateFromFile ? TCFileErrorCode::ECFILE_OPEN_DOCFILE
                                                                        : TCFileErrorCode::ECFILE_CREATE_DOCFILE);
  }
}

std::unique_ptr<TCFile> TCFile::CreateFromStream(platform::TStream& AStream) {
  std::unique_ptr<TCFile> file(new TCFile());
  file->FLockBytes = std::make_unique<platform::TLockBytes>();
  // The bytes must be in place before OpenInMemory reads the compound file from them.
  file->ReadLockBytesFromStream(AStream);
  try {
    file->OpenRoot(platform::TCompoundFile::OpenInMemory(*file->FLockBytes));
  } catch (const platform::TStorageError&) {
    throw ECFileError(TCFileErrorCode::ECFILE_CREATE_DOCFILE);
  }
  return file;
}

TCFile::~TCFile() = default;

void TCFile::OpenRoot(std::unique_ptr<platform::TCompoundFile> AFile) {
  FCompoundFile = std::move(AFile);
  FRoot = std::make_unique<TCFileStorage>(RootName());
  // The root gets its compound file before its contents are attached. A writable file hands over
  // its root storage, any other has the root filled from it.
  FRoot->SetCompoundFile(*FCompoundFile);
  if (FCompoundFile->IsWritable()) FRoot->SetStorage(FCompoundFile->Root());
  else FRoot->FillFromIStorage(FCompoundFile->Root());
}

void TCFile::ReadLockBytesFromStream(platform::TStream& AStream) {
  if (!FLockBytes) return;
  // Old contents go first, so a shorter source leaves no tail behind.
  FLockBytes->SetSize(0);
  if (!AStream.Seek(0)) return;
  std::vector<uint8_t> chunk(kCopyChunk);
  for (uint64_t offset = 0;;) {
    // A source of 250,000 bytes is copied as 100,000, 100,000 and 50,000; then nothing remains and
    // the loop ends.
    const auto n = static_cast<std::size_t>(std::min<int64_t>(AStream.Remaining(), kCopyChunk));
    if (n == 0 || !AStream.Read(chunk.data(), n)) break;
    offset += FLockBytes->WriteAt(offset, chunk.data(), n);
  }
}

// Does nothing for a file on disk, which has no lock bytes. The target is written from its current
// position, without a seek.
void TCFile::SaveLockBytesToStream(platform::TStream& AStream) {
  if (!FLockBytes) return;
  // Committed before copying, so that changes still pending in the root reach the lock bytes read
  // below.
  FRoot->Commit();
  std::vector<uint8_t> chunk(kCopyChunk);
  for (uint64_t offset = 0;;) {
    const std::size_t n = FLockBytes->ReadAt(offset, chunk.data(), chunk.size());
    if (n == 0) break;
    if (!AStream.Write(chunk.data(), n)) throw ECFileError(TCFileErrorCode::ECFILE_CREATE_DOCFILE);
    offset += n;
  }
}

}  // namespace qm::xlswriter
