// TXLSFile: the entry point of the spreadsheet library. One facade stands
// for one Excel 97-2003 workbook: it owns the in-memory workbook (created
// with one selected sheet "Sheet1"), saves it through a new TXLSWriter per
// save, and carries the library-wide code page and list separator, which
// every new facade resets to the system's values. Opening a file replaces
// the whole workbook with what a TXLSReader reads.
//
// Saving checks the workbook and the password before the target is
// touched, writes the new file beside the target and puts it in place only
// when it is complete: a failed save leaves the previous file as it was
// and the facade ready to save again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/rt/stream.h"
#include "xlswriter/xls_progress.h"
#include "xlswriter/xls_reader_options.h"

namespace qm::xlswriter {

// The stream of a compound file that holds the workbook.
inline constexpr const char* kWorkbookStreamName = "Workbook";

class TWorkbook;

class TXLSFile {
 public:
  TXLSFile();
  ~TXLSFile();
  TXLSFile(const TXLSFile&) = delete;
  TXLSFile& operator=(const TXLSFile&) = delete;

  TWorkbook& Workbook() { return *FWorkbook; }

  // SaveAsProtected with an empty password.
  void SaveAs(const std::u16string& AFileName);
  // Encrypted with APassword; with an empty one, encrypted with the file
  // format's default password only when the workbook is protected.
  void SaveAsProtected(const std::u16string& AFileName, const std::u16string& APassword);
  // SaveToStreamProtected with an empty password.
  void SaveToStream(platform::TStream& AStream);
  // The whole compound file appended at AStream's position, encrypted only
  // with a password given here.
  void SaveToStreamProtected(platform::TStream& AStream, const std::u16string& APassword);

  // OpenProtectedFile with an empty password.
  void OpenFile(const std::u16string& AFileName);
  // Replaces the workbook with the file's; the password opens an encrypted
  // file. A fault propagates and leaves what was read up to it.
  void OpenProtectedFile(const std::u16string& AFileName, const std::u16string& APassword);
  // The same over a stream holding a whole compound file; a null stream
  // reads nothing and leaves the workbook as it was.
  void OpenStream(platform::TStream* AStream);
  void OpenProtectedStream(platform::TStream* AStream, const std::u16string& APassword);

  // No sheets and fresh format tables; saving fails until a sheet is
  // added.
  void Clear();

  // True after a successful open: the workbook then carries the file's own
  // built-in cell formats.
  bool DataFromFile() const { return FDataFromFile; }

  // What an open takes from a file.
  bool ReadEmptyCells() const { return FReaderOptions.ReadEmptyCells; }
  void SetReadEmptyCells(bool Value) { FReaderOptions.ReadEmptyCells = Value; }
  bool ReadRowFormats() const { return FReaderOptions.ReadRowFormats; }
  void SetReadRowFormats(bool Value) { FReaderOptions.ReadRowFormats = Value; }
  bool ReadColumnFormats() const { return FReaderOptions.ReadColumnFormats; }
  void SetReadColumnFormats(bool Value) { FReaderOptions.ReadColumnFormats = Value; }
  bool ReadFormulas() const { return FReaderOptions.ReadFormulas; }
  void SetReadFormulas(bool Value) { FReaderOptions.ReadFormulas = Value; }
  bool RaiseErrorOnReadUnknownFormula() const { return FReaderOptions.RaiseErrorOnReadUnknownFormula; }
  void SetRaiseErrorOnReadUnknownFormula(bool Value) { FReaderOptions.RaiseErrorOnReadUnknownFormula = Value; }
  bool ReadDrawings() const { return FReaderOptions.ReadDrawings; }
  void SetReadDrawings(bool Value) { FReaderOptions.ReadDrawings = Value; }

  // Setting either also sets the library-wide value (last setter wins).
  int32_t CodePage() const { return FCodePage; }
  void SetCodePage(int32_t Value);
  char ListSeparator() const { return FListSeparator; }
  void SetListSeparator(char Value);

  // Cell texts the last save wrote cut to kMaxWrittenTextLength
  // characters, so that whoever saved can tell the user.
  int32_t TextsCutAtLastSave() const { return FTextsCutAtLastSave; }
  void SetTextsCutAtLastSave(int32_t Value) { FTextsCutAtLastSave = Value; }

  // Called during every save with the fraction done: 0 first, 1 last.
  const TProgressEvent& OnProgress() const { return FOnProgress; }
  void SetOnProgress(TProgressEvent Value) { FOnProgress = std::move(Value); }

 private:
  std::unique_ptr<TWorkbook> FWorkbook;
  TProgressEvent FOnProgress;
  TReaderOptions FReaderOptions;
  bool FDataFromFile = false;
  int32_t FCodePage = 0;
  char FListSeparator = 0;
  int32_t FTextsCutAtLastSave = 0;
};

}  // namespace qm::xlswriter
