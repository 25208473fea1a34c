// TGxXLSFile: the picture operations, which the spreadsheet file does not
// join to the sheet's drawing yet. On a sheet that is no worksheet they
// give the interface's defaults; on a worksheet they refuse with a message naming what is
// missing, so that nothing is silently dropped or reported as absent.
#include "gridxls/xls_file.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

constexpr std::u16string_view NotAvailable = u"%s of a sheet cannot be reached through the spreadsheet file yet";

[[noreturn]] void RaiseNotAvailable(std::u16string_view What) { RaiseXls(NotAvailable, {std::u16string(What)}); }

constexpr std::u16string_view Pictures = u"Pictures";

}  // namespace

int32_t TGxXLSFile::GetRowPictureCount(int32_t) {
  if (ActiveWorkSheet() == nullptr) return 0;
  RaiseNotAvailable(Pictures);
}

std::u16string TGxXLSFile::GetRowPictureName(int32_t, int32_t) {
  if (ActiveWorkSheet() == nullptr) return {};
  RaiseNotAvailable(Pictures);
}

void TGxXLSFile::AssignPicture(int32_t, int32_t, const ByteArray&, TXlsImgTypes) {
  if (ActiveWorkSheet() != nullptr) RaiseNotAvailable(Pictures);
}

void TGxXLSFile::AssignPicture(int32_t, int32_t, const ByteArray&, TXlsImgTypes, const TImageProperties&,
                               TGxAnchorType) {
  if (ActiveWorkSheet() != nullptr) RaiseNotAvailable(Pictures);
}

void TGxXLSFile::AssignPictureProperties(int32_t, int32_t, const TImageProperties&, TGxAnchorType) {
  if (ActiveWorkSheet() != nullptr) RaiseNotAvailable(Pictures);
}

void TGxXLSFile::GetPicture(int32_t, int32_t, platform::TStream*, TXlsImgTypes&, TClientAnchor& Anchor) {
  Anchor = {};
  if (ActiveWorkSheet() != nullptr) RaiseNotAvailable(Pictures);
}

void TGxXLSFile::DeleteImage(int32_t) {
  if (ActiveWorkSheet() != nullptr) RaiseNotAvailable(Pictures);
}

void TGxXLSFile::ClearImage(int32_t) {
  if (ActiveWorkSheet() != nullptr) RaiseNotAvailable(Pictures);
}

void TGxXLSFile::AddImage(const ByteArray&, TXlsImgTypes, const TImageProperties&, TGxAnchorType) {
  if (ActiveWorkSheet() != nullptr) RaiseNotAvailable(Pictures);
}

}  // namespace qm::gridxls
