// The workbook globals: loading into lists, saving in the fixed order, and
// the sheet list, switches and palette of the workbook.
#include "gridxls/workbook_globals.h"

#include "gridxls/label_records.h"
#include "gridxls/record_factory.h"
#include "gridxls/structure_records.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

namespace id {
// Loading sorts the records up to EOF: those the engine edits go to lists of their own, a few
// become mere flags, and the rest stay in FMiscRecords in file order. Fonts, formats and cell
// formats leave a placeholder there, which marks where their list is written. The switch and
// window records also stay there, with plain pointers beside them for quick access. Saving follows
// one fixed order, and the size methods must count exactly what it writes, because sheet offsets
// are computed from them. Inserting or deleting sheets changes bound sheets, references and names
// together.
constexpr uint16_t STYLE = 0x0293;
constexpr uint16_t MSODRAWINGGROUP = 0x00EB;
}  // namespace id

}  // namespace

// ---- TBoundSheetList --------------------------------------------------------

void TBoundSheetList::CheckIndex(int32_t SheetIndex, int32_t Last) const {
  // Last is the highest index allowed. With three sheets InsertSheet passes 3, so a sheet can go
  // in at the end, while the other callers pass 2; with no sheets they pass -1 and every index
  // raises.
  if (SheetIndex < 0 || SheetIndex > Last)
    RaiseXls(msg::InvalidSheetNumber, {int64_t{SheetIndex}, int64_t{0}, int64_t{Last}});
}

int64_t TBoundSheetList::TotalRangeSize(int32_t SheetIndex) {
  CheckIndex(SheetIndex, Count() - 1);
  return FBoundSheets.Items(SheetIndex)->TotalSize();
}

void TBoundSheetList::SaveRangeToStream(TOle2File& DataStream, int32_t SheetIndex) {
  CheckIndex(SheetIndex, Count() - 1);
  FBoundSheets.Items(SheetIndex)->SaveToStream(DataStream);
}

void TBoundSheetList::Add(std::unique_ptr<TBoundSheetRecord> aRecord) {
  // The name is read before the record is moved away on the next line.
  FSheetNames.Add(aRecord->SheetName());
  FBoundSheets.Add(std::move(aRecord));
}

void TBoundSheetList::InsertSheet(int32_t BeforeSheet, uint16_t OptionFlags, std::u16string_view SheetName) {
  CheckIndex(BeforeSheet, Count());
  // The name that comes back may differ from the one asked for; the record takes that one, so the
  // name list and the bound sheets agree.
  const std::u16string name = FSheetNames.AddUniqueName(SheetName);
  FBoundSheets.Insert(BeforeSheet, TBoundSheetRecord::CreateNew(OptionFlags, name));
}

void TBoundSheetList::DeleteSheet(int32_t SheetIndex) {
  CheckIndex(SheetIndex, Count() - 1);
  // The name comes from the bound sheet, so it has to be taken off the name list before that
  // record is deleted.
  FSheetNames.DeleteSheet(FBoundSheets.SheetName(SheetIndex));
  FBoundSheets.Delete(SheetIndex);
}

void TBoundSheetList::Clear() {
  FSheetNames.Clear();
  FBoundSheets.Clear();
}

void TBoundSheetList::SetSheetName(int32_t SheetIndex, std::u16string_view Name) {
  CheckIndex(SheetIndex, Count() - 1);
  const std::u16string valid = MakeValidSheetName(Name);
  // The old name is still needed to find the entry, so the name list is changed before the record.
  // Both get the same corrected name.
  FSheetNames.Rename(FBoundSheets.SheetName(SheetIndex), valid);
  FBoundSheets.SetSheetName(SheetIndex, valid);
}

// ---- TWorkbookGlobals: loading and saving ----------------------------------

void TWorkbookGlobals::Clear() {
  TBaseSection::Clear();
  FSST.Clear();
  FBoundSheets.Clear();
  FMiscRecords.Clear();
  FReferences.Clear();
  FNames.Clear();
  FDrawingGroup.Clear();
  FXF.Clear();
  FFonts.Clear();
  FFormats.Clear();
  // These pointers own nothing: their records belonged to FMiscRecords, emptied above, and would
  // dangle if kept.
  FWindow1 = nullptr;
  F1904 = nullptr;
  FBookBool = nullptr;
  FPrecision = nullptr;
  FPaletteCache = nullptr;
  FXFPlaced = FFontsPlaced = FFormatsPlaced = false;
  FHasMacro = false;
  FIsXltTemplate = false;
  FCodeName.clear();
}

// SaveSections does not write the font, format and cell format lists by name; they reach the file
// through this placeholder. A second one would write the list twice, hence the flag.
void TWorkbookGlobals::AddPlaceholderOnce(TBaseRecordList& aList, bool& Added) {
  if (Added) return;
  FMiscRecords.Add(TSubListRecord::CreateAndAssign(&aList));
  Added = true;
}

void TWorkbookGlobals::LoadFromStream(TOle2File& DataStream, TRecordHeader& RecordHeader,
                                      std::unique_ptr<TBaseRecord> First, TSST&) {
  Clear();
  for (;;) {
    std::unique_ptr<TBaseRecord> record = LoadRecord(DataStream, RecordHeader);
    const uint16_t recordId = record->Id();
    // A BOF here means that another section starts before the globals have ended.
    if (recordId == xlr::BOF) RaiseXls(msg::ExcelFileInvalid);
    if (recordId == xlr::EOF_) {
      FEOF = std::move(record);
      break;
    }
    // The drawing group gets the stream and header too, so it can read on by itself; other records
    // are placed one at a time.
    if (recordId == id::MSODRAWINGGROUP) FDrawingGroup.LoadFromStream(DataStream, RecordHeader, std::move(record));
    else Place(std::move(record));
  }
  // Set only once EOF has been read, so a load that raises does not get this far.
  FBOF = std::move(First);
}

void TWorkbookGlobals::Place(std::unique_ptr<TBaseRecord> aRecord) {
  // A shared-string cell belongs to a sheet; kept here it could never be
  // written back through the string table.
  if (dynamic_cast<TLabelSSTRecord*>(aRecord.get()) != nullptr) RaiseXls(msg::ExcelFileInvalid);
  // Cases that return have handed the record to a list or taken what they need from it. Those that
  // break let it go on to FMiscRecords, where it keeps its place among the others.
  switch (aRecord->Id()) {
    case xlr::XF:
      AddPlaceholderOnce(FXF, FXFPlaced);
      // Where SetColorPalette would put a new palette: behind all records kept so far, the cell
      // format placeholder included. A STYLE record sets the position anew.
      FPaletteIndex = FMiscRecords.Count();
      FXF.Add(RecordAs<TXFRecord>(aRecord));
      return;
    case xlr::FONT:
      AddPlaceholderOnce(FFonts, FFontsPlaced);
      FFonts.Add(RecordAs<TFontRecord>(aRecord));
      return;
    case xlr::FORMAT:
      AddPlaceholderOnce(FFormats, FFormatsPlaced);
      FFormats.Add(RecordAs<TFormatRecord>(aRecord));
      return;
    case xlr::BOUNDSHEET: FBoundSheets.Add(RecordAs<TBoundSheetRecord>(aRecord)); return;
    case xlr::SUPBOOK: FReferences.AddSupBook(std::move(aRecord)); return;
    case xlr::EXTERNNAME: FReferences.AddExternName(std::move(aRecord)); return;
    case xlr::EXTERNSHEET: FReferences.AddExternRef(*aRecord); return;
    case xlr::NAME: FNames.Add(std::move(aRecord)); return;
    // The table takes over the contents and the record itself is dropped; saving writes from FSST.
    case xlr::SST: FSST.Load(*aRecord); return;
    // The flag replaces the record: SaveSections writes a new one straight after the BOF.
    case xlr::TEMPLATE: FIsXltTemplate = true; return;
    // Moving the owning pointer into FMiscRecords below does not move the record, so the plain
    // pointer stays good as long as the list holds it. If a record occurs twice, the later one is
    // used.
    case xlr::WINDOW1: FWindow1 = static_cast<TWindow1Record*>(aRecord.get()); break;
    case xlr::DATEMODE: F1904 = static_cast<T1904Record*>(aRecord.get()); break;
    case xlr::BOOKBOOL: FBookBool = static_cast<TBookBoolRecord*>(aRecord.get()); break;
    case xlr::PRECISION: FPrecision = static_cast<TPrecisionRecord*>(aRecord.get()); break;
    case xlr::PALETTE: FPaletteCache = static_cast<TPaletteRecord*>(aRecord.get()); break;
    case id::STYLE: FPaletteIndex = FMiscRecords.Count(); break;
    // From here on DeleteSheets refuses to work, and the workbook gives its sheets code names
    // before saving.
    case xlr::OBPROJ: FHasMacro = true; break;
    case xlr::CODENAME: FCodeName = static_cast<TCodeNameRecord&>(*aRecord).SheetName(); break;
    default: break;
  }
  if (dynamic_cast<TIgnoreRecord*>(aRecord.get()) != nullptr) return;
  FMiscRecords.Add(std::move(aRecord));
}

// What a full save and a range save have in common. Bound sheets and the drawing group are left to
// the callers, since the two differ there. A part added to SaveSections has to be counted here as
// well, or the sheet offsets come out wrong.
int64_t TWorkbookGlobals::CommonSize() {
  return TBaseSection::TotalSize() + TTemplateRecord::GetSize(FIsXltTemplate) + FMiscRecords.TotalSize() +
         FXF.TotalSize() + FFonts.TotalSize() + FFormats.TotalSize() + FReferences.TotalSize() + FNames.TotalSize() +
         FSST.TotalSize();
}

int64_t TWorkbookGlobals::TotalSize() {
  return CommonSize() + FBoundSheets.TotalSize() + FDrawingGroup.TotalSize();
}

int64_t TWorkbookGlobals::TotalRangeSize(int32_t SheetIndex, const TXlsCellRange&) {
  // One bound sheet and no drawing group, matching the false that SaveRangeToStream passes.
  return CommonSize() + FBoundSheets.TotalRangeSize(SheetIndex);
}

void TWorkbookGlobals::SaveToStream(TOle2File& DataStream) {
  SaveSections(DataStream, [&] { FBoundSheets.SaveToStream(DataStream); }, true);
}

void TWorkbookGlobals::SaveRangeToStream(TOle2File& DataStream, int32_t SheetIndex, const TXlsCellRange&) {
  SaveSections(DataStream, [&] { FBoundSheets.SaveRangeToStream(DataStream, SheetIndex); }, false);
}

// Both ways of saving run through here, so their order cannot drift apart; they differ in the
// bound sheets written and in the drawing group. The lists with placeholders are written as part
// of FMiscRecords.
void TWorkbookGlobals::SaveSections(TOle2File& DataStream, const std::function<void()>& SaveBoundSheets,
                                    bool WithDrawingGroup) {
  CheckLoaded();
  FBOF->SaveToStream(DataStream);
  if (FIsXltTemplate) TTemplateRecord::SaveNewRecord(DataStream);
  FMiscRecords.SaveToStream(DataStream);
  SaveBoundSheets();
  FReferences.SaveToStream(DataStream);
  FNames.SaveToStream(DataStream);
  if (WithDrawingGroup) FDrawingGroup.SaveToStream(DataStream);
  FSST.SaveToStream(DataStream);
  FEOF->SaveToStream(DataStream);
}

// ---- Sheets -----------------------------------------------------------------

void TWorkbookGlobals::SheetSetOffset(int32_t Index, uint32_t Offset) {
  FBoundSheets.BoundSheets().Items(Index)->SetOffset(Offset);
}

std::u16string TWorkbookGlobals::SheetName(int32_t Index) const { return FBoundSheets.BoundSheets().SheetName(Index); }

uint16_t TWorkbookGlobals::SheetOptionFlags(int32_t Index) const {
  return FBoundSheets.BoundSheets().Items(Index)->OptionFlags();
}

TXlsSheetVisible TWorkbookGlobals::GetSheetVisible(int32_t Index) const {
  return FBoundSheets.BoundSheets().SheetVisible(Index);
}

void TWorkbookGlobals::SetSheetVisible(int32_t Index, TXlsSheetVisible Value) {
  FBoundSheets.BoundSheets().SetSheetVisible(Index, Value);
}

void TWorkbookGlobals::InsertSheets(int32_t CopyFrom, int32_t BeforeSheet, uint16_t OptionFlags,
                                    std::u16string_view Name, int32_t SheetCount) {
  // Each sheet goes in at the same index and pushes the earlier new ones back, which is harmless
  // as all share the same flags and base name.
  for (int32_t i = 0; i < SheetCount; ++i) FBoundSheets.InsertSheet(BeforeSheet, OptionFlags, Name);
  FReferences.InsertSheets(BeforeSheet, SheetCount);
  FNames.InsertSheets(BeforeSheet, SheetCount);
  if (CopyFrom < 0) return;
  // Names are copied after the shift, so the source is looked up where it stands now. With two
  // sheets inserted before 1, source 3 is now 5; inserted before 4, it stays 3.
  for (int32_t i = 0; i < SheetCount; ++i)
    FNames.CopySheetNames(SheetInfo(BeforeSheet + i, CopyFrom < BeforeSheet ? CopyFrom : CopyFrom + SheetCount));
}

TSheetInfo TWorkbookGlobals::SheetInfo(int32_t InsSheet, int32_t FormulaSheet) {
  TSheetInfo info;
  info.InsSheet = InsSheet;
  info.FormulaSheet = FormulaSheet;
  // Both functions hold this object's address, so the info must not outlive the globals. They turn
  // a formula's sheet reference into a sheet index and back.
  info.GetSheet = [this](uint16_t SheetRef) { return FReferences.GetSheet(SheetRef); };
  info.SetSheet = [this](uint16_t Sheet) { return static_cast<int32_t>(FReferences.SetSheet(Sheet)); };
  return info;
}

void TWorkbookGlobals::ArrangeInsertRowsAndCols(int32_t SheetIndex, int32_t aRowPos, int32_t aRowCount,
                                                int32_t aColPos, int32_t aColCount) {
  // Names do not sit on a sheet, so -1, which matches no sheet index, stands for the formula's
  // sheet.
  const TSheetInfo info = SheetInfo(SheetIndex, -1);
  for (int32_t i = 0; i < FNames.Count(); ++i)
    FNames.Items(i)->ArrangeInsertRowsAndCols(aRowPos, aRowCount, aColPos, aColCount, info);
}

std::vector<int32_t> TWorkbookGlobals::DeleteSheets(int32_t SheetIndex, int32_t SheetCount) {
  // Checked first, so that a refusal leaves the sheets, references and names as they were.
  if (FHasMacro) RaiseXls(msg::CantDeleteSheetWithMacros);
  // The index stays the same because each deletion moves the next sheet into its place. Deleting
  // two at 1 removes the former sheets 1 and 2.
  for (int32_t i = 0; i < SheetCount; ++i) FBoundSheets.DeleteSheet(SheetIndex);
  FReferences.InsertSheets(SheetIndex, -SheetCount);
  // The caller passes the returned list on to the remaining sheets, whose formulas may use the
  // deleted names.
  return FNames.DeleteSheets(SheetIndex, SheetCount);
}

// Without a WINDOW1 record the first sheet counts as active, and the two setters below do nothing.
int32_t TWorkbookGlobals::ActiveSheet() const { return FWindow1 != nullptr ? FWindow1->ActiveSheet() : 0; }

void TWorkbookGlobals::SetActiveSheet(int32_t Index) {
  if (FWindow1 != nullptr) FWindow1->SetActiveSheet(static_cast<uint16_t>(Index));
}

void TWorkbookGlobals::SetFirstSheetVisible(int32_t Index) {
  if (FWindow1 != nullptr) FWindow1->SetFirstSheetVisible(static_cast<uint16_t>(Index));
}

// ---- Switches and palette ---------------------------------------------------

bool TWorkbookGlobals::Is1904() const { return F1904 != nullptr && F1904->Is1904(); }
// This switch and the two after it exist only as loaded records: without the record the getter
// answers false and the setter changes nothing.
void TWorkbookGlobals::SetIs1904(bool Value) {
  if (F1904 != nullptr) F1904->SetIs1904(Value);
}
bool TWorkbookGlobals::PrecisionAsDisplayed() const {
  return FPrecision != nullptr && FPrecision->PrecisionAsDisplayed();
}
void TWorkbookGlobals::SetPrecisionAsDisplayed(bool Value) {
  if (FPrecision != nullptr) FPrecision->SetPrecisionAsDisplayed(Value);
}
bool TWorkbookGlobals::SaveExternalLinkValues() const {
  return FBookBool != nullptr && FBookBool->SaveExternalLinkValues();
}
void TWorkbookGlobals::SetSaveExternalLinkValues(bool Value) {
  if (FBookBool != nullptr) FBookBool->SetSaveExternalLinkValues(Value);
}

uint32_t TWorkbookGlobals::GetColorPalette(int32_t Index) const {
  // The standard colours apply until a palette is loaded or SetColorPalette makes one.
  return FPaletteCache != nullptr ? FPaletteCache->GetColor(Index) : StandardPalette(Index);
}

void TWorkbookGlobals::SetColorPalette(int32_t Index, uint32_t Color) {
  if (FPaletteCache == nullptr) {
    std::unique_ptr<TPaletteRecord> palette = TPaletteRecord::CreateStandard();
    FPaletteCache = palette.get();
    // The pointer was taken before the move and stays valid in the list. The minimum keeps the
    // position from lying past the list's end.
    FMiscRecords.Insert(std::min(FPaletteIndex, FMiscRecords.Count()), std::move(palette));
  }
  // The list keeps a size of its own, so it is told by how many bytes the colour change made the
  // record grow or shrink; otherwise CommonSize would be off.
  const int64_t before = FPaletteCache->TotalSize();
  FPaletteCache->SetColor(Index, Color);
  FMiscRecords.AdaptSize(FPaletteCache->TotalSize() - before);
}

}  // namespace qm::gridxls
