// TGxXLSFile: the workbook's colour palette, entries 1..56, and which of
// them the cell formats use.
#include "gridxls/palette_record.h"
#include "gridxls/xls_file.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// The engine colours the used-colour flags cover.
constexpr int32_t UsedColorCount = 57;

int32_t PaletteIndex(uint8_t Index) {
  if (Index < 1 || Index > StandardPaletteCount)
    RaiseXls(msg::PropertyIndexOutOfRange, {Index, std::u16string(u"Palette index"), 1, StandardPaletteCount});
  return Index - 1;
}

}  // namespace

TXlsColor TGxXLSFile::GetColorPalette(uint8_t Index) {
  return Model().Globals().GetColorPalette(PaletteIndex(Index));
}

void TGxXLSFile::SetColorPalette(uint8_t Index, TXlsColor Value) {
  Model().Globals().SetColorPalette(PaletteIndex(Index), Value);
}

BooleanArray TGxXLSFile::GetUsedPaletteColors() {
  TWorkbookGlobals& globals = Model().Globals();
  return globals.XF().GetUsedColors(UsedColorCount, globals.Fonts());
}

}  // namespace qm::gridxls
