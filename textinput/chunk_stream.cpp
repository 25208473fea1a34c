// Reading the raw bytes of chunks and windows.
#include "textinput/chunk_stream.h"

#include <algorithm>
#include <cstring>

#include "platform/rt/files.h"
#include "platform/rt/process_memory.h"
#include "platform/zip/zip_open_archive.h"
#include "textinput/chosen_zip_names.h"

namespace qm::textinput {

namespace {

// Gives the bytes of a text from one of three sources: a plain file, a zip member unpacked whole
// into memory, or a large member unpacked as it is read. Open must succeed first, since it picks
// the source and sets the size that LoadChunk and BytesAt clip their requests to. LoadChunk fills
// the one shared buffer and records where the chunk ends, and KeepFirst can move that end back;
// BytesAt returns a separate copy and leaves the loaded chunk alone.
bool HasEncipheredExtension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  std::string extension = name.substr(dot);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == kEncipheredExtension;
}

}  // namespace

int64_t AnalyseFile(const TChosenFileDetailsFullRec& d) {
  const std::string name = ChosenFullFilename(d);
  if (d.zip_member <= 0) return platform::FileSize(name);
  const platform::TZipReader* zip = platform::OpenedArchive(ZipFileFullFileName(name));
  // Member numbers start at 1, so one equal to the entry count is still valid.
  if (zip == nullptr || d.zip_member > zip->EntryCount()) return -1;
  const platform::TZipMember& member = zip->Members()[static_cast<std::size_t>(d.zip_member - 1)];
  return member.is_folder ? -1 : static_cast<int64_t>(member.uncompressed_size);
}

// The start is held by reference: the caller's variable must outlive the stream, and reading a
// window changes it.
TMyMemoryStream::TMyMemoryStream(bool whole_lot, uint32_t& start_reading_from, int32_t spare_buffer_size,
                                 int64_t chunk_bytes)
    : the_lot(whole_lot),
      fStartReadingFrom(start_reading_from),
      fSpareBufferSize(spare_buffer_size),
      fChunkBytes(chunk_bytes) {}

bool TMyMemoryStream::Open(const TChosenFileDetailsFullRec& d) {
  const std::string name = ChosenFullFilename(d);
  if (d.enciphered || HasEncipheredExtension(name)) return false;
  if (d.zip_member > 0) {
    const std::string archive = ZipFileFullFileName(name);
    platform::TZipReader* zip = platform::OpenedArchive(archive);
    if (zip == nullptr || d.zip_member > zip->EntryCount()) return false;
    const auto index = static_cast<std::size_t>(d.zip_member - 1);
    // A member larger than a chunk is unpacked as it is read, whatever its
    // size; a smaller one at once, its checksum checked before a word of it
    // is counted.
    if (!zip->Members()[index].is_folder && zip->Members()[index].uncompressed_size > kChunkBytes) {
      fLargeMember = std::make_unique<TZipMemberWindow>();
      if (!fLargeMember->Open(archive, index)) return false;
      fcomplete_file_size = fLargeMember->Size();
      return true;
    }
    if (!zip->ExtractToMemory(index, fZipMember)) return false;
    fFromZip = true;
    fcomplete_file_size = static_cast<int64_t>(fZipMember.size());
    return true;
  }
  if (!fFile.Open(name, platform::TFileStream::TMode::Read)) return false;
  fcomplete_file_size = fFile.Size();
  return true;
}

bool TMyMemoryStream::ReadAt(int64_t from, int64_t count) {
  const auto size = static_cast<std::size_t>(count);
  // Only a request beyond the capacity allocates; later chunks that fit reuse the block and skip
  // the page writing.
  if (size > fBytes.capacity()) {
    fBytes.reserve(size);
    platform::WritePagesInParts(fBytes.data(), fBytes.capacity(), fNewPageParts);
  }
  fBytes.resize(size);
  // An empty request succeeds without touching the source, so a start past the end causes no seek.
  if (count == 0) return true;
  if (fLargeMember) return fLargeMember->Bytes(from, fBytes.size(), fBytes.data());
  if (fFromZip) {
    std::memcpy(fBytes.data(), fZipMember.data() + from, static_cast<std::size_t>(count));
    return true;
  }
  return fFile.Seek(from) && fFile.Read(fBytes.data(), fBytes.size());
}

std::vector<uint8_t> TMyMemoryStream::BytesAt(int64_t from, std::size_t n) {
  // Keeps the subtraction below positive and the copy from the unpacked member within its bytes.
  if (from < 0 || from >= fcomplete_file_size) return {};
  const auto count = static_cast<std::size_t>(std::min<int64_t>(fcomplete_file_size - from, static_cast<int64_t>(n)));
  std::vector<uint8_t> bytes(count);
  if (fLargeMember) {
    if (!fLargeMember->Bytes(from, count, bytes.data())) bytes.clear();
  } else if (fFromZip) {
    std::memcpy(bytes.data(), fZipMember.data() + from, count);
  } else if (!fFile.Seek(from) || !fFile.Read(bytes.data(), count)) {
    bytes.clear();
  }
  return bytes;
}

int64_t TMyMemoryStream::LoadChunk(int64_t get_chunk_from, int64_t reading) {
  int64_t start = get_chunk_from;
  int64_t count = 0;
  if (the_lot) {
    // With 2097152-byte chunks, a text of 5000000 bytes read from 4194304 gives the remaining
    // 805696. A larger reading raises the limit for this call only.
    count = start < fcomplete_file_size ? std::min(fcomplete_file_size - start, std::max(fChunkBytes, reading)) : 0;
  } else {
    // A requested start of 1000 becomes 768, and the caller sees the lowered value through the
    // reference.
    fStartReadingFrom -= fStartReadingFrom % kWindowAlignment;
    start = fStartReadingFrom;
    // A window holds two bytes fewer than the buffer size; the inner max keeps a size below 2 from
    // giving a negative count.
    count = start < fcomplete_file_size
                ? std::min<int64_t>(fcomplete_file_size - start, std::max(fSpareBufferSize - 2, 0))
                : 0;
  }
  ChunkStart = start;
  // A failed read ends up like a start past the end: no bytes, a result of 0, and a chunk that
  // ends where it began.
  if (!ReadAt(start, count)) {
    fBytes.clear();
    count = 0;
  }
  Last_chunk_ended_at = start + count;
  return count;
}

void TMyMemoryStream::KeepFirst(std::size_t bytes) {
  // The chunk can only be shortened here; a count at or above its size leaves both the bytes and
  // the recorded end as they were.
  if (bytes >= fBytes.size()) return;
  fBytes.resize(bytes);
  Last_chunk_ended_at = ChunkStart + static_cast<int64_t>(bytes);
}

}  // namespace qm::textinput
