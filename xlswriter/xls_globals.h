// The workbook globals substream: the records in front of the sheets that
// hold what all sheets share (window, fonts, number formats, cell formats,
// styles, palette, the sheet list, the link table and names, the shared
// strings), in the order readers expect.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm::xlswriter {

class TBiffRecordWriter;
class TSharedStringTable;
class TWorkbook;

struct TGlobalsOptions {
  // A workbook read from a file brings its own built-in cell formats.
  bool DataFromFile = false;
  // The FILEPASS body of an encrypted save; empty when not encrypted.
  std::string FilePassBody;
  // The drawing group of the pictures and comment boxes; empty for none.
  std::string DrawingGroupData;
};

struct TGlobalsLayout {
  // How many built-in cell formats stand in front of the workbook's own:
  // the XF index of table entry i is DefaultXFCount + i.
  uint16_t DefaultXFCount = 0;
  // Per sheet, the stream offset of its BOUNDSHEET's position field,
  // written as 0 and patched when the sheet is written.
  std::vector<int64_t> SheetsOffsets;
};

TGlobalsLayout WriteGlobals(TWorkbook& AWorkbook, const TSharedStringTable& ASST, const TGlobalsOptions& AOptions,
                            TBiffRecordWriter& ARecords);

// The format records of the globals, in their order (xls_globals_formats).
void WriteFonts(TWorkbook& AWorkbook, TBiffRecordWriter& ARecords);
void WriteFormats(TWorkbook& AWorkbook, TBiffRecordWriter& ARecords);
// Returns the number of built-in cell formats written (21, or 0 with
// ADataFromFile).
uint16_t WriteXFs(TWorkbook& AWorkbook, bool ADataFromFile, TBiffRecordWriter& ARecords);
void WriteStyles(TBiffRecordWriter& ARecords);
void WritePalette(TWorkbook& AWorkbook, TBiffRecordWriter& ARecords);

// BOF, the first record of the globals and of every sheet.
inline constexpr uint16_t kWorkbookGlobalsSubstream = 0x0005;
inline constexpr uint16_t kWorksheetSubstream = 0x0010;
void WriteBOF(TBiffRecordWriter& ARecords, uint16_t ASubstreamType);

// The FONT index in the file of font-table entry ATableIndex: BIFF8 has
// no font 4, so entries from 4 on are one higher.
uint16_t FileFontIndex(int ATableIndex);

}  // namespace qm::xlswriter
