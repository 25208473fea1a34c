// TReaderOptions: what a read of a workbook file takes from it. Given with
// every read; the defaults are the facade's.
#pragma once

namespace qm::xlswriter {

struct TReaderOptions {
  // BLANK and MULBLANK records create cells.
  bool ReadEmptyCells = true;
  // ROW records are applied.
  bool ReadRowFormats = true;
  // COLINFO records are applied.
  bool ReadColumnFormats = true;
  // Formulas and shared formulas are kept and decoded.
  bool ReadFormulas = true;
  // A formula that cannot be decoded aborts the read instead of being
  // dropped.
  bool RaiseErrorOnReadUnknownFormula = false;
  // Drawing records are read.
  bool ReadDrawings = true;
};

}  // namespace qm::xlswriter
