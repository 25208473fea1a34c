// The spreadsheet facade: the workbook it owns, its saves and opens, and
// the library-wide settings.
#include "xlswriter/xls_file.h"

#include "platform/text/code_pages.h"
#include "xlswriter/xls_reader.h"
#include "xlswriter/xls_text.h"
#include "xlswriter/xls_workbook.h"
#include "xlswriter/xls_writer.h"

namespace qm::xlswriter {

namespace {
// The list separator of the locale the library runs in.
constexpr char kLocaleListSeparator = ',';
}  // namespace

// Both values go through the setters, so the library-wide copies change with the fields. A facade
// made earlier keeps returning its own CodePage() and ListSeparator(), even though the library now
// runs with the values set here.
TXLSFile::TXLSFile() : FWorkbook(std::make_unique<TWorkbook>(1)) {
  SetCodePage(static_cast<int32_t>(platform::kSystemDefaultCodePage));
  SetListSeparator(kLocaleListSeparator);
}

// Defined here because destroying the unique_ptr needs the complete TWorkbook, which the header
// only forward-declares.
TXLSFile::~TXLSFile() = default;

void TXLSFile::SaveAs(const std::u16string& AFileName) { SaveAsProtected(AFileName, {}); }

void TXLSFile::SaveAsProtected(const std::u16string& AFileName, const std::u16string& APassword) {
  TXLSWriter writer(*this);
  // The handler is passed on at each save, so one set between two saves is used by the second.
  writer.SetOnProgress(FOnProgress);
  if (APassword.empty()) writer.SaveAs(AFileName);
  else writer.SaveAsProtected(AFileName, APassword);
}

void TXLSFile::SaveToStream(platform::TStream& AStream) { SaveToStreamProtected(AStream, {}); }

void TXLSFile::SaveToStreamProtected(platform::TStream& AStream, const std::u16string& APassword) {
  TXLSWriter writer(*this);
  writer.SetOnProgress(FOnProgress);
  if (APassword.empty()) writer.SaveToStream(AStream);
  else writer.SaveToStreamProtected(AStream, APassword);
}

void TXLSFile::OpenFile(const std::u16string& AFileName) { OpenProtectedFile(AFileName, {}); }

void TXLSFile::OpenProtectedFile(const std::u16string& AFileName, const std::u16string& APassword) {
  // Dropped before the read and set again only after ReadFromFile returns: if the read throws,
  // DataFromFile() stays false for the partly replaced workbook.
  FDataFromFile = false;
  TXLSReader reader(*this);
  reader.SetOnProgress(FOnProgress);
  reader.ReadFromFile(AFileName, APassword, FReaderOptions);
  FDataFromFile = true;
}

void TXLSFile::OpenStream(platform::TStream* AStream) { OpenProtectedStream(AStream, {}); }

void TXLSFile::OpenProtectedStream(platform::TStream* AStream, const std::u16string& APassword) {
  FDataFromFile = false;
  TXLSReader reader(*this);
  reader.SetOnProgress(FOnProgress);
  reader.ReadFromStream(AStream, APassword, FReaderOptions);
  FDataFromFile = true;
}

void TXLSFile::Clear() {
  FWorkbook->Clear();
  // The built-in cell formats taken from a file are gone with the old tables, so the flag must go
  // too.
  FDataFromFile = false;
}

void TXLSFile::SetCodePage(int32_t Value) {
  // The field only remembers what this facade was given; the call below changes the value for the
  // whole library.
  FCodePage = Value;
  SetXLSCodePage(Value);
}

void TXLSFile::SetListSeparator(char Value) {
  FListSeparator = Value;
  SetXLSListSeparator(Value);
}

}  // namespace qm::xlswriter
