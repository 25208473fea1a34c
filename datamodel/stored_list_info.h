// TStoredListInfo: the header of every list stream (format version, entry
// count, zaps over the list's life, the files it was made from and checked
// against); 20 bytes and three short strings in the stream. Also the run's
// record of the results file last opened or saved.
#pragma once

#include <cstdint>
#include <string>

#include "platform/rt/stream.h"

namespace qm::datamodel {

struct TStoredListInfo {
  // Raised to at least this on every save.
  static constexpr int32_t kMinimumVersion = 21;

  int32_t version_number = 0;           // 0
  int32_t spare_number_stoplisted = 0;  // 4
  bool can_save_deleted = false;        // 8
  bool has_affixes = false;             // 9
  bool spareB2 = false;                 // 10
  bool spareB3 = false;                 // 11
  int32_t entries = 0;                  // 12
  int32_t lifetimezaps = 0;             // 16
  std::u16string info_derives_from_filename;
  std::u16string matchlist_filename;
  std::u16string stoplist_filename;
};

class TStoredListInfoHolder {
public:
  TStoredListInfoHolder() = default;  // a zeroed record
  explicit TStoredListInfoHolder(const TStoredListInfo& d) : data(d) {}

  void Clear() { data = TStoredListInfo{}; }
  // Remembers where it writes, marks that entries carry a deleted byte, then
  // writes the 20 bytes and the three file names.
  bool SaveToStream(platform::TStream& s);
  // The record is zeroed first; false unless all of it was read.
  bool ReadFromStream(platform::TStream& s);
  // Writes the 20 bytes again where they were last written (after fewer
  // entries were written than announced) and returns to where it was.
  bool ResaveEntries(platform::TStream& s) const;
  int32_t VersionNumber() const { return data.version_number; }
  void SetVersionNumber(int32_t v) { data.version_number = v; }

  TStoredListInfo data;
  // Where the 20 bytes were last written, so the entry count can be mended.
  int64_t SavedPosition = 0;
};

// The results file the program last opened or saved, which the main window
// and the tools read and set; one for the whole run, empty at start-up.
struct TQMStored_File_rec {
  std::string full_name;
};
TQMStored_File_rec& StoredFileRec();

}  // namespace qm::datamodel
