// Field-by-field forms of the buffer records.
#include "textinput/buffer_records.h"

#include <array>

namespace qm::textinput {

namespace {

constexpr std::size_t kFileHandledFlags = 6;
// This is 56 - 8 - 6 = 42 bytes, what the int64 size and the six flags leave. A new flag must
// raise kFileHandledFlags by one, or the record outgrows kSize.
constexpr std::size_t kFileHandledSpare = TFileHandledRec::kSize - 8 - kFileHandledFlags;
// The 52 bytes taken are two flags, 2 zeros, an int32, 4 zeros, eight int32 counts (32) and an
// int64, so 28 are left.
constexpr std::size_t kDetailsSpare = TBufferDetailsRec::kSize - 52;

// Gives false without writing when n is over 64, the size of the local block; the longest run
// asked for here is 42.
bool WriteZeros(platform::TStream& s, std::size_t n) {
  const std::array<uint8_t, 64> zeros{};
  return n <= zeros.size() && s.Write(zeros.data(), n);
}

// Reads the padding and drops it, so a value other than zero there does not fail the record.
bool Skip(platform::TStream& s, std::size_t n) {
  std::array<uint8_t, 64> ignored{};
  return n <= ignored.size() && s.Read(ignored.data(), n);
}

}  // namespace

bool WriteFileHandledRec(platform::TStream& s, const TFileHandledRec& rec) {
  return platform::WriteInt64(s, rec.file_size) && platform::WriteBool(s, rec.html) &&
         platform::WriteBool(s, rec.zip_member) && platform::WriteBool(s, rec.utf16) &&
         platform::WriteBool(s, rec.rejected) && platform::WriteBool(s, rec.converted) &&
         platform::WriteBool(s, rec.utf8_signature) && WriteZeros(s, kFileHandledSpare);
}

bool ReadFileHandledRec(platform::TStream& s, TFileHandledRec& rec) {
  // Filled in place of rec, so a short read halfway leaves the caller's record as it was.
  TFileHandledRec read;
  if (!platform::ReadInt64(s, read.file_size) || !platform::ReadBool(s, read.html) ||
      !platform::ReadBool(s, read.zip_member) || !platform::ReadBool(s, read.utf16) ||
      !platform::ReadBool(s, read.rejected) || !platform::ReadBool(s, read.converted) ||
      !platform::ReadBool(s, read.utf8_signature) || !Skip(s, kFileHandledSpare))
    return false;
  rec = read;
  return true;
}

bool WriteBufferDetailsRec(platform::TStream& s, const TBufferDetailsRec& rec) {
  if (!platform::WriteBool(s, rec.HasMediaTags) || !platform::WriteBool(s, rec.HasSectionTags) ||
      !WriteZeros(s, 2) || !platform::WriteInt32(s, rec.ValidBufferCharacters) || !WriteZeros(s, 4))
    return false;
  // The array's length decides how many int32s are stored: another length would move ChunkEndsAt
  // and make the 52 in kDetailsSpare wrong.
  for (int32_t count : rec.ArrayOfTextMarkersFound)
    if (!platform::WriteInt32(s, count)) return false;
  return platform::WriteInt64(s, rec.ChunkEndsAt) && WriteZeros(s, kDetailsSpare);
}

bool ReadBufferDetailsRec(platform::TStream& s, TBufferDetailsRec& rec) {
  TBufferDetailsRec read;
  if (!platform::ReadBool(s, read.HasMediaTags) || !platform::ReadBool(s, read.HasSectionTags) || !Skip(s, 2) ||
      !platform::ReadInt32(s, read.ValidBufferCharacters) || !Skip(s, 4))
    return false;
  for (int32_t& count : read.ArrayOfTextMarkersFound)
    if (!platform::ReadInt32(s, count)) return false;
  if (!platform::ReadInt64(s, read.ChunkEndsAt) || !Skip(s, kDetailsSpare)) return false;
  rec = read;
  return true;
}

}  // namespace qm::textinput
