// Unpacking a large zip member a window at a time.
#include "textinput/zip_member_window.h"

#include <algorithm>
#include <cstring>

namespace qm::textinput {

namespace {

// Serves byte ranges of a member that is unpacked only forwards, in pieces of this size. Bytes
// checks the range, goes back through Restart if it begins before the window, and has Pull append
// pieces until the window covers it. fWindowStart plus the window's size is the number of bytes
// unpacked so far, so both must stay in step with the reader.
constexpr std::size_t kUnpackedPieceBytes = 64 * 1024;

}  // namespace

bool TZipMemberWindow::Open(const std::string& archive_path, std::size_t index) {
  if (!fReader.Open(archive_path)) return false;
  if (index >= fReader.Members().size()) return fReader.StartReading(index);  // says there is no such member
  fIndex = index;
  fSize = static_cast<int64_t>(fReader.Members()[index].uncompressed_size);
  return Restart();
}

bool TZipMemberWindow::Restart() {
  fWindow.clear();
  fWindowStart = 0;
  return fReader.StartReading(fIndex);
}

// Clamping means a keep_from past the window empties it but moves fWindowStart only as far as was
// unpacked. With 65536 bytes held from 0 and keep_from 100000, the start becomes 65536; after the
// next piece 34464 more go and it becomes 100000.
void TZipMemberWindow::LetGoBefore(int64_t keep_from) {
  const auto gone = static_cast<std::size_t>(
      std::clamp<int64_t>(keep_from - fWindowStart, 0, static_cast<int64_t>(fWindow.size())));
  fWindow.erase(fWindow.begin(), fWindow.begin() + static_cast<std::ptrdiff_t>(gone));
  fWindowStart += static_cast<int64_t>(gone);
}

bool TZipMemberWindow::Pull(int64_t keep_from, int64_t end) {
  LetGoBefore(keep_from);
  while (fWindowStart + static_cast<int64_t>(fWindow.size()) < end) {
    const std::size_t held = fWindow.size();
    fWindow.resize(held + kUnpackedPieceBytes);
    std::size_t got = 0;
    const bool read = fReader.ReadMore(fWindow.data() + held, kUnpackedPieceBytes, got);
    fWindow.resize(held + got);
    const bool at_end = fWindowStart + static_cast<int64_t>(fWindow.size()) == fSize;
    // The end (or a failure) closes the member, checking its size and sum.
    if (!read || got == 0 || at_end) {
      if (!fReader.FinishReading() || !read) return false;
      // A read that brings nothing before fSize is reached is a failure, even if the member closed
      // without error.
      if (!at_end) return false;
    }
    // Trimming after each piece keeps a long skip forward from piling up in memory.
    LetGoBefore(keep_from);
  }
  return true;
}

bool TZipMemberWindow::Bytes(int64_t from, std::size_t count, uint8_t* out) {
  if (count == 0) return true;
  if (from < 0 || from + static_cast<int64_t>(count) > fSize) return false;
  if (from < fWindowStart && !Restart()) return false;
  if (!Pull(from, from + static_cast<int64_t>(count))) return false;
  std::memcpy(out, fWindow.data() + (from - fWindowStart), count);
  return true;
}

}  // namespace qm::textinput
