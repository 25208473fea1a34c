// TCheckSignature: the 57-byte header that opens every data file of the
// suite, and the test that a header belongs to a tool and a list type.
//
//   offset  0  int32  tool signature (CurrentSignature of the writing tool)
//   offset  4  int32  header size, 57
//   offset  8  int32  check height
//   offset 12  int32  check width
//   offset 16  41     short string: length byte, 40 character bytes zero-filled
//   offset 56  (1)    the last character byte doubles as the frame flag
//
// List signatures are at most 39 characters, so the frame flag never
// overwrites one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/rt/stream.h"
#include "platform/rt/types.h"

namespace qm::platform {

struct TCheckSignature {
  static constexpr int32_t kSize = 57;
  static constexpr std::size_t kSignatureChars = 40;
  // Byte 56 holds this when the saved-data frame's extra block follows.
  static constexpr uint8_t kExtraBlockFlag = 9;

  int32_t tool_signature = 0;
  int32_t header_size = kSize;
  int32_t check_height = 0;
  int32_t check_width = 0;
  // The short string at offset 16: length byte then 40 bytes.
  std::array<uint8_t, 1 + kSignatureChars> list_signature{};

  // The text the length byte announces (at most 40 characters).
  std::string ListSignature() const;
  // Stores text cut to 40 characters, zero-filling the rest.
  void SetListSignature(std::string_view text);

  uint8_t FrameFlag() const { return list_signature[kSignatureChars]; }
  void SetFrameFlag(uint8_t flag) { list_signature[kSignatureChars] = flag; }
};

// Both move exactly 57 bytes or report false; a failed read leaves header
// unchanged.
bool ReadCheckSignature(TStream& s, TCheckSignature& header);
bool WriteCheckSignature(TStream& s, const TCheckSignature& header);

// The list type whose signature the header carries.
std::optional<list_type> DiskFileType(const TCheckSignature& header);

enum class TSignatureAccess : uint8_t { Read, Write };

// Write: fills header for tool and list type (check values 0) and writes it.
// Read: reads header and accepts it only when it carries tool's signature,
// size 57 and the list signature of t.
bool DiskSignatureISOKForToolAndList(TCheckSignature& header, tool_type tool, list_type t,
                                     TSignatureAccess access, TStream& s);

}  // namespace qm::platform
