// A zip member too large to hold whole (a text of gigabytes), read a window
// at a time: the bytes asked for are unpacked as the member goes on and
// those before them let go, so memory holds about one chunk. Asking for
// bytes before the window starts the member again from its beginning. The
// member's checksum is checked when its last byte is unpacked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/zip/zip_reader.h"

namespace qm::textinput {

class TZipMemberWindow {
public:
  // Opens the member through a reader of its own, so that other members
  // read meanwhile on the thread do not disturb it. False, with
  // LastError set, when the archive or the member cannot be read.
  bool Open(const std::string& archive_path, std::size_t index);
  int64_t Size() const { return fSize; }
  // Copies the count bytes from byte from on into out; false, with
  // LastError set, when they lie past the member's end or the member turns
  // out damaged.
  bool Bytes(int64_t from, std::size_t count, uint8_t* out);
  const std::string& LastError() const { return fReader.LastError(); }

private:
  bool Restart();
  // Unpacks until the window reaches end, letting go of the bytes before
  // keep_from.
  bool Pull(int64_t keep_from, int64_t end);
  void LetGoBefore(int64_t keep_from);

  platform::TZipReader fReader;
  std::size_t fIndex = 0;
  int64_t fSize = 0;
  std::vector<uint8_t> fWindow;
  int64_t fWindowStart = 0;  // the member's byte at fWindow[0]
};

}  // namespace qm::textinput
