// TGxXLSFile: the clipboard. The engine reaches no desktop clipboard, so
// copying and pasting through it are refused with a message; the cells of
// a workbook handed over as a stream are pasted with their formats and
// fonts.
#include "gridxls/xf_records.h"
#include "gridxls/xls_file.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

constexpr std::u16string_view NoClipboard = u"The workbook engine cannot use the clipboard; copy the cells from the grid";

// The XF of this workbook equal to Source's XF SourceXF, added when missing.
int32_t MatchingXF(TWorkbookGlobals& Target, TWorkbookGlobals& Source, int32_t SourceXF) {
  TXFRecordList& sourceXFs = Source.XF();
  if (SourceXF < 0 || SourceXF >= sourceXFs.Count()) SourceXF = 0;
  const TXFRecord& sourceXF = *sourceXFs.Items(SourceXF);
  int32_t index = -1;
  if (Target.XF().FindFormat(sourceXF, index)) return index;
  const TGxFormat format = sourceXF.GxFormat(Source.Fonts(), Source.Formats());
  return Target.XF().Add(TXFRecord::CreateFromFormat(format, Target.Fonts(), Target.Formats()));
}

}  // namespace

void TGxXLSFile::CopyToClipboard() { CopyToClipboard(TXlsCellRange{1, 1, MaxCol(), MaxRow()}); }

void TGxXLSFile::CopyToClipboard(const TXlsCellRange&) { RaiseXls(NoClipboard); }

void TGxXLSFile::PasteFromClipboard(int32_t, int32_t) { RaiseXls(NoClipboard); }

void TGxXLSFile::PasteFromXlsClipboardFormat(int32_t Row, int32_t Col, platform::TStream& Stream) {
  if (ActiveWorkSheet() == nullptr) return;
  TGxXLSFile source;
  source.Connect();
  source.LoadFromStream(Stream);
  if (source.SheetCount() < 1 || !source.IsWorksheet(1)) return;
  IsFileModified = true;
  TWorkSheet& from = source.GetTWorkbook().GetWorkSheet(0);
  TWorkbookGlobals& sourceGlobals = source.GetTWorkbook().Globals();
  const TDimensionsRec& dim = from.OriginalDimensions();
  for (uint32_t r = dim.FirstRow; r < dim.LastRow; ++r)
    for (int32_t c = dim.FirstCol; c < dim.LastCol; ++c) {
      TXlsCellValue value;
      TRTFRunList runs;
      from.Cells().CellList().GetValueX2(static_cast<int32_t>(r), c, value, runs);
      value.XF = MatchingXF(Model().Globals(), sourceGlobals, value.XF);
      for (TRTFRun& run : runs) run.FontIndex = static_cast<uint16_t>(AddFont(source.GetFontList(run.FontIndex)));
      ActiveWorkSheet()->Cells().CellList().SetValueX2(Row - 1 + static_cast<int32_t>(r - dim.FirstRow),
                                                       Col - 1 + c - dim.FirstCol, value, runs, Options1904());
    }
}

}  // namespace qm::gridxls
