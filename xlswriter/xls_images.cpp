// The picture list of a sheet.
#include "xlswriter/xls_images.h"

#include "xlswriter/xls_error.h"

namespace qm::xlswriter {

TXLSImage::TXLSImage(std::string AFileName, int32_t ALeftColumn, int32_t ATopRow,
                     int32_t ARightColumn, int32_t ABottomRow)
    : FFileName(std::move(AFileName)),
      FLeftColumn(ALeftColumn),
      FTopRow(ATopRow),
      FRightColumn(ARightColumn),
      FBottomRow(ABottomRow) {}

const TXLSImage& TXLSImages::Item(int Index) const {
  if (Index < 0 || Index >= Count()) throw EListError(Index);
  return *FItems[static_cast<size_t>(Index)];
}

void TXLSImages::Add(const std::string& AFileName, int32_t ALeftColumn, int32_t ATopRow) {
  AddStretch(AFileName, ALeftColumn, ATopRow, kImageNotStretched, kImageNotStretched);
}

void TXLSImages::AddStretch(const std::string& AFileName, int32_t ALeftColumn, int32_t ATopRow,
                            int32_t ARightColumn, int32_t ABottomRow) {
  AddItem(std::make_unique<TXLSImage>(AFileName, ALeftColumn, ATopRow, ARightColumn, ABottomRow));
}

void TXLSImages::AddItem(std::unique_ptr<TXLSImage> AImage) {
  if (AImage) FItems.push_back(std::move(AImage));
}

void TXLSImages::Delete(int Index) {
  if (Index < 0 || Index >= Count()) throw EListError(Index);
  FItems.erase(FItems.begin() + Index);
}

}  // namespace qm::xlswriter
