// TXLSReader: fills the workbook of a facade from an Excel 97-2003 file. It
// opens the compound file, takes its "Workbook" stream, walks the BIFF8
// records one by one and hands each known record to a handler that fills
// the object model, the format tables and the link table; after the last
// record it turns what needed the whole file (defined names, formulas) into
// model objects.
//
// Every count, length and index a record gives is checked before use: a
// damaged file raises an exception and never reads outside its records.
// The workbook then holds what was read up to the fault.
//
// Pictures and comments go to a drawing store while the records are read
// and become the sheets' pictures and comments at the end. A PALETTE
// record replaces the model's colours (the default palette otherwise).
//
// Typical use (the facade's open):
//   TXLSReader Reader(XLSFile);
//   Reader.SetOnProgress(XLSFile.OnProgress());
//   Reader.ReadFromFile(FileName, Password, Options);
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/rt/stream.h"
#include "xlswriter/xls_progress.h"
#include "xlswriter/xls_reader_options.h"
#include "xlswriter/xls_reader_strings.h"

namespace qm::xlswriter {

class TBIFFStream;
class TCFile;
class TCFileStream;
class TMSOData;
class TMSOShapeComment;
class TMSOShapeImage;
class TPtgParser;
class TReaderBody;
class TSheet;
class TWorkbook;
class TXLSFile;
class TXLSLinkTable;

class TXLSReader {
 public:
  explicit TXLSReader(TXLSFile& AXLSFile);
  ~TXLSReader();
  TXLSReader(const TXLSReader&) = delete;
  TXLSReader& operator=(const TXLSReader&) = delete;

  // Clears the facade's workbook and fills it from the file. The password
  // opens an encrypted file; the file format's default password is tried
  // after it. Compound-file faults raise ECFileError; a file without a
  // "Workbook" stream EXLSError EXLS_STREAMNOTFOUND.
  void ReadFromFile(const std::u16string& AFileName, const std::u16string& APassword,
                    const TReaderOptions& AOptions);
  // The same for a stream holding a whole compound file; a null stream
  // reads nothing and leaves the workbook as it was.
  void ReadFromStream(platform::TStream* AStream, const std::u16string& APassword,
                      const TReaderOptions& AOptions);

  // 8 when the file opens as a compound file with a "Workbook" stream, 0
  // otherwise (also when it cannot be opened).
  static int32_t GetFileVersion(const std::u16string& AFileName);
  // Among the first five records: no FILEPASS 0; RC4 encryption 0 when the
  // default password opens it, else 10; any other encryption -1. Faults
  // opening the file propagate; no "Workbook" stream raises
  // EXLS_STREAMNOTFOUND.
  static int32_t GetFileProtectionMethod(const std::u16string& AFileName);

  // Called after each record is fetched with the part of the stream read.
  const TProgressEvent& OnProgress() const { return FOnProgress; }
  void SetOnProgress(TProgressEvent Value) { FOnProgress = std::move(Value); }

 private:
  // A raw formula of the file, kept until the finishing step decodes it.
  struct TRawFormula {
    uint16_t Options = 0;
    std::string Bytes;
  };

  // Reads the open compound file into the cleared workbook, then closes
  // the file, also when the read fails, so that it is free again.
  void ReadAndClose();
  void Read();
  void Close();
  void ResetState();
  void ReadRecords();
  bool FetchRecord();
  void DoProgress();
  void Dispatch();
  void DispatchGlobals(uint16_t AId, TReaderBody& ABody);
  void DispatchSheet(uint16_t AId, TReaderBody& ABody);
  void HandleBOFEOF(bool ABOF);
  TSheet& CurrentSheet();
  TPtgParser& PtgParser();
  // The current record's body followed by those of the CONTINUE records
  // after it; the first other record is left for the next round.
  TContinuedReader ReadContinued();

  // Globals (xls_reader_globals.cpp).
  void ReadFilePass(TReaderBody& ABody);
  void ReadBoundSheet(TReaderBody& ABody);
  void ReadFont(TReaderBody& ABody);
  void ReadFormat(TReaderBody& ABody);
  void ReadXF(TReaderBody& ABody);
  void ReadPalette(TReaderBody& ABody);
  void ReadSST();

  // Cells (xls_reader_cells.cpp).
  void ReadLabelSST(TReaderBody& ABody);
  void ReadLabel(TReaderBody& ABody);
  void ReadRK(TReaderBody& ABody);
  void ReadMulRK(TReaderBody& ABody);
  void ReadNumber(TReaderBody& ABody);
  void ReadBlank(TReaderBody& ABody);
  void ReadMulBlank(TReaderBody& ABody);
  void ReadBoolErr(TReaderBody& ABody);
  void ReadFormula(TReaderBody& ABody);
  void ReadString();
  void ReadSharedFormula(TReaderBody& ABody);
  void SetCellNumber(uint16_t ARow, uint16_t AColumn, uint16_t AXFIndex, double AValue);
  void ApplyXF(uint16_t ARow, uint16_t AColumn, uint16_t AXFIndex);
  void MakeBlankCell(uint16_t ARow, uint16_t AColumn, uint16_t AXFIndex);
  bool IsDateXF(uint16_t AXFIndex);

  // Rows, columns, merged cells, protection, page setup and window
  // (xls_reader_sheet.cpp, xls_reader_page.cpp).
  void DispatchPageAndWindow(uint16_t AId, TReaderBody& ABody);
  void ReadSheetProtection(TReaderBody& ABody);
  void ReadRow(TReaderBody& ABody);
  void ReadColInfo(TReaderBody& ABody);
  void ReadMergedCells(TReaderBody& ABody);
  void ReadSetup(TReaderBody& ABody);
  void ReadWsBool(TReaderBody& ABody);
  void ReadHeaderFooter(TReaderBody& ABody, bool AHeader);
  void ReadPane(TReaderBody& ABody);
  void ReadScl(TReaderBody& ABody);
  void ReadWindow2(TReaderBody& ABody);

  // Pictures and comments (xls_reader_drawings.cpp).
  void ReadDrawingGroup();
  // MSODRAWING, OBJ, TXO, NOTE and the CONTINUE records that go on a
  // drawing record.
  void ReadSheetDrawing(uint16_t AId, TReaderBody& ABody);
  void ApplyDrawings();
  void AddPicture(const TMSOShapeImage& AShape);
  void AddComment(const TMSOShapeComment& AShape);
  TSheet& DrawingSheet(int32_t ASheetIndex);

  // Data validations and hyperlinks (xls_reader_links.cpp).
  void ReadValidation(TReaderBody& ABody);
  void ReadHyperlink(TReaderBody& ABody);

  // After the last record (xls_reader_finish.cpp).
  void Finish();
  void ApplyDefinedNames();
  void DecodeFormulas();

  // What a CONTINUE record right after a drawing record holds.
  enum class TDrawingContinue { dcNone, dcDrawing, dcTextObjectText, dcTextObjectRuns };

  TXLSFile& FXLSFile;
  std::unique_ptr<TCFile> FCFile;
  TWorkbook& FWorkbook;
  TProgressEvent FOnProgress;
  TReaderOptions FOptions;
  // The depth of BOF records not yet closed by their EOF.
  int32_t FBOFEOFCounter = 0;
  bool FGlobalSubstreamRead = false;
  int32_t FCurrentSheetIndex = 0;
  // False when a handler that read ahead left the record in hand to be
  // dispatched once more.
  bool FBIFFRecordProcessed = true;
  // The stream gave its last record (or a record that does not fit).
  bool FStreamEnded = false;
  // How often the record in hand was left unprocessed.
  uint8_t FBIFFRecordFetchCount = 0;
  // The first FONT and the first XF record replace the fresh tables.
  bool FFontRecordsExist = false;
  bool FXFRecordsExist = false;
  // The cell of a formula awaiting its STRING record; FXFIndex is -1 when
  // none awaits.
  uint16_t FRow = 0;
  uint16_t FColumn = 0;
  int32_t FXFIndex = -1;
  std::u16string FPassword;
  // A one-entry cache: whether the number format of one XF index is a
  // date format.
  int32_t FCacheXFIndex = -1;
  bool FCacheBaseValueType = false;
  TCFileStream* FWorkbookStream = nullptr;
  std::unique_ptr<TBIFFStream> FBIFFStream;
  // The shared strings in their kept form (xls_reader_strings.h).
  std::vector<std::string> FSST;
  std::unique_ptr<TPtgParser> FPtgParser;
  std::vector<TRawFormula> FFormulas;
  TXLSLinkTable& FLinkTable;
  std::unique_ptr<TMSOData> FMSOData;
  TDrawingContinue FDrawingContinue = TDrawingContinue::dcNone;
};

}  // namespace qm::xlswriter
