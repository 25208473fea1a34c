// Window, zoom, print and calculation setting records.
#include "gridxls/setting_records.h"

#include <algorithm>
#include <cmath>

#include "gridxls/biff_fields.h"
#include "gridxls/excel_string.h"
#include "gridxls/ole2_file.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// Gives typed access to the small setting records of a workbook and its sheets: windows, zoom,
// default sizes, page texts, margins, page setup, printer data and the used range. Most properties
// read or write one word or double at a fixed offset in the record's own bytes, so the
// neighbouring fields survive unchanged. Header texts and printer data instead replace the whole
// data block, and with it the record's size. Two records correct out-of-range sizes just before
// they are written. In SETUP, one option bit decides whether the printer fields count at all.
constexpr int32_t kMinZoom = 10;
constexpr int32_t kMaxZoom = 400;

// With a mask of several bits this is true as soon as one of them is set, while SetWordBit sets or
// clears them all together.
bool WordBit(const TBaseRecord& record, int32_t Pos, uint16_t Mask) { return (GetWord(record.Data(), Pos) & Mask) != 0; }

void SetWordBit(TBaseRecord& record, int32_t Pos, uint16_t Mask, bool On) {
  const uint16_t value = GetWord(record.Data(), Pos);
  SetWord(record.Data(), Pos, On ? value | Mask : value & ~Mask);
}

}  // namespace

// ---- WINDOW1 ----------------------------------------------------------------

namespace window1 {
constexpr int32_t WidthPos = 4;
constexpr int32_t HeightPos = 6;
constexpr int32_t ActiveSheetPos = 10;
constexpr int32_t FirstSheetVisiblePos = 12;
constexpr int32_t SelectedTabsPos = 14;
// The selected-tabs word is the last field used, at bytes 14 and 15, so 16 bytes cover every
// offset above.
constexpr int32_t FieldsSize = SelectedTabsPos + 2;
}  // namespace window1

TWindow1Record::TWindow1Record(uint16_t aId, std::vector<uint8_t> aData) : TRecordKind(aId, std::move(aData)) {
  if (DataSize() < window1::FieldsSize) RaiseXls(msg::InvalidRecordId, {int64_t{Id()}});
}

uint16_t TWindow1Record::ActiveSheet() const { return GetWord(Data(), window1::ActiveSheetPos); }

void TWindow1Record::SetActiveSheet(uint16_t a) {
  SetWord(Data(), window1::ActiveSheetPos, a);
  // The first visible tab goes back to 0, so a caller wanting another one must call
  // SetFirstSheetVisible after this, not before.
  SetWord(Data(), window1::FirstSheetVisiblePos, 0);
  SetWord(Data(), window1::SelectedTabsPos, 1);
}

uint16_t TWindow1Record::FirstSheetVisible() const { return GetWord(Data(), window1::FirstSheetVisiblePos); }
void TWindow1Record::SetFirstSheetVisible(uint16_t Value) { SetWord(Data(), window1::FirstSheetVisiblePos, Value); }

void TWindow1Record::SaveToStream(TOle2File& Workbook) {
  // The correction is made in the record itself, so the size still reads as 1 after saving.
  for (int32_t pos : {window1::WidthPos, window1::HeightPos})
    if (GetWord(Data(), pos) == 0) SetWord(Data(), pos, 1);
  TRecordKind::SaveToStream(Workbook);
}

// ---- WINDOW2 ----------------------------------------------------------------

namespace window2 {
constexpr uint16_t GridLines = 0x0002;
constexpr uint16_t GridHeaders = 0x0004;
constexpr uint16_t Frozen = 0x0008;
constexpr uint16_t FrozenNoSplit = 0x0100;
constexpr uint16_t Selected = 0x0200;
constexpr uint16_t Shown = 0x0400;
constexpr int32_t ZoomPos = 12;
}  // namespace window2

std::unique_ptr<TBaseRecord> TWindow2Record::DoCopyTo() const {
  std::unique_ptr<TBaseRecord> copy = TRecordKind::DoCopyTo();
  // Only the copy is changed. The cast relies on the base DoCopyTo returning a record of this same
  // class.
  static_cast<TWindow2Record&>(*copy).SetSelected(false);
  return copy;
}

bool TWindow2Record::ShowGridLines() const { return WordBit(*this, 0, window2::GridLines); }
void TWindow2Record::SetShowGridLines(bool Value) { SetWordBit(*this, 0, window2::GridLines, Value); }
bool TWindow2Record::ShowGridHeaders() const { return WordBit(*this, 0, window2::GridHeaders); }
void TWindow2Record::SetShowGridHeaders(bool Value) { SetWordBit(*this, 0, window2::GridHeaders, Value); }
bool TWindow2Record::IsFrozen() const { return WordBit(*this, 0, window2::Frozen); }
void TWindow2Record::SetIsFrozen(bool Value) { SetWordBit(*this, 0, window2::Frozen, Value); }
bool TWindow2Record::IsFrozenButNoSplit() const { return WordBit(*this, 0, window2::FrozenNoSplit); }
// This bit and the one of SetIsFrozen are independent: setting either leaves the other as it was,
// so a caller that wants both must set both.
void TWindow2Record::SetIsFrozenButNoSplit(bool Value) { SetWordBit(*this, 0, window2::FrozenNoSplit, Value); }
bool TWindow2Record::Selected() const { return WordBit(*this, 0, window2::Selected); }

void TWindow2Record::SetSelected(bool Value) {
  // The two bits change together, so options 0x0006 become 0x0606 and go back to 0x0006.
  // Selected() looks at 0x0200 alone.
  SetWordBit(*this, 0, window2::Selected | window2::Shown, Value);
}

uint16_t TWindow2Record::SheetZoom() const { return GetWord(Data(), window2::ZoomPos); }
// Out-of-range zooms are pulled to the nearest limit, not refused: 5 is stored as 10 and 500 as
// 400. SheetZoom() returns a loaded value without this limit.
void TWindow2Record::SetSheetZoom(int32_t z) { SetWord(Data(), window2::ZoomPos, std::clamp(z, kMinZoom, kMaxZoom)); }

// ---- SCL --------------------------------------------------------------------

std::unique_ptr<TSCLRecord> TSCLRecord::CreateFromData(int32_t aZoom) {
  // Four bytes hold the numerator and the denominator, and SetZoom fills both.
  auto record = std::make_unique<TSCLRecord>(xlr::SCL, std::vector<uint8_t>(4));
  record->SetZoom(aZoom);
  return record;
}

int32_t TSCLRecord::Zoom() const {
  const uint16_t denominator = GetWord(Data(), 2);
  // Guards the division below; a fraction without a denominator counts as full size.
  if (denominator == 0) return 100;
  // 100.0 keeps the division in floating point: 3/4 gives 75 and 2/3 gives 67. In the default
  // rounding mode halves go to the even number, so 1/8, which is 12.5, gives 12. A loaded fraction
  // is not limited to 10..400.
  return static_cast<int32_t>(std::nearbyint(GetWord(Data(), 0) * 100.0 / denominator));
}

void TSCLRecord::SetZoom(int32_t z) {
  SetWord(Data(), 0, std::clamp(z, kMinZoom, kMaxZoom));
  // The denominator is rewritten too, since a loaded one may differ: setting 75 over a loaded 1/2
  // must give 75/100, not 75/2.
  SetWord(Data(), 2, 100);
}

// ---- Widths and heights -----------------------------------------------------

uint16_t TDefColWidthRecord::Width() const { return GetWord(Data(), 0); }
void TDefColWidthRecord::SetWidth(uint16_t Value) { SetWord(Data(), 0, Value); }

void TDefColWidthRecord::SaveToStream(TOle2File& Workbook) {
  // SetWidth stores any value; the limit applies only here, and it changes the record, so Width()
  // reads 255 after saving.
  if (Width() > 255) SetWidth(255);
  TRecordKind::SaveToStream(Workbook);
}

uint16_t TStandardWidthRecord::Width() const { return GetWord(Data(), 0); }
void TStandardWidthRecord::SetWidth(uint16_t Value) { SetWord(Data(), 0, Value); }
uint16_t TDefRowHeightRecord::Height() const { return GetWord(Data(), 2); }
// The height is the second word; the word before it is left as loaded.
void TDefRowHeightRecord::SetHeight(uint16_t Value) { SetWord(Data(), 2, Value); }

// ---- HEADER and FOOTER ------------------------------------------------------

std::u16string TPageHeaderFooterRecord::Text() const {
  // A record may hold no data at all, and then there is no string to parse.
  if (DataSize() == 0) return {};
  const TBaseRecord* link = this;
  int32_t pos = 0;
  // The parser starts at byte 0 of this record. The first argument must match the one in SetText,
  // so that text written there is read back in the same layout.
  return TExcelString(2, link, pos).Value();
}

// Replaces all the data, so the record grows or shrinks with the text.
void TPageHeaderFooterRecord::SetText(std::u16string_view Value) { SetData(TExcelString(2, Value, false).Bytes()); }

// ---- Yes-or-no records ------------------------------------------------------

bool TWordFlagRecord::FieldIs(uint16_t Value) const { return GetWord(Data(), 0) == Value; }
// Replaces the whole word. The readers compare it with one exact value, so a loaded 2 reads as
// false in TPrintGridLinesRecord::Value but as true in TRefModeRecord::IsR1C1, which asks for "not
// 1".
void TWordFlagRecord::SetField(uint16_t Value) { SetWord(Data(), 0, Value); }

// ---- Margins ----------------------------------------------------------------

double TMarginRecord::Value() const { return GetDouble(Data(), 0); }

void TMarginRecord::SetValue(double Value) {
  // A double takes exactly 8 bytes; the check keeps the write inside the data.
  if (DataSize() != 8) RaiseXls(msg::ErrorInMarginRecord);
  SetDouble(Data(), 0, Value);
}

// ---- SETUP ------------------------------------------------------------------

namespace setup {
constexpr int32_t PaperSizePos = 0;
constexpr int32_t ScalePos = 2;
constexpr int32_t PageStartPos = 4;
constexpr int32_t FitWidthPos = 6;
constexpr int32_t FitHeightPos = 8;
constexpr int32_t GrBitPos = 10;
constexpr int32_t ResolutionPos = 12;
constexpr int32_t VResolutionPos = 14;
constexpr int32_t HeaderMarginPos = 16;
constexpr int32_t FooterMarginPos = 24;
// The last field: its word at 32 and 33 ends the 34 bytes of SetupRecSize. The two margins before
// it are doubles of 8 bytes each.
constexpr int32_t CopiesPos = 32;
constexpr uint16_t NoPrinterFields = 0x0004;
}  // namespace setup

// Returns the fields as stored, even while the printer fields are marked invalid; the single
// getters such as Scale() give defaults then. A caller using this must look at GrBit itself.
TSetupRec TSetupRecord::Value() const {
  TSetupRec rec;
  rec.PaperSize = GetWord(Data(), setup::PaperSizePos);
  rec.Scale = GetWord(Data(), setup::ScalePos);
  rec.PageStart = GetWord(Data(), setup::PageStartPos);
  rec.FitWidth = GetWord(Data(), setup::FitWidthPos);
  rec.FitHeight = GetWord(Data(), setup::FitHeightPos);
  rec.GrBit = GetWord(Data(), setup::GrBitPos);
  rec.Resolution = GetWord(Data(), setup::ResolutionPos);
  rec.VResolution = GetWord(Data(), setup::VResolutionPos);
  rec.HeaderMargin = GetDouble(Data(), setup::HeaderMarginPos);
  rec.FooterMargin = GetDouble(Data(), setup::FooterMarginPos);
  rec.Copies = GetWord(Data(), setup::CopiesPos);
  return rec;
}

void TSetupRecord::SetValue(const TSetupRec& Value) {
  // Checked before the first write, so a record of the wrong size is left untouched.
  if (DataSize() != SetupRecSize) RaiseXls(msg::ErrorInSetupRecord);
  SetWord(Data(), setup::PaperSizePos, Value.PaperSize);
  SetWord(Data(), setup::ScalePos, Value.Scale);
  SetWord(Data(), setup::PageStartPos, Value.PageStart);
  SetWord(Data(), setup::FitWidthPos, Value.FitWidth);
  SetWord(Data(), setup::FitHeightPos, Value.FitHeight);
  // The option word is stored whole, including its high byte and the 0x0004 bit, so the caller
  // decides here whether the printer fields count as valid.
  SetWord(Data(), setup::GrBitPos, Value.GrBit);
  SetWord(Data(), setup::ResolutionPos, Value.Resolution);
  SetWord(Data(), setup::VResolutionPos, Value.VResolution);
  SetDouble(Data(), setup::HeaderMarginPos, Value.HeaderMargin);
  SetDouble(Data(), setup::FooterMarginPos, Value.FooterMargin);
  SetWord(Data(), setup::CopiesPos, Value.Copies);
}

bool TSetupRecord::PrinterFieldsInvalid() const { return (PrintOptions() & setup::NoPrinterFields) != 0; }

void TSetupRecord::SetPrinterField(int32_t Pos, uint16_t Value) {
  // Clearing the bit validates all the printer fields at once, not just the one being set. With
  // options 0x0006, SetScale(80) leaves 0x0002, and PrintCopies() then returns the stored count
  // instead of the default 1.
  SetWord(Data(), setup::GrBitPos, PrintOptions() & ~setup::NoPrinterFields);
  SetWord(Data(), Pos, Value);
}

uint16_t TSetupRecord::PrintPaperSize() const {
  // 0 stands for "no valid paper size", whatever the stored word holds.
  return PrinterFieldsInvalid() ? 0 : GetWord(Data(), setup::PaperSizePos);
}
void TSetupRecord::SetPrintPaperSize(uint16_t Value) { SetPrinterField(setup::PaperSizePos, Value); }
uint16_t TSetupRecord::Scale() const { return PrinterFieldsInvalid() ? 100 : GetWord(Data(), setup::ScalePos); }
void TSetupRecord::SetScale(uint16_t Value) { SetPrinterField(setup::ScalePos, Value); }
uint16_t TSetupRecord::PrintXResolution() const {
  return PrinterFieldsInvalid() ? 100 : GetWord(Data(), setup::ResolutionPos);
}
void TSetupRecord::SetPrintXResolution(uint16_t Value) { SetPrinterField(setup::ResolutionPos, Value); }
uint16_t TSetupRecord::PrintYResolution() const {
  return PrinterFieldsInvalid() ? 100 : GetWord(Data(), setup::VResolutionPos);
}
void TSetupRecord::SetPrintYResolution(uint16_t Value) { SetPrinterField(setup::VResolutionPos, Value); }
// While the printer fields are invalid, one copy is assumed.
uint16_t TSetupRecord::PrintCopies() const { return PrinterFieldsInvalid() ? 1 : GetWord(Data(), setup::CopiesPos); }
void TSetupRecord::SetPrintCopies(uint16_t Value) { SetPrinterField(setup::CopiesPos, Value); }
// The fit sizes, like the margins below, do not depend on the 0x0004 bit: they are read as stored,
// and setting them does not validate the printer fields.
uint16_t TSetupRecord::FitWidth() const { return GetWord(Data(), setup::FitWidthPos); }
void TSetupRecord::SetFitWidth(uint16_t Value) { SetWord(Data(), setup::FitWidthPos, Value); }
uint16_t TSetupRecord::FitHeight() const { return GetWord(Data(), setup::FitHeightPos); }
void TSetupRecord::SetFitHeight(uint16_t Value) { SetWord(Data(), setup::FitHeightPos, Value); }
double TSetupRecord::HeaderMargin() const { return GetDouble(Data(), setup::HeaderMarginPos); }
void TSetupRecord::SetHeaderMargin(double Value) { SetDouble(Data(), setup::HeaderMarginPos, Value); }
double TSetupRecord::FooterMargin() const { return GetDouble(Data(), setup::FooterMarginPos); }
void TSetupRecord::SetFooterMargin(double Value) { SetDouble(Data(), setup::FooterMarginPos, Value); }
uint16_t TSetupRecord::PrintOptions() const { return GetWord(Data(), setup::GrBitPos); }
// The whole word is replaced, so stored bits above 0xFF become 0: 0x0283 is stored as 0x0083.
// Passing 0x0004 makes the printer fields read as defaults again.
void TSetupRecord::SetPrintOptions(uint16_t Value) { SetWord(Data(), setup::GrBitPos, Value & 0xFF); }

// ---- PLS --------------------------------------------------------------------

std::unique_ptr<TPlsRecord> TPlsRecord::CreateFromData(const TPrinterDriverSettings& aPrinterData) {
  // The extra 2 bytes are for the leading word; SetPrinterData then supplies the actual contents.
  auto record = std::make_unique<TPlsRecord>(xlr::PLS, std::vector<uint8_t>(aPrinterData.Data.size() + 2));
  record->SetPrinterData(aPrinterData);
  return record;
}

TPrinterDriverSettings TPlsRecord::PrinterData() const {
  TPrinterDriverSettings settings;
  settings.OperatingEnviroment = GetWord(Data(), 0);
  // Everything after the leading word belongs to the driver, so a record of just 2 bytes gives
  // empty Data.
  settings.Data.assign(Data().begin() + 2, Data().end());
  return settings;
}

void TPlsRecord::SetPrinterData(const TPrinterDriverSettings& Value) {
  // A fresh block is built and handed over, so the record's size follows the driver data: 100
  // driver bytes make a record of 102. Nothing of the old data is kept.
  std::vector<uint8_t> data(Value.Data.size() + 2);
  SetWord(data, 0, Value.OperatingEnviroment);
  std::copy(Value.Data.begin(), Value.Data.end(), data.begin() + 2);
  SetData(std::move(data));
}

// ---- WSBOOL, AUTOFILTERINFO, DIMENSIONS -------------------------------------

uint16_t TWsBoolRecord::Value() const { return GetWord(Data(), 0); }
// Replaces all the options at once. The single-bit setters such as SetFitToPage come through here
// after merging their bit into the current value.
void TWsBoolRecord::SetValue(uint16_t Value) { SetWord(Data(), 0, Value); }
uint16_t TAutoFilterInfoRecord::DropDownCount() const { return GetWord(Data(), 0); }
void TAutoFilterInfoRecord::SetDropDownCount(uint16_t Value) { SetWord(Data(), 0, Value); }

TDimensionsRec TDimensionsRecord::Dim() const {
  // The values are matched to the struct by position, so their order must stay that of the members
  // of TDimensionsRec. Rows take 4 bytes each and columns 2, which puts the first column at 8.
  return TDimensionsRec{GetCardinal(Data(), 0), GetCardinal(Data(), 4), GetWord(Data(), 8), GetWord(Data(), 10),
                        GetWord(Data(), 12)};
}

// The bounds are stored as given, with the last ones exclusive: cells A1 to C5 are FirstRow 0,
// LastRow 5, FirstCol 0 and LastCol 3.
void TDimensionsRecord::SetDim(const TDimensionsRec& Value) {
  SetCardinal(Data(), 0, Value.FirstRow);
  SetCardinal(Data(), 4, Value.LastRow);
  SetWord(Data(), 8, Value.FirstCol);
  SetWord(Data(), 10, Value.LastCol);
  SetWord(Data(), 12, Value.Extra);
}

}  // namespace qm::gridxls
