// The context handed to every operation that fixes references while rows,
// columns or sheets move: which sheet is being changed, whose records are
// being fixed, and how sheet references map to sheet indexes. The workbook
// fills it in.
#pragma once

#include <cstdint>
#include <functional>

namespace qm::gridxls {

class TNameRecordList;

// Maps a sheet reference of a formula to a sheet index.
using TGetSheet = std::function<int32_t(uint16_t)>;

struct TSheetInfo {
  int32_t InsSheet = -1;  // negative: none
  int32_t FormulaSheet = -1;
  TGetSheet GetSheet;
  TGetSheet SetSheet;
  TNameRecordList* Names = nullptr;  // not owned
};

}  // namespace qm::gridxls
