// The formula printer: a BIFF8 parsed formula (reverse-Polish tokens) turned
// into the text a user reads, such as "=SUM(A1:B2)*2". It only reads.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "gridxls/formula_context.h"

namespace qm::gridxls {

// Token offsets inside the records that hold formulas; the token length in
// bytes lies in the two bytes before.
inline constexpr int32_t FormulaRecordTokenOffset = 22;
inline constexpr int32_t ArrayRecordTokenOffset = 14;

// "=" and the printed expression; an array formula (PtgExp) or a data table
// (PtgTbl) gives its braced form "{=...}". The tokens start at
// FirstTokenOffset of Data; their extra data (array constants, memory-area
// range lists) follows them. Context may be null while the formula needs
// none of it. A malformed token array raises the engine's exception.
std::u16string FormulaTokensToText(std::span<const uint8_t> Data, int32_t FirstTokenOffset,
                                   const TFormulaContext* Context);

}  // namespace qm::gridxls
