// TGvGridWorkbook: a tabbed set of grids, one grid a sheet, that the
// workbook bridge exports as a whole workbook and imports every sheet of a
// workbook into. Its tabs are the items of a TGridSheetCollection, each a
// TGridSheet with its name. TGvMemoryWorkbook keeps memory grids as its
// sheets.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gridxls/gv_memory_grid.h"
#include "platform/rt/format.h"

namespace qm::gridxls {

// One tab of a grid workbook.
class TGridSheet {
 public:
  virtual ~TGridSheet() = default;
  const std::u16string& Name() const { return FName; }
  void SetName(const std::u16string& Value) { FName = Value; }

 private:
  std::u16string FName;
};

// The tabs of a grid workbook, counted from 0.
class TGridSheetCollection {
 public:
  virtual ~TGridSheetCollection() = default;
  virtual int32_t Count() const = 0;
  virtual TGridSheet& GetItem(int32_t Index) = 0;
  // A new last tab.
  virtual TGridSheet& Add() = 0;
  virtual void Clear() = 0;
};

class TGvGridWorkbook {
 public:
  virtual ~TGvGridWorkbook() = default;
  // The grid of the active sheet.
  virtual TGvStringGrid& GetGrid() = 0;
  virtual TGridSheetCollection& GetSheets() = 0;
  virtual int32_t ActiveSheet() const = 0;
  virtual void SetActiveSheet(int32_t Index) = 0;
};

class TGvMemoryWorkbook final : public TGvGridWorkbook, private TGridSheetCollection {
 public:
  TGvMemoryGrid& Sheet(int32_t Index) { return FSheets.at(static_cast<std::size_t>(Index))->Grid; }
  TGvStringGrid& GetGrid() override { return Sheet(FActive); }
  TGridSheetCollection& GetSheets() override { return *this; }
  int32_t ActiveSheet() const override { return FActive; }
  // An index outside the sheets is not taken.
  void SetActiveSheet(int32_t Index) override {
    if (Index >= 0 && Index < Count()) FActive = Index;
  }

 private:
  // A tab and the grid it shows.
  struct TMemorySheet final : TGridSheet {
    TGvMemoryGrid Grid{1, 1};
  };

  int32_t Count() const override { return static_cast<int32_t>(FSheets.size()); }
  TGridSheet& GetItem(int32_t Index) override { return *FSheets.at(static_cast<std::size_t>(Index)); }
  // A new sheet of one cell, named like the sheets of a new workbook.
  TGridSheet& Add() override {
    FSheets.push_back(std::make_unique<TMemorySheet>());
    FSheets.back()->SetName(u"Sheet" + platform::IntToDecStr(Count()));
    return *FSheets.back();
  }
  void Clear() override {
    FSheets.clear();
    FActive = 0;
  }

  std::vector<std::unique_ptr<TMemorySheet>> FSheets;
  int32_t FActive = 0;
};

}  // namespace qm::gridxls
