// The shared header of the index files, and the words they hold in either
// width.
#include "wordlists/index_file_stream.h"

#include <unistd.h>

#include "platform/rt/globals.h"
#include "platform/rt/strings.h"
#include "platform/rt/tables.h"
#include "platform/text/code_pages.h"

namespace qm::wordlists {

using namespace qm::platform;

// Keeps the shared header of the index files and turns words between UTF-16 in memory and the
// width on disk. A stream is opened first; reading or writing the count then leaves the position
// at byte 61, just behind the header. The width has to be set before words are read or written, or
// they pass as 8-bit text in code page 1252.
bool TIndexFileStream::Open(const std::string& filename, TIndexOpenMode Mode) {
  fFile.Close();
  switch (Mode) {
    case TIndexOpenMode::Create: return fFile.Open(filename, TFileStream::TMode::Create);
    case TIndexOpenMode::ReadWriteShared: return fFile.Open(filename, TFileStream::TMode::ReadWrite);
    case TIndexOpenMode::ReadShared: return fFile.Open(filename, TFileStream::TMode::Read);
  }
  return false;
}

void TIndexFileStream::SetUnicode(bool Value, uint32_t codepage) {
  fUnicode = Value;
  fCodePage = codepage;
}

bool TIndexFileStream::WriteNEntries(int32_t total_entries_now) {
  MyYieldProcess();
  TCheckSignature header;
  header.tool_signature = CurrentSignature(kIndexTool);
  header.header_size = TCheckSignature::kSize;
  header.check_height = 0;
  header.check_width = -1;
  header.SetListSignature(list_signature32(list_type::WordListIndex));
  if (!fFile.Seek(0) || !WriteCheckSignature(fFile, header)) return false;
  // Taken over after the write has succeeded, so a failed write leaves the previous header in
  // place.
  check = header;
  return WriteInt32(fFile, total_entries_now);
}

bool TIndexFileStream::CheckSignature() {
  TCheckSignature header;
  if (!fFile.Seek(0) || !ReadCheckSignature(fFile, header)) return false;
  // Both members are filled before the test, so after a refusal they still describe the file that
  // was looked at.
  check = header;
  list = DiskFileType(header);
  return header.tool_signature == CurrentSignature(kIndexTool) &&
         header.header_size == TCheckSignature::kSize && list == list_type::WordListIndex;
}

int32_t TIndexFileStream::ReadNEntries() {
  int32_t n = 0;
  if (!CheckSignature() || !ReadInt32(fFile, n) || n < 0) return -1;
  return n;
}

bool TIndexFileStream::TruncateAt(int64_t size) {
  // The cut goes by file name, past the open stream, so buffered bytes must reach the disk first
  // or a later flush could write them behind the cut.
  if (!fFile.FlushToDisk() || ::truncate(fFile.FileName().c_str(), size) != 0) return false;
  return fFile.Seek(size);
}

bool TIndexFileStream::WriteWordTo(TStream& s, const std::u16string& w) const {
  if (fUnicode) return WriteUnknownLengthPointer(s, w);
  return WriteUnknownLengthPointer(s, ConvertedToAnsiString(fCodePage, w));
}

bool TIndexFileStream::ReadWord(std::u16string& w) {
  std::string w8;
  std::u16string w16;
  if (!ReadUnknownLengthPointer(fFile, fUnicode, w8, w16)) return false;
  // Assigned after a complete read, so w keeps its old value on failure.
  w = fUnicode ? std::move(w16) : ConvertedToWideString(fCodePage, w8);
  return true;
}

bool IsIndexFile(const std::string& filename) {
  TIndexFileStream s;
  return s.Open(filename, TIndexOpenMode::ReadShared) && s.ReadNEntries() >= 0;
}

}  // namespace qm::wordlists
