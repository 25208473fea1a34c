// TGxXLSFile and TXLSAdapter: connecting, opening, new workbooks from the
// template, saving, and whole sheets.
#include "gridxls/xls_file.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "gridxls/ole2_file.h"
#include "gridxls/template_workbook.h"
#include "gridxls/xls_messages.h"
#include "platform/rt/utf.h"

namespace qm::gridxls {

namespace {

constexpr std::u16string_view NotConnected = u"The workbook is not connected";
constexpr std::u16string_view TextSaveNotSupported = u"Saving as text is not supported";
constexpr std::u16string_view CantOpenFile = u"Can't open the file \"%s\"";
constexpr std::u16string_view OlderWorkbookFormat =
    u"The file \"%s\" is a workbook in an older format than this engine reads";
// Workbooks of the older record format keep their records in this stream.
constexpr std::u16string_view OlderWorkbookStreamName = u"Book";

// Selects the Workbook stream of File; FileName names the file in the
// messages when the input is no workbook we read.
void SelectWorkbookStream(TOle2File& File, const std::u16string& FileName) {
  if (File.NotXls97()) RaiseXls(msg::FileInvalid, {FileName});
  const std::optional<TOle2Directory> workbook = File.FindDir(msg::WorkbookStreamName);
  if (!workbook || workbook->ObjType != STGTY::STGTY_STREAM) {
    const std::optional<TOle2Directory> older = File.FindDir(OlderWorkbookStreamName);
    if (older && older->ObjType == STGTY::STGTY_STREAM) RaiseXls(OlderWorkbookFormat, {FileName});
    RaiseXls(msg::FileInvalid, {FileName});
  }
  File.SelectStream(msg::WorkbookStreamName);
}

// The compound file in Source with its Workbook stream left empty: what a
// save writes the rebuilt stream into.
ByteArray OtherStreamsOf(TOle2File& Source) {
  platform::TMemoryStream kept;
  Source.PrepareForWrite(kept, msg::WorkbookStreamName, {});
  Source.Close();
  return kept.Bytes();
}

}  // namespace

std::unique_ptr<TExcelFile> TXLSAdapter::GetWorkbook() {
  return std::make_unique<TGxXLSFile>(this, AllowOverwritingFiles);
}

TGxXLSFile::TGxXLSFile(TXLSAdapter* aAdapter, bool aAllowOverwritingFiles)
    : FAdapter(aAdapter), AllowOverwritingFiles(aAllowOverwritingFiles) {}

void TGxXLSFile::Connect() { FWorkbook = std::make_unique<TGxWorkbook>(); }

void TGxXLSFile::Disconnect() { FWorkbook.reset(); }

TGxWorkbook& TGxXLSFile::Model() {
  if (FWorkbook == nullptr) RaiseXls(NotConnected);
  return *FWorkbook;
}

TGxWorkbook& TGxXLSFile::GetTWorkbook() { return Model(); }

void TGxXLSFile::OpenFile(const std::u16string& FileName) {
  platform::TMemoryStream data;
  if (FAdapter != nullptr && FAdapter->TemplateStore != nullptr) {
    ByteArray stored;
    FAdapter->TemplateStore->GetData(FileName, stored);
    data.Bytes() = std::move(stored);
  } else if (!data.LoadFromFile(platform::Utf16ToUtf8(FileName))) {
    RaiseXls(CantOpenFile, {FileName});
  }
  LoadNamed(data, FileName);
}

void TGxXLSFile::LoadFromStream(platform::TStream& aStream) { LoadNamed(aStream, {}); }

void TGxXLSFile::LoadNamed(platform::TStream& aStream, const std::u16string& FileName) {
  Model();
  // Loaded aside and taken over only when complete, so that a damaged
  // file never leaves a half-read workbook behind.
  auto loaded = std::make_unique<TGxWorkbook>();
  TOle2File file(aStream, true);
  SelectWorkbookStream(file, FileName);
  loaded->LoadFromStream(file);
  ByteArray otherStreams = OtherStreamsOf(file);

  FWorkbook = std::move(loaded);
  FOtherStreams = std::move(otherStreams);
  FActiveSheet = FWorkbook->ActiveSheet() + 1;
  IsFileModified = false;
}

void TGxXLSFile::NewFile(int32_t SheetCount) {
  platform::TMemoryStream empty(TemplateWorkbookBytes());
  LoadFromStream(empty);
  if (SheetCount > 1) InsertAndCopySheets(-1, 2, SheetCount - 1);
  // The new sheets come as the template's sheet, selected; only the first
  // stays selected, so that any other one may be hidden before saving.
  SelectSheet(1);
  IsFileModified = false;
}

void TGxXLSFile::Save(bool /*AutoClose*/, const std::u16string& FileName, const TOnGetFileNameEvent& OnGetFileName,
                      const TOnGetOutStreamEvent& OnGetOutStream, platform::TStream* DataStream) {
  for (TExcelSaveFormatNative format :
       {TExcelSaveFormatNative::snXLS, TExcelSaveFormatNative::snCSVComma, TExcelSaveFormatNative::snCSVSemiColon,
        TExcelSaveFormatNative::snTabDelimited}) {
    const bool chosen = FAdapter != nullptr ? FAdapter->SaveFormat.Contains(format)
                                            : format == TExcelSaveFormatNative::snXLS;
    if (!chosen) continue;
    std::u16string name = FileName;
    platform::TStream* out = DataStream;
    if (out == nullptr) {
      const int32_t ordinal = static_cast<int32_t>(format);
      if (OnGetOutStream) OnGetOutStream(*this, ordinal, out);
      else if (OnGetFileName) OnGetFileName(*this, ordinal, name);
      // Whenever a named file is to be created, even when the owner's stream
      // event left it to us, an existing file is kept unless overwriting is on.
      std::error_code error;
      if (out == nullptr && !AllowOverwritingFiles && std::filesystem::exists(platform::Utf16ToUtf8(name), error))
        RaiseXls(msg::CantWriteToFile, {name});
    }
    if (format != TExcelSaveFormatNative::snXLS) RaiseXls(TextSaveNotSupported);
    SaveXls(name, out);
  }
}

void TGxXLSFile::SaveXls(const std::u16string& Name, platform::TStream* OutStream) {
  platform::TMemoryStream image(FOtherStreams);
  TOle2File file(image);
  platform::TMemoryStream written;
  file.PrepareForWrite(OutStream != nullptr ? *OutStream : written, msg::WorkbookStreamName, {});
  Model().SaveToStream(file, IsFileModified);
  file.Close();
  if (OutStream == nullptr && !written.SaveToFile(platform::Utf16ToUtf8(Name)))
    RaiseXls(msg::CantWriteToFile, {Name});
}

int32_t TGxXLSFile::SheetCount() { return Model().SheetCount(); }

void TGxXLSFile::SelectSheet(int32_t SheetNo) { Model().SetActiveSheet(SheetNo - 1); }

std::u16string TGxXLSFile::GetActiveSheetName() { return Model().Globals().SheetName(FActiveSheet - 1); }

bool TGxXLSFile::IsWorksheet(int32_t index) {
  return index >= 1 && index <= Model().SheetCount() && Model().IsWorksheet(index - 1);
}

TWorkSheet* TGxXLSFile::ActiveWorkSheet() {
  return IsWorksheet(FActiveSheet) ? &Model().GetWorkSheet(FActiveSheet - 1) : nullptr;
}

bool TGxXLSFile::Options1904() { return Model().Globals().Is1904(); }

void TGxXLSFile::InsertAndCopySheets(int32_t CopyFrom, int32_t InsertBefore, int32_t aSheetCount) {
  Model().InsertSheets(CopyFrom - 1, InsertBefore - 1, aSheetCount);
  IsFileModified = true;
}

void TGxXLSFile::DeleteSheet(int32_t aSheetCount) {
  if (aSheetCount >= SheetCount()) RaiseXls(msg::NoVisibleSheets);
  Model().DeleteSheets(FActiveSheet - 1, aSheetCount);
  if (FActiveSheet > SheetCount()) FActiveSheet = SheetCount();
  IsFileModified = true;
}

}  // namespace qm::gridxls
