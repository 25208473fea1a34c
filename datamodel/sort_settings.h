// TSortSettings: the three sort levels of a list (key, direction, compare
// routine and case choice per level) and what the list knows about its
// alphabetical order; 104 bytes in list streams, where the routine slots are
// written as zeros. TWorkBaseSortInfo records a sort for undo.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace qm::datamodel {

class TQMBaseListObject;

// Compares Item with the list's stored base: negative when Item sorts
// before it, 0 when equal, positive after. Callers test only the sign.
using TQMBaseListSortCompare = std::function<int32_t(TQMBaseListObject* Item)>;

inline constexpr int kSortLevels = 3;
using TSortLevel = uint8_t;  // 0..2

struct TSortFurtherDetailsRec {
  bool wanted = false;
  bool case_sensitive = false;
  bool alloW_case_sensitive_choice = false;
  bool spare2 = false;
  int32_t spare = 0;
};

struct TSortSettings {
  static constexpr std::size_t kSize = 104;

  std::array<int32_t, kSortLevels> ThreeWaysortItemIndexes{};  // 0
  int32_t VersionNumber = 0;                                   // 12
  uint8_t sparebytes = 0;                                      // 16
  bool knows_whether_alph_ascending = false;                   // 17
  bool main_sort_is_alphabetical = false;                      // 18
  bool sort_is_alph_ascending = false;                         // 19
  std::array<TQMBaseListSortCompare, kSortLevels> mainsorts;   // 24
  std::array<TSortFurtherDetailsRec, kSortLevels> FurtherDetails{};  // 48
  std::array<TQMBaseListSortCompare, kSortLevels> privatesorts;      // 72
  std::array<bool, kSortLevels> ascending_orders{};            // 96
  TSortLevel SortLevelsAvailable = 0;                          // 99
  std::array<bool, kSortLevels> SortIsPrivate{};               // 100
};

struct TWorkBaseSortInfoRec {
  TSortSettings oldsettings;
  TSortSettings newsettings;
  int32_t start = 0;
  int32_t finish = 0;
};

class TWorkBaseSortInfo {
public:
  explicit TWorkBaseSortInfo(const TWorkBaseSortInfoRec& d) : data(d) {}
  TWorkBaseSortInfoRec data;
};

}  // namespace qm::datamodel
