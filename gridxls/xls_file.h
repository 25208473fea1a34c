// TGxXLSFile: one Excel 97-2003 workbook opened, or made new from the
// template, and worked on through 1-based rows, columns and sheets; and
// TXLSAdapter, which hands such objects out with the save formats and the
// overwrite rule they share.
//
// Opening keeps every other stream of the compound file; saving rebuilds
// only the "Workbook" stream. A failed open leaves the object as it was,
// and saving to a file name writes a complete file beside the target and
// renames it over the target only once it is whole, so a failed save
// leaves any old file untouched.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "gridxls/file_values.h"
#include "gridxls/gx_format.h"
#include "gridxls/locale_settings.h"
#include "gridxls/number_format.h"
#include "gridxls/rich_string.h"
#include "gridxls/workbook.h"
#include "gridxls/xls_cell_value.h"
#include "platform/rt/stream.h"

namespace qm::gridxls {

class TGxXLSFile;

class TXLSAdapter {
 public:
  std::u16string BasePathToOpen;
  TSetOfExcelSaveFormatNative SaveFormat{TExcelSaveFormatNative::snXLS};
  bool AllowOverwritingFiles = false;

  // A new file object that the caller owns.
  std::unique_ptr<TGxXLSFile> GetWorkbook();
};

// Let the owner change the file name, or supply the stream, for one format.
using TOnGetFileNameEvent = std::function<void(TGxXLSFile& Sender, int32_t FileFormat, std::u16string& Filename)>;
using TOnGetOutStreamEvent =
    std::function<void(TGxXLSFile& Sender, int32_t FileFormat, platform::TStream*& OutStream)>;

class TGxXLSFile {
 public:
  explicit TGxXLSFile(TXLSAdapter* aAdapter = nullptr, bool aAllowOverwritingFiles = false);
  virtual ~TGxXLSFile() = default;
  TGxXLSFile(const TGxXLSFile&) = delete;
  TGxXLSFile& operator=(const TGxXLSFile&) = delete;

  // ---- The workbook as a whole (xls_file.cpp) ----
  void Connect();
  void Disconnect();
  // Raises the platform's file error for a file that cannot be read, and
  // the engine's messages for one that is no workbook.
  void OpenFile(const std::u16string& FileName);
  // OpenFile after looking for the file in the adapter's BasePathToOpen,
  // else in the program's folder (xls_file_search.cpp).
  void OpenFileAndSearch(const std::u16string& FileName);
  void LoadFromStream(platform::TStream& aStream);
  void NewFile(int32_t SheetCount);
  void CloseFile() {}
  // Writes the formats chosen by the adapter (only xls without one).
  // Text formats raise "Saving as text is not supported".
  void Save(bool AutoClose, const std::u16string& FileName, const TOnGetFileNameEvent& OnGetFileName = {},
            const TOnGetOutStreamEvent& OnGetOutStream = {}, platform::TStream* DataStream = nullptr);
  TGxWorkbook& GetTWorkbook();

  int32_t SheetCount();
  void SelectSheet(int32_t SheetNo);
  int32_t GetActiveSheet() const { return FActiveSheet; }
  void SetActiveSheet(int32_t Value) { FActiveSheet = Value; }
  std::u16string GetActiveSheetName();
  bool IsWorksheet(int32_t index);
  void InsertAndCopySheets(int32_t CopyFrom, int32_t InsertBefore, int32_t aSheetCount);
  void DeleteSheet(int32_t aSheetCount);
  bool GetInvalidateFormulas() const { return IsFileModified; }
  void SetInvalidateFormulas(bool Value) { IsFileModified = Value; }

  // ---- Cells (xls_file_cells.cpp); aColOffset counts from the bounds' first column ----
  TXlsVariant GetCellData(int32_t aRow, int32_t aColOffset);
  TXlsCellValue GetCellDataX(int32_t aRow, int32_t aColOffset);
  void GetCellDataX2(int32_t aRow, int32_t aColOffset, TXlsCellValue& v, TRTFRunList& RTFRuns);
  void AssignCellData(int32_t aRow, int32_t aColOffset, const TXlsVariant& Value);
  void AssignCellDataX(int32_t aRow, int32_t aColOffset, const TXlsCellValue& Value);
  void AssignCellDataX2(int32_t aRow, int32_t aColOffset, const TXlsCellValue& Value, const TRTFRunList& RTFRuns);
  // Runs count characters from 1 here.
  void GetCellValueX2(int32_t aRow, int32_t aCol, TXlsCellValue& v, TRTFRunList& RTFRuns);
  void AssignCellValueX2(int32_t aRow, int32_t aCol, const TXlsCellValue& Value, const TRTFRunList& RTFRuns);
  TXlsVariant GetCellValue(int32_t aRow, int32_t aCol);
  void SetCellValue(int32_t aRow, int32_t aCol, const TXlsVariant& Value);
  TXlsCellValue GetCellValueX(int32_t aRow, int32_t aCol);
  void SetCellValueX(int32_t aRow, int32_t aCol, const TXlsCellValue& Value);
  int32_t GetFirstColumn() const { return FirstColumn + 1; }

  int32_t GetCellFormat(int32_t aRow, int32_t aCol);
  void SetCellFormat(int32_t aRow, int32_t aCol, int32_t XF);
  int32_t DefaultFormatId() const { return 15; }

  // ---- Formats (xls_file_formats.cpp) ----
  int32_t FormatListCount();
  // An index outside the list reads (or replaces) XF 0.
  TGxFormat GetFormatList(int32_t Index);
  void SetFormatList(int32_t Index, const TGxFormat& Fmt);
  // The XF index of Fmt; an equal XF is reused.
  int32_t AddFormat(const TGxFormat& Fmt);
  // CellValue shown by the number format under the workbook's date system;
  // Color receives the colour the format names.
  std::u16string FormatValue1904(const TXlsVariant& CellValue, std::u16string_view Format, TXlsColor& Color);

  // ---- Fonts (xls_file_fonts.cpp); BIFF font index 4 is never stored ----
  // The stored fonts plus the unused index 4.
  int32_t FontListCount();
  // Index 4 reads position 0, indexes above 4 one position lower; a
  // position outside the list reads position 0.
  TGxFont GetFontList(int32_t Index);
  // Index 4 changes nothing.
  void SetFontList(int32_t Index, const TGxFont& Font);
  int32_t AddFont(const TGxFont& Font);

  // ---- Stored cells of the active sheet (xls_file_rows.cpp) ----
  int32_t MaxRow();
  int32_t MaxCol();
  virtual bool IsEmptyRow(int32_t aRow);
  int32_t ColIndexCount(int32_t Row);
  // The 1-based column of the ColIndex-th stored cell; 0 when there is none.
  int32_t ColByIndex(int32_t Row, int32_t ColIndex);
  // The 1-based position of Col among the row's stored cells, or the
  // position it would take.
  int32_t ColIndex(int32_t Row, int32_t Col);

  // ---- A cell from typed text (xls_file_set_cell_string.cpp) ----
  // Recognises numbers (with thousands separators only where they group
  // three digits), percentages, currency, booleans, dates and times, and
  // stores anything else as the text itself.
  void SetCellString(int32_t aRow, int32_t aCol, const std::u16string& Text, std::u16string_view DateFormat = {},
                     std::u16string_view TimeFormat = {});
  void SetCellString(int32_t aRow, int32_t aCol, const std::u16string& Text, const TGxFormat& Fm,
                     std::u16string_view DateFormat = {}, std::u16string_view TimeFormat = {});

 private:
  TGxWorkbook& Model();
  // LoadFromStream with the name of the file the stream was read from, for
  // the messages about input that is no workbook we read.
  void LoadNamed(platform::TStream& aStream, const std::u16string& FileName);
  // The sorted cells of a stored row of the active worksheet, else null.
  TCellRecordList* StoredRow(int32_t aRow);
  // The active sheet when it is a worksheet, else null.
  TWorkSheet* ActiveWorkSheet();
  bool Options1904();
  void SaveXls(const std::u16string& Name, platform::TStream* OutStream);
  void SetCellStringFrom(int32_t aRow, int32_t aCol, const std::u16string& Text, const TGxFormat* Fm,
                         std::u16string_view DateFormat, std::u16string_view TimeFormat);
  // Fm, or the cell's present format.
  TGxFormat StartingFormat(int32_t aRow, int32_t aCol, const TGxFormat* Fm);
  void StoreWithFormat(int32_t aRow, int32_t aCol, const TXlsVariant& Value, const TGxFormat* Fm);

  TXLSAdapter* FAdapter;
  int32_t FActiveSheet = 1;
  std::unique_ptr<TGxWorkbook> FWorkbook;
  ByteArray FOtherStreams;
  int32_t FirstColumn = 0;
  int32_t LastColumn = 0;
  bool AllowOverwritingFiles;
  bool IsFileModified = false;
};

}  // namespace qm::gridxls
