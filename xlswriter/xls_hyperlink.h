// The hyperlink of a cell as the HLINK record carries it: the cell range,
// then the hyperlink object of the Office formats (the standard-link class
// identifier, stream version 2, flags, and a URL or file moniker, or the
// text of a UNC path or of a place in this workbook).
//
// A link of type hltAuto is given the type its text looks like: a place in
// this workbook when it holds "!", a UNC path when it starts with two
// backslashes, a URL when it starts with "http" or holds "@", a file when
// it holds ":" (absolute) or a backslash (relative), else a URL.
//
// Typical use by the writer, per cell with a link:
//   std::string Object = EncodeHyperlink(Cell.Hyperlink(), Cell.HyperlinkType());
//   if (!Object.empty()) WriteRecord(HLINK, range (4 x u16) + Object);
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "xlswriter/xls_cell.h"

namespace qm::xlswriter {

// The bytes before the hyperlink object in an HLINK body: first row, last
// row, first column, last column.
inline constexpr size_t kHyperlinkRangeSize = 8;

// The type a link of AType and text AText is written as: AType itself,
// unless it is hltAuto.
TCellHyperlinkType DetectHyperlinkType(std::u16string_view AText, TCellHyperlinkType AType);

// The hyperlink object of a link; empty for an empty text. Throws EXLSError
// EXLS_INVALIDHLINK for a link whose HLINK record would pass the longest
// record body of the format (8,224 bytes): no reader could take it.
std::string EncodeHyperlink(std::u16string_view AText, TCellHyperlinkType AType);

// Reads a whole HLINK body (range and hyperlink object): the range, the
// link's type and its text. Throws EXLSError EXLS_INVALIDHLINK for a body
// shorter than 32 bytes, a length that passes the body's end, and an
// unknown moniker; the out-parameters then keep their values.
void DecodeHyperlink(std::string_view ARecord, TCellHyperlinkType& AType, uint16_t& ARowFirst,
                     uint16_t& ARowLast, uint16_t& AColFirst, uint16_t& AColLast, std::u16string& AText);

}  // namespace qm::xlswriter
