// Small records that hold the window, zoom, print and calculation options
// of a workbook and its sheets. Each is kept as loaded (or as the template
// supplied it); its properties read and change single fields in place, and
// what they do not touch is written back as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gridxls/base_record.h"

namespace qm::gridxls {

namespace xlr {
inline constexpr uint16_t WINDOW1 = 0x003D;
inline constexpr uint16_t WINDOW2 = 0x023E;
inline constexpr uint16_t SCL = 0x00A0;
inline constexpr uint16_t DEFCOLWIDTH = 0x0055;
inline constexpr uint16_t STANDARDWIDTH = 0x0099;
inline constexpr uint16_t DEFAULTROWHEIGHT = 0x0225;
inline constexpr uint16_t HEADER = 0x0014;
inline constexpr uint16_t FOOTER = 0x0015;
inline constexpr uint16_t PRINTGRIDLINES = 0x002B;
inline constexpr uint16_t LEFTMARGIN = 0x0026;
inline constexpr uint16_t RIGHTMARGIN = 0x0027;
inline constexpr uint16_t TOPMARGIN = 0x0028;
inline constexpr uint16_t BOTTOMMARGIN = 0x0029;
inline constexpr uint16_t SETUP = 0x00A1;
inline constexpr uint16_t PLS = 0x004D;
inline constexpr uint16_t HCENTER = 0x0083;
inline constexpr uint16_t VCENTER = 0x0084;
inline constexpr uint16_t WSBOOL = 0x0081;
inline constexpr uint16_t DATEMODE = 0x0022;
inline constexpr uint16_t REFMODE = 0x000F;
inline constexpr uint16_t PRECISION = 0x000E;
inline constexpr uint16_t BOOKBOOL = 0x00DA;
inline constexpr uint16_t AUTOFILTERINFO = 0x009D;
inline constexpr uint16_t DIMENSIONS = 0x0200;
}  // namespace xlr

class TWindow1Record final : public TRecordKind<TWindow1Record, TBaseRecord> {
 public:
  // Raises "Record with ID 0x.. is invalid" when the window's fields are
  // not all there, so that a short record is refused at open, not at save.
  TWindow1Record(uint16_t aId, std::vector<uint8_t> aData);
  uint16_t ActiveSheet() const;
  // Selects tab a alone and shows the tabs from the first.
  void SetActiveSheet(uint16_t a);
  uint16_t FirstSheetVisible() const;
  void SetFirstSheetVisible(uint16_t Value);
  // A window of width or height 0 is saved as 1.
  void SaveToStream(TOle2File& Workbook) override;
};

class TWindow2Record final : public TRecordKind<TWindow2Record, TBaseRecord> {
 public:
  using TRecordKind::TRecordKind;
  // A copy is never the selected sheet.
  std::unique_ptr<TBaseRecord> DoCopyTo() const override;

  bool ShowGridLines() const;
  void SetShowGridLines(bool Value);
  bool ShowGridHeaders() const;
  void SetShowGridHeaders(bool Value);
  bool IsFrozen() const;
  void SetIsFrozen(bool Value);
  bool IsFrozenButNoSplit() const;
  void SetIsFrozenButNoSplit(bool Value);
  bool Selected() const;
  void SetSelected(bool Value);
  uint16_t SheetZoom() const;
  // Stored within 10..400 percent.
  void SetSheetZoom(int32_t z);
};

// The zoom of a new sheet, in percent.
inline constexpr int32_t kFullZoom = 100;

// SCL: the zoom as a fraction.
class TSCLRecord final : public TRecordKind<TSCLRecord, TBaseRecord> {
 public:
  using TRecordKind::TRecordKind;
  static std::unique_ptr<TSCLRecord> CreateFromData(int32_t aZoom);
  // Percent; 100 for a zero denominator.
  int32_t Zoom() const;
  // Stored as z/100 with z within 10..400.
  void SetZoom(int32_t z);
};

class TDefColWidthRecord final : public TRecordKind<TDefColWidthRecord, TBaseRecord> {
 public:
  using TRecordKind::TRecordKind;
  uint16_t Width() const;
  void SetWidth(uint16_t Value);
  // A width above 255 characters is saved as 255.
  void SaveToStream(TOle2File& Workbook) override;
};

class TStandardWidthRecord final : public TRecordKind<TStandardWidthRecord, TBaseRecord> {
 public:
  using TRecordKind::TRecordKind;
  uint16_t Width() const;
  void SetWidth(uint16_t Value);
};

class TDefRowHeightRecord final : public TRecordKind<TDefRowHeightRecord, TBaseRecord> {
 public:
  using TRecordKind::TRecordKind;
  uint16_t Height() const;
  void SetHeight(uint16_t Value);
};

// HEADER and FOOTER: the page header or footer text.
class TPageHeaderFooterRecord : public TRecordKind<TPageHeaderFooterRecord, TBaseRecord> {
 public:
  using TRecordKind::TRecordKind;
  // Empty for a record without data.
  std::u16string Text() const;
  void SetText(std::u16string_view Value);
};

class TPageHeaderRecord final : public TRecordKind<TPageHeaderRecord, TPageHeaderFooterRecord> {
 public:
  using TRecordKind::TRecordKind;
};

class TPageFooterRecord final : public TRecordKind<TPageFooterRecord, TPageHeaderFooterRecord> {
 public:
  using TRecordKind::TRecordKind;
};

// A record whose one 16-bit field is a yes-or-no setting.
class TWordFlagRecord : public TRecordKind<TWordFlagRecord, TBaseRecord> {
 public:
  using TRecordKind::TRecordKind;

 protected:
  bool FieldIs(uint16_t Value) const;
  void SetField(uint16_t Value);
};

class TPrintGridLinesRecord final : public TRecordKind<TPrintGridLinesRecord, TWordFlagRecord> {
 public:
  using TRecordKind::TRecordKind;
  bool Value() const { return FieldIs(1); }
  void SetValue(bool Value) { SetField(Value ? 1 : 0); }
};

class TPrintCenteredRecord final : public TRecordKind<TPrintCenteredRecord, TWordFlagRecord> {
 public:
  using TRecordKind::TRecordKind;
  bool Centered() const { return FieldIs(1); }
  void SetCentered(bool Value) { SetField(Value ? 1 : 0); }
};

class T1904Record final : public TRecordKind<T1904Record, TWordFlagRecord> {
 public:
  using TRecordKind::TRecordKind;
  bool Is1904() const { return FieldIs(1); }
  void SetIs1904(bool Value) { SetField(Value ? 1 : 0); }
};

// REFMODE: 1 means A1 references.
class TRefModeRecord final : public TRecordKind<TRefModeRecord, TWordFlagRecord> {
 public:
  using TRecordKind::TRecordKind;
  bool IsR1C1() const { return !FieldIs(1); }
  void SetIsR1C1(bool Value) { SetField(Value ? 0 : 1); }
};

// PRECISION: 0 means values are kept as displayed.
class TPrecisionRecord final : public TRecordKind<TPrecisionRecord, TWordFlagRecord> {
 public:
  using TRecordKind::TRecordKind;
  bool PrecisionAsDisplayed() const { return FieldIs(0); }
  void SetPrecisionAsDisplayed(bool Value) { SetField(Value ? 0 : 1); }
};

// BOOKBOOL: 1 means external link values are not saved.
class TBookBoolRecord final : public TRecordKind<TBookBoolRecord, TWordFlagRecord> {
 public:
  using TRecordKind::TRecordKind;
  bool SaveExternalLinkValues() const { return !FieldIs(1); }
  void SetSaveExternalLinkValues(bool Value) { SetField(Value ? 0 : 1); }
};

// LEFTMARGIN to BOTTOMMARGIN: a margin in inches.
class TMarginRecord final : public TRecordKind<TMarginRecord, TBaseRecord> {
 public:
  using TRecordKind::TRecordKind;
  double Value() const;
  // Raises "Error in Margin Record" unless the record holds 8 bytes.
  void SetValue(double Value);
};

// The SETUP data.
struct TSetupRec {
  uint16_t PaperSize = 0;
  uint16_t Scale = 0;
  uint16_t PageStart = 0;
  uint16_t FitWidth = 0;
  uint16_t FitHeight = 0;
  uint16_t GrBit = 0;
  uint16_t Resolution = 0;
  uint16_t VResolution = 0;
  double HeaderMargin = 0;
  double FooterMargin = 0;
  uint16_t Copies = 0;
};
inline constexpr int32_t SetupRecSize = 34;

// SETUP. While option bit 0x0004 is set the printer fields (paper size,
// scale, resolutions, copies) are not valid and read as defaults; setting
// one of them clears that bit and keeps every other option.
class TSetupRecord final : public TRecordKind<TSetupRecord, TBaseRecord> {
 public:
  using TRecordKind::TRecordKind;

  TSetupRec Value() const;
  // Raises "Error in Setup Record" unless the record holds 34 bytes.
  void SetValue(const TSetupRec& Value);

  uint16_t PrintPaperSize() const;
  void SetPrintPaperSize(uint16_t Value);
  uint16_t Scale() const;
  void SetScale(uint16_t Value);
  uint16_t PrintXResolution() const;
  void SetPrintXResolution(uint16_t Value);
  uint16_t PrintYResolution() const;
  void SetPrintYResolution(uint16_t Value);
  uint16_t PrintCopies() const;
  void SetPrintCopies(uint16_t Value);
  uint16_t FitWidth() const;
  void SetFitWidth(uint16_t Value);
  uint16_t FitHeight() const;
  void SetFitHeight(uint16_t Value);
  double HeaderMargin() const;
  void SetHeaderMargin(double Value);
  double FooterMargin() const;
  void SetFooterMargin(double Value);
  uint16_t PrintOptions() const;
  // Only the low 8 option bits can be set this way.
  void SetPrintOptions(uint16_t Value);

 private:
  bool PrinterFieldsInvalid() const;
  // Stores a printer field and marks the printer fields valid.
  void SetPrinterField(int32_t Pos, uint16_t Value);
};

struct TPrinterDriverSettings {
  uint16_t OperatingEnviroment = 0;
  std::vector<uint8_t> Data;  // the driver's bytes
};

class TPlsRecord final : public TRecordKind<TPlsRecord, TBaseRecord> {
 public:
  using TRecordKind::TRecordKind;
  static std::unique_ptr<TPlsRecord> CreateFromData(const TPrinterDriverSettings& aPrinterData);
  TPrinterDriverSettings PrinterData() const;
  void SetPrinterData(const TPrinterDriverSettings& Value);
};

class TWsBoolRecord final : public TRecordKind<TWsBoolRecord, TBaseRecord> {
 public:
  using TRecordKind::TRecordKind;
  uint16_t Value() const;
  void SetValue(uint16_t Value);
  bool FitToPage() const { return Bit(0x0100); }
  void SetFitToPage(bool Value) { SetBit(0x0100, Value); }
  bool OutlineSummaryColsRightOfDetail() const { return Bit(0x0080); }
  void SetOutlineSummaryColsRightOfDetail(bool Value) { SetBit(0x0080, Value); }
  bool OutlineSummaryRowsBelowDetail() const { return Bit(0x0040); }
  void SetOutlineSummaryRowsBelowDetail(bool Value) { SetBit(0x0040, Value); }
  bool OutlineAutomaticStyles() const { return Bit(0x0020); }
  void SetOutlineAutomaticStyles(bool Value) { SetBit(0x0020, Value); }

 private:
  bool Bit(uint16_t Mask) const { return (Value() & Mask) != 0; }
  void SetBit(uint16_t Mask, bool On) { SetValue(static_cast<uint16_t>(On ? Value() | Mask : Value() & ~Mask)); }
};

class TAutoFilterInfoRecord final : public TRecordKind<TAutoFilterInfoRecord, TBaseRecord> {
 public:
  using TRecordKind::TRecordKind;
  uint16_t DropDownCount() const;
  void SetDropDownCount(uint16_t Value);
};

// DIMENSIONS: the used range; the last row and column are those after it.
struct TDimensionsRec {
  uint32_t FirstRow = 0;
  uint32_t LastRow = 0;
  uint16_t FirstCol = 0;
  uint16_t LastCol = 0;
  uint16_t Extra = 0;
};

class TDimensionsRecord final : public TRecordKind<TDimensionsRecord, TBaseRecord> {
 public:
  using TRecordKind::TRecordKind;
  TDimensionsRec Dim() const;
  void SetDim(const TDimensionsRec& Value);
};

}  // namespace qm::gridxls
