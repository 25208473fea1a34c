// The messages of the workbook bridge (TGvGridExcelIO), patterns for
// RaiseXls as in the engine's own message table.
#pragma once

#include <string_view>

namespace qm::gridxls::msg {

inline constexpr std::u16string_view NoGridAssigned = u"There is no GvStringGrid assigned to this component";
inline constexpr std::u16string_view CannotTakeImportedCells = u"This grid cannot take imported cells";
inline constexpr std::u16string_view InvalidSheetName = u"Invalid sheet name: \"%s\"";
inline constexpr std::u16string_view InsertIntoSheetUnsupported =
    u"Rows and columns cannot be inserted into the sheet \"%s\" of \"%s\"; export into a cleared sheet instead";

}  // namespace qm::gridxls::msg
