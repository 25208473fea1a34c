// The template workbook: a compound file holding a one-sheet BIFF8
// workbook with no cells, from which new workbooks and new sheets are
// made. It is built here from the engine's own record layouts rather than
// carried as a file.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace qm::gridxls {

// The name the template goes by among the application's stored files.
inline constexpr std::u16string_view TemplateWorkbookName = u"GRIDXLSEMPTYSHEET";

// The bytes of the template's compound file. Its root carries a workbook's
// class id; its "Workbook" stream holds the globals (fonts, number formats,
// cell and style formats, styles, one visible worksheet "Sheet1" and an
// empty string table) and the sheet, padded with zeros to 4,096 bytes, and
// the two property-set streams of template_property_sets.h are as long.
const std::vector<uint8_t>& TemplateWorkbookBytes();

}  // namespace qm::gridxls
