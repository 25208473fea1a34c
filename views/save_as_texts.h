// The texts the save-as dialog derives from its choices: the rows and
// columns edits, the file filter, the default extension and the caption
// of each export format.
#pragma once

#include <cstdint>
#include <string>

#include "platform/rt/types.h"
#include "platform/window/grid_types.h"
#include "views/export_settings.h"

namespace qm::views {

// Row numbers as the rows edit shows them: 0 the heading row, 1 ..
// extra_headers the header lines, then the list up to all_rows - 1.
std::u16string RowsEditText(bool selection_only, bool with_headings, int32_t extra_headers, int32_t all_rows,
                            const platform::TGridRect& selection);

// Column numbers as the columns edit shows them: 1 the row-number column,
// c + 1 the grid's column c. A tool that has no row-number column of its
// own (every_column_counts) lists from 1 even without numbers.
std::u16string ColumnsEditText(bool selection_only, bool with_numbers, int32_t all_columns,
                               const platform::TGridRect& selection, bool every_column_counts);

// The file filter: text, XML, workbook, RTF, the list's own files, all.
std::u16string SaveAsFilter(platform::list_type t);

// The extension, with its dot, of an export in that format; "" for any file.
std::string DefaultExtFromSaveASFormat(save_as_format_type format, platform::list_type t);

// The dialog's caption for the format; current for "any file".
std::u16string SaveAsCaption(save_as_format_type format, platform::list_type t, const std::u16string& current);

}  // namespace qm::views
