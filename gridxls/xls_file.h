// TGxXLSFile: the spreadsheet-file interface over one Excel 97-2003
// workbook, opened or made new from the template; and TXLSAdapter, which
// hands such objects out with the save formats, the overwrite rule and the
// template store they share.
//
// Opening keeps every other stream of the compound file; saving rebuilds
// only the "Workbook" stream. A failed open leaves the object as it was,
// and saving to a file name writes a complete file beside the target and
// renames it over the target only once it is whole, so a failed save
// leaves any old file untouched.
//
// Operations on the active sheet first test that it is a worksheet; on any
// other sheet readers give the interface's default and writers do nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gridxls/excel_file.h"
#include "gridxls/locale_settings.h"
#include "gridxls/row_comments.h"
#include "gridxls/template_store.h"
#include "gridxls/workbook.h"

namespace qm::gridxls {


class TXLSAdapter final : public TExcelAdapter {
 public:
  TSetOfExcelSaveFormatNative SaveFormat{TExcelSaveFormatNative::snXLS};
  // When set, files are opened from the store instead of the disk. Not owned.
  TXlsBaseTemplateStore* TemplateStore = nullptr;
  bool AllowOverwritingFiles = false;

  // A new TGxXLSFile that the caller owns.
  std::unique_ptr<TExcelFile> GetWorkbook() override;
};

class TGxXLSFile : public TExcelFile {
 public:
  explicit TGxXLSFile(TXLSAdapter* aAdapter = nullptr, bool aAllowOverwritingFiles = false);
  TGxXLSFile(const TGxXLSFile&) = delete;
  TGxXLSFile& operator=(const TGxXLSFile&) = delete;

  // The workbook model, for callers that need more than the interface.
  TGxWorkbook& GetTWorkbook();

  // ---- The workbook as a whole (xls_file.cpp) ----
  void Connect() override;
  void Disconnect() override;
  // From the adapter's template store when it has one; else raises the
  // platform's file error for a file that cannot be read, and the engine's
  // messages for one that is no workbook.
  void OpenFile(const std::u16string& FileName) override;
  // OpenFile after looking for the file in the adapter's BasePathToOpen,
  // else in the program's folder (xls_file_search.cpp).
  void OpenFileAndSearch(const std::u16string& FileName) override;
  void LoadFromStream(platform::TStream& aStream) override;
  void NewFile(int32_t SheetCount) override;
  void CloseFile() override {}
  // Writes the formats chosen by the adapter (only xls without one).
  // Text formats raise "Saving as text is not supported".
  void Save(bool AutoClose, const std::u16string& FileName, const TOnGetFileNameEvent& OnGetFileName = {},
            const TOnGetOutStreamEvent& OnGetOutStream = {}, platform::TStream* DataStream = nullptr) override;
  bool GetInvalidateFormulas() override { return IsFileModified; }
  void SetInvalidateFormulas(bool Value) override { IsFileModified = Value; }

  // ---- Whole sheets (xls_file.cpp, xls_file_sheets.cpp) ----
  int32_t SheetCount() override;
  void SelectSheet(int32_t SheetNo) override;
  int32_t GetActiveSheet() override { return FActiveSheet; }
  void SetActiveSheet(int32_t Value) override { FActiveSheet = Value; }
  std::u16string GetActiveSheetName() override;
  // Made a valid sheet name first; a name another sheet has raises.
  void SetActiveSheetName(const std::u16string& Value) override;
  std::u16string GetActiveSheetCodeName() override;
  // A code name any sheet has already raises "Sheet name already exists: %s".
  void SetActiveSheetCodeName(const std::u16string& Value) override;
  TXlsSheetVisible GetActiveSheetVisible() override;
  void SetActiveSheetVisible(TXlsSheetVisible Value) override;
  bool IsWorksheet(int32_t index) override;
  void InsertAndCopySheets(int32_t CopyFrom, int32_t InsertBefore, int32_t aSheetCount) override;
  void DeleteSheet(int32_t aSheetCount) override;
  // The active worksheet made a fresh empty one and selected.
  void ClearSheet() override;
  // Rebuilds the index of the active sheet's pictures by row.
  void BeginSheet() override;
  void EndSheet(int32_t) override {}
  void RefreshPivotTables() override {}
  void RefreshChartRanges(const std::u16string&) override {}
  bool CanOptimizeRead() override { return true; }
  bool GetIsXltTemplate() override;
  void SetIsXltTemplate(bool Value) override;

  // ---- Cells (xls_file_cells.cpp); aColOffset counts from the bounds' first column ----
  TXlsVariant GetCellData(int32_t aRow, int32_t aColOffset) override;
  TXlsCellValue GetCellDataX(int32_t aRow, int32_t aColOffset) override;
  void GetCellDataX2(int32_t aRow, int32_t aColOffset, TXlsCellValue& v, TRTFRunList& RTFRuns) override;
  void AssignCellData(int32_t aRow, int32_t aColOffset, const TXlsVariant& Value) override;
  void AssignCellDataX(int32_t aRow, int32_t aColOffset, const TXlsCellValue& Value) override;
  void AssignCellDataX2(int32_t aRow, int32_t aColOffset, const TXlsCellValue& Value,
                        const TRTFRunList& RTFRuns) override;
  // Runs count characters from 1 here.
  void GetCellValueX2(int32_t aRow, int32_t aCol, TXlsCellValue& v, TRTFRunList& RTFRuns) override;
  void AssignCellValueX2(int32_t aRow, int32_t aCol, const TXlsCellValue& Value,
                         const TRTFRunList& RTFRuns) override;
  TXlsVariant GetCellValue(int32_t aRow, int32_t aCol) override;
  void SetCellValue(int32_t aRow, int32_t aCol, const TXlsVariant& Value) override;
  TXlsCellValue GetCellValueX(int32_t aRow, int32_t aCol) override;
  void SetCellValueX(int32_t aRow, int32_t aCol, const TXlsCellValue& Value) override;
  int32_t GetFirstColumn() override { return FirstColumn + 1; }
  // The columns of defined name aRangePos become the bounds (xls_file_names.cpp).
  void SetBounds(int32_t aRangePos) override;
  // The bounds' width for a row within the cell store, else 0.
  int32_t CellCount(int32_t aRow) override;
  void PrepareBlockData(int32_t, int32_t, int32_t, int32_t) override {}
  // Col is a column offset, as in AssignCellData.
  void AssignBlockData(int32_t Row, int32_t Col, const TXlsVariant& v) override { AssignCellData(Row, Col, v); }
  void PasteBlockData() override {}

  int32_t GetCellFormat(int32_t aRow, int32_t aCol) override;
  void SetCellFormat(int32_t aRow, int32_t aCol, int32_t XF) override;
  int32_t DefaultFormatId() override { return 15; }

  // ---- Formula text (xls_file_objects.cpp) ----
  std::u16string GetCellFormula(int32_t aRow, int32_t aCol) override;
  void SetCellFormula(int32_t aRow, int32_t aCol, const std::u16string& Value) override;
  void SetCellFormulaX(int32_t aRow, int32_t aCol, const std::u16string& Formula, const TXlsVariant& Value) override;

  // ---- Formats (xls_file_formats.cpp) ----
  int32_t FormatListCount() override;
  // An index outside the list reads (or replaces) XF 0.
  TGxFormat GetFormatList(int32_t Index) override;
  void SetFormatList(int32_t Index, const TGxFormat& Fmt) override;
  // The XF index of Fmt; an equal XF is reused.
  int32_t AddFormat(const TGxFormat& Fmt) override;
  std::u16string FormatValue1904(const TXlsVariant& CellValue, std::u16string_view Format,
                                 TXlsColor& Color) override;

  // ---- Fonts (xls_file_fonts.cpp); BIFF font index 4 is never stored ----
  // The stored fonts plus the unused index 4.
  int32_t FontListCount() override;
  // Index 4 reads position 0, indexes above 4 one position lower; a
  // position outside the list reads position 0.
  TGxFont GetFontList(int32_t Index) override;
  // Index 4 changes nothing.
  void SetFontList(int32_t Index, const TGxFont& Font) override;
  int32_t AddFont(const TGxFont& Font) override;

  // ---- Palette (xls_file_palette.cpp); entries 1..56 ----
  TXlsColor GetColorPalette(uint8_t Index) override;
  void SetColorPalette(uint8_t Index, TXlsColor Value) override;
  BooleanArray GetUsedPaletteColors() override;

  // ---- Stored cells of the active sheet (xls_file_rows.cpp) ----
  int32_t MaxRow() override;
  int32_t MaxCol() override;
  bool IsEmptyRow(int32_t aRow) override;
  int32_t ColIndexCount(int32_t Row) override;
  // The 1-based column of the ColIndex-th stored cell; 0 when there is none.
  int32_t ColByIndex(int32_t Row, int32_t ColIndex) override;
  // The 1-based position of Col among the row's stored cells, or the
  // position it would take.
  int32_t ColIndex(int32_t Row, int32_t Col) override;

  // ---- A cell from typed text (xls_file_set_cell_string.cpp) ----
  // Recognises numbers (with thousands separators only where they group
  // three digits), percentages, currency, booleans, dates and times, and
  // stores anything else as the text itself.
  void SetCellString(int32_t aRow, int32_t aCol, const std::u16string& Text, std::u16string_view DateFormat = {},
                     std::u16string_view TimeFormat = {}) override;
  void SetCellString(int32_t aRow, int32_t aCol, const std::u16string& Text, const TGxFormat& Fm,
                     std::u16string_view DateFormat = {}, std::u16string_view TimeFormat = {}) override;

  // ---- Column widths, row heights, hidden and formats (xls_file_sizes.cpp) ----
  int32_t GetColumnWidth(int32_t aCol) override;
  int32_t GetColumnWidthHiddenIsZero(int32_t aCol) override;
  int32_t GetRowHeight(int32_t aRow) override;
  int32_t GetRowHeightHiddenIsZero(int32_t aRow) override;
  void SetColumnWidth(int32_t aCol, int32_t Value) override;
  void SetRowHeight(int32_t aRow, int32_t Value) override;
  bool GetRowHidden(int32_t aRow) override;
  // Columns 1..256 only.
  bool GetColumnHidden(int32_t aCol) override;
  void SetRowHidden(int32_t aRow, bool Value) override;
  void SetColumnHidden(int32_t aCol, bool Value) override;
  int32_t GetDefaultColWidth() override;
  int32_t GetDefaultRowHeight() override;
  bool GetAutoRowHeight(int32_t aRow) override;
  void SetAutoRowHeight(int32_t aRow, bool Value) override;
  int32_t GetColumnFormat(int32_t aCol) override;
  int32_t GetRowFormat(int32_t aRow) override;
  void SetColumnFormat(int32_t aCol, int32_t Value) override;
  void SetRowFormat(int32_t aRow, int32_t Value) override;

  // ---- Merged cells (xls_file_merges.cpp) ----
  void MergeCells(int32_t FirstRow, int32_t FirstCol, int32_t LastRow, int32_t LastCol) override;
  void UnMergeCells(int32_t FirstRow, int32_t FirstCol, int32_t LastRow, int32_t LastCol) override;
  int32_t CellMergedListCount() override;
  // The cell alone when no merged range holds it.
  TXlsCellRange GetCellMergedBounds(int32_t aRow, int32_t aCol) override;
  // Index counts from 0; an index outside the list raises.
  TXlsCellRange GetCellMergedList(int32_t Index) override;

  // ---- Rows and columns inserted, deleted and marked (xls_file_row_ops.cpp) ----
  void InsertAndCopyRows(int32_t FirstRow, int32_t LastRow, int32_t DestRow, int32_t aCount,
                         bool OnlyFormulas) override;
  void InsertAndCopyCols(int32_t FirstCol, int32_t LastCol, int32_t DestCol, int32_t aCount,
                         bool OnlyFormulas) override;
  void DeleteRows(int32_t aRow, int32_t aCount) override;
  void DeleteCols(int32_t aCol, int32_t aCount) override;
  void DeleteMarkedRows(const std::u16string& Mark) override;
  void MakePageBreaks(const std::u16string& Mark) override;

  // ---- Clipboard (xls_file_clipboard.cpp) ----
  void CopyToClipboard() override;
  void CopyToClipboard(const TXlsCellRange& Range) override;
  void PasteFromClipboard(int32_t Row, int32_t Col) override;
  // The cells of the first sheet of the workbook in Stream, with their
  // formats and fonts, from Row, Col on.
  void PasteFromXlsClipboardFormat(int32_t Row, int32_t Col, platform::TStream& Stream);

  // ---- Defined names (xls_file_names.cpp); numbers count from 1 ----
  int32_t GetExcelNameCount() override;
  std::u16string GetRangeName(int32_t index) override;
  int32_t GetRangeR1(int32_t index) override;
  int32_t GetRangeR2(int32_t index) override;
  int32_t GetRangeC1(int32_t index) override;
  int32_t GetRangeC2(int32_t index) override;
  void SetRangeR1(int32_t index, int32_t Value) override;
  void SetRangeR2(int32_t index, int32_t Value) override;
  void SetRangeC1(int32_t index, int32_t Value) override;
  void SetRangeC2(int32_t index, int32_t Value) override;
  int32_t GetRangeSheet(int32_t index) override;
  // NameSheetIndex 0 makes a workbook name, else a name of that sheet.
  // Raises "Invalid named range: "%s"" for a name that may not be defined.
  void AddRange(TXlsNamedRange& NamedRange) override;

  // ---- Pictures, comments and hyperlinks (xls_file_objects.cpp) ----
  int32_t GetRowCommentCount(int32_t Row) override;
  std::u16string GetRowComment(int32_t Row, int32_t aPos) override;
  int32_t GetRowCommentColumn(int32_t Row, int32_t aPos) override;
  std::u16string GetCellComment(int32_t Row, int32_t Col) override;
  void SetCellComment(int32_t Row, int32_t Col, const std::u16string& Value,
                      const TImageProperties& Properties) override;
  void AssignComment(int32_t Row, int32_t aPos, const std::u16string& Comment) override;
  void ParseComments() override {}
  int32_t GetRowPictureCount(int32_t Row) override;
  std::u16string GetRowPictureName(int32_t Row, int32_t aPos) override;
  void AssignPicture(int32_t Row, int32_t aPos, const ByteArray& Pic, TXlsImgTypes PicType) override;
  void AssignPicture(int32_t Row, int32_t aPos, const ByteArray& Pic, TXlsImgTypes PicType,
                     const TImageProperties& Props, TGxAnchorType Anchor) override;
  void AssignPictureProperties(int32_t Row, int32_t aPos, const TImageProperties& Props,
                               TGxAnchorType Anchor) override;
  void GetPicture(int32_t Row, int32_t aPos, platform::TStream* Pic, TXlsImgTypes& PicType,
                  TClientAnchor& Anchor) override;
  void DeleteImage(int32_t Index) override;
  void ClearImage(int32_t Index) override;
  void AddImage(const ByteArray& Data, TXlsImgTypes DataType, const TImageProperties& Properties,
                TGxAnchorType Anchor) override;
  int32_t HyperLinkCount() override;
  THyperLink GetHyperLink(int32_t HyperLinkIndex) override;
  void SetHyperLink(int32_t HyperLinkIndex, const THyperLink& value) override;
  TXlsCellRange GetHyperLinkCellRange(int32_t HyperLinkIndex) override;
  void SetHyperLinkCellRange(int32_t HyperLinkIndex, const TXlsCellRange& CellRange) override;
  void AddHyperLink(const TXlsCellRange& CellRange, const THyperLink& value) override;
  void DeleteHyperLink(int32_t HyperLinkIndex) override;
  void SetAutoFilter(int32_t row, int32_t col1, int32_t col2) override;
  void RemoveAutoFilter() override;
  bool HasAutoFilter() override;
  bool HasAutoFilter(int32_t row, int32_t col) override;
  TXlsCellRange GetAutoFilterRange() override;

  // ---- Window, page and print options (xls_file_options.cpp) ----
  bool GetShowGridLines() override;
  void SetShowGridLines(bool Value) override;
  bool GetShowGridHeaders() override;
  void SetShowGridHeaders(bool Value) override;
  // Reads any kind of sheet; set on worksheets only.
  int32_t GetSheetZoom() override;
  void SetSheetZoom(int32_t Value) override;
  std::u16string GetPageHeader() override;
  void SetPageHeader(const std::u16string& Value) override;
  std::u16string GetPageFooter() override;
  void SetPageFooter(const std::u16string& Value) override;
  TXlsMargins GetMargins() override;
  void SetMargins(const TXlsMargins& Value) override;
  void FreezePanes(int32_t Row, int32_t Col) override;
  void GetFrozenPanes(int32_t& Row, int32_t& Col) override;
  void SplitWindow(int32_t xOffset, int32_t yOffset) override;
  void GetSplitWindow(int32_t& xOffset, int32_t& yOffset) override;
  bool GetPrintGridLines() override;
  void SetPrintGridLines(bool Value) override;
  bool GetPrintHCentered() override;
  void SetPrintHCentered(bool Value) override;
  bool GetPrintVCentered() override;
  void SetPrintVCentered(bool Value) override;
  uint16_t GetPrintNumberOfHorizontalPages() override;
  void SetPrintNumberOfHorizontalPages(uint16_t Value) override;
  uint16_t GetPrintNumberOfVerticalPages() override;
  void SetPrintNumberOfVerticalPages(uint16_t Value) override;
  int32_t GetPrintScale() override;
  void SetPrintScale(int32_t Value) override;
  bool GetPrintToFit() override;
  void SetPrintToFit(bool Value) override;
  uint8_t GetPrintOptions() override;
  void SetPrintOptions(uint8_t Value) override;
  int32_t GetPrintCopies() override;
  void SetPrintCopies(int32_t Value) override;
  int32_t GetPrintPaperSize() override;
  void SetPrintPaperSize(int32_t Value) override;
  int32_t GetPrintXResolution() override;
  void SetPrintXResolution(int32_t Value) override;
  int32_t GetPrintYResolution() override;
  void SetPrintYResolution(int32_t Value) override;
  void GetPrinterDriverSettings(TPrinterDriverSettings& PrinterData) override;
  void SetPrinterDriverSettings(const TPrinterDriverSettings& Value) override;
  bool GetOutlineSummaryRowsBelowDetail() override;
  void SetOutlineSummaryRowsBelowDetail(bool Value) override;
  bool GetOutlineSummaryColsRightOfDetail() override;
  void SetOutlineSummaryColsRightOfDetail(bool Value) override;
  bool GetOutlineAutomaticStyles() override;
  void SetOutlineAutomaticStyles(bool Value) override;
  int32_t GetRowOutlineLevel(int32_t aRow) override;
  void SetRowOutlineLevel(int32_t FirstRow, int32_t LastRow, int32_t Level) override;
  int32_t GetColOutlineLevel(int32_t aCol) override;
  void SetColOutlineLevel(int32_t FirstCol, int32_t LastCol, int32_t Level) override;
  // A break at Row lies between rows Row and Row + 1.
  void InsertHPageBreak(int32_t aRow) override;
  void DeleteHPageBreak(int32_t aRow) override;
  bool HasHPageBreak(int32_t Row) override;
  void InsertVPageBreak(int32_t aCol) override;
  void DeleteVPageBreak(int32_t aCol) override;
  bool HasVPageBreak(int32_t Col) override;
  void AutofitRow(int32_t row1, int32_t row2, bool AutofitNotAutofittingRows, bool keepHeightAutomatic,
                  long double adjustment) override;
  void AutofitCol(int32_t Col1, int32_t Col2, bool IgnoreStrings, long double Adjustment) override;
  void AutofitRowsOnWorkbook(bool AutofitNotAutofittingRows, bool KeepSizesAutomatic,
                             long double Adjustment) override;

  // ---- Workbook switches (xls_file_options.cpp) ----
  bool GetOptions1904Dates() override;
  void SetOptions1904Dates(bool Value) override;
  bool GetOptionsPrecisionAsDisplayed() override;
  void SetOptionsPrecisionAsDisplayed(bool Value) override;
  bool GetOptionsSaveExternalLinkValues() override;
  void SetOptionsSaveExternalLinkValues(bool Value) override;
  // The reference style of the first worksheet; false without one.
  bool GetOptionsR1C1() override;
  // The reference style of every worksheet.
  void SetOptionsR1C1(bool Value) override;

 private:
  TGxWorkbook& Model();
  // LoadFromStream with the name of the file the stream was read from, for
  // the messages about input that is no workbook we read.
  void LoadNamed(platform::TStream& aStream, const std::u16string& FileName);
  // The sorted cells of a stored row of the active worksheet, else null.
  TCellRecordList* StoredRow(int32_t aRow);
  // The active sheet when it is a worksheet, else null.
  TWorkSheet* ActiveWorkSheet();
  // Hyperlink Index (1-based) of the active worksheet; raises "The index
  // \"%d\" of the property \"%s\" is not in the range %d-%d" outside them.
  THLinkRecord& HyperLinkRecord(int32_t Index);
  // The drawing position of picture aPos of row aRow (1-based; aRow 0 or
  // less: aPos is the position), as BeginSheet indexed the rows.
  int32_t PicturePosition(int32_t aRow, int32_t aPos) const;
  // The active worksheet's drawing once Index is a picture of it (else the
  // "ImageIndex" range message); none on a sheet that is no worksheet.
  TDrawing* ImageDrawing(int32_t Index);
  // The active sheet of any kind; raises for a sheet number outside the workbook.
  TGxSheet& ActiveAnySheet();
  bool Options1904();
  void SaveXls(const std::u16string& Name, platform::TStream* OutStream);
  void SetCellStringFrom(int32_t aRow, int32_t aCol, const std::u16string& Text, const TGxFormat* Fm,
                         std::u16string_view DateFormat, std::u16string_view TimeFormat);
  // Fm, or the cell's present format.
  TGxFormat StartingFormat(int32_t aRow, int32_t aCol, const TGxFormat* Fm);
  void StoreWithFormat(int32_t aRow, int32_t aCol, const TXlsVariant& Value, const TGxFormat* Fm);
  // The text column 1 of a row shows, for the mark scans.
  std::u16string FirstCellText(int32_t aRow);

  TXLSAdapter* FAdapter;
  int32_t FActiveSheet = 1;
  std::unique_ptr<TGxWorkbook> FWorkbook;
  ByteArray FOtherStreams;
  int32_t FirstColumn = 0;
  int32_t LastColumn = 0;
  bool AllowOverwritingFiles;
  bool IsFileModified = false;
  // Pictures of the active sheet by row, as BeginSheet last found them.
  std::unique_ptr<TRowComments> RowPictures = std::make_unique<TRowComments>();
};

}  // namespace qm::gridxls
