// The print and page options of a sheet, read from and written to its
// print records (a worksheet's records before its WINDOW2).
#include "gridxls/sheet_options_print.h"

#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// Reads and changes a sheet's print settings through the pointers the sheet keeps to its
// individual records, any of which may be null. The getters then answer with a default. The
// setters for scale, copies, centering and the outline flags do nothing without their record,
// while SetMargins and SetPrinterDriverSettings insert the records they need. Those insertions
// pick a place relative to neighbouring records, and the list they insert into becomes the owner.
constexpr long double kDefaultSideMargin = 0.7480314960629921L;    // 19 mm
constexpr long double kDefaultTopBottomMargin = 0.984251968503937L;  // 25 mm
// The SETUP setters take 16-bit values, so this is the largest number that survives the cast.
constexpr int32_t kMaxSetupField = 65535;
// A margin is stored as one 8-byte double.
constexpr int32_t kMarginDataSize = 8;
// SETUP's printer fields are not valid while this option bit is set.
constexpr uint16_t kNoPrinterFields = 0x0004;

// Tells which records a new margin may follow: another margin, or else VCENTER or
// DEFAULTROWHEIGHT. The range test relies on the four margin ids being consecutive, from
// LEFTMARGIN to BOTTOMMARGIN.
bool IsMarginAnchor(uint16_t Id) {
  return (Id >= xlr::LEFTMARGIN && Id <= xlr::BOTTOMMARGIN) || Id == xlr::VCENTER || Id == xlr::DEFAULTROWHEIGHT;
}

long double SideOr(const TMarginRecord* aRecord, long double Default) {
  return aRecord != nullptr ? aRecord->Value() : Default;
}

}  // namespace

bool TSheetPageOptions::PrintGridLines() const {
  // A sheet without the record counts as printing its grid lines.
  return FSheet.FPrintGridLines == nullptr || FSheet.FPrintGridLines->Value();
}

void TSheetPageOptions::SetPrintGridLines(bool Value) {
  if (FSheet.FPrintGridLines != nullptr) FSheet.FPrintGridLines->SetValue(Value);
}

std::u16string TSheetPageOptions::PageHeader() const {
  return FSheet.FPageHeader != nullptr ? FSheet.FPageHeader->Text() : std::u16string();
}

// Header and footer share one helper of the sheet; the pointer passed in selects which of the two
// is changed.
void TSheetPageOptions::SetPageHeader(std::u16string_view Value) { FSheet.SetPageHeaderFooter(FSheet.FPageHeader, Value); }

std::u16string TSheetPageOptions::PageFooter() const {
  return FSheet.FPageFooter != nullptr ? FSheet.FPageFooter->Text() : std::u16string();
}

void TSheetPageOptions::SetPageFooter(std::u16string_view Value) { FSheet.SetPageHeaderFooter(FSheet.FPageFooter, Value); }

TXlsMargins TSheetPageOptions::Margins() const {
  TXlsMargins m;
  // Each side falls back on its own, so a sheet with just a left margin record still gets defaults
  // for the other three.
  m.Left = SideOr(FSheet.FLeftMargin, kDefaultSideMargin);
  m.Right = SideOr(FSheet.FRightMargin, kDefaultSideMargin);
  m.Top = SideOr(FSheet.FTopMargin, kDefaultTopBottomMargin);
  m.Bottom = SideOr(FSheet.FBottomMargin, kDefaultTopBottomMargin);
  // Header and footer distances are fields of SETUP, not records of their own; without SETUP they
  // keep the initial values of TXlsMargins.
  if (FSheet.FSetup != nullptr) {
    m.Header = FSheet.FSetup->HeaderMargin();
    m.Footer = FSheet.FSetup->FooterMargin();
  }
  return m;
}

// Inserts a zeroed margin record and returns it, still owned by the list. The caller has to store
// the pointer in the sheet's matching field and set the value.
TMarginRecord* TSheetPageOptions::MakeMargin(uint16_t Id) {
  TBaseRecordList& list = FSheet.FPrintRecords;
  int32_t at = list.Count();
  // Searching from the end finds the last anchor: with VCENTER at index 5 and no anchor after it,
  // the new margin goes in at 6. Without any anchor it goes at the end.
  for (int32_t i = list.Count() - 1; i >= 0; --i)
    if (const TBaseRecord* record = list.Items(i); record != nullptr && IsMarginAnchor(record->Id())) {
      at = i + 1;
      break;
    }
  auto margin = std::make_unique<TMarginRecord>(Id, std::vector<uint8_t>(kMarginDataSize, 0));
  TMarginRecord* made = margin.get();
  list.Insert(at, std::move(margin));
  return made;
}

void TSheetPageOptions::SetMargins(const TXlsMargins& Value) {
  // Record is a reference to the sheet's own pointer, so assigning a new margin to it below
  // updates the sheet. The order matters as well: when all four are missing, each new record
  // becomes the anchor of the next, and they end up as left, right, top, bottom.
  const struct {
    TMarginRecord*& Record;
    uint16_t Id;
    long double Inches;
  } sides[] = {{FSheet.FLeftMargin, xlr::LEFTMARGIN, Value.Left},
               {FSheet.FRightMargin, xlr::RIGHTMARGIN, Value.Right},
               {FSheet.FTopMargin, xlr::TOPMARGIN, Value.Top},
               {FSheet.FBottomMargin, xlr::BOTTOMMARGIN, Value.Bottom}};
  for (const auto& side : sides) {
    if (side.Record == nullptr) side.Record = MakeMargin(side.Id);
    side.Record->SetValue(static_cast<double>(side.Inches));
  }
  // These two distances are dropped when the sheet has no SETUP, since none is made here.
  if (FSheet.FSetup != nullptr) {
    FSheet.FSetup->SetHeaderMargin(static_cast<double>(Value.Header));
    FSheet.FSetup->SetFooterMargin(static_cast<double>(Value.Footer));
  }
}

// Checks a value meant for a 16-bit SETUP field and hands back the record to write it to. The
// check comes first, so a value out of range raises even on a sheet without SETUP. The result may
// be null, which callers must test. Without the check, 65536 would be cast to 0.
TSetupRecord* TSheetPrintOptions::CheckedSetup(int32_t Value, std::u16string_view Name) const {
  if (Value < 0 || Value > kMaxSetupField)
    RaiseXls(msg::PropertyIndexOutOfRange,
             {int64_t{Value}, std::u16string(Name), int64_t{0}, int64_t{kMaxSetupField}});
  return FSheet.FSetup;
}

int32_t TSheetPrintOptions::PrintNumberOfHorizontalPages() const {
  // One page is the answer when there is no SETUP to ask.
  return FSheet.FSetup != nullptr ? FSheet.FSetup->FitWidth() : 1;
}
void TSheetPrintOptions::SetPrintNumberOfHorizontalPages(int32_t Value) {
  if (FSheet.FSetup != nullptr) FSheet.FSetup->SetFitWidth(static_cast<uint16_t>(Value));
}
int32_t TSheetPrintOptions::PrintNumberOfVerticalPages() const {
  return FSheet.FSetup != nullptr ? FSheet.FSetup->FitHeight() : 1;
}
void TSheetPrintOptions::SetPrintNumberOfVerticalPages(int32_t Value) {
  if (FSheet.FSetup != nullptr) FSheet.FSetup->SetFitHeight(static_cast<uint16_t>(Value));
}

int32_t TSheetPrintOptions::PrintScale() const { return FSheet.FSetup != nullptr ? FSheet.FSetup->Scale() : 100; }
void TSheetPrintOptions::SetPrintScale(int32_t Value) {
  // The declaration doubles as the null test: a valid value for a sheet without SETUP is silently
  // ignored.
  if (TSetupRecord* setup = CheckedSetup(Value, u"PrintScale")) setup->SetScale(static_cast<uint16_t>(Value));
}
int32_t TSheetPrintOptions::PrintCopies() const { return FSheet.FSetup != nullptr ? FSheet.FSetup->PrintCopies() : 1; }
void TSheetPrintOptions::SetPrintCopies(int32_t Value) {
  if (TSetupRecord* setup = CheckedSetup(Value, u"PrintCopies")) setup->SetPrintCopies(static_cast<uint16_t>(Value));
}
int32_t TSheetPrintOptions::PrintPaperSize() const {
  return FSheet.FSetup != nullptr ? FSheet.FSetup->PrintPaperSize() : 1;
}
void TSheetPrintOptions::SetPrintPaperSize(int32_t Value) {
  if (TSetupRecord* setup = CheckedSetup(Value, u"PrintPaperSize"))
    setup->SetPrintPaperSize(static_cast<uint16_t>(Value));
}
int32_t TSheetPrintOptions::PrintXResolution() const {
  return FSheet.FSetup != nullptr ? FSheet.FSetup->PrintXResolution() : 600;
}
void TSheetPrintOptions::SetPrintXResolution(int32_t Value) {
  if (TSetupRecord* setup = CheckedSetup(Value, u"PrintXResolution"))
    setup->SetPrintXResolution(static_cast<uint16_t>(Value));
}
int32_t TSheetPrintOptions::PrintYResolution() const {
  return FSheet.FSetup != nullptr ? FSheet.FSetup->PrintYResolution() : 600;
}
void TSheetPrintOptions::SetPrintYResolution(int32_t Value) {
  if (TSetupRecord* setup = CheckedSetup(Value, u"PrintYResolution"))
    setup->SetPrintYResolution(static_cast<uint16_t>(Value));
}
int32_t TSheetPrintOptions::PrintOptions() const {
  // The whole option word is returned, including the kNoPrinterFields bit that
  // SetPrinterDriverSettings clears.
  return FSheet.FSetup != nullptr ? FSheet.FSetup->PrintOptions() : 0;
}
void TSheetPrintOptions::SetPrintOptions(int32_t Value) {
  if (FSheet.FSetup != nullptr) FSheet.FSetup->SetPrintOptions(static_cast<uint16_t>(Value));
}

// Fit-to-page shares the FWSBool record with the outline flags below; a missing record reads as
// off.
bool TSheetPrintOptions::PrintToFit() const { return FSheet.FWSBool != nullptr && FSheet.FWSBool->FitToPage(); }
void TSheetPrintOptions::SetPrintToFit(bool Value) {
  if (FSheet.FWSBool != nullptr) FSheet.FWSBool->SetFitToPage(Value);
}
bool TSheetPrintOptions::PrintHCentered() const { return FSheet.FHCenter != nullptr && FSheet.FHCenter->Centered(); }
void TSheetPrintOptions::SetPrintHCentered(bool Value) {
  if (FSheet.FHCenter != nullptr) FSheet.FHCenter->SetCentered(Value);
}
bool TSheetPrintOptions::PrintVCentered() const { return FSheet.FVCenter != nullptr && FSheet.FVCenter->Centered(); }
void TSheetPrintOptions::SetPrintVCentered(bool Value) {
  if (FSheet.FVCenter != nullptr) FSheet.FVCenter->SetCentered(Value);
}
bool TSheetPrintOptions::OutlineSummaryRowsBelowDetail() const {
  // Unlike fit-to-page, a missing record reads as true here, and likewise for the summary columns.
  return FSheet.FWSBool == nullptr || FSheet.FWSBool->OutlineSummaryRowsBelowDetail();
}
void TSheetPrintOptions::SetOutlineSummaryRowsBelowDetail(bool Value) {
  if (FSheet.FWSBool != nullptr) FSheet.FWSBool->SetOutlineSummaryRowsBelowDetail(Value);
}
bool TSheetPrintOptions::OutlineSummaryColsRightOfDetail() const {
  return FSheet.FWSBool == nullptr || FSheet.FWSBool->OutlineSummaryColsRightOfDetail();
}
void TSheetPrintOptions::SetOutlineSummaryColsRightOfDetail(bool Value) {
  if (FSheet.FWSBool != nullptr) FSheet.FWSBool->SetOutlineSummaryColsRightOfDetail(Value);
}
bool TSheetPrintOptions::OutlineAutomaticStyles() const {
  // Needs the record to be present: without it automatic styles read as off.
  return FSheet.FWSBool != nullptr && FSheet.FWSBool->OutlineAutomaticStyles();
}
void TSheetPrintOptions::SetOutlineAutomaticStyles(bool Value) {
  if (FSheet.FWSBool != nullptr) FSheet.FWSBool->SetOutlineAutomaticStyles(Value);
}

TPrinterDriverSettings TSheetPrintOptions::PrinterDriverSettings() const {
  // The empty settings returned without a record can be passed to SetPrinterDriverSettings, which
  // takes empty data as a request to remove.
  return FSheet.FPrinterDriverSettings != nullptr ? FSheet.FPrinterDriverSettings->PrinterData()
                                                  : TPrinterDriverSettings{};
}

// Deletes every PLS record in the list, not just the one the sheet points at, and goes backwards
// so that deletions do not shift entries still to be visited.
void TSheetPrintOptions::RemovePrinterDriverSettings() {
  TBaseRecordList& list = FSheet.FMiscRecords1;
  for (int32_t i = list.Count() - 1; i >= 0; --i)
    if (const TBaseRecord* record = list.Items(i); record != nullptr && record->Id() == xlr::PLS) list.Delete(i);
  // Reset because the record it pointed at is gone; the getter would otherwise read a deleted
  // record.
  FSheet.FPrinterDriverSettings = nullptr;
}

void TSheetPrintOptions::SetPrinterDriverSettings(const TPrinterDriverSettings& Value) {
  // The record holds the environment word and the driver's bytes whole; more
  // than one record can carry would make an unreadable file.
  const int32_t maxData = MaxRecordDataSize - 2;
  // Checked before anything is removed, so data that is too long leaves the present settings in
  // place.
  if (Value.Data.size() > static_cast<std::size_t>(maxData))
    RaiseXls(msg::TooManyEntries, {static_cast<int32_t>(Value.Data.size()), maxData});
  // Old records go before the insertion place is looked for, since deleting them later would shift
  // it, and would delete the new record too.
  RemovePrinterDriverSettings();
  if (Value.Data.empty()) return;
  std::unique_ptr<TPlsRecord> pls = TPlsRecord::CreateFromData(Value);
  TBaseRecordList& list = FSheet.FMiscRecords1;
  int32_t at = list.Count();
  // The new record goes directly before SETUP, which is found by identity and not by id. The null
  // test on the entry matters when FSetup is null, as an empty entry would then match it. If SETUP
  // is not found, the record goes last.
  for (int32_t i = 0; i < list.Count(); ++i)
    if (list.Items(i) != nullptr && list.Items(i) == FSheet.FSetup) {
      at = i;
      break;
    }
  // The pointer is taken before the move empties pls.
  FSheet.FPrinterDriverSettings = pls.get();
  list.Insert(at, std::move(pls));
  // With driver settings present the printer fields are to count again, so the bit that marks them
  // invalid is cleared and the others are kept: 0x0006 becomes 0x0002.
  if (FSheet.FSetup != nullptr)
    FSheet.FSetup->SetPrintOptions(static_cast<uint16_t>(FSheet.FSetup->PrintOptions() & ~kNoPrinterFields));
}

}  // namespace qm::gridxls
