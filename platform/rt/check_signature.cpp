// The file header, read and written field by field.
#include "platform/rt/check_signature.h"

#include <algorithm>

#include "platform/rt/tables.h"

namespace qm::platform {

// Moves the fixed header between its struct and a stream, and tests whether it fits a tool and a
// list type. Reading and writing go through a byte array at explicit offsets, so struct padding
// never reaches the file. DiskSignatureISOKForToolAndList builds on both and leaves the stream
// just past the header when the transfer succeeds.
std::string TCheckSignature::ListSignature() const {
  // A length byte above 40, as a damaged file may hold, must not lead past the array.
  const std::size_t length = std::min<std::size_t>(list_signature[0], kSignatureChars);
  return std::string(list_signature.begin() + 1, list_signature.begin() + 1 + static_cast<std::ptrdiff_t>(length));
}

void TCheckSignature::SetListSignature(std::string_view text) {
  const std::size_t length = std::min(text.size(), kSignatureChars);
  // Clearing first removes the tail of a longer earlier text, and also resets the frame flag in
  // the last byte.
  list_signature.fill(0);
  list_signature[0] = static_cast<uint8_t>(length);
  std::copy_n(text.begin(), length, list_signature.begin() + 1);
}

bool ReadCheckSignature(TStream& s, TCheckSignature& header) {
  std::array<uint8_t, TCheckSignature::kSize> bytes{};
  if (!s.Read(bytes.data(), bytes.size())) return false;
  header.tool_signature = GetInt32At(bytes.data(), 0);
  header.header_size = GetInt32At(bytes.data(), 4);
  header.check_height = GetInt32At(bytes.data(), 8);
  header.check_width = GetInt32At(bytes.data(), 12);
  std::copy_n(bytes.begin() + 16, header.list_signature.size(), header.list_signature.begin());
  return true;
}

bool WriteCheckSignature(TStream& s, const TCheckSignature& header) {
  std::array<uint8_t, TCheckSignature::kSize> bytes{};
  PutInt32At(bytes.data(), 0, header.tool_signature);
  PutInt32At(bytes.data(), 4, header.header_size);
  PutInt32At(bytes.data(), 8, header.check_height);
  PutInt32At(bytes.data(), 12, header.check_width);
  std::copy(header.list_signature.begin(), header.list_signature.end(), bytes.begin() + 16);
  return s.Write(bytes.data(), bytes.size());
}

std::optional<list_type> DiskFileType(const TCheckSignature& header) {
  return DiskFileType(header.ListSignature());
}

bool DiskSignatureISOKForToolAndList(TCheckSignature& header, tool_type tool, list_type t,
                                     TSignatureAccess access, TStream& s) {
  if (access == TSignatureAccess::Write) {
    header = TCheckSignature{};
    header.tool_signature = CurrentSignature(tool);
    header.SetListSignature(list_signature32(t));
    return WriteCheckSignature(s, header);
  }
  TCheckSignature read;
  if (!ReadCheckSignature(s, read)) return false;
  // The caller gets the header even when the test below rejects it, and so can see what the file
  // holds.
  header = read;
  // An empty signature is refused because it would match a header whose length byte is 0.
  return read.tool_signature == CurrentSignature(tool) && read.header_size == TCheckSignature::kSize &&
         !list_signature32(t).empty() && read.ListSignature() == list_signature32(t);
}

}  // namespace qm::platform
