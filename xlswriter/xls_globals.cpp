// Writing the workbook globals substream.
#include "xlswriter/xls_globals.h"

#include <algorithm>

#include "xlswriter/xls_fmt_bytes.h"
#include "xlswriter/xls_sst.h"
#include "xlswriter/xls_workbook.h"
#include "xlswriter/xls_writer_record.h"

namespace qm::xlswriter {

namespace {

// Writes the globals substream as one run of records through a single TBiffRecordWriter, from BOF
// to EOF. WriteGlobals drives it and fixes the order; the helpers each turn one part of the
// workbook into records and keep no state of their own. Two results can't be recovered from the
// stream later, so they go back to the caller in TGlobalsLayout: the number of built-in cell
// formats, and the places where the sheet positions must be patched. WriteBOF stands outside the
// anonymous namespace because every sheet's substream starts with it too.
constexpr uint16_t kBIFF8Version = 0x0600;
constexpr uint16_t kBuildNumber = 6214;
constexpr uint16_t kBuildYear = 1997;
constexpr uint32_t kFileHistoryFlags = 0x000040C1;
constexpr uint32_t kLowestBIFFVersion = 0x00000106;
constexpr uint16_t kUTF16CodePage = 1200;
constexpr int kFirstVisibleTabLimit = 9;

void WriteEmpty(TBiffRecordWriter& ARecords, uint16_t AId) { ARecords.WriteRecord(AId, {}); }

void WriteTabIds(const TWorkbook& AWorkbook, TBiffRecordWriter& ARecords) {
  std::string body;
  for (int32_t s = 0; s < AWorkbook.Sheets().Count(); ++s) FmtAppendU16(body, static_cast<uint16_t>(s));
  ARecords.WriteRecord(kRecordTABID, body);
}

// A password hash of 0 means no protection: both flags are then written as 0 and no PASSWORD
// record follows.
void WriteWorkbookProtection(const TWorkbook& AWorkbook, TBiffRecordWriter& ARecords) {
  if (AWorkbook.ProtectPasswordHash() != 0) {
    ARecords.WriteWordRecord(kRecordPROTECT, 1);
    ARecords.WriteWordRecord(kRecordWINDOWPROTECT, 0);
    ARecords.WriteWordRecord(kRecordPASSWORD, AWorkbook.ProtectPasswordHash());
  } else {
    ARecords.WriteWordRecord(kRecordWINDOWPROTECT, 0);
    ARecords.WriteWordRecord(kRecordPROTECT, 0);
  }
}

void WriteWindow1(const TWorkbook& AWorkbook, TBiffRecordWriter& ARecords) {
  const TSheets& sheets = AWorkbook.Sheets();
  int32_t activeSheet = -1;
  uint16_t selectedCount = 0;
  for (int32_t s = 0; s < sheets.Count(); ++s) {
    if (!sheets.GetItem(s).Selected()) continue;
    // The first selected sheet becomes the active one; later ones only raise the count.
    if (activeSheet < 0) activeSheet = s;
    ++selectedCount;
  }
  // With no sheet selected the -1 becomes 0, so the cast below gives the first sheet and not
  // 0xFFFF.
  activeSheet = std::max(activeSheet, 0);
  std::string body;
  for (uint16_t windowPlace : {0x0168, 0x000F, 0x2C4C, 0x1A8B}) FmtAppendU16(body, windowPlace);
  FmtAppendU16(body, 0x0038);
  FmtAppendU16(body, static_cast<uint16_t>(activeSheet));
  // The first tab shown in the tab bar. With sheet 9 active the bar still starts at tab 0; with
  // sheet 12 active it starts at 12, so that the active tab is in view.
  FmtAppendU16(body, static_cast<uint16_t>(activeSheet > kFirstVisibleTabLimit ? activeSheet : 0));
  FmtAppendU16(body, selectedCount);
  FmtAppendU16(body, 0x0258);
  ARecords.WriteRecord(kRecordWINDOW1, body);
}

// Returns one offset per sheet, in sheet order, for patching once the position of each sheet's BOF
// is known.
std::vector<int64_t> WriteBoundSheets(const TWorkbook& AWorkbook, TBiffRecordWriter& ARecords) {
  std::vector<int64_t> offsets;
  for (int32_t s = 0; s < AWorkbook.Sheets().Count(); ++s) {
    const TSheet& sheet = AWorkbook.Sheets().GetItem(s);
    // Must be taken before the record is written: the position field is the first thing in the
    // body, right behind the 4-byte record header. With 1000 bytes written so far, the field
    // stands at 1004.
    offsets.push_back(ARecords.BytesWrote() + static_cast<int64_t>(kRecordHeaderSize));
    std::string body;
    FmtAppendU32(body, 0);
    FmtAppendU16(body, sheet.Visible() ? 0 : 1);
    // The length counts UTF-16 characters, not bytes; the 1 after it marks the name as
    // uncompressed UTF-16.
    FmtAppendU8(body, static_cast<uint8_t>(sheet.Name().size()));
    FmtAppendU8(body, 1);
    AppendUTF16LE(body, sheet.Name());
    ARecords.WriteRecord(kRecordBOUNDSHEET, body);
  }
  return offsets;
}

void WriteLinkTable(TWorkbook& AWorkbook, TBiffRecordWriter& ARecords) {
  const TXLSLinkTable& links = AWorkbook.LinkTable();
  for (int d = 0; d < links.DocumentsCount(); ++d) {
    ARecords.WriteRecord(kRecordSUPBOOK, links.GetSupbookData(d));
    // EXTERNNAME records belong to the SUPBOOK they follow. The workbook's own names are left out
    // here and go out as NAME records after EXTERNSHEET.
    if (d == links.LocalDocumentIndex()) continue;
    for (int n = 0; n < links.Document(d).NamesCount(); ++n)
      ARecords.WriteRecord(kRecordEXTERNNAME, links.GetExternalNameData(d, n));
  }
  ARecords.WriteRecord(kRecordEXTERNSHEET, links.GetExternsheetData());
  for (int n = 0; n < links.LocalDocument().NamesCount(); ++n)
    ARecords.WriteRecord(kRecordNAME, links.GetNameData(n));
}

// The drawing group in MSODRAWINGGROUP and as many CONTINUE records as it
// needs.
void WriteDrawingGroup(const std::string& AData, TBiffRecordWriter& ARecords) {
  uint16_t id = kRecordMSODRAWINGGROUP;
  // Empty data writes no record. With a body limit of 8224 bytes, 20000 bytes become pieces of
  // 8224, 8224 and 3552; substr shortens the last one by itself.
  for (size_t done = 0; done < AData.size(); done += kMaxRecordBodySize) {
    ARecords.WriteRecord(id, std::string_view(AData).substr(done, kMaxRecordBodySize));
    id = kRecordCONTINUE;
  }
}

void WriteRecalcId(TBiffRecordWriter& ARecords) {
  std::string body;
  // The body repeats the record's own id before its data.
  FmtAppendU16(body, kRecordRECALCID);
  FmtAppendU16(body, 0);
  FmtAppendU32(body, 0x00016960);
  ARecords.WriteRecord(kRecordRECALCID, body);
}

}  // namespace

void WriteBOF(TBiffRecordWriter& ARecords, uint16_t ASubstreamType) {
  std::string body;
  FmtAppendU16(body, kBIFF8Version);
  FmtAppendU16(body, ASubstreamType);
  FmtAppendU16(body, kBuildNumber);
  FmtAppendU16(body, kBuildYear);
  FmtAppendU32(body, kFileHistoryFlags);
  FmtAppendU32(body, kLowestBIFFVersion);
  ARecords.WriteRecord(kRecordBOF, body);
}

TGlobalsLayout WriteGlobals(TWorkbook& AWorkbook, const TSharedStringTable& ASST, const TGlobalsOptions& AOptions,
                            TBiffRecordWriter& ARecords) {
  TGlobalsLayout layout;
  WriteBOF(ARecords, kWorkbookGlobalsSubstream);
  // Must come directly after BOF, since a reader needs it to decrypt the records that follow.
  if (!AOptions.FilePassBody.empty()) ARecords.WriteRecord(kRecordFILEPASS, AOptions.FilePassBody);
  ARecords.WriteWordRecord(kRecordINTERFACEHDR, kUTF16CodePage);
  ARecords.WriteWordRecord(kRecordMMS, 0);
  WriteEmpty(ARecords, kRecordINTERFACEEND);
  WriteEmpty(ARecords, kRecordEXCEL9FILE);
  ARecords.WriteWordRecord(kRecordDSF, 0);
  WriteTabIds(AWorkbook, ARecords);
  WriteWorkbookProtection(AWorkbook, ARecords);
  WriteWindow1(AWorkbook, ARecords);
  ARecords.WriteWordRecord(kRecordHIDEOBJ, 0);
  ARecords.WriteWordRecord(kRecordDATEMODE, 0);
  WriteFonts(AWorkbook, ARecords);
  WriteFormats(AWorkbook, ARecords);
  // Needed by whoever writes cells: their XF indexes are table positions shifted by this count.
  layout.DefaultXFCount = WriteXFs(AWorkbook, AOptions.DataFromFile, ARecords);
  WriteStyles(ARecords);
  WritePalette(AWorkbook, ARecords);
  layout.SheetsOffsets = WriteBoundSheets(AWorkbook, ARecords);
  std::string country;
  FmtAppendU16(country, 1);
  FmtAppendU16(country, 1);
  ARecords.WriteRecord(kRecordCOUNTRY, country);
  WriteLinkTable(AWorkbook, ARecords);
  WriteDrawingGroup(AOptions.DrawingGroupData, ARecords);
  WriteRecalcId(ARecords);
  ASST.Write(ARecords);
  WriteEmpty(ARecords, kRecordEOF);
  return layout;
}

}  // namespace qm::xlswriter
