// TExcelFile: the abstract spreadsheet-file interface. One object stands
// for one open workbook; every operation addresses the workbook, the
// object's active sheet, or a cell, row, column, picture, comment,
// hyperlink or defined name of that sheet. TExcelAdapter hands such
// objects out. The grid bridge works only through these two.
//
// Index conventions every implementation keeps:
//   - rows, columns, sheets, defined names and hyperlinks count from 1;
//   - the ...CellData... operations take a column offset from the first
//     column of the bounds (SetBounds; column 1 until it is called), the
//     CellValue... ones an absolute column;
//   - picture, merged-range and comment positions count from 0;
//   - rich-text runs start at character 1 in GetCellValueX2 and
//     AssignCellValueX2 and at 0, as stored, in the ...CellDataX2 ones;
//   - ranges and anchors handed back count from 1.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "gridxls/blip_image_types.h"
#include "gridxls/escher_anchor.h"
#include "gridxls/file_values.h"
#include "gridxls/gx_format.h"
#include "gridxls/number_format.h"
#include "gridxls/rich_string.h"
#include "gridxls/setting_records.h"
#include "gridxls/xls_cell_value.h"
#include "gridxls/xls_types.h"
#include "gridxls/xls_variant.h"
#include "platform/rt/stream.h"

namespace qm::gridxls {

class TExcelFile;

// Let the owner change the file name, or supply the stream, for one format
// (FileFormat is the ordinal of a TExcelSaveFormatNative).
using TOnGetFileNameEvent = std::function<void(TExcelFile& Sender, int32_t FileFormat, std::u16string& Filename)>;
using TOnGetOutStreamEvent =
    std::function<void(TExcelFile& Sender, int32_t FileFormat, platform::TStream*& OutStream)>;

class TExcelAdapter {
 public:
  virtual ~TExcelAdapter() = default;
  // The folder OpenFileAndSearch looks in first.
  std::u16string BasePathToOpen;
  // A new file object that the caller owns.
  virtual std::unique_ptr<TExcelFile> GetWorkbook() = 0;
};

class TExcelFile {
 public:
  virtual ~TExcelFile() = default;

  // ---- Property accessors ----
  virtual TXlsVariant GetCellValue(int32_t aRow, int32_t aCol) = 0;
  virtual void SetCellValue(int32_t aRow, int32_t aCol, const TXlsVariant& Value) = 0;
  virtual TXlsCellValue GetCellValueX(int32_t aRow, int32_t aCol) = 0;
  virtual void SetCellValueX(int32_t aRow, int32_t aCol, const TXlsCellValue& Value) = 0;
  // With the leading "=".
  virtual std::u16string GetCellFormula(int32_t aRow, int32_t aCol) = 0;
  virtual void SetCellFormula(int32_t aRow, int32_t aCol, const std::u16string& Value) = 0;
  virtual int32_t GetRowCommentCount(int32_t Row) = 0;
  virtual std::u16string GetRowComment(int32_t Row, int32_t aPos) = 0;
  virtual int32_t GetRowCommentColumn(int32_t Row, int32_t aPos) = 0;
  virtual std::u16string GetRowPictureName(int32_t Row, int32_t aPos) = 0;
  // Row 0 or less: every picture of the sheet.
  virtual int32_t GetRowPictureCount(int32_t Row) = 0;
  virtual int32_t GetExcelNameCount() = 0;
  virtual std::u16string GetRangeName(int32_t index) = 0;
  virtual int32_t GetRangeR1(int32_t index) = 0;
  virtual int32_t GetRangeR2(int32_t index) = 0;
  virtual int32_t GetRangeC1(int32_t index) = 0;
  virtual int32_t GetRangeC2(int32_t index) = 0;
  virtual void SetRangeR1(int32_t index, int32_t Value) = 0;
  virtual void SetRangeR2(int32_t index, int32_t Value) = 0;
  virtual void SetRangeC1(int32_t index, int32_t Value) = 0;
  virtual void SetRangeC2(int32_t index, int32_t Value) = 0;
  virtual int32_t GetRangeSheet(int32_t index) = 0;
  virtual int32_t GetActiveSheet() = 0;
  virtual void SetActiveSheet(int32_t Value) = 0;
  virtual std::u16string GetActiveSheetName() = 0;
  virtual void SetActiveSheetName(const std::u16string& Value) = 0;
  virtual std::u16string GetActiveSheetCodeName() = 0;
  virtual void SetActiveSheetCodeName(const std::u16string& Value) = 0;
  virtual TXlsSheetVisible GetActiveSheetVisible() = 0;
  virtual void SetActiveSheetVisible(TXlsSheetVisible Value) = 0;
  // Widths in 1/256 of a character, heights in twips.
  virtual int32_t GetColumnWidth(int32_t aCol) = 0;
  virtual int32_t GetColumnWidthHiddenIsZero(int32_t aCol) = 0;
  virtual int32_t GetRowHeight(int32_t aRow) = 0;
  virtual int32_t GetRowHeightHiddenIsZero(int32_t aRow) = 0;
  virtual void SetColumnWidth(int32_t aCol, int32_t Value) = 0;
  virtual void SetRowHeight(int32_t aRow, int32_t Value) = 0;
  virtual bool GetRowHidden(int32_t aRow) = 0;
  virtual bool GetColumnHidden(int32_t aCol) = 0;
  virtual void SetRowHidden(int32_t aRow, bool Value) = 0;
  virtual void SetColumnHidden(int32_t aCol, bool Value) = 0;
  virtual int32_t GetDefaultColWidth() = 0;
  virtual int32_t GetDefaultRowHeight() = 0;
  virtual bool GetAutoRowHeight(int32_t aRow) = 0;
  virtual void SetAutoRowHeight(int32_t aRow, bool Value) = 0;
  virtual int32_t GetColumnFormat(int32_t aCol) = 0;
  virtual int32_t GetRowFormat(int32_t aRow) = 0;
  virtual void SetColumnFormat(int32_t aCol, int32_t Value) = 0;
  virtual void SetRowFormat(int32_t aRow, int32_t Value) = 0;
  virtual int32_t GetCellFormat(int32_t aRow, int32_t aCol) = 0;
  virtual void SetCellFormat(int32_t aRow, int32_t aCol, int32_t Value) = 0;
  // Index 1..56.
  virtual TXlsColor GetColorPalette(uint8_t Index) = 0;
  virtual void SetColorPalette(uint8_t Index, TXlsColor Value) = 0;
  virtual TGxFont GetFontList(int32_t Index) = 0;
  virtual void SetFontList(int32_t Index, const TGxFont& Value) = 0;
  virtual TGxFormat GetFormatList(int32_t Index) = 0;
  virtual void SetFormatList(int32_t Index, const TGxFormat& Value) = 0;
  virtual std::u16string GetPageFooter() = 0;
  virtual std::u16string GetPageHeader() = 0;
  virtual void SetPageFooter(const std::u16string& Value) = 0;
  virtual void SetPageHeader(const std::u16string& Value) = 0;
  virtual bool GetShowGridLines() = 0;
  virtual void SetShowGridLines(bool Value) = 0;
  virtual bool GetShowGridHeaders() = 0;
  virtual void SetShowGridHeaders(bool Value) = 0;
  virtual bool GetPrintGridLines() = 0;
  virtual void SetPrintGridLines(bool Value) = 0;
  virtual int32_t GetSheetZoom() = 0;
  virtual void SetSheetZoom(int32_t Value) = 0;
  virtual TXlsMargins GetMargins() = 0;
  virtual void SetMargins(const TXlsMargins& Value) = 0;
  virtual uint16_t GetPrintNumberOfHorizontalPages() = 0;
  virtual uint16_t GetPrintNumberOfVerticalPages() = 0;
  virtual int32_t GetPrintScale() = 0;
  virtual uint8_t GetPrintOptions() = 0;
  virtual bool GetPrintToFit() = 0;
  virtual void SetPrintNumberOfHorizontalPages(uint16_t Value) = 0;
  virtual void SetPrintNumberOfVerticalPages(uint16_t Value) = 0;
  virtual void SetPrintScale(int32_t Value) = 0;
  virtual void SetPrintOptions(uint8_t Value) = 0;
  virtual void SetPrintToFit(bool Value) = 0;
  virtual bool GetPrintHCentered() = 0;
  virtual bool GetPrintVCentered() = 0;
  virtual void SetPrintHCentered(bool Value) = 0;
  virtual void SetPrintVCentered(bool Value) = 0;
  virtual int32_t GetPrintCopies() = 0;
  // Empties PrinterData's Data first and keeps its environment code when
  // there is nothing to read.
  virtual void GetPrinterDriverSettings(TPrinterDriverSettings& PrinterData) = 0;
  virtual int32_t GetPrintPaperSize() = 0;
  virtual int32_t GetPrintXResolution() = 0;
  virtual int32_t GetPrintYResolution() = 0;
  virtual void SetPrintCopies(int32_t Value) = 0;
  virtual void SetPrinterDriverSettings(const TPrinterDriverSettings& Value) = 0;
  virtual void SetPrintPaperSize(int32_t Value) = 0;
  virtual void SetPrintXResolution(int32_t Value) = 0;
  virtual void SetPrintYResolution(int32_t Value) = 0;
  virtual bool GetInvalidateFormulas() = 0;
  virtual void SetInvalidateFormulas(bool Value) = 0;
  virtual bool GetIsXltTemplate() = 0;
  virtual void SetIsXltTemplate(bool Value) = 0;
  virtual TXlsCellRange GetCellMergedBounds(int32_t aRow, int32_t aCol) = 0;
  virtual TXlsCellRange GetCellMergedList(int32_t Index) = 0;
  virtual bool GetOptions1904Dates() = 0;
  virtual bool GetOptionsR1C1() = 0;
  virtual bool GetOptionsSaveExternalLinkValues() = 0;
  virtual void SetOptions1904Dates(bool Value) = 0;
  virtual void SetOptionsR1C1(bool Value) = 0;
  virtual void SetOptionsSaveExternalLinkValues(bool Value) = 0;
  virtual bool GetOptionsPrecisionAsDisplayed() = 0;
  virtual void SetOptionsPrecisionAsDisplayed(bool Value) = 0;
  virtual bool GetOutlineSummaryColsRightOfDetail() = 0;
  virtual bool GetOutlineSummaryRowsBelowDetail() = 0;
  virtual bool GetOutlineAutomaticStyles() = 0;
  virtual void SetOutlineSummaryColsRightOfDetail(bool Value) = 0;
  virtual void SetOutlineSummaryRowsBelowDetail(bool Value) = 0;
  virtual void SetOutlineAutomaticStyles(bool Value) = 0;

  // ---- The workbook and its sheets ----
  virtual void Connect() = 0;
  virtual void Disconnect() = 0;
  virtual void OpenFile(const std::u16string& FileName) = 0;
  virtual void OpenFileAndSearch(const std::u16string& FileName) = 0;
  virtual void NewFile(int32_t SheetCount) = 0;
  virtual void LoadFromStream(platform::TStream& aStream) = 0;
  virtual void CloseFile() = 0;
  // SheetCount sheets before InsertBefore: copies of CopyFrom, or empty
  // worksheets when CopyFrom is 0 or less.
  virtual void InsertAndCopySheets(int32_t CopyFrom, int32_t InsertBefore, int32_t SheetCount) = 0;
  virtual void ClearSheet() = 0;
  // aSheetCount sheets from the active one on.
  virtual void DeleteSheet(int32_t aSheetCount) = 0;
  virtual int32_t SheetCount() = 0;
  // The sheet the saved file shows selected; ActiveSheet does not change.
  virtual void SelectSheet(int32_t SheetNo) = 0;
  // Every row whose first cell shows Mark.
  virtual void DeleteMarkedRows(const std::u16string& Mark) = 0;
  // A page break at every row whose first cell shows Mark, that cell blanked.
  virtual void MakePageBreaks(const std::u16string& Mark) = 0;
  virtual void InsertHPageBreak(int32_t aRow) = 0;
  virtual void InsertVPageBreak(int32_t aCol) = 0;
  virtual void DeleteHPageBreak(int32_t aRow) = 0;
  virtual void DeleteVPageBreak(int32_t aCol) = 0;
  virtual bool HasHPageBreak(int32_t Row) = 0;
  virtual bool HasVPageBreak(int32_t Col) = 0;
  virtual void RefreshPivotTables() = 0;
  virtual void RefreshChartRanges(const std::u16string& VarStr) = 0;
  // Writes every save format chosen; DataStream, when given, takes the file.
  virtual void Save(bool AutoClose, const std::u16string& FileName, const TOnGetFileNameEvent& OnGetFileName = {},
                    const TOnGetOutStreamEvent& OnGetOutStream = {}, platform::TStream* DataStream = nullptr) = 0;
  virtual void InsertAndCopyRows(int32_t FirstRow, int32_t LastRow, int32_t DestRow, int32_t aCount,
                                 bool OnlyFormulas) = 0;
  virtual void InsertAndCopyCols(int32_t FirstCol, int32_t LastCol, int32_t DestCol, int32_t aCount,
                                 bool OnlyFormulas) = 0;
  virtual void DeleteRows(int32_t aRow, int32_t aCount) = 0;
  virtual void DeleteCols(int32_t aCol, int32_t aCount) = 0;
  virtual void BeginSheet() = 0;
  virtual void EndSheet(int32_t RowOffset) = 0;
  virtual bool CanOptimizeRead() = 0;

  // ---- Defined names, pictures and comments ----
  // Option flags the workbook changes come back in NamedRange.
  virtual void AddRange(TXlsNamedRange& NamedRange) = 0;
  virtual void AssignPicture(int32_t Row, int32_t aPos, const ByteArray& Pic, TXlsImgTypes PicType) = 0;
  virtual void AssignPicture(int32_t Row, int32_t aPos, const ByteArray& Pic, TXlsImgTypes PicType,
                             const TImageProperties& Props, TGxAnchorType Anchor) = 0;
  virtual void AssignPictureProperties(int32_t Row, int32_t aPos, const TImageProperties& Props,
                                       TGxAnchorType Anchor) = 0;
  // Pic, when given, receives the picture's data.
  virtual void GetPicture(int32_t Row, int32_t aPos, platform::TStream* Pic, TXlsImgTypes& PicType,
                          TClientAnchor& Anchor) = 0;
  virtual void DeleteImage(int32_t Index) = 0;
  virtual void ClearImage(int32_t Index) = 0;
  virtual void AddImage(const ByteArray& Data, TXlsImgTypes DataType, const TImageProperties& Properties,
                        TGxAnchorType Anchor) = 0;
  // An empty Comment deletes the comment.
  virtual void AssignComment(int32_t Row, int32_t aPos, const std::u16string& Comment) = 0;
  virtual void SetCellComment(int32_t Row, int32_t Col, const std::u16string& Value,
                              const TImageProperties& Properties) = 0;
  virtual std::u16string GetCellComment(int32_t Row, int32_t Col) = 0;

  // ---- Cells ----
  // The cells of a row inside the bounds.
  virtual int32_t CellCount(int32_t aRow) = 0;
  virtual TXlsVariant GetCellData(int32_t aRow, int32_t aColOffset) = 0;
  virtual TXlsCellValue GetCellDataX(int32_t aRow, int32_t aColOffset) = 0;
  virtual void GetCellDataX2(int32_t aRow, int32_t aColOffset, TXlsCellValue& v, TRTFRunList& RTFRuns) = 0;
  virtual void AssignCellData(int32_t aRow, int32_t aColOffset, const TXlsVariant& Value) = 0;
  virtual void AssignCellDataX(int32_t aRow, int32_t aColOffset, const TXlsCellValue& Value) = 0;
  virtual void AssignCellDataX2(int32_t aRow, int32_t aColOffset, const TXlsCellValue& Value,
                                const TRTFRunList& RTFRuns) = 0;
  virtual void GetCellValueX2(int32_t aRow, int32_t aCol, TXlsCellValue& v, TRTFRunList& RTFRuns) = 0;
  virtual void AssignCellValueX2(int32_t aRow, int32_t aCol, const TXlsCellValue& Value,
                                 const TRTFRunList& RTFRuns) = 0;
  virtual void SetCellString(int32_t aRow, int32_t aCol, const std::u16string& Text,
                             std::u16string_view DateFormat = {}, std::u16string_view TimeFormat = {}) = 0;
  virtual void SetCellString(int32_t aRow, int32_t aCol, const std::u16string& Text, const TGxFormat& Fm,
                             std::u16string_view DateFormat = {}, std::u16string_view TimeFormat = {}) = 0;
  virtual int32_t MaxRow() = 0;
  virtual int32_t MaxCol() = 0;
  virtual bool IsEmptyRow(int32_t aRow) = 0;
  virtual void SetCellFormulaX(int32_t aRow, int32_t aCol, const std::u16string& Formula,
                               const TXlsVariant& Value) = 0;
  virtual int32_t ColByIndex(int32_t Row, int32_t ColIndex) = 0;
  virtual int32_t ColIndexCount(int32_t Row) = 0;
  virtual int32_t ColIndex(int32_t Row, int32_t Col) = 0;
  // The columns of defined name aRangePos become the bounds.
  virtual void SetBounds(int32_t aRangePos) = 0;
  virtual int32_t GetFirstColumn() = 0;
  virtual void PrepareBlockData(int32_t R1, int32_t C1, int32_t R2, int32_t C2) = 0;
  virtual void AssignBlockData(int32_t Row, int32_t Col, const TXlsVariant& v) = 0;
  virtual void PasteBlockData() = 0;
  virtual bool IsWorksheet(int32_t index) = 0;

  // ---- Formats, fonts and palette ----
  virtual BooleanArray GetUsedPaletteColors() = 0;
  virtual int32_t FontListCount() = 0;
  virtual int32_t FormatListCount() = 0;
  virtual int32_t AddFormat(const TGxFormat& Fmt) = 0;
  virtual int32_t AddFont(const TGxFont& Fmt) = 0;
  virtual void MergeCells(int32_t FirstRow, int32_t FirstCol, int32_t LastRow, int32_t LastCol) = 0;
  virtual void UnMergeCells(int32_t FirstRow, int32_t FirstCol, int32_t LastRow, int32_t LastCol) = 0;
  virtual int32_t CellMergedListCount() = 0;

  // ---- Clipboard, hyperlinks, outlines, panes, autofit, autofilter ----
  virtual void CopyToClipboard() = 0;
  virtual void CopyToClipboard(const TXlsCellRange& Range) = 0;
  virtual void PasteFromClipboard(int32_t Row, int32_t Col) = 0;
  virtual void ParseComments() = 0;
  virtual int32_t HyperLinkCount() = 0;
  virtual THyperLink GetHyperLink(int32_t HyperLinkIndex) = 0;
  virtual void SetHyperLink(int32_t HyperLinkIndex, const THyperLink& value) = 0;
  virtual TXlsCellRange GetHyperLinkCellRange(int32_t HyperLinkIndex) = 0;
  virtual void SetHyperLinkCellRange(int32_t HyperLinkIndex, const TXlsCellRange& CellRange) = 0;
  virtual void AddHyperLink(const TXlsCellRange& CellRange, const THyperLink& value) = 0;
  virtual void DeleteHyperLink(int32_t HyperLinkIndex) = 0;
  virtual int32_t GetRowOutlineLevel(int32_t aRow) = 0;
  virtual void SetRowOutlineLevel(int32_t FirstRow, int32_t LastRow, int32_t Level) = 0;
  virtual int32_t GetColOutlineLevel(int32_t aCol) = 0;
  virtual void SetColOutlineLevel(int32_t FirstCol, int32_t LastCol, int32_t Level) = 0;
  virtual void FreezePanes(int32_t Row, int32_t Col) = 0;
  virtual void GetFrozenPanes(int32_t& Row, int32_t& Col) = 0;
  virtual void SplitWindow(int32_t xOffset, int32_t yOffset) = 0;
  virtual void GetSplitWindow(int32_t& xOffset, int32_t& yOffset) = 0;
  virtual void AutofitRow(int32_t row1, int32_t row2, bool AutofitNotAutofittingRows, bool keepHeightAutomatic,
                          long double adjustment) = 0;
  virtual void AutofitCol(int32_t Col1, int32_t Col2, bool IgnoreStrings, long double Adjustment) = 0;
  virtual void AutofitRowsOnWorkbook(bool AutofitNotAutofittingRows, bool KeepSizesAutomatic,
                                     long double Adjustment) = 0;
  virtual void SetAutoFilter(int32_t row, int32_t col1, int32_t col2) = 0;
  virtual void RemoveAutoFilter() = 0;
  virtual bool HasAutoFilter() = 0;
  virtual bool HasAutoFilter(int32_t row, int32_t col) = 0;
  virtual TXlsCellRange GetAutoFilterRange() = 0;
  virtual int32_t DefaultFormatId() = 0;
  // CellValue shown by Format under the workbook's date system; Color
  // receives the colour the format names.
  virtual std::u16string FormatValue1904(const TXlsVariant& CellValue, std::u16string_view Format,
                                         TXlsColor& Color) = 0;
};

}  // namespace qm::gridxls
