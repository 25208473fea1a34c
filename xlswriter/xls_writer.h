// TXLSWriter: turns the workbook of a facade into an Excel 97-2003 file: a
// compound file whose stream "Workbook" holds the BIFF8 record stream, the
// workbook globals followed by one worksheet substream per sheet.
//
// The facade creates one writer per save. The constructor registers the
// sheets, defined names, print areas and print titles in the workbook's
// link table; the destructor clears the link table again.
//
// A save checks what can be checked (sheets, password) before it touches
// the target, builds the whole record stream in memory, and replaces the
// target only once the complete file is written: a save that fails leaves
// any previous file as it was. Every formula of the cells and of the data
// validations is compiled once when the writer is made, so a formula the
// compiler refuses fails before anything is written.
#pragma once

#include <string>

#include "platform/rt/stream.h"
#include "xlswriter/xls_formula.h"
#include "xlswriter/xls_progress.h"

namespace qm::xlswriter {

class TCFile;
class TWorkbook;
class TXLSFile;

class TXLSWriter {
 public:
  explicit TXLSWriter(TXLSFile& AXLSFile);
  ~TXLSWriter();
  TXLSWriter(const TXLSWriter&) = delete;
  TXLSWriter& operator=(const TXLSWriter&) = delete;

  // Encrypted with the file format's default password when the workbook is
  // protected, else not encrypted.
  void SaveAs(const std::u16string& AFileName);
  // Encrypted with APassword unless it is empty.
  void SaveAsProtected(const std::u16string& AFileName, const std::u16string& APassword);
  // The whole compound file appended at AStream's position; never
  // encrypted with the default password.
  void SaveToStream(platform::TStream& AStream);
  void SaveToStreamProtected(platform::TStream& AStream, const std::u16string& APassword);

  const TProgressEvent& OnProgress() const { return FOnProgress; }
  void SetOnProgress(TProgressEvent Value) { FOnProgress = std::move(Value); }

 private:
  void PrepareLinkTable();
  // The finished "Workbook" stream for APassword (empty: not encrypted),
  // padded to a multiple of 512 bytes.
  std::string WriteWorkbook(const std::u16string& APassword);
  // Fails before anything is written for a workbook without sheets or a
  // password the file format cannot take.
  void CheckBeforeSave(const std::u16string& APassword) const;
  void WriteIntoCFile(TCFile& ACFile, const std::u16string& APassword);

  TXLSFile& FXLSFile;
  TWorkbook& FWorkbook;
  TXLSFormulaParser FFormulaParser;
  TProgressEvent FOnProgress;
};

}  // namespace qm::xlswriter
