// The bridge's file object for one call, and the format a cell shows.
#include "gridxls/grid_bridge_sheet.h"

namespace qm::gridxls {

TConnectedXLSFile::~TConnectedXLSFile() {
  try {
    FFile.CloseFile();
  } catch (const std::exception&) {
  }
  try {
    FFile.Disconnect();
  } catch (const std::exception&) {
  }
}

TGxFormat EffectiveFormat(TExcelFile& File, int32_t Row, int32_t Col) {
  int32_t xf = File.GetCellFormat(Row, Col);
  if (xf < 0) {
    xf = File.GetRowFormat(Row);
    if (xf <= 0) xf = File.GetColumnFormat(Col);
  }
  if (xf < 0) xf = File.DefaultFormatId();
  return File.GetFormatList(xf);
}

}  // namespace qm::gridxls
