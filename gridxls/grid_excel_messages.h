// The messages of the workbook bridge (TGvGridExcelIO), patterns for
// RaiseXls as in the engine's own message table.
#pragma once

#include <string_view>

namespace qm::gridxls::msg {

inline constexpr std::u16string_view NoGridAssigned = u"There is no GvStringGrid assigned to this component";
inline constexpr std::u16string_view CannotTakeImportedCells = u"This grid cannot take imported cells";
inline constexpr std::u16string_view InvalidSheetName = u"Invalid sheet name: \"%s\"";
// A picture of a kind no picture class loads.
inline constexpr std::u16string_view NotHandled = u"Not handled";

}  // namespace qm::gridxls::msg
