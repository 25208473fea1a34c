// The text side of the link table: reading the reference and name texts of
// formulas (A1, A1:B2, Sheet2!A1, 'My Sheet'!$A$1, Sheet1:Sheet3!A1,
// [Book.xls]Sheet1!A1, defined names, names of other documents and of
// add-in functions) into link parameters, and composing the sheet and name
// texts of the formula decoder back from them.
//
// Reading extends the table with what a text refers to (documents, their
// sheets and names, reference items); a text that is refused leaves the
// table as it was.
#pragma once

#include <cstdint>
#include <string>

#include "xlswriter/xls_link_table.h"

namespace qm::xlswriter {

enum class TXLSLinkType : uint8_t {
  tlUnknown,
  tlLocalRef,        // A1
  tlLocalRect,       // A1:B2
  tl3dRef,           // Sheet1!A1
  tl3dRefMsheet,     // Sheet1:Sheet3!A1
  tl3dRect,          // Sheet1!A1:B2, Sheet1:Sheet3!A1:B2
  tlSheet,           // the sheet text alone, when composing
  tlName,            // a defined name of the workbook
  tlExternalName,    // a name of another document or an add-in function
  tlExternal3dRef,   // [Book.xls]Sheet1!A1
  tlExternal3dRect,  // [Book.xls]Sheet1!A1:B2
};

// What the formula parts exchange with the link table about one reference.
struct TXLSLinkParameters {
  std::u16string LinkText;
  TXLSLinkType LinkType = TXLSLinkType::tlUnknown;
  // The reference item of 3-D references and external names.
  uint16_t ExternSheetIndex = 0;
  // 0-based; a cell has From equal to To.
  uint16_t RowFrom = 0;
  uint16_t RowTo = 0;
  uint8_t ColumnFrom = 0;
  uint8_t ColumnTo = 0;
  // Written with "$".
  bool RowFromIsAbsolute = false;
  bool RowToIsAbsolute = false;
  bool ColumnFromIsAbsolute = false;
  bool ColumnToIsAbsolute = false;
  // 1-based when read by ParseLinkText, 0-based when given to
  // CompileLinkText.
  uint16_t NameIndex = 0;
};

// Reads Link.LinkText and fills the other fields of Link. The readings are
// tried in this order: a cell; a rectangle; sheet and cell; sheet and
// rectangle (on sheets of this workbook); a defined name of this
// workbook; document, sheet and cell; document, sheet and rectangle; a name
// of another document (or, without a document, of the add-in document).
// False when no reading takes the text: a text that ends with its last
// "!" or begins with it, a name with a blank, ":" or "$" outside
// apostrophes (A1 B1, A1:B2:C3), and a cell or rectangle on a sheet this
// workbook does not have (which would otherwise be read as a name of a
// document called like the sheet, and silently link the workbook to a file
// that does not exist).
bool ParseLinkText(TXLSLinkTable& ALinkTable, TXLSLinkParameters& Link);

// Sets Link.LinkText for tlSheet (the sheet part of a 3-D reference,
// without the "!" and the cell), tlName and tlExternalName from
// ExternSheetIndex and the 0-based NameIndex; empty for every other type.
// Throws EXLSError EXLS_INVALIDLINKTABLE for an item, document, sheet or
// name the table does not hold.
void CompileLinkText(const TXLSLinkTable& ALinkTable, TXLSLinkParameters& Link);

}  // namespace qm::xlswriter
