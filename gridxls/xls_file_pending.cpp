// TGxXLSFile: replacing and clearing a picture's data, which the sheet's
// drawing does not offer yet. On a sheet that is no worksheet they do
// nothing; on a worksheet they refuse with a message naming what is
// missing, so that nothing is silently dropped.
#include "gridxls/xls_file.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

constexpr std::u16string_view NotAvailable = u"%s of a sheet cannot be reached through the spreadsheet file yet";

[[noreturn]] void RaiseNotAvailable(std::u16string_view What) { RaiseXls(NotAvailable, {std::u16string(What)}); }

constexpr std::u16string_view Pictures = u"Picture data";

}  // namespace

void TGxXLSFile::AssignPicture(int32_t, int32_t, const ByteArray&, TXlsImgTypes) {
  if (ActiveWorkSheet() != nullptr) RaiseNotAvailable(Pictures);
}

void TGxXLSFile::AssignPicture(int32_t, int32_t, const ByteArray&, TXlsImgTypes, const TImageProperties&,
                               TGxAnchorType) {
  if (ActiveWorkSheet() != nullptr) RaiseNotAvailable(Pictures);
}

void TGxXLSFile::ClearImage(int32_t) {
  if (ActiveWorkSheet() != nullptr) RaiseNotAvailable(Pictures);
}

}  // namespace qm::gridxls
