// Saving a workbook: the checks, the record stream, and the compound file
// that carries it.
#include "xlswriter/xls_writer.h"

#include <cstdint>

#include "xlswriter/cfile.h"
#include "xlswriter/xls_crypto.h"
#include "xlswriter/xls_error.h"
#include "xlswriter/xls_file.h"
#include "xlswriter/xls_globals.h"
#include "xlswriter/xls_mso_draw.h"
#include "xlswriter/xls_sheet_writer.h"
#include "xlswriter/xls_sst.h"
#include "xlswriter/xls_workbook.h"
#include "xlswriter/xls_writer_crypt.h"
#include "xlswriter/xls_writer_drawings.h"
#include "xlswriter/xls_writer_record.h"

namespace qm::xlswriter {

namespace {

// Turns a workbook into one record stream in memory and stores it in a compound file, on disk or
// in a caller's stream. Both routes run CheckBeforeSave, create the compound file and call
// WriteIntoCFile, which gets its bytes from WriteWorkbook. That method gathers shared strings and
// drawings, writes the globals, appends the sheets to the same records, then pads or encrypts the
// result. The workbook's link table is in use from the writer's constructor to its destructor.
constexpr size_t kStreamSizeUnit = 512;

// With 1,300 bytes, rest is 276 and 236 zeros bring the stream to 1,536; a whole multiple, or an
// empty stream, is left alone.
void PadStream(std::string& AStream) {
  const size_t rest = AStream.size() % kStreamSizeUnit;
  if (rest != 0) AStream.append(kStreamSizeUnit - rest, '\0');
}

int64_t CellCount(const TWorkbook& AWorkbook) {
  int64_t count = 0;
  for (int32_t s = 0; s < AWorkbook.Sheets().Count(); ++s) count += AWorkbook.Sheets().GetItem(s).Cells().Count();
  return count;
}

}  // namespace

// FFormulaParser takes its link table from FWorkbook, so FWorkbook must stay declared before it in
// the class.
TXLSWriter::TXLSWriter(TXLSFile& AXLSFile)
    : FXLSFile(AXLSFile), FWorkbook(AXLSFile.Workbook()), FFormulaParser(FWorkbook.LinkTable()) {
  try {
    PrepareLinkTable();
  } catch (...) {
    // No destructor runs for a writer that was never made.
    FWorkbook.LinkTable().Clear();
    throw;
  }
}

TXLSWriter::~TXLSWriter() { FWorkbook.LinkTable().Clear(); }

void TXLSWriter::SaveAs(const std::u16string& AFileName) {
  const std::u16string password = FWorkbook.IsProtected() ? std::u16string(kDefaultEncryptionPassword) : u"";
  SaveAsProtected(AFileName, password);
}

void TXLSWriter::SaveAsProtected(const std::u16string& AFileName, const std::u16string& APassword) {
  CheckBeforeSave(APassword);
  TCFile cfile(TCFileCreateMode::cfCreateNew, AFileName);
  WriteIntoCFile(cfile, APassword);
  // An exception in the steps above skips this call, so the target is replaced only by a complete
  // file.
  cfile.Root()->Commit();
}

void TXLSWriter::SaveToStream(platform::TStream& AStream) { SaveToStreamProtected(AStream, {}); }

void TXLSWriter::SaveToStreamProtected(platform::TStream& AStream, const std::u16string& APassword) {
  CheckBeforeSave(APassword);
  TCFile cfile(TCFileCreateMode::cfCreateNewInMemory, {});
  WriteIntoCFile(cfile, APassword);
  cfile.SaveLockBytesToStream(AStream);
}

// The result of PasswordBlock is dropped; the call matters only for its exception.
void TXLSWriter::CheckBeforeSave(const std::u16string& APassword) const {
  if (FWorkbook.Sheets().Count() == 0) throw EXLSError(TXLSErrorCode::EXLS_NOSHEETS);
  // Refuses, with its own message, a password the encryption cannot take.
  if (!APassword.empty()) PasswordBlock(APassword);
}

void TXLSWriter::WriteIntoCFile(TCFile& ACFile, const std::u16string& APassword) {
  TCFileStream* stream = ACFile.Root()->AddNewStream(kWorkbookStreamName);
  const std::string bytes = WriteWorkbook(APassword);
  // The size is tested first because the count is passed as an int32_t, and a larger size would
  // not survive the cast.
  if (bytes.size() > static_cast<size_t>(INT32_MAX) ||
      !stream->WriteBytes(bytes.data(), static_cast<int32_t>(bytes.size())))
    throw ECFileError(TCFileErrorCode::ECFILE_CREATE_STREAM);
}

std::string TXLSWriter::WriteWorkbook(const std::u16string& APassword) {
  TWriterProgress progress(FOnProgress);
  progress.SetRate(0);
  TSheets& sheets = FWorkbook.Sheets();
  bool anySelected = false;
  for (int32_t s = 0; s < sheets.Count(); ++s) anySelected = anySelected || sheets.GetItem(s).Selected();
  // Changes the workbook itself, not just the output. Item 0 exists because CheckBeforeSave has
  // refused a workbook without sheets.
  if (!anySelected) sheets.GetItem(0).SetSelected(true);

  // The shared strings and the drawings come before the globals: the runs
  // of their rich texts may add fonts, and the globals write the fonts.
  TBiffRecordWriter records;
  TSharedStringTable sst;
  const TSSTIndex sstIndex = BuildSST(FWorkbook, sst);
  FXLSFile.SetTextsCutAtLastSave(sst.TextsCut());
  progress.SetRate(0.05);
  TMSOData drawings;
  PrepareDrawings(FWorkbook, drawings);
  progress.SetRate(0.06);

  TGlobalsOptions options;
  TEasyStream drawingGroup;
  drawings.WriteMSODataGlobal(drawingGroup);
  options.DrawingGroupData.assign(reinterpret_cast<const char*>(drawingGroup.Memory()), drawingGroup.Bytes().size());
  options.DataFromFile = FXLSFile.DataFromFile();
  // Filled only when there is a password, and read at the end only under the same condition.
  TMD5Digest keyDigest;
  if (!APassword.empty()) options.FilePassBody = MakeFilePassBody(APassword, keyDigest);
  const TGlobalsLayout layout = WriteGlobals(FWorkbook, sst, options, records);
  progress.SetRate(0.1);

  progress.ShareAmongCells(CellCount(FWorkbook));
  for (int32_t s = 0; s < sheets.Count(); ++s) {
    TSheetWriteContext context;
    context.DefaultXFCount = layout.DefaultXFCount;
    // The context only borrows sstIndex, the drawings and the parser, which all outlive the loop.
    context.SSTIndex = &sstIndex[static_cast<size_t>(s)];
    context.BoundSheetOffsetField = layout.SheetsOffsets[static_cast<size_t>(s)];
    context.FormulaParser = &FFormulaParser;
    context.Drawings = &drawings;
    WriteSheet(sheets.GetItem(s), context, progress, records);
  }

  std::string stream = std::move(records.Bytes());
  // EncryptRecordStream does its own filling, to a multiple of 1,024 bytes and so also of 512;
  // only the plain stream needs padding here.
  if (APassword.empty()) PadStream(stream);
  else EncryptRecordStream(stream, keyDigest);
  progress.SetRate(1);
  return stream;
}

}  // namespace qm::xlswriter
