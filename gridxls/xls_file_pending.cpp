// TGxXLSFile: the operations whose records the workbook model does not
// carry yet: formula text, comments, pictures, hyperlinks and the
// autofilter. On a sheet that is no worksheet they give the interface's
// defaults; on a worksheet they refuse with a message naming what is
// missing, so that nothing is silently dropped or reported as absent.
#include "gridxls/xls_file.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

constexpr std::u16string_view NotAvailable = u"%s of a sheet cannot be reached through the spreadsheet file yet";

[[noreturn]] void RaiseNotAvailable(std::u16string_view What) { RaiseXls(NotAvailable, {std::u16string(What)}); }

constexpr std::u16string_view Formulas = u"Formulas";
constexpr std::u16string_view Comments = u"Comments";
constexpr std::u16string_view Pictures = u"Pictures";
constexpr std::u16string_view HyperLinks = u"Hyperlinks";
constexpr std::u16string_view AutoFilters = u"Autofilters";

}  // namespace

std::u16string TGxXLSFile::GetCellFormula(int32_t, int32_t) {
  if (ActiveWorkSheet() == nullptr) return {};
  RaiseNotAvailable(Formulas);
}

void TGxXLSFile::SetCellFormula(int32_t, int32_t, const std::u16string&) {
  if (ActiveWorkSheet() != nullptr) RaiseNotAvailable(Formulas);
}

void TGxXLSFile::SetCellFormulaX(int32_t, int32_t, const std::u16string&, const TXlsVariant&) {
  if (ActiveWorkSheet() != nullptr) RaiseNotAvailable(Formulas);
}

int32_t TGxXLSFile::GetRowCommentCount(int32_t) {
  if (ActiveWorkSheet() == nullptr) return 0;
  RaiseNotAvailable(Comments);
}

std::u16string TGxXLSFile::GetRowComment(int32_t, int32_t) {
  if (ActiveWorkSheet() == nullptr) return {};
  RaiseNotAvailable(Comments);
}

int32_t TGxXLSFile::GetRowCommentColumn(int32_t, int32_t) {
  if (ActiveWorkSheet() == nullptr) return 1;
  RaiseNotAvailable(Comments);
}

std::u16string TGxXLSFile::GetCellComment(int32_t, int32_t) {
  if (ActiveWorkSheet() == nullptr) return {};
  RaiseNotAvailable(Comments);
}

void TGxXLSFile::SetCellComment(int32_t, int32_t, const std::u16string&, const TImageProperties&) {
  if (ActiveWorkSheet() != nullptr) RaiseNotAvailable(Comments);
}

void TGxXLSFile::AssignComment(int32_t, int32_t, const std::u16string&) {
  if (ActiveWorkSheet() != nullptr) RaiseNotAvailable(Comments);
}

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

int32_t TGxXLSFile::HyperLinkCount() {
  if (ActiveWorkSheet() == nullptr) return 0;
  RaiseNotAvailable(HyperLinks);
}

THyperLink TGxXLSFile::GetHyperLink(int32_t) { RaiseNotAvailable(HyperLinks); }

void TGxXLSFile::SetHyperLink(int32_t, const THyperLink&) { RaiseNotAvailable(HyperLinks); }

TXlsCellRange TGxXLSFile::GetHyperLinkCellRange(int32_t) { RaiseNotAvailable(HyperLinks); }

void TGxXLSFile::SetHyperLinkCellRange(int32_t, const TXlsCellRange&) { RaiseNotAvailable(HyperLinks); }

void TGxXLSFile::AddHyperLink(const TXlsCellRange&, const THyperLink&) {
  if (ActiveWorkSheet() != nullptr) RaiseNotAvailable(HyperLinks);
}

void TGxXLSFile::DeleteHyperLink(int32_t) { RaiseNotAvailable(HyperLinks); }

void TGxXLSFile::SetAutoFilter(int32_t, int32_t, int32_t) {
  if (ActiveWorkSheet() != nullptr) RaiseNotAvailable(AutoFilters);
}

void TGxXLSFile::RemoveAutoFilter() {
  if (ActiveWorkSheet() != nullptr) RaiseNotAvailable(AutoFilters);
}

bool TGxXLSFile::HasAutoFilter() {
  if (ActiveWorkSheet() == nullptr) return false;
  RaiseNotAvailable(AutoFilters);
}

bool TGxXLSFile::HasAutoFilter(int32_t, int32_t) {
  if (ActiveWorkSheet() == nullptr) return false;
  RaiseNotAvailable(AutoFilters);
}

TXlsCellRange TGxXLSFile::GetAutoFilterRange() {
  if (ActiveWorkSheet() == nullptr) return {-1, -1, -1, -1};
  RaiseNotAvailable(AutoFilters);
}

}  // namespace qm::gridxls
