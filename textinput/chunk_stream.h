// The raw bytes of one chunk of a text: read from a plain file or from a zip
// member (extracted once into memory, or unpacked as it is read when larger
// than a chunk), either in whole-file mode (chunks of at
// most 2 MB in turn) or in window mode (a small window around a requested
// position, for showing the context of a hit).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/rt/stream.h"
#include "textinput/chosen_text.h"
#include "textinput/zip_member_window.h"

namespace qm::textinput {

inline constexpr int64_t kChunkBytes = 0x200000;
inline constexpr int64_t kWindowAlignment = 256;

class TMyMemoryStream {
public:
  // start_reading_from: the window's requested start, lowered to a multiple
  // of 256 when a window is read; chunk_bytes: the most a chunk holds.
  TMyMemoryStream(bool whole_lot, uint32_t& start_reading_from, int32_t spare_buffer_size,
                  int64_t chunk_bytes = kChunkBytes);

  // Opens the text; false when it cannot be read (missing, damaged member,
  // or enciphered, which this program cannot decipher).
  bool Open(const TChosenFileDetailsFullRec& d);
  int64_t CompleteFileSize() const { return fcomplete_file_size; }

  // Reads the chunk that starts at get_chunk_from (whole-file mode) or the
  // window; gives the bytes read (0 past the end) and sets ChunkStart and
  // Last_chunk_ended_at. In whole-file mode at least `reading` bytes are
  // read where the text has them: a first chunk read with every byte its
  // encoding is told by, then cut back to a chunk (KeepFirst), needs no
  // copy of those bytes of its own.
  int64_t LoadChunk(int64_t get_chunk_from, int64_t reading = 0);
  // Keeps the chunk's first `bytes` bytes: the reading goes on after them.
  void KeepFirst(std::size_t bytes);
  // The buffer, when a chunk grows it, has its new block's pages mapped
  // in one call before they are written, and in `parts` at once
  // (platform::WritePagesInParts) for a long text's first chunk, which
  // every other thread waits for: a page faulted in by its first write
  // costs many times what it costs mapped with the others.
  void WriteNewPagesInParts(std::size_t parts) { fNewPageParts = parts; }

  std::vector<uint8_t>& Bytes() { return fBytes; }
  // At most n bytes of the text from byte from on, whatever chunk is
  // loaded: a window into the middle of a text is decoded as its beginning
  // says, and a chunk's last sentence may end as the next chunk begins.
  std::vector<uint8_t> BytesAt(int64_t from, std::size_t n);
  int64_t ChunkStart = 0;
  int64_t Last_chunk_ended_at = 0;

private:
  bool ReadAt(int64_t from, int64_t count);

  bool the_lot;
  uint32_t& fStartReadingFrom;
  int32_t fSpareBufferSize;
  int64_t fChunkBytes;
  int64_t fcomplete_file_size = 0;
  platform::TFileStream fFile;
  std::vector<uint8_t> fZipMember;
  bool fFromZip = false;
  std::unique_ptr<TZipMemberWindow> fLargeMember;
  std::vector<uint8_t> fBytes;
  std::size_t fNewPageParts = 1;
};

// The on-disk size of a text (a zip member's uncompressed size); -1 when it
// cannot be found.
int64_t AnalyseFile(const TChosenFileDetailsFullRec& d);

}  // namespace qm::textinput
