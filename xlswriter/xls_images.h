// The pictures placed on a sheet: for each, its file and the cells it is
// anchored to. A sheet owns one list; the drawing records are made from it
// when the workbook is written.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qm::xlswriter {

class TSheet;

// ARightColumn and ABottomRow of a picture that is not stretched over a
// rectangle of cells.
inline constexpr int32_t kImageNotStretched = -1;

class TXLSImage {
 public:
  // A file picture stretched over the cells from (ALeftColumn, ATopRow) to
  // (ARightColumn, ABottomRow), or anchored at its left-top cell when both
  // are kImageNotStretched.
  TXLSImage(std::string AFileName, int32_t ALeftColumn, int32_t ATopRow, int32_t ARightColumn,
            int32_t ABottomRow);

  const std::string& FileName() const { return FFileName; }
  int32_t LeftColumn() const { return FLeftColumn; }
  int32_t TopRow() const { return FTopRow; }
  int32_t RightColumn() const { return FRightColumn; }
  int32_t BottomRow() const { return FBottomRow; }
  int32_t StretchToWidthPx() const { return FStretchToWidthPx; }
  int32_t StretchToHeightPx() const { return FStretchToHeightPx; }
  int32_t LeftColumnOffsetPx() const { return FLeftColumnOffsetPx; }
  int32_t TopRowOffsetPx() const { return FTopRowOffsetPx; }

 private:
  std::string FFileName;  // 8-bit
  int32_t FLeftColumn;
  int32_t FTopRow;
  int32_t FRightColumn;
  int32_t FBottomRow;
  int32_t FStretchToWidthPx = 0;  // 0: the picture's own size
  int32_t FStretchToHeightPx = 0;
  int32_t FLeftColumnOffsetPx = 0;
  int32_t FTopRowOffsetPx = 0;
};

class TXLSImages {
 public:
  explicit TXLSImages(TSheet* ASheet) : FSheet(ASheet) {}

  TSheet* Sheet() const { return FSheet; }
  int Count() const { return static_cast<int>(FItems.size()); }
  // Throws EListError outside 0..Count-1.
  const TXLSImage& Item(int Index) const;

  void Add(const std::string& AFileName, int32_t ALeftColumn, int32_t ATopRow);
  void AddStretch(const std::string& AFileName, int32_t ALeftColumn, int32_t ATopRow,
                  int32_t ARightColumn, int32_t ABottomRow);
  // Takes ownership of an image made elsewhere.
  void AddItem(std::unique_ptr<TXLSImage> AImage);
  // Throws EListError outside 0..Count-1.
  void Delete(int Index);
  void Clear() { FItems.clear(); }

 private:
  TSheet* FSheet;
  std::vector<std::unique_ptr<TXLSImage>> FItems;
};

}  // namespace qm::xlswriter
