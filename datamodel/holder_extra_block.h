// The extra block of a saved data file: 472 bytes that follow the 57-byte
// header when the header's frame flag is set, then three int32 spare counts.
//
//   offset   0  int32       QuillmarkHolderVersion
//   offset   4  52 bytes    spare_Bools
//   offset  56  int32       main_list_count
//   offset  60  25 x int32  spare_integers
//   offset 160  26 x float  spare_singles
//   offset 264  26 x double spare_doubles
//
// Nothing fills the spares; they are carried so the layout stays whole.
#pragma once

#include <array>
#include <cstdint>

#include "platform/rt/stream.h"

namespace qm::datamodel {

struct TQuillmarkHolderExtraStuff {
  static constexpr int32_t kSize = 472;

  int32_t QuillmarkHolderVersion = 0;
  std::array<bool, 52> spare_Bools{};
  int32_t main_list_count = 0;
  std::array<int32_t, 25> spare_integers{};
  std::array<float, 26> spare_singles{};
  std::array<double, 26> spare_doubles{};
};

class TQuillmarkHolderExtraStuffHolder {
public:
  int32_t MainListCount() const { return data.main_list_count; }
  void SetMainListCount(int32_t n) { data.main_list_count = n; }
  int32_t QuillmarkHolderVersion() const { return data.QuillmarkHolderVersion; }
  void SetQuillmarkHolderVersion(int32_t v) { data.QuillmarkHolderVersion = v; }

  // The block, then the three spare counts (always 0: nothing fills the
  // spare lists).
  bool SaveToStream(platform::TStream& Stream) const;
  // True only when the block and the three counts were read whole; the
  // record is replaced only then.
  bool ReadFromStream(platform::TStream& Stream);

  TQuillmarkHolderExtraStuff data;
};

}  // namespace qm::datamodel
