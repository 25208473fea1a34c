// What the columns dialog needs of the grid whose layout it edits, so
// that it depends on no grid class: adding and deleting extra columns,
// repainting, and the grid's current column.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "datamodel/grid_heading.h"

namespace qm::views {

enum class TNewColumnType : uint8_t { Computed = 0, SetColumn = 1 };
enum class TDeleteOrKeep : uint8_t { Deleting = 0, Keeping = 1 };

class TColumnsDialogGrid {
public:
  virtual ~TColumnsDialogGrid() = default;
  // A computed column from formula, or a set column added (keeping) or
  // the set column of data column Col_to_delete removed (deleting); true
  // when the list took the change.
  virtual bool HandleComputeNewColumn(TNewColumnType ANewColType, TDeleteOrKeep keeping, int32_t Col_to_delete,
                                      const std::u16string& formula) = 0;
  virtual void Repaint() = 0;
  // The grid's current column, counted as the headings are.
  virtual int32_t ColEx() const = 0;
};

// The grid's owner writes the list's headings as the customised layout of
// its list type; true when they were saved.
using TQMGvStringBooleanFunctionEvent = std::function<bool(TColumnsDialogGrid& Sender)>;
// The grid's owner applies the whole edited heading set to list and grid.
using TQMGvStringGridGridHeadersChangedEvent =
    std::function<void(TColumnsDialogGrid& Sender, const datamodel::TGrid_header_array& new_headers)>;

}  // namespace qm::views
