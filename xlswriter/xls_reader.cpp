// The workbook reader: opening the file, the record loop and the dispatch
// of each record to its handler.
#include "xlswriter/xls_reader.h"

#include "xlswriter/biff_stream.h"
#include "xlswriter/cfile.h"
#include "xlswriter/ptg_parser.h"
#include "xlswriter/xls_error.h"
#include "xlswriter/xls_file.h"
#include "xlswriter/xls_mso_draw.h"
#include "xlswriter/xls_reader_body.h"
#include "xlswriter/xls_reader_filepass.h"
#include "xlswriter/xls_record_ids.h"
#include "xlswriter/xls_workbook.h"

namespace qm::xlswriter {

namespace {

// Drives one read of a workbook: takes the workbook stream out of a compound file, loops over its
// records and routes each by id to a handler. The route depends on shared state, the BOF/EOF depth
// and whether the first substream has closed: at depth one, records go to the globals switch
// before that point and to the sheet switch after it. A handler that reads ahead uses the same
// fetch and gives back the first record that is not its own by clearing FBIFFRecordProcessed. The
// state is reset before the loop, and the finishing step runs only when the loop ended without a
// fault and a sheet exists.
constexpr int32_t kBIFF8FileVersion = 8;
constexpr int32_t kNoProtection = 0;
constexpr int32_t kPasswordProtection = 10;
constexpr int32_t kUnknownProtection = -1;
constexpr int kFilePassSearchDepth = 5;

TCFileStream& WorkbookStreamOf(const TCFile& ACFile) {
  // The cast yields null both when no item has the name and when the item is not a stream, so both
  // cases raise the same error.
  auto* stream = dynamic_cast<TCFileStream*>(ACFile.Root()->FindItem(kWorkbookStreamName));
  if (stream == nullptr) throw EXLSError::CreateFmt(TXLSErrorCode::EXLS_STREAMNOTFOUND, kWorkbookStreamName);
  return *stream;
}

}  // namespace

// The workbook and link table are bound once, while each read clears the facade first; clearing
// must therefore empty these objects, not replace them.
TXLSReader::TXLSReader(TXLSFile& AXLSFile)
    : FXLSFile(AXLSFile), FWorkbook(AXLSFile.Workbook()), FLinkTable(AXLSFile.Workbook().LinkTable()) {}

// Defined here because the header only declares the types held by unique_ptr, and deleting them
// needs their full definitions.
TXLSReader::~TXLSReader() = default;

void TXLSReader::ReadFromFile(const std::u16string& AFileName, const std::u16string& APassword,
                              const TReaderOptions& AOptions) {
  FOptions = AOptions;
  FPassword = APassword;
  // Cleared before the file is opened, so a file that fails to open leaves an empty workbook, not
  // the former one.
  FXLSFile.Clear();
  FCFile = std::make_unique<TCFile>(TCFileCreateMode::cfCreateFromFile, AFileName);
  ReadAndClose();
}

void TXLSReader::ReadFromStream(platform::TStream* AStream, const std::u16string& APassword,
                                const TReaderOptions& AOptions) {
  if (AStream == nullptr) return;
  FOptions = AOptions;
  FPassword = APassword;
  FXLSFile.Clear();
  FCFile = TCFile::CreateFromStream(*AStream);
  ReadAndClose();
}

void TXLSReader::ReadAndClose() {
  try {
    Read();
  } catch (...) {
    Close();
    throw;
  }
  Close();
}

void TXLSReader::Close() {
  // The record stream reads from the compound file: it goes first.
  FBIFFStream.reset();
  // Points into FCFile, so it is dropped before that object is destroyed.
  FWorkbookStream = nullptr;
  FCFile.reset();
}

// Only the presence of the stream decides the result; no record is read, so the version field of
// the BOF record plays no part.
int32_t TXLSReader::GetFileVersion(const std::u16string& AFileName) {
  try {
    TCFile cfile(TCFileCreateMode::cfCreateFromFile, AFileName);
    WorkbookStreamOf(cfile);
    return kBIFF8FileVersion;
  } catch (const Exception&) {
    return 0;
  }
}

int32_t TXLSReader::GetFileProtectionMethod(const std::u16string& AFileName) {
  TCFile cfile(TCFileCreateMode::cfCreateFromFile, AFileName);
  TCFileStream& stream = WorkbookStreamOf(cfile);
  stream.SetPosition(0);
  TBIFFStream records(stream);
  // The depth is tested before the read, so at most five records are fetched. A FILEPASS as the
  // fifth record is found, one as the sixth counts as no protection.
  for (int i = 0; i < kFilePassSearchDepth && records.ReadBIFFRecord(); ++i) {
    if (records.BIFFRecord().RecNum != kRecordFILEPASS) continue;
    const TFilePass filePass = ParseFilePass(BodyOf(records.BIFFRecord()));
    if (filePass.Kind != TFilePassKind::fpRC4) return kUnknownProtection;
    TMD5Digest keyDigest;
    // Only success matters here; the digest is filled for the call and then dropped.
    return OpenFilePass(filePass, kDefaultEncryptionPassword, keyDigest) ? kNoProtection : kPasswordProtection;
  }
  return kNoProtection;
}

// Makes the reader usable for several files in a row. FRow and FColumn need no reset, because they
// are used only while FXFIndex is not negative.
void TXLSReader::ResetState() {
  FBOFEOFCounter = 0;
  FGlobalSubstreamRead = false;
  FCurrentSheetIndex = 0;
  FBIFFRecordProcessed = true;
  FStreamEnded = false;
  FBIFFRecordFetchCount = 0;
  FFontRecordsExist = false;
  FXFRecordsExist = false;
  FXFIndex = -1;
  FCacheXFIndex = -1;
  FSST.clear();
  FFormulas.clear();
  // Drops the shared formulas gathered from the file before; PtgParser() makes a new parser on
  // first use.
  FPtgParser.reset();
  FMSOData = std::make_unique<TMSOData>();
  FDrawingContinue = TDrawingContinue::dcNone;
  // The workbook keeps its palette when cleared; a file without a PALETTE
  // record shows the default colours, not those of the file read before.
  FWorkbook.Palette().SetDefault();
}

void TXLSReader::Read() {
  FWorkbookStream = &WorkbookStreamOf(*FCFile);
  FWorkbookStream->SetPosition(0);
  FBIFFStream = std::make_unique<TBIFFStream>(*FWorkbookStream);
  ResetState();
  FWorkbook.SetProcessingState(TXLSProcessingState::psReading);
  // The workbook must leave psReading on both paths. Finish runs after that, already in
  // psDataFromFile, and is not reached when a record or the sheet check throws.
  try {
    ReadRecords();
  } catch (...) {
    FWorkbook.SetProcessingState(TXLSProcessingState::psDataFromFile);
    throw;
  }
  FWorkbook.SetProcessingState(TXLSProcessingState::psDataFromFile);
  // A workbook of no sheet opens, and then can be neither shown nor saved.
  if (FWorkbook.Sheets().Count() == 0) throw EXLSError(TXLSErrorCode::EXLS_NOSHEETS);
  Finish();
}

void TXLSReader::ReadRecords() {
  while (true) {
    // A record handed back by a handler is dispatched again without a fetch. If reading a text
    // stops at a ROW record, the next round finds the flag false, raises the count from 0 to 1 and
    // dispatches that ROW. A second hand-back of the same record would bring the count to 2 and
    // raises, which keeps the loop from running forever.
    if (FBIFFRecordProcessed) {
      if (!FetchRecord()) break;
    } else if (++FBIFFRecordFetchCount > 1) {
      RaiseRecordNotProcessed();
    }
    // Set before the dispatch, since the handler may clear it.
    FBIFFRecordProcessed = true;
    Dispatch();
  }
  // The stream ended inside a substream: records are missing.
  if (FBOFEOFCounter != 0) RaiseRecordNotProcessed();
}

bool TXLSReader::FetchRecord() {
  // Once the end is seen the stream is not asked again, even when a handler reading ahead met it
  // before the main loop does.
  if (FStreamEnded || !FBIFFStream->ReadBIFFRecord()) {
    FStreamEnded = true;
    return false;
  }
  FBIFFRecordFetchCount = 0;
  DoProgress();
  return true;
}

void TXLSReader::DoProgress() {
  if (!FOnProgress) return;
  const int64_t size = FBIFFStream->Size();
  // An empty stream counts as fully read, which avoids dividing zero by zero.
  FOnProgress(size == 0 ? 1.0 : static_cast<double>(FBIFFStream->Position()) / static_cast<double>(size));
}

TContinuedReader TXLSReader::ReadContinued() {
  TContinuedReader reader;
  reader.AddBody(std::string(BodyOf(FBIFFStream->BIFFRecord())));
  while (FetchRecord()) {
    if (FBIFFStream->BIFFRecord().RecNum != kRecordCONTINUE) {
      // Hands the record back to ReadRecords. When the stream ends instead, the flag stays true
      // and nothing is dispatched twice.
      FBIFFRecordProcessed = false;
      break;
    }
    reader.AddBody(std::string(BodyOf(FBIFFStream->BIFFRecord())));
  }
  return reader;
}

void TXLSReader::HandleBOFEOF(bool ABOF) {
  if (ABOF) {
    ++FBOFEOFCounter;
    // A formula still waiting for its text must not take a STRING record from another substream.
    FXFIndex = -1;
    return;
  }
  // An EOF without a BOF is ignored, so the depth cannot go negative.
  if (FBOFEOFCounter == 0) return;
  if (--FBOFEOFCounter != 0) return;
  // Tested before the flag is set, so the end of the globals leaves the index at 0 for the first
  // sheet, and the end of that sheet moves it to 1. A chart inside a sheet takes the depth from 1
  // to 2 and back, and returns above without changing the index.
  if (FGlobalSubstreamRead) ++FCurrentSheetIndex;
  FGlobalSubstreamRead = true;
}

TSheet& TXLSReader::CurrentSheet() { return FWorkbook.Sheets().GetItem(FCurrentSheetIndex); }

TPtgParser& TXLSReader::PtgParser() {
  if (!FPtgParser) FPtgParser = std::make_unique<TPtgParser>(FLinkTable);
  return *FPtgParser;
}

void TXLSReader::Dispatch() {
  const TBIFFRecord& record = FBIFFStream->BIFFRecord();
  const auto id = static_cast<uint16_t>(record.RecNum);
  // Handled before the depth test because these records change the depth.
  if (id == kRecordBOF || id == kRecordEOF) {
    HandleBOFEOF(id == kRecordBOF);
    return;
  }
  // Records of embedded substreams (charts in a sheet) are not the
  // sheet's own.
  if (FBOFEOFCounter != 1) return;
  // Only a view of the record in hand, so a handler must not use it after fetching another record.
  TReaderBody body(BodyOf(record));
  if (FGlobalSubstreamRead) DispatchSheet(id, body);
  else DispatchGlobals(id, body);
}

void TXLSReader::DispatchGlobals(uint16_t AId, TReaderBody& ABody) {
  switch (AId) {
    case kRecordFILEPASS: ReadFilePass(ABody); break;
    case kRecordBOUNDSHEET: ReadBoundSheet(ABody); break;
    case kRecordFONT: ReadFont(ABody); break;
    case kRecordFORMAT: ReadFormat(ABody); break;
    case kRecordXF: ReadXF(ABody); break;
    case kRecordPALETTE: ReadPalette(ABody); break;
    case kRecordSST: ReadSST(); break;
    case kRecordSUPBOOK: FLinkTable.AddSupbook(ABody.Bytes(ABody.Remaining())); break;
    case kRecordEXTERNNAME: FLinkTable.AddExternname(ABody.Bytes(ABody.Remaining())); break;
    case kRecordEXTERNSHEET: FLinkTable.AddExternsheet(ABody.Bytes(ABody.Remaining())); break;
    case kRecordNAME: FLinkTable.AddName(ABody.Bytes(ABody.Remaining())); break;
    case kRecordPASSWORD: FWorkbook.SetProtectPasswordHash(ABody.U16()); break;
    case kRecordMSODRAWINGGROUP: ReadDrawingGroup(); break;
    default: break;
  }
}

void TXLSReader::DispatchSheet(uint16_t AId, TReaderBody& ABody) {
  // A CONTINUE belongs to the record right before it, so any other record ends the drawing
  // sequence. The OBJ and TXO cases set the state again further on.
  if (AId != kRecordCONTINUE) FDrawingContinue = TDrawingContinue::dcNone;
  switch (AId) {
    case kRecordPASSWORD: CurrentSheet().SetProtectPasswordHash(ABody.U16()); break;
    case kRecordFEATHEADR: ReadSheetProtection(ABody); break;
    case kRecordLABELSST: ReadLabelSST(ABody); break;
    case kRecordLABEL: ReadLabel(ABody); break;
    case kRecordRK: ReadRK(ABody); break;
    case kRecordMULRK: ReadMulRK(ABody); break;
    case kRecordNUMBER: ReadNumber(ABody); break;
    case kRecordBLANK: ReadBlank(ABody); break;
    case kRecordMULBLANK: ReadMulBlank(ABody); break;
    case kRecordBOOLERR: ReadBoolErr(ABody); break;
    case kRecordFORMULA: ReadFormula(ABody); break;
    // Gets no body because it fetches further records itself.
    case kRecordSTRING: ReadString(); break;
    case kRecordSHRFMLA: ReadSharedFormula(ABody); break;
    case kRecordROW: ReadRow(ABody); break;
    case kRecordCOLINFO: ReadColInfo(ABody); break;
    case kRecordMERGEDCELLS: ReadMergedCells(ABody); break;
    case kRecordDV: ReadValidation(ABody); break;
    case kRecordHLINK: ReadHyperlink(ABody); break;
    case kRecordMSODRAWING:
    case kRecordOBJ:
    case kRecordTXO:
    case kRecordNOTE:
    case kRecordCONTINUE: ReadSheetDrawing(AId, ABody); break;
    default: DispatchPageAndWindow(AId, ABody); break;
  }
}

}  // namespace qm::xlswriter
