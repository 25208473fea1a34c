// TGvGridWorkbook: a tabbed set of grids, one grid a sheet, that the
// workbook bridge exports as a whole workbook and imports every sheet of a
// workbook into. TGvMemoryWorkbook keeps memory grids as its sheets.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gridxls/gv_memory_grid.h"
#include "platform/rt/format.h"

namespace qm::gridxls {

class TGvGridWorkbook {
 public:
  virtual ~TGvGridWorkbook() = default;
  // The grid of the active sheet.
  virtual TGvStringGrid& GetGrid() = 0;
  virtual int32_t SheetCount() const = 0;
  // Sheets count from 0.
  virtual std::u16string SheetName(int32_t Index) const = 0;
  virtual void SetSheetName(int32_t Index, const std::u16string& Name) = 0;
  virtual void AddSheet() = 0;
  virtual void ClearSheets() = 0;
  virtual int32_t ActiveSheet() const = 0;
  virtual void SetActiveSheet(int32_t Index) = 0;
};

class TGvMemoryWorkbook final : public TGvGridWorkbook {
 public:
  TGvMemoryGrid& Sheet(int32_t Index) { return *FSheets.at(static_cast<std::size_t>(Index)).Grid; }
  TGvStringGrid& GetGrid() override { return Sheet(FActive); }
  int32_t SheetCount() const override { return static_cast<int32_t>(FSheets.size()); }
  std::u16string SheetName(int32_t Index) const override { return FSheets.at(static_cast<std::size_t>(Index)).Name; }
  void SetSheetName(int32_t Index, const std::u16string& Name) override {
    FSheets.at(static_cast<std::size_t>(Index)).Name = Name;
  }
  // A new sheet of one cell, named like the sheets of a new workbook.
  void AddSheet() override {
    FSheets.push_back({u"Sheet" + platform::IntToDecStr(SheetCount() + 1), std::make_unique<TGvMemoryGrid>(1, 1)});
  }
  void ClearSheets() override {
    FSheets.clear();
    FActive = 0;
  }
  int32_t ActiveSheet() const override { return FActive; }
  // An index outside the sheets is not taken.
  void SetActiveSheet(int32_t Index) override {
    if (Index >= 0 && Index < SheetCount()) FActive = Index;
  }

 private:
  struct TSheet {
    std::u16string Name;
    std::unique_ptr<TGvMemoryGrid> Grid;
  };
  std::vector<TSheet> FSheets;
  int32_t FActive = 0;
};

}  // namespace qm::gridxls
