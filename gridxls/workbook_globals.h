// TWorkbookGlobals: the first section of the Workbook stream, everything
// that belongs to the whole workbook. On loading its records are sorted
// into the shared string table, the sheet list, the XF, FONT and FORMAT
// lists and one list of records kept as they are; saving writes them back
// in a fixed order:
//   BOF, TEMPLATE (for a template), the kept records (with the XF, FONT
//   and FORMAT lists at the places their first records had), BOUNDSHEETs,
//   the external-reference table, the defined names, the drawing group
//   (kept as read), SST with CONTINUE and EXTSST, EOF.
// TBoundSheetList pairs the BOUNDSHEET records with the sheet-name index.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "gridxls/base_section.h"
#include "gridxls/drawing_group.h"
#include "gridxls/file_values.h"
#include "gridxls/font_records.h"
#include "gridxls/format_records.h"
#include "gridxls/name_record_list.h"
#include "gridxls/palette_record.h"
#include "gridxls/record_lists.h"
#include "gridxls/references.h"
#include "gridxls/setting_records.h"
#include "gridxls/sheet_names.h"
#include "gridxls/sst.h"
#include "gridxls/xf_records.h"

namespace qm::gridxls {

class TFormulaContext;

class TBoundSheetList {
 public:
  // A loaded BOUNDSHEET; a name already present raises "Sheet name already
  // exists: %s".
  void Add(std::unique_ptr<TBoundSheetRecord> aRecord);
  // A new BOUNDSHEET at BeforeSheet with a free name built on SheetName.
  void InsertSheet(int32_t BeforeSheet, uint16_t OptionFlags, std::u16string_view SheetName);
  void DeleteSheet(int32_t SheetIndex);
  void Clear();
  // Makes the name valid first; a name taken by another sheet raises.
  void SetSheetName(int32_t SheetIndex, std::u16string_view Name);

  TBoundSheetRecordList& BoundSheets() { return FBoundSheets; }
  const TBoundSheetRecordList& BoundSheets() const { return FBoundSheets; }
  int32_t Count() const { return FBoundSheets.Count(); }
  int64_t TotalSize() { return FBoundSheets.TotalSize(); }
  void SaveToStream(TOle2File& DataStream) { FBoundSheets.SaveToStream(DataStream); }
  // Only bound sheet SheetIndex; an index outside the list raises "Sheet
  // number "%d" invalid. Must be between %d and %d".
  int64_t TotalRangeSize(int32_t SheetIndex);
  void SaveRangeToStream(TOle2File& DataStream, int32_t SheetIndex);

 private:
  void CheckIndex(int32_t SheetIndex, int32_t Last) const;

  TSheetNameList FSheetNames;
  TBoundSheetRecordList FBoundSheets;
};

class TWorkbookGlobals final : public TBaseSection {
 public:
  TWorkbookGlobals() = default;
  TWorkbookGlobals(const TWorkbookGlobals&) = delete;
  TWorkbookGlobals& operator=(const TWorkbookGlobals&) = delete;

  void Clear() override;
  int64_t TotalSize() override;
  // A BOF inside the globals raises "Error reading Excel records. File
  // invalid". SST is unused: the globals read their own table.
  void LoadFromStream(TOle2File& DataStream, TRecordHeader& RecordHeader, std::unique_ptr<TBaseRecord> First,
                      TSST& SST) override;
  void SaveToStream(TOle2File& DataStream) override;
  // Writes only the bound sheet of SheetIndex and no drawing group.
  int64_t TotalRangeSize(int32_t SheetIndex, const TXlsCellRange& CellRange) override;
  void SaveRangeToStream(TOle2File& DataStream, int32_t SheetIndex, const TXlsCellRange& CellRange) override;

  TSST& SST() { return FSST; }
  TXFRecordList& XF() { return FXF; }
  TFontRecordList& Fonts() { return FFonts; }
  TFormatRecordList& Formats() { return FFormats; }
  TBoundSheetList& BoundSheets() { return FBoundSheets; }
  TReferences& References() { return FReferences; }
  TNameRecordList& Names() { return FNames; }
  TDrawingGroup& DrawingGroup() { return FDrawingGroup; }

  int32_t SheetCount() const { return FBoundSheets.Count(); }
  void SheetSetOffset(int32_t Index, uint32_t Offset);
  std::u16string SheetName(int32_t Index) const;
  void SetSheetName(int32_t Index, std::u16string_view Name) { FBoundSheets.SetSheetName(Index, Name); }
  uint16_t SheetOptionFlags(int32_t Index) const;
  TXlsSheetVisible GetSheetVisible(int32_t Index) const;
  void SetSheetVisible(int32_t Index, TXlsSheetVisible Value);

  // WINDOW1's active tab (0 without a WINDOW1); setting it selects that tab
  // alone and shows the tabs from the first.
  int32_t ActiveSheet() const;
  void SetActiveSheet(int32_t Index);
  void SetFirstSheetVisible(int32_t Index);

  bool Is1904() const;
  void SetIs1904(bool Value);
  bool PrecisionAsDisplayed() const;
  void SetPrecisionAsDisplayed(bool Value);
  bool SaveExternalLinkValues() const;
  void SetSaveExternalLinkValues(bool Value);
  bool HasMacro() const { return FHasMacro; }
  bool IsXltTemplate() const { return FIsXltTemplate; }
  void SetIsXltTemplate(bool Value) { FIsXltTemplate = Value; }
  const std::u16string& CodeName() const { return FCodeName; }

  // Palette entry Index (0-based) of the workbook, or of the default
  // palette when it has none; setting one first gives the workbook a
  // PALETTE record holding the default palette.
  uint32_t GetColorPalette(int32_t Index) const;
  void SetColorPalette(int32_t Index, uint32_t Color);

  // The globals' share of inserting and deleting sheets: the BOUNDSHEET
  // records, and the external references and defined names, which follow
  // their sheets. Deleting raises "Can't delete a sheet on a file containing
  // macros" in a workbook with a macro project.
  // Each copy of sheet CopyFrom (none when negative) gets a copy of its
  // sheet names.
  void InsertSheets(int32_t CopyFrom, int32_t BeforeSheet, uint16_t OptionFlags, std::u16string_view Name,
                    int32_t SheetCount);
  // Gives the 1-based numbers of the names that went with the sheets
  // (TNameRecordList::DeleteSheets).
  std::vector<int32_t> DeleteSheets(int32_t SheetIndex, int32_t SheetCount);
  // The defined names' share of rows and columns inserted (deleted when
  // the counts are negative) on sheet SheetIndex.
  void ArrangeInsertRowsAndCols(int32_t SheetIndex, int32_t aRowPos, int32_t aRowCount, int32_t aColPos,
                                int32_t aColCount);
  // Defines Range.Name as Range.RangeFormula for sheet Range.NameSheetIndex
  // (0-based; -1 for the whole workbook), parsed in CellList's context
  // (workbook_globals_names.cpp). A name of that scope that differs only in
  // case is replaced, whatever it is; any other name must be valid
  // ("Invalid named range: "%s""). Range.OptionFlags comes back with the
  // built-in flag of a built-in name.
  void AddName(TXlsNamedRange& Range, TFormulaContext& CellList);
  // A built-in name in OptionFlags takes the place of the COUNTRY record.
  void CheckInternalNames(uint16_t OptionFlags);
  // The last name of that scope and text, compared without regard to
  // case; none when there is none.
  TNameRecord* GetName(int32_t NameSheetIndex, std::u16string_view aName) const;
  // The context of fixing FormulaSheet's references while sheet InsSheet
  // changes, with 3-D references looked up in this workbook's table.
  TSheetInfo SheetInfo(int32_t InsSheet, int32_t FormulaSheet);

 private:
  void Place(std::unique_ptr<TBaseRecord> aRecord);
  // The size of everything but the bound sheets and the drawing group.
  int64_t CommonSize();
  void SaveSections(TOle2File& DataStream, const std::function<void()>& SaveBoundSheets, bool WithDrawingGroup);
  void AddPlaceholderOnce(TBaseRecordList& aList, bool& Added);
  void DeleteCountry();

  TSST FSST;
  TBoundSheetList FBoundSheets;
  TBaseRecordList FMiscRecords;
  TReferences FReferences;
  TNameRecordList FNames;
  TDrawingGroup FDrawingGroup;
  TXFRecordList FXF;
  TFontRecordList FFonts;
  TFormatRecordList FFormats;
  TWindow1Record* FWindow1 = nullptr;
  T1904Record* F1904 = nullptr;
  TBookBoolRecord* FBookBool = nullptr;
  TPrecisionRecord* FPrecision = nullptr;
  TPaletteRecord* FPaletteCache = nullptr;
  int32_t FPaletteIndex = 0;
  bool FXFPlaced = false;
  bool FFontsPlaced = false;
  bool FFormatsPlaced = false;
  bool FHasMacro = false;
  bool FIsXltTemplate = false;
  std::u16string FCodeName;
};

}  // namespace qm::gridxls
