// TGxXLSFile: the workbook's list of cell formats (XF records), read and
// written as TGxFormat, and values shown by a number format.
#include "gridxls/xls_file.h"

#include "gridxls/xf_records.h"

namespace qm::gridxls {

int32_t TGxXLSFile::FormatListCount() { return Model().Globals().XF().Count(); }

TGxFormat TGxXLSFile::GetFormatList(int32_t Index) {
  TWorkbookGlobals& globals = Model().Globals();
  // An index outside the list reads XF 0, so the -1 that GetCellFormat gives without a worksheet
  // still yields a format.
  if (Index < 0 || Index >= globals.XF().Count()) Index = 0;
  return globals.XF().Items(Index)->GxFormat(globals.Fonts(), globals.Formats());
}

void TGxXLSFile::SetFormatList(int32_t Index, const TGxFormat& Fmt) {
  TWorkbookGlobals& globals = Model().Globals();
  // The same fallback applies to writing: an index outside the list replaces XF 0 and does not
  // extend the list.
  if (Index < 0 || Index >= globals.XF().Count()) Index = 0;
  globals.XF().SetItems(Index, TXFRecord::CreateFromFormat(Fmt, globals.Fonts(), globals.Formats()));
}

// Returns the index of an equal XF when there is one, so adding the same format twice gives the
// same index. The record has to be built first, because FindFormat compares records and not
// TGxFormat values.
int32_t TGxXLSFile::AddFormat(const TGxFormat& Fmt) {
  TWorkbookGlobals& globals = Model().Globals();
  std::unique_ptr<TXFRecord> xf = TXFRecord::CreateFromFormat(Fmt, globals.Fonts(), globals.Formats());
  int32_t index = -1;
  if (globals.XF().FindFormat(*xf, index)) return index;
  // The list takes over the record here, so xf must not be used afterwards.
  return globals.XF().Add(std::move(xf));
}

// Dates are read by the workbook's own date system. The text is returned and the colour comes back
// through Color.
std::u16string TGxXLSFile::FormatValue1904(const TXlsVariant& CellValue, std::u16string_view Format,
                                           TXlsColor& Color) {
  return XlsFormatValue(CellValue, Format, Options1904(), Color).Text;
}

}  // namespace qm::gridxls
