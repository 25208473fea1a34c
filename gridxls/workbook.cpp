// The workbook stream: loading section by section, saving with sheet
// offsets, and whole-sheet insertion and deletion.
#include "gridxls/workbook.h"

#include <algorithm>
#include <set>

#include "gridxls/biff_fields.h"
#include "gridxls/chart_sheet.h"
#include "gridxls/record_factory.h"
#include "gridxls/xf_records.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

constexpr uint16_t kGlobalsSection = 0x0005;
constexpr uint16_t kWorksheetSection = 0x0010;
constexpr uint16_t kChartSection = 0x0020;

}  // namespace

void TGxWorkbook::Clear() {
  FSheets.clear();
  FGlobals.Clear();
}

std::unique_ptr<TGxSheet> TGxWorkbook::NewSection(uint16_t aType) {
  if (aType == kWorksheetSection) return std::make_unique<TWorkSheet>(FGlobals);
  if (aType == kChartSection) return std::make_unique<TGxChart>();
  return std::make_unique<TGxUnsupportedSheet>();
}

void TGxWorkbook::LoadFromStream(TOle2File& DataStream) {
  Clear();
  try {
    LoadSections(DataStream);
  } catch (...) {
    // A workbook that failed to load is left empty, never half read.
    Clear();
    throw;
  }
}

void TGxWorkbook::LoadSections(TOle2File& DataStream) {
  TRecordHeader header;
  if (DataStream.NextEof(3)) RaiseXls(msg::ExcelFileInvalid);
  uint8_t bytes[RecordHeaderSize];
  DataStream.ReadMem(bytes, RecordHeaderSize);
  header.Id = GetWord(bytes, 0);
  header.Size = GetWord(bytes, 2);
  while (header.Id != 0) {
    const int64_t before = DataStream.Position();
    std::unique_ptr<TBaseRecord> record = LoadRecord(DataStream, header);
    // Past the end of the stream the reader hands out EOF records without
    // moving on.
    if (DataStream.Position() == before && record->Id() == xlr::EOF_) break;
    if (record->Id() == xlr::BOF) {
      const uint16_t type = SectionType(*record);
      if (type == kGlobalsSection) {
        // The globals come once, before every sheet.
        if (SheetCount() > 0 || FGlobals.SheetCount() > 0) RaiseXls(msg::ExcelFileInvalid);
        FGlobals.LoadFromStream(DataStream, header, std::move(record), FGlobals.SST());
      } else {
        FSheets.push_back(NewSection(type));
        FSheets.back()->LoadFromStream(DataStream, header, std::move(record), FGlobals.SST());
      }
    } else if (record->Id() != xlr::EOF_) {
      RaiseXls(msg::ExcelFileInvalid);
    }
    if (FGlobals.SheetCount() > 0 && SheetCount() == FGlobals.SheetCount()) break;
  }
  if (SheetCount() != FGlobals.SheetCount()) RaiseXls(msg::ExcelFileInvalid);
  // Every cell takes a format and every format a font: a workbook without
  // either, or with a format or font that cannot be decoded, would open and
  // then fail on the first cell shown. Decoding each one now refuses it.
  TXFRecordList& formats = FGlobals.XF();
  TFontRecordList& fonts = FGlobals.Fonts();
  if (fonts.Count() == 0 || formats.Count() == 0) RaiseXls(msg::ExcelFileInvalid);
  for (int32_t i = 0; i < fonts.Count(); ++i) fonts.Items(i)->GxFont();
  for (int32_t i = 0; i < formats.Count(); ++i) formats.Items(i)->GxFormat(fonts, FGlobals.Formats());
  // Nor is a workbook opened whose active sheet, shown first, is not there,
  // or that has no visible sheet. Other writers leave a hidden sheet
  // selected: that is no reason to refuse what they wrote.
  if (ActiveSheet() < 0 || ActiveSheet() >= SheetCount()) RaiseXls(msg::ExcelFileInvalid);
  SelectOnlyVisibleSheets();
  FGlobals.SST().Sort();
}

TGxSheet& TGxWorkbook::Sheets(int32_t Index) const {
  if (Index < 0 || Index >= SheetCount())
    RaiseXls(msg::InvalidSheetNumber, {int64_t{Index}, int64_t{0}, int64_t{SheetCount() - 1}});
  return *FSheets[static_cast<std::size_t>(Index)];
}

bool TGxWorkbook::IsWorksheet(int32_t Index) const { return dynamic_cast<TWorkSheet*>(&Sheets(Index)) != nullptr; }

TWorkSheet& TGxWorkbook::GetWorkSheet(int32_t Index) const {
  auto* sheet = dynamic_cast<TWorkSheet*>(&Sheets(Index));
  if (sheet == nullptr) RaiseXls(msg::InvalidSheet, {FGlobals.SheetName(Index)});
  return *sheet;
}

void TGxWorkbook::SetActiveSheet(int32_t Index) {
  for (const auto& sheet : FSheets) sheet->SetSelected(false);
  FGlobals.SetActiveSheet(Index);
  Sheets(Index).SetSelected(true);
}

namespace {

struct TNameOrder {
  bool operator()(const std::u16string& a, const std::u16string& b) const { return CompareSheetNames(a, b) < 0; }
};

// Splits "Sales2" into "Sales" and 2; a name without trailing digits has 0.
std::u16string SplitNumber(const std::u16string& Name, uint64_t& Number) {
  std::size_t end = Name.size();
  while (end > 0 && Name[end - 1] >= u'0' && Name[end - 1] <= u'9') --end;
  Number = 0;
  for (std::size_t i = end; i < Name.size(); ++i)
    Number = std::min<uint64_t>(Number * 10 + static_cast<uint64_t>(Name[i] - u'0'), UINT32_MAX);
  return Name.substr(0, end);
}

}  // namespace

void TGxWorkbook::FixCodeNames() {
  if (!FGlobals.HasMacro()) return;
  std::set<std::u16string, TNameOrder> taken;
  if (!FGlobals.CodeName().empty()) taken.insert(FGlobals.CodeName());
  for (const auto& sheet : FSheets)
    if (!sheet->CodeName().empty()) taken.insert(sheet->CodeName());
  for (int32_t i = 0; i < SheetCount(); ++i) {
    TGxSheet& sheet = *FSheets[static_cast<std::size_t>(i)];
    if (!sheet.CodeName().empty()) continue;
    const std::u16string name = FGlobals.SheetName(i);
    uint64_t number = 0;
    const std::u16string base = SplitNumber(name, number);
    std::u16string candidate = name;
    while (taken.contains(candidate)) candidate = base + platform::IntToDecStr(static_cast<int64_t>(++number));
    sheet.SetCodeName(candidate);
    taken.insert(candidate);
  }
}

int64_t TGxWorkbook::FixOffsets(bool NeedsRecalc) {
  FGlobals.SST().FixRefs();
  int64_t total = FGlobals.TotalSize();
  if (FGlobals.SheetCount() != SheetCount()) RaiseXls(msg::ExcelFileInvalid);
  for (int32_t i = 0; i < SheetCount(); ++i) {
    if (total > UINT32_MAX) RaiseXls(msg::TooManyEntries, {total, int64_t{UINT32_MAX}});
    FGlobals.SheetSetOffset(i, static_cast<uint32_t>(total));
    total += FSheets[static_cast<std::size_t>(i)]->FixTotalSize(NeedsRecalc);
  }
  return total;
}

int32_t TGxWorkbook::CheckVisibility() const {
  int32_t firstVisible = -1;
  for (int32_t i = SheetCount() - 1; i >= 0; --i) {
    const bool hidden = FGlobals.GetSheetVisible(i) != TXlsSheetVisible::sv_Visible;
    if (hidden && FSheets[static_cast<std::size_t>(i)]->Selected()) RaiseXls(msg::NoVisibleSheetSelected);
    if (!hidden) firstVisible = i;
  }
  if (firstVisible < 0) RaiseXls(msg::NoVisibleSheets);
  return firstVisible;
}

void TGxWorkbook::SelectOnlyVisibleSheets() {
  const auto hidden = [this](int32_t i) { return FGlobals.GetSheetVisible(i) != TXlsSheetVisible::sv_Visible; };
  int32_t firstVisible = -1;
  for (int32_t i = 0; i < SheetCount(); ++i) {
    if (hidden(i))
      FSheets[static_cast<std::size_t>(i)]->SetSelected(false);
    else if (firstVisible < 0)
      firstVisible = i;
  }
  if (firstVisible < 0) RaiseXls(msg::NoVisibleSheets);
  if (hidden(ActiveSheet())) SetActiveSheet(firstVisible);
}

int64_t TGxWorkbook::TotalSize() {
  FixCodeNames();
  for (const auto& sheet : FSheets) sheet->FixRows();
  return FixOffsets(false);
}

void TGxWorkbook::SaveToStream(TOle2File& DataStream, bool NeedsRecalc) {
  FixCodeNames();
  for (const auto& sheet : FSheets) sheet->FixRows();
  FixOffsets(NeedsRecalc);
  FGlobals.SetFirstSheetVisible(CheckVisibility());
  const int64_t start = DataStream.Position();
  FGlobals.SaveToStream(DataStream);
  for (int32_t i = 0; i < SheetCount(); ++i) {
    // A sheet that starts elsewhere than its bound sheet says would make the
    // file unreadable: refuse it rather than write it.
    if (DataStream.Position() - start != FGlobals.BoundSheets().BoundSheets().Items(i)->Offset())
      RaiseXls(msg::LogicalError);
    FSheets[static_cast<std::size_t>(i)]->SaveToStream(DataStream);
  }
}

void TGxWorkbook::SaveRangeToStream(TOle2File& DataStream, int32_t SheetIndex, const TXlsCellRange& CellRange,
                                    bool NeedsRecalc) {
  TGxSheet& sheet = Sheets(SheetIndex);
  FixCodeNames();
  for (const auto& each : FSheets) each->FixRows();
  FGlobals.SST().FixRefs();
  const int64_t offset = FGlobals.TotalRangeSize(SheetIndex, CellRange);
  if (FGlobals.SheetCount() != SheetCount()) RaiseXls(msg::ExcelFileInvalid);
  sheet.FixTotalSize(NeedsRecalc);
  FGlobals.SheetSetOffset(SheetIndex, static_cast<uint32_t>(offset));
  FGlobals.SaveRangeToStream(DataStream, SheetIndex, CellRange);
  sheet.SaveRangeToStream(DataStream, SheetIndex, CellRange);
}

void TGxWorkbook::InsertSheets(int32_t CopyFrom, int32_t InsertBefore, int32_t SheetCount) {
  const int32_t count = this->SheetCount();
  if (CopyFrom >= count) RaiseXls(msg::InvalidSheetNumber, {int64_t{CopyFrom}, int64_t{-1}, int64_t{count - 1}});
  if (InsertBefore < 0 || InsertBefore > count)
    RaiseXls(msg::InvalidSheetNumber, {int64_t{InsertBefore}, int64_t{0}, int64_t{count}});
  // The new sections are complete before the sheet list changes.
  std::vector<std::unique_ptr<TGxSheet>> copies;
  for (int32_t i = 0; i < SheetCount; ++i)
    copies.push_back(CopyFrom < 0 ? TWorkSheet::CreateFromData(FGlobals, FGlobals.SST()) : Sheets(CopyFrom).CopyTo());
  const uint16_t flags = CopyFrom < 0 ? 0 : FGlobals.SheetOptionFlags(CopyFrom);
  FGlobals.InsertSheets(CopyFrom, InsertBefore, flags, msg::NewSheetNameStart, SheetCount);
  // A copy's references to its source sheet become references to itself,
  // as its copied names' do; the source's index is the one it has now.
  if (CopyFrom >= 0) {
    const int32_t source = CopyFrom < InsertBefore ? CopyFrom : CopyFrom + SheetCount;
    for (int32_t i = 0; i < SheetCount; ++i)
      copies[static_cast<std::size_t>(i)]->ArrangeCopySheet(FGlobals.SheetInfo(InsertBefore + i, source));
  }
  FSheets.insert(FSheets.begin() + InsertBefore, std::make_move_iterator(copies.begin()),
                 std::make_move_iterator(copies.end()));
}

void TGxWorkbook::DeleteSheets(int32_t SheetPos, int32_t SheetCount) {
  const int32_t count = this->SheetCount();
  if (SheetPos < 0 || SheetPos >= count)
    RaiseXls(msg::InvalidSheetNumber, {int64_t{SheetPos}, int64_t{0}, int64_t{count - 1}});
  const int32_t removed = std::min(SheetCount, count - SheetPos);
  const std::vector<int32_t> deleted_names = FGlobals.DeleteSheets(SheetPos, removed);
  FSheets.erase(FSheets.begin() + SheetPos, FSheets.begin() + SheetPos + removed);
  if (!deleted_names.empty())
    for (const auto& sheet : FSheets) sheet->ArrangeDeletedNames(deleted_names);
}

}  // namespace qm::gridxls
