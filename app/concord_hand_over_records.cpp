// Byte forms of the hand-over records; see concord_hand_over_records.h. A
// fixed part is laid out in a byte image at its offsets and moved in one
// piece, so a short read changes no field.
#include "app/concord_hand_over_records.h"

#include <algorithm>

#include "platform/rt/strings.h"

namespace qm::app {

using platform::TStream;

namespace {

// Turns the records of a concordance request into bytes on a stream and back. Fixed-size records
// pass through a zeroed array: a save fills it and hands it over in one Write, while a read
// decodes the fields once the whole image has arrived. Lists are an int32 count followed by their
// elements, and a read builds them in a local vector that is moved into the member at the end.
// Failures travel up as false, and bytes already written or consumed by then stay so. The stream
// carries no tags, so records must be read in the order in which they were written.
template <std::size_t N>
bool ReadImage(TStream& s, std::array<uint8_t, N>& image) {
  return s.Read(image.data(), N);
}

// N comes from the array's type, so the length written cannot drift from the size of the image the
// caller declared.
template <std::size_t N>
bool WriteImage(TStream& s, const std::array<uint8_t, N>& image) {
  return s.Write(image.data(), N);
}

// Reads an int32 count that the stream can hold, each element taking at
// least minimum_bytes.
bool ReadCount(TStream& s, int64_t minimum_bytes, int32_t& n) {
  // The tests run left to right, so a negative count is refused before a caller casts it to
  // size_t. Bounding n by what is left keeps a damaged count from causing a huge allocation: with
  // 20 bytes left and 8 an element, 20 / 8 gives 2, and a count of 3 is refused.
  return platform::ReadInt32(s, n) && n >= 0 && n <= s.Remaining() / minimum_bytes;
}

}  // namespace

// ---- TConcordJumpTo -----------------------------------------------------------

bool TConcordJumpTo::SaveToStream(TStream& s) const {
  std::array<uint8_t, kSize> image{};
  platform::PutInt32At(image.data(), kFileNumberOffset, file_number);
  platform::PutUInt32At(image.data(), kBytePositionOffset, byte_position);
  return WriteImage(s, image);
}

bool TConcordJumpTo::ReadFromStream(TStream& s) {
  std::array<uint8_t, kSize> image{};
  if (!ReadImage(s, image)) return false;
  file_number = platform::GetInt32At(image.data(), kFileNumberOffset);
  byte_position = platform::GetUInt32At(image.data(), kBytePositionOffset);
  return true;
}

// ---- TConcordJumpToList -------------------------------------------------------

platform::TQMLongintList TConcordJumpToList::Filenumbers() const {
  platform::TQMLongintList numbers;
  // An index below 0 means the number is not yet listed, so files 3, 1, 3 give 3, 1.
  for (const TConcordJumpTo& jump : fJumps)
    if (numbers.IndexOF(jump.file_number) < 0) numbers.AddOne(jump.file_number);
  return numbers;
}

bool TConcordJumpToList::SaveToStream(TStream& s) const {
  // Sorting a copy leaves the order that Items() shows unchanged, so a list that is saved and read
  // back may come back in another order.
  std::vector<TConcordJumpTo> ordered = fJumps;
  // The position alone is compared, not the file: (2, 50), (1, 10), (1, 50) is written as (1, 10),
  // (2, 50), (1, 50).
  std::stable_sort(ordered.begin(), ordered.end(), [](const TConcordJumpTo& a, const TConcordJumpTo& b) {
    return a.byte_position < b.byte_position;
  });
  if (!platform::WriteInt32(s, Count())) return false;
  return std::all_of(ordered.begin(), ordered.end(), [&s](const TConcordJumpTo& jump) { return jump.SaveToStream(s); });
}

bool TConcordJumpToList::ReadFromStream(TStream& s) {
  // Cleared before the first read, so that both early returns below leave no old jumps behind.
  fJumps.clear();
  int32_t n = 0;
  if (!ReadCount(s, TConcordJumpTo::kSize, n)) return false;
  std::vector<TConcordJumpTo> jumps(static_cast<std::size_t>(n));
  for (TConcordJumpTo& jump : jumps)
    if (!jump.ReadFromStream(s)) return false;
  // Reached when all n pairs were read; a failure halfway drops the local vector and exposes none
  // of them.
  fJumps = std::move(jumps);
  return true;
}

// ---- TContextWideStringList ---------------------------------------------------

bool TContextWideStringList::SaveToStream(TStream& s) const {
  if (!platform::WriteInt32(s, static_cast<int32_t>(Strings.size()))) return false;
  return std::all_of(Strings.begin(), Strings.end(),
                     [&s](const std::u16string& text) { return platform::WriteAString(s, text); });
}

bool TContextWideStringList::ReadFromStream(TStream& s) {
  Strings.clear();
  int32_t n = 0;
  // Each string has at least its int32 count.
  if (!ReadCount(s, sizeof(int32_t), n)) return false;
  std::vector<std::u16string> strings(static_cast<std::size_t>(n));
  for (std::u16string& text : strings)
    if (!platform::ReadAString(s, text)) return false;
  Strings = std::move(strings);
  return true;
}

// ---- TConcordInclusionsRec ----------------------------------------------------

bool TConcordInclusionsRec::SaveToStream(TStream& s) const {
  std::array<uint8_t, kSize> image{};
  // The spares are written back as they were read, so bytes this code gives no meaning survive a
  // load and a save.
  std::copy(spares.begin(), spares.end(), image.begin());
  platform::PutInt32At(image.data(), kVersionNumberOffset, version_number);
  platform::PutByteAt(image.data(), kFreeStatsOffset, free_stats ? 1 : 0);
  platform::PutByteAt(image.data(), kIncludeContextWordsOffset, include_context_words ? 1 : 0);
  platform::PutByteAt(image.data(), kIncludeStatsOffset, include_stats ? 1 : 0);
  platform::PutByteAt(image.data(), kIncludeJumpsOffset, include_jumps ? 1 : 0);
  return WriteImage(s, image);
}

bool TConcordInclusionsRec::ReadFromStream(TStream& s) {
  std::array<uint8_t, kSize> image{};
  if (!ReadImage(s, image)) return false;
  std::copy_n(image.begin(), kSparesSize, spares.begin());
  version_number = platform::GetInt32At(image.data(), kVersionNumberOffset);
  // A non-zero byte counts as true while a save writes 1, so a flag read as 255 goes back out as
  // 1.
  free_stats = platform::GetByteAt(image.data(), kFreeStatsOffset) != 0;
  include_context_words = platform::GetByteAt(image.data(), kIncludeContextWordsOffset) != 0;
  include_stats = platform::GetByteAt(image.data(), kIncludeStatsOffset) != 0;
  include_jumps = platform::GetByteAt(image.data(), kIncludeJumpsOffset) != 0;
  return true;
}

// ---- TConcordInfoRec ----------------------------------------------------------

bool TConcordInfoRec::SaveFixedPart(TStream& s) const {
  std::array<uint8_t, kFixedSize> image{};
  std::copy(spares.begin(), spares.end(), image.begin());
  // Fills bytes 24 to 26, right up to case_sensitive at 27, which puts the first int32 at 28.
  std::copy(spares_b.begin(), spares_b.end(), image.begin() + kSparesBOffset);
  platform::PutByteAt(image.data(), kCaseSensitiveOffset, case_sensitive ? 1 : 0);
  platform::PutInt32At(image.data(), kInstancesToFindOffset, instances_to_find);
  platform::PutInt32At(image.data(), kNTextsToGetOffset, n_texts_to_get);
  return WriteImage(s, image);
}

// Leaves word, context_words and jumplist as they were, so a record that is reused needs them
// replaced separately.
bool TConcordInfoRec::ReadFixedPart(TStream& s) {
  std::array<uint8_t, kFixedSize> image{};
  if (!ReadImage(s, image)) return false;
  std::copy_n(image.begin(), kSparesSize, spares.begin());
  std::copy_n(image.begin() + kSparesBOffset, kSparesBSize, spares_b.begin());
  case_sensitive = platform::GetByteAt(image.data(), kCaseSensitiveOffset) != 0;
  instances_to_find = platform::GetInt32At(image.data(), kInstancesToFindOffset);
  n_texts_to_get = platform::GetInt32At(image.data(), kNTextsToGetOffset);
  return true;
}

}  // namespace qm::app
