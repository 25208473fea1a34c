// The workbook-wide formatting tables every sheet, store and item reaches
// through one shared record: fonts, cell formats, number formats and the
// palette, and the stage of the workbook's life (built by code, being read
// from a file, read from a file), which changes how new cells are made.
//
// The record refers to the workbook's own tables and owns none of them. To
// change an item's format, load its XF (or its XF's font) into the table's
// edit buffer, change one attribute there and save the buffer back: the
// table returns the index of an equal entry, adding one only when the
// format is new.
#pragma once

#include <cstdint>

#include "xlswriter/xls_font.h"
#include "xlswriter/xls_format_str.h"
#include "xlswriter/xls_format_xf.h"
#include "xlswriter/xls_palette.h"

namespace qm::xlswriter {

enum class TXLSProcessingState : uint8_t { psNothing, psReading, psDataFromFile };

struct TCommonWorkbookCellData {
  TVirtualFontTable* FontTable = nullptr;
  TVirtualXFTable* XFTable = nullptr;
  TFormatStrings* FormatStringsTable = nullptr;
  TXLPalette* Palette = nullptr;
  TXLSProcessingState ProcessingState = TXLSProcessingState::psNothing;
};
using PCommonWorkbookCellData = TCommonWorkbookCellData*;

}  // namespace qm::xlswriter
