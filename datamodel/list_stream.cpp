// Short texts and the sort settings of list streams.
#include "datamodel/list_stream.h"

#include "datamodel/byte_image.h"
#include "platform/rt/strings.h"
#include "platform/text/code_pages.h"

namespace qm::datamodel {

// Texts pass through the system's default code page in both directions. Sort settings are gathered
// in a byte image of fixed size, each field at a fixed offset, and that image is written or read
// in one operation. The writer and the reader use the same offsets, so a change to one has to be
// matched in the other or stored settings will be misread.
bool WriteShortText(platform::TStream& s, const std::u16string& text) {
  return platform::WriteShortString(s, platform::ConvertedToAnsiString(platform::kSystemDefaultCodePage, text));
}

bool ReadShortText(platform::TStream& s, std::u16string& text) {
  std::string bytes;
  // On a failed read the caller's text keeps its old value.
  if (!platform::ReadShortString(s, bytes)) return false;
  text = platform::ConvertedToWideString(platform::kSystemDefaultCodePage, bytes);
  return true;
}

// ---- Sort settings ------------------------------------------------------------

namespace {

using TSortImage = TByteImage<TSortSettings::kSize>;

constexpr std::size_t kFurtherDetailsAt = 48;
constexpr std::size_t kFurtherDetailsSize = 8;
// One byte per level from 96 up to the level count at 99 leaves room for three levels.
constexpr std::size_t kAscendingAt = 96;
constexpr std::size_t kLevelsAt = 99;
constexpr std::size_t kPrivateAt = 100;

}  // namespace

bool WriteSortSettings(platform::TStream& s, const TSortSettings& settings) {
  TSortImage image;
  for (int level = 0; level < kSortLevels; ++level) {
    // Each level's fields are spread over four areas. Level 1 has its item index at 4, its details
    // at 48 + 8 * 1 = 56, its ascending byte at 97 and its private byte at 101.
    image.PutInt32(4 * level, settings.ThreeWaysortItemIndexes[level]);
    const TSortFurtherDetailsRec& d = settings.FurtherDetails[level];
    const std::size_t at = kFurtherDetailsAt + kFurtherDetailsSize * level;
    image.PutByte(at, d.wanted);
    image.PutByte(at + 1, d.case_sensitive);
    image.PutByte(at + 2, d.alloW_case_sensitive_choice);
    image.PutByte(at + 3, d.spare2);
    image.PutInt32(at + 4, d.spare);
    image.PutByte(kAscendingAt + level, settings.ascending_orders[level]);
    image.PutByte(kPrivateAt + level, settings.SortIsPrivate[level]);
  }
  image.PutInt32(12, settings.VersionNumber);
  image.PutByte(16, settings.sparebytes);
  image.PutByte(17, settings.knows_whether_alph_ascending);
  image.PutByte(18, settings.main_sort_is_alphabetical);
  image.PutByte(19, settings.sort_is_alph_ascending);
  image.PutByte(kLevelsAt, settings.SortLevelsAvailable);
  return s.Write(image.bytes.data(), image.bytes.size());
}

bool ReadSortSettings(platform::TStream& s, TSortSettings& settings) {
  TSortImage image;
  if (!s.Read(image.bytes.data(), image.bytes.size())) return false;
  // Checked before the first assignment, so a refused image leaves the settings untouched. A
  // stored value equal to kSortLevels is already too large.
  if (image.GetByte(kLevelsAt) >= kSortLevels) return false;
  for (int level = 0; level < kSortLevels; ++level) {
    settings.ThreeWaysortItemIndexes[level] = image.GetInt32(4 * level);
    TSortFurtherDetailsRec& d = settings.FurtherDetails[level];
    const std::size_t at = kFurtherDetailsAt + kFurtherDetailsSize * level;
    // A nonzero byte of whatever value counts as true for the flags; sparebytes and
    // SortLevelsAvailable take their bytes as numbers instead.
    d.wanted = image.GetByte(at) != 0;
    d.case_sensitive = image.GetByte(at + 1) != 0;
    d.alloW_case_sensitive_choice = image.GetByte(at + 2) != 0;
    d.spare2 = image.GetByte(at + 3) != 0;
    d.spare = image.GetInt32(at + 4);
    settings.ascending_orders[level] = image.GetByte(kAscendingAt + level) != 0;
    settings.SortIsPrivate[level] = image.GetByte(kPrivateAt + level) != 0;
  }
  settings.VersionNumber = image.GetInt32(12);
  settings.sparebytes = image.GetByte(16);
  settings.knows_whether_alph_ascending = image.GetByte(17) != 0;
  settings.main_sort_is_alphabetical = image.GetByte(18) != 0;
  settings.sort_is_alph_ascending = image.GetByte(19) != 0;
  settings.SortLevelsAvailable = image.GetByte(kLevelsAt);
  return true;
}

}  // namespace qm::datamodel
