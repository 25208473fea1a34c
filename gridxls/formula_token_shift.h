// References inside stored token arrays following the sheet around them:
// rows and columns inserted, deleted or copied, a sheet copied, and a shared
// formula expanded into one of its cells. A reference pushed off the sheet
// or into deleted cells becomes its #REF! form, as a spreadsheet
// application does.
//
// Each entry point works on the tokens Data[First, Last) and changes them
// only when the whole array could be handled: a token it cannot handle
// raises ETokenException with that token and leaves Data as it was.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "gridxls/sheet_info.h"

namespace qm::gridxls {

// RowCount rows inserted at RowPos (negative: deleted from RowPos on),
// likewise ColCount columns at ColPos, on sheet SheetInfo.InsSheet; and the
// copy offsets RowOffset and ColOffset, which move only relative references
// when RelativeOnly is set. A copy passes zero counts and a TSheetInfo whose
// InsSheet and FormulaSheet are both -1.
void ArrangeTokensInsertRowsAndCols(std::span<uint8_t> Data, int32_t First, int32_t Last, bool RelativeOnly,
                                    const TSheetInfo& SheetInfo, int32_t RowPos, int32_t RowCount, int32_t RowOffset,
                                    int32_t ColPos, int32_t ColCount, int32_t ColOffset);

// Sheet SheetInfo.FormulaSheet copied to SheetInfo.InsSheet: 3-D references
// to the copied sheet are pointed at the copy.
void ArrangeTokensSheet(std::span<uint8_t> Data, int32_t First, int32_t Last, const TSheetInfo& SheetInfo);

// The names numbered DeletedNames (1-based, increasing) were deleted:
// references to later names move back by the deleted names before them,
// and a reference to a deleted name becomes #REF!.
void ArrangeTokensDeletedNames(std::span<uint8_t> Data, int32_t First, int32_t Last,
                               const std::vector<int32_t>& DeletedNames);

// A shared formula's relative tokens (PtgRefN, PtgAreaN) made plain
// references for the cell at the 0-based Row and Col.
void ArrangeTokensToCell(std::span<uint8_t> Data, int32_t First, int32_t Last, int32_t Row, int32_t Col);

}  // namespace qm::gridxls
