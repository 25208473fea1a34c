// The record forms of data validations: the DV body of one rule, and the
// DVAL body that comes before a sheet's DV records.
//
// A DV body is, little-endian: u32 flags (value type, error style, blanks
// allowed, no drop-down, which messages show, operator); the input title,
// error title, input message and error message, each as a u16 character
// count, an option byte and the characters; two formulas, each a u16 token
// byte count, u16 0 and the tokens, relative to the rule's base cell; a u16
// area count and per area u16 first row, last row, first column, last
// column.
//
// An explicit list is one string token whose items are separated by zero
// characters, as readers of the format split it; in the rule the items are
// separated by the library list separator.
//
// Typical use by the writer:
//   WriteRecord(DVAL, EncodeValidationsHeader(Sheet.CellValidations().Count()));
//   for each rule: WriteRecord(DV, EncodeValidation(Rule, Parser));
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "xlswriter/xls_cell_validation.h"

namespace qm::xlswriter {

class TXLSFormulaParser;
class TPtgParser;

// The DV body of AValidation, its formulas compiled by AParser. Throws
// EXLSError EXLS_BADFORMULA for a formula the compiler refuses, and
// EXLS_BADCELLPROPERTY for a rule whose body would pass the longest record
// body of the format (8,224 bytes): no reader could take it.
std::string EncodeValidation(const TCellValidation& AValidation, TXLSFormulaParser& AParser);

// AValidation := the rule of a DV body, its formulas decoded by AParser for
// sheet ASheetIndex. A formula the decoder cannot read becomes empty text,
// or throws EXLSError EXLS_UNKNOWNFORMULA when RaiseOnUnknownFormula is
// set. A body whose fields pass its end, or that a rule cannot hold,
// throws EXLSError EXLS_BADCELLPROPERTY. AValidation changes only when the
// whole body is read.
void DecodeValidation(std::string_view ABody, TCellValidation& AValidation, TPtgParser& AParser,
                      bool RaiseOnUnknownFormula, uint16_t ASheetIndex);

// The DVAL body of a sheet with AValidationCount rules (18 bytes): u16 4,
// u32 0, u32 0, u32 0xFFFFFFFF, u32 the count.
std::string EncodeValidationsHeader(uint32_t AValidationCount);

}  // namespace qm::xlswriter
