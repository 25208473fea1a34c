// The fixed records a buffer processor keeps about the text it reads and
// about each chunk, with their cache-file forms (written field by field).
//
// TFileHandledRec (56 bytes): int64 file size @0; bytes @8 HTML, @9 zip
// member, @10 UTF-16, @11 rejected by the selection criteria, @12 converted
// to UTF-16 in memory, @13 UTF-8 signature; the rest zero.
//
// TBufferDetailsRec (80 bytes): HasMediaTags @0, HasSectionTags @1,
// ValidBufferCharacters int32 @4, 4 zero bytes @8 where the section-starts
// list is referred to in memory, eight int32 marker counts @12, int64 byte
// position in the text where the chunk ends @44, the rest zero.
#pragma once

#include <cstdint>

#include "platform/rt/stream.h"
#include "textinput/text_tag_handler.h"

namespace qm::textinput {

struct TFileHandledRec {
  static constexpr std::size_t kSize = 56;

  int64_t file_size = 0;
  bool html = false;
  bool zip_member = false;
  bool utf16 = false;
  bool rejected = false;
  bool converted = false;
  bool utf8_signature = false;

  bool operator==(const TFileHandledRec&) const = default;
};

bool WriteFileHandledRec(platform::TStream& s, const TFileHandledRec& rec);
bool ReadFileHandledRec(platform::TStream& s, TFileHandledRec& rec);

struct TBufferDetailsRec {
  static constexpr std::size_t kSize = 80;

  bool HasMediaTags = false;
  bool HasSectionTags = false;
  int32_t ValidBufferCharacters = 0;
  TTagsFoundArray ArrayOfTextMarkersFound{};
  int64_t ChunkEndsAt = 0;
};

bool WriteBufferDetailsRec(platform::TStream& s, const TBufferDetailsRec& rec);
bool ReadBufferDetailsRec(platform::TStream& s, TBufferDetailsRec& rec);

}  // namespace qm::textinput
