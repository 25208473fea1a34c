// Hyperlink records read and written, moved and copied with their cells.
#include "gridxls/hyperlink_records.h"

#include <algorithm>
#include <array>

#include "gridxls/biff_fields.h"
#include "gridxls/ole2_file.h"
#include "gridxls/rowcol_records.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// Reads and writes hyperlink records, whose first 32 bytes are fixed and whose further fields are
// present only when a flag announces them. TLinkReader walks those fields and TLinkWriter appends
// them, so GetProperties and SetProperties must keep one order: description, frame, target,
// location. A link owns its optional tip record, which is copied, sized and saved with it.
// THLinkList owns the links, shifts or copies them as ranges are inserted and deleted, and sorts
// them before each save.
constexpr int32_t kFixedSize = 32;
constexpr int32_t kFlagsPos = 28;
// The record id (2 bytes), the cell range (8) and the text's terminating zero (2). The text itself
// starts at kTipTextPos, before that zero.
constexpr int32_t kTipFixedSize = 12;
constexpr int32_t kTipTextPos = 10;

namespace flag {
constexpr uint16_t HasMoniker = 0x0001;
constexpr uint16_t Absolute = 0x0002;
// Written together with HasDisplayName; the reader takes a description only when both are set.
constexpr uint16_t SiteGaveDisplayName = 0x0004;
constexpr uint16_t HasLocation = 0x0008;
constexpr uint16_t HasDisplayName = 0x0010;
constexpr uint16_t HasGuid = 0x0020;
constexpr uint16_t HasCreationTime = 0x0040;
constexpr uint16_t HasFrameName = 0x0080;
constexpr uint16_t MonikerSavedAsString = 0x0100;
}  // namespace flag

using TClassId = std::array<uint8_t, 16>;
constexpr TClassId kStdLinkClass = {0xD0, 0xC9, 0xEA, 0x79, 0xF9, 0xBA, 0xCE, 0x11,
                                    0x8C, 0x82, 0x00, 0xAA, 0x00, 0x4B, 0xA9, 0x0B};
// Differs from kStdLinkClass in its first byte alone, so an identifier has to be compared in full.
constexpr TClassId kUrlMonikerClass = {0xE0, 0xC9, 0xEA, 0x79, 0xF9, 0xBA, 0xCE, 0x11,
                                       0x8C, 0x82, 0x00, 0xAA, 0x00, 0x4B, 0xA9, 0x0B};
constexpr TClassId kFileMonikerClass = {0x03, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                        0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
// Together with the 20 reserved zero bytes this makes the 24 bytes that FileMonikerPath skips.
constexpr uint32_t kFileMonikerEndServer = 0xDEADFFFF;
constexpr int32_t kFileMonikerReserved = 20;
constexpr uint16_t kUnicodePathKey = 3;
// Leading parent folders are not stored as text but as a count: "..\..\a.xls" is kept as 2 and
// "a.xls".
constexpr std::u16string_view kParentFolder = u"..\\";

bool HasAll(uint16_t Flags, uint16_t Wanted) { return (Flags & Wanted) == Wanted; }
bool HasNone(uint16_t Flags, uint16_t Unwanted) { return (Flags & Unwanted) == 0; }

// Stored lengths include the terminating zero, so strings come in with it attached; this drops it
// and whatever follows.
std::u16string CutAtZero(std::u16string s) {
  const std::size_t zero = s.find(u'\0');
  if (zero != std::u16string::npos) s.resize(zero);
  return s;
}

// Reads a link's optional fields; a field that runs past the data raises.
class TLinkReader {
 public:
  TLinkReader(std::span<const uint8_t> aData, uint16_t aId) : fData(aData), fId(aId) {}

  // Optional fields begin right behind the fixed part. Each read moves Pos on, so the fields must
  // be asked for in the order they are stored.
  int32_t Pos = kFixedSize;

  // Works in 64 bits because lengths come from the record as 32-bit values: a character count near
  // 4 billion, doubled, would overflow an int32_t and could pass the test.
  void Need(int64_t Bytes) const {
    if (Bytes < 0 || Pos + Bytes > static_cast<int64_t>(fData.size())) RaiseXls(msg::InvalidRecordId, {int64_t{fId}});
  }
  uint16_t Word() {
    Need(2);
    Pos += 2;
    return GetWord(fData, Pos - 2);
  }
  uint32_t Cardinal() {
    Need(4);
    Pos += 4;
    return GetCardinal(fData, Pos - 4);
  }
  // The narrowing cast cannot lose anything, since Need has just shown that Bytes fits within the
  // data.
  void Skip(int64_t Bytes) {
    Need(Bytes);
    Pos += static_cast<int32_t>(Bytes);
  }
  // Looks without moving Pos and answers false, not an error, when fewer than 16 bytes remain.
  // That lets a caller try one class after another and skip the 16 bytes once it has a match.
  bool ClassIdIs(const TClassId& Class) const {
    return Pos + 16 <= static_cast<int32_t>(fData.size()) &&
           std::equal(Class.begin(), Class.end(), fData.begin() + Pos);
  }
  std::u16string Wide(int64_t Chars) {
    // Checking the whole length first refuses an oversized count before any character is
    // collected. All characters are then read, even those behind a zero, so that Pos ends at the
    // next field.
    Need(Chars * 2);
    std::u16string text;
    for (int64_t i = 0; i < Chars; ++i) text.push_back(static_cast<char16_t>(Word()));
    return CutAtZero(std::move(text));
  }
  // A 32-bit length, then the characters and their terminating zero.
  std::u16string LinkString(bool LengthInBytes) {
    const uint32_t length = Cardinal();
    return Wide(LengthInBytes ? length / 2 : int64_t{length});
  }
  // Reads the parent-folder count, the narrow path, 24 fixed bytes and then, if its size is not
  // zero, a wide path that replaces the narrow one. The parent folders are put in front of
  // whichever path is used.
  std::u16string FileMonikerPath() {
    std::u16string path;
    for (uint16_t levels = Word(); levels > 0; --levels) path += kParentFolder;
    const uint32_t narrowLength = Cardinal();
    Need(narrowLength);
    std::u16string narrow;
    // Each byte becomes the character of the same number, matching FileMoniker, which stores
    // characters up to 0xFF unchanged.
    for (uint32_t i = 0; i < narrowLength; ++i) narrow.push_back(fData[static_cast<std::size_t>(Pos) + i]);
    Pos += static_cast<int32_t>(narrowLength);
    Skip(24);
    if (Cardinal() == 0) return path + CutAtZero(std::move(narrow));
    const uint32_t bytes = Cardinal();
    // Steps over the key word that FileMoniker writes as kUnicodePathKey; its value is not
    // checked.
    Word();
    return path + Wide(bytes / 2);
  }

 private:
  std::span<const uint8_t> fData;
  uint16_t fId;
};

// Appends the optional fields of a link.
class TLinkWriter {
 public:
  // Holds a reference, so the vector must outlive the writer, and the fields land behind whatever
  // the vector already contains.
  explicit TLinkWriter(std::vector<uint8_t>& aData) : fData(aData) {}

  // Low byte first: 0x1234 is stored as 34 12. Cardinal builds on this and puts its low word
  // first.
  void Word(uint16_t Value) {
    fData.push_back(static_cast<uint8_t>(Value));
    fData.push_back(static_cast<uint8_t>(Value >> 8));
  }
  void Cardinal(uint32_t Value) {
    Word(static_cast<uint16_t>(Value));
    Word(static_cast<uint16_t>(Value >> 16));
  }
  void Bytes(std::span<const uint8_t> Values) { fData.insert(fData.end(), Values.begin(), Values.end()); }
  void Wide(std::u16string_view Text) {
    for (char16_t c : Text) Word(c);
    Word(0);
  }
  void LinkString(std::u16string_view Text, bool LengthInBytes) {
    // The length counts the terminating zero that Wide adds: "abc" is stored with length 4, or 8
    // when counted in bytes.
    const auto chars = static_cast<uint32_t>(Text.size() + 1);
    Cardinal(LengthInBytes ? chars * 2 : chars);
    Wide(Text);
  }
  // Writes the form FileMonikerPath reads. The narrow path is always present; the wide one follows
  // only when some character does not fit in a byte.
  void FileMoniker(std::u16string_view Text) {
    Bytes(kFileMonikerClass);
    uint16_t levels = 0;
    while (Text.starts_with(kParentFolder)) {
      Text.remove_prefix(kParentFolder.size());
      ++levels;
    }
    Word(levels);
    Cardinal(static_cast<uint32_t>(Text.size() + 1));
    bool wide = false;
    for (char16_t c : Text) {
      wide = wide || c > 0xFF;
      // The question mark only holds the place in the narrow path; the real character is kept in
      // the wide copy below.
      fData.push_back(c > 0xFF ? uint8_t{'?'} : static_cast<uint8_t>(c));
    }
    fData.push_back(0);
    Cardinal(kFileMonikerEndServer);
    fData.insert(fData.end(), kFileMonikerReserved, 0);
    // A zero size tells the reader that no wide path follows and that the narrow one is exact.
    if (!wide) {
      Cardinal(0);
      return;
    }
    const auto bytes = static_cast<uint32_t>(Text.size() * 2);
    // The outer size covers the 4-byte length and the 2-byte key as well: 5 characters give 10
    // bytes of text and an outer size of 16.
    Cardinal(bytes + 6);
    Cardinal(bytes);
    Word(kUnicodePathKey);
    for (char16_t c : Text) Word(c);
  }

 private:
  std::vector<uint8_t>& fData;
};

// Called from the constructors, so that the accessors can read the fixed fields without checking
// the size again.
void CheckSize(const TBaseRecord& aRecord, int32_t aMin) {
  if (aRecord.DataSize() < aMin) RaiseXls(msg::InvalidRecordId, {int64_t{aRecord.Id()}});
}

// Stored as top, bottom, left, right, whereas TXlsCellRange is brace-initialised as left, top,
// right, bottom.
void WriteRange(std::span<uint8_t> Data, int32_t Pos, const TXlsCellRange& CellRange) {
  SetWord(Data, Pos, CellRange.Top);
  SetWord(Data, Pos + 2, CellRange.Bottom);
  SetWord(Data, Pos + 4, CellRange.Left);
  SetWord(Data, Pos + 6, CellRange.Right);
}

}  // namespace

// ---- TScreenTipRecord -------------------------------------------------------

TScreenTipRecord::TScreenTipRecord(uint16_t aId, std::vector<uint8_t> aData) : TRecordKind(aId, std::move(aData)) {
  CheckSize(*this, kTipFixedSize);
}

// The range stays zero here; THLinkRecord::SaveToStream fills it in from the owning link just
// before writing.
std::unique_ptr<TScreenTipRecord> TScreenTipRecord::CreateNew(std::u16string_view aDescription) {
  auto tip = std::make_unique<TScreenTipRecord>(xlr::HLINKTOOLTIP, std::vector<uint8_t>(kTipFixedSize, 0));
  tip->SetText(aDescription);
  return tip;
}

std::u16string TScreenTipRecord::GetText() const {
  std::u16string text;
  // The 12 bytes taken off include the terminating zero: "abc" makes an 18-byte record, and (18 -
  // 12) / 2 gives its 3 characters.
  for (int32_t i = 0; i < (DataSize() - kTipFixedSize) / 2; ++i)
    text.push_back(static_cast<char16_t>(GetWord(Data(), kTipTextPos + 2 * i)));
  return CutAtZero(std::move(text));
}

// Builds a new buffer for the new length. Bytes 2 to 9, the cell range, are carried over, and the
// terminating zero comes from the zero-filled vector.
void TScreenTipRecord::SetText(std::u16string_view Value) {
  std::vector<uint8_t> data(kTipFixedSize + 2 * Value.size(), 0);
  SetWord(data, 0, xlr::HLINKTOOLTIP);
  for (int32_t i = 2; i < kTipTextPos; ++i) data[static_cast<std::size_t>(i)] = Data()[static_cast<std::size_t>(i)];
  for (std::size_t i = 0; i < Value.size(); ++i) SetWord(data, kTipTextPos + 2 * static_cast<int32_t>(i), Value[i]);
  SetData(std::move(data));
}

void TScreenTipRecord::SetCellRange(const TXlsCellRange& CellRange) { WriteRange(Data(), 2, CellRange); }

// ---- THLinkRecord -------------------------------------------------------------

THLinkRecord::THLinkRecord(uint16_t aId, std::vector<uint8_t> aData) : TRecordKind(aId, std::move(aData)) {
  CheckSize(*this, kFixedSize);
}

// The fixed part has to be complete before SetProperties runs, since that copies the first 32
// bytes and builds the rest behind them.
std::unique_ptr<THLinkRecord> THLinkRecord::CreateNew(const TXlsCellRange& CellRange, const THyperLink& HLink) {
  std::vector<uint8_t> data(kFixedSize, 0);
  std::copy(kStdLinkClass.begin(), kStdLinkClass.end(), data.begin() + 8);
  SetCardinal(data, 24, 2);
  auto link = std::make_unique<THLinkRecord>(xlr::HLINK, std::move(data));
  link->SetCellRange(CellRange);
  link->SetProperties(HLink);
  return link;
}

uint16_t THLinkRecord::FirstRow() const { return GetWord(Data(), 0); }
uint16_t THLinkRecord::LastRow() const { return GetWord(Data(), 2); }
uint16_t THLinkRecord::FirstCol() const { return GetWord(Data(), 4); }
uint16_t THLinkRecord::LastCol() const { return GetWord(Data(), 6); }
uint16_t THLinkRecord::OptionFlags() const { return GetWord(Data(), kFlagsPos); }

TXlsCellRange THLinkRecord::GetCellRange() const { return {FirstCol(), FirstRow(), LastCol(), LastRow()}; }

void THLinkRecord::SetCellRange(const TXlsCellRange& CellRange) { WriteRange(Data(), 0, CellRange); }

// The flags decide which fields are read and how the target is stored. Links of no recognised
// target form are reported as hl_CurrentWorkbook.
THyperLink THLinkRecord::GetProperties() const {
  THyperLink result;
  const uint16_t flags = OptionFlags();
  TLinkReader in(Data(), Id());
  if (HasAll(flags, flag::HasDisplayName | flag::SiteGaveDisplayName)) result.Description = in.LinkString(false);
  if (HasAll(flags, flag::HasFrameName)) result.TargetFrame = in.LinkString(false);
  // Flags that must be clear for a target introduced by a class identifier. They keep a link saved
  // as a plain string out of the first two branches, so that it reaches the UNC one.
  const uint16_t plainMoniker = flag::HasGuid | flag::HasCreationTime | flag::MonikerSavedAsString;
  if (HasAll(flags, flag::HasMoniker | flag::Absolute) && HasNone(flags, plainMoniker) &&
      in.ClassIdIs(kUrlMonikerClass)) {
    result.LinkType = THyperLinkType::hl_URL;
    in.Skip(16);
    result.Text = in.LinkString(true);
  } else if (HasAll(flags, flag::HasMoniker) && HasNone(flags, plainMoniker) && in.ClassIdIs(kFileMonikerClass)) {
    result.LinkType = THyperLinkType::hl_LocalFile;
    in.Skip(16);
    result.Text = in.FileMonikerPath();
  } else if (HasAll(flags, flag::HasMoniker | flag::Absolute | flag::MonikerSavedAsString) &&
             HasNone(flags, flag::HasGuid | flag::HasCreationTime)) {
    result.LinkType = THyperLinkType::hl_UNC;
    // The length counts characters here, and no class identifier comes first; a URL's length
    // counts bytes.
    result.Text = in.LinkString(false);
  } else {
    result.LinkType = THyperLinkType::hl_CurrentWorkbook;
  }
  // The location of a link whose moniker the engine does not read lies
  // behind that moniker; it is not guessed at.
  const bool monikerRead = result.LinkType != THyperLinkType::hl_CurrentWorkbook || HasNone(flags, flag::HasMoniker);
  if (HasAll(flags, flag::HasLocation) && monikerRead) result.TextMark = in.LinkString(false);
  // The tip's text lives in a record of its own, so it is not part of this record's data.
  if (Hint) result.Hint = Hint->GetText();
  return result;
}

// Replaces everything behind the fixed part, and the flags with it, so an empty field in Value
// removes the stored one. The cell range survives in the copied 32 bytes.
void THLinkRecord::SetProperties(const THyperLink& Value) {
  std::vector<uint8_t> data(Data().begin(), Data().begin() + kFixedSize);
  uint16_t flags = 0;
  TLinkWriter out(data);
  if (!Value.Description.empty()) {
    out.LinkString(Value.Description, false);
    flags |= flag::HasDisplayName | flag::SiteGaveDisplayName;
  }
  if (!Value.TargetFrame.empty()) {
    out.LinkString(Value.TargetFrame, false);
    flags |= flag::HasFrameName;
  }
  switch (Value.LinkType) {
    case THyperLinkType::hl_URL:
      flags |= flag::HasMoniker | flag::Absolute;
      out.Bytes(kUrlMonikerClass);
      out.LinkString(Value.Text, true);
      break;
    case THyperLinkType::hl_LocalFile:
      flags |= flag::HasMoniker;
      out.FileMoniker(Value.Text);
      break;
    case THyperLinkType::hl_UNC:
      flags |= flag::HasMoniker | flag::Absolute | flag::MonikerSavedAsString;
      out.LinkString(Value.Text, false);
      break;
    // Has no target field; where the link leads is told by TextMark alone.
    case THyperLinkType::hl_CurrentWorkbook: break;
  }
  if (!Value.TextMark.empty()) {
    out.LinkString(Value.TextMark, false);
    flags |= flag::HasLocation;
  }
  // Set last because the flags are known only once every field has been written. Until then the
  // copied bytes still hold the old ones.
  SetWord(data, kFlagsPos, flags);
  SetData(std::move(data));
  // An empty hint drops the tip record, so no tip is saved after the link. An existing one is
  // reused, which keeps its other bytes.
  if (Value.Hint.empty()) Hint.reset();
  else if (Hint) Hint->SetText(Value.Hint);
  else Hint = TScreenTipRecord::CreateNew(Value.Hint);
}

// Moves both corners by the same amount and returns the record for chaining. Nothing is checked
// against the sheet's limits here, so the caller's deltas must keep the link on the sheet. The
// tip's range is left until saving.
THLinkRecord& THLinkRecord::Offset(int32_t DeltaRow, int32_t DeltaCol) {
  for (int32_t pos : {0, 2}) SetWord(Data(), pos, GetWord(Data(), pos) + DeltaRow);
  for (int32_t pos : {4, 6}) SetWord(Data(), pos, GetWord(Data(), pos) + DeltaCol);
  return *this;
}

// Positive counts make room and negative ones close it. Inserting rows 5 to 6 twice gives a delta
// of 4: a link on rows 7 to 8 moves to 11 to 12, and one on rows 4 to 8 keeps its first row and
// grows to 12.
void THLinkRecord::ArrangeInsertRange(const TXlsCellRange& CellRange, int32_t aRowCount, int32_t aColCount,
                                      const TSheetInfo& SheetInfo) {
  // Links move only when the sheet being changed is the one they belong to.
  if (SheetInfo.InsSheet < 0 || SheetInfo.InsSheet != SheetInfo.FormulaSheet) return;
  // Rows shift only for links lying wholly within the range's columns; one that reaches outside
  // them stays where it is. The column part below applies the same rule to rows.
  if (aRowCount != 0 && FirstCol() >= CellRange.Left && LastCol() <= CellRange.Right) {
    const int32_t delta = aRowCount * (CellRange.Bottom - CellRange.Top + 1);
    for (int32_t pos : {0, 2})
      if (GetWord(Data(), pos) >= CellRange.Top) IncWordChecked(Data(), pos, delta, MaxRow);
  }
  if (aColCount != 0 && FirstRow() >= CellRange.Top && LastRow() <= CellRange.Bottom) {
    const int32_t delta = aColCount * (CellRange.Right - CellRange.Left + 1);
    for (int32_t pos : {4, 6})
      if (GetWord(Data(), pos) >= CellRange.Left) IncWordChecked(Data(), pos, delta, MaxCol);
  }
}

// Both ranges include their last row and column, so sharing a single cell counts as intersecting.
bool THLinkRecord::Intersects(const TXlsCellRange& CellRange) const {
  return FirstRow() <= CellRange.Bottom && LastRow() >= CellRange.Top && FirstCol() <= CellRange.Right &&
         LastCol() >= CellRange.Left;
}

std::unique_ptr<TBaseRecord> THLinkRecord::DoCopyTo() const {
  std::unique_ptr<TBaseRecord> copy = TBaseRecord::DoCopyTo();
  // The tip is copied too, because each link owns its tip; editing the copy's hint must not change
  // the original's.
  if (Hint) {
    std::unique_ptr<TBaseRecord> hint = Hint->CopyTo();
    static_cast<THLinkRecord&>(*copy).Hint = RecordAs<TScreenTipRecord>(hint);
  }
  return copy;
}

void THLinkRecord::SaveToStream(TOle2File& Workbook) {
  TBaseRecord::SaveToStream(Workbook);
  if (!Hint) return;
  // Offset and ArrangeInsertRange leave the tip's range alone, so it is brought up to date here.
  // The tip is written directly behind its link.
  Hint->SetCellRange(GetCellRange());
  Hint->SaveToStream(Workbook);
}

// Has to count exactly the records SaveToStream writes: the tip is included when there is one.
int32_t THLinkRecord::TotalSize() const { return TBaseRecord::TotalSize() + (Hint ? Hint->TotalSize() : 0); }

int32_t THLinkRecord::TotalSizeNoHeaders() const {
  return TBaseRecord::TotalSizeNoHeaders() + (Hint ? Hint->TotalSizeNoHeaders() : 0);
}

// ---- THLinkList ---------------------------------------------------------------

void THLinkList::Add(std::unique_ptr<THLinkRecord> aRecord) {
  AddItem(std::move(aRecord));
  // The new link goes to the end whatever its position, so the order can no longer be relied on.
  Sorted = false;
}

void THLinkList::Insert(int32_t Index, std::unique_ptr<THLinkRecord> aRecord) {
  InsertItem(Index, std::move(aRecord));
  Sorted = false;
}

// Orders by first row, then first column; links starting at the same cell keep their order.
// Indexes held from before the call may then point to other links.
void THLinkList::Sort() {
  std::stable_sort(Entries().begin(), Entries().end(), [](const auto& a, const auto& b) {
    return a->FirstRow() != b->FirstRow() ? a->FirstRow() < b->FirstRow() : a->FirstCol() < b->FirstCol();
  });
  Sorted = true;
}

// Adds to what is already here instead of replacing it. The source must be another list, because
// its count is read anew on each pass.
void THLinkList::CopyFrom(const THLinkList& aHLinkList) {
  for (int32_t i = 0; i < aHLinkList.Count(); ++i) {
    std::unique_ptr<TBaseRecord> copy = aHLinkList.Items(i)->CopyTo();
    Add(RecordAs<THLinkRecord>(copy));
  }
}

// Takes only links lying wholly inside CopyRange and shifts the copies by the given offsets; a
// link that sticks out is left behind.
void THLinkList::CopyObjectsFrom(const THLinkList* aHLinkList, const TXlsCellRange& CopyRange, int32_t RowOfs,
                                 int32_t ColOfs) {
  if (aHLinkList == nullptr) return;
  // Read once, so that a list can copy from itself without also visiting the copies it has just
  // added.
  const int32_t present = aHLinkList->Count();
  for (int32_t i = 0; i < present; ++i) {
    const THLinkRecord& link = *aHLinkList->Items(i);
    if (link.FirstRow() < CopyRange.Top || link.LastRow() > CopyRange.Bottom || link.FirstCol() < CopyRange.Left ||
        link.LastCol() > CopyRange.Right)
      continue;
    std::unique_ptr<TBaseRecord> copy = link.CopyTo();
    std::unique_ptr<THLinkRecord> moved = RecordAs<THLinkRecord>(copy);
    moved->Offset(RowOfs, ColOfs);
    Add(std::move(moved));
  }
}

void THLinkList::SaveToStream(TOle2File& DataStream) {
  Sort();
  for (int32_t i = 0; i < Count(); ++i) Items(i)->SaveToStream(DataStream);
}

// A link that merely touches the range is written whole, with its full cell range. TotalRangeSize
// uses the same test, and the two must stay in step.
void THLinkList::SaveRangeToStream(TOle2File& DataStream, const TXlsCellRange& CellRange) {
  Sort();
  for (int32_t i = 0; i < Count(); ++i)
    if (Items(i)->Intersects(CellRange)) Items(i)->SaveToStream(DataStream);
}

// The sum does not depend on order, so there is no need to sort first.
int64_t THLinkList::TotalSize() const {
  int64_t total = 0;
  for (int32_t i = 0; i < Count(); ++i) total += Items(i)->TotalSize();
  return total;
}

int64_t THLinkList::TotalRangeSize(const TXlsCellRange& CellRange) const {
  int64_t total = 0;
  for (int32_t i = 0; i < Count(); ++i)
    if (Items(i)->Intersects(CellRange)) total += Items(i)->TotalSize();
  return total;
}

// Works in two steps: existing links are shifted to make room, then those inside the source block
// are copied into the gap, once per inserted block.
void THLinkList::InsertAndCopyRange(const TXlsCellRange& SourceRange, int32_t DestRow, int32_t DestCol,
                                    int32_t aRowCount, int32_t aColCount, const TSheetInfo& SheetInfo) {
  const int32_t h = SourceRange.Bottom - SourceRange.Top + 1;
  const int32_t w = SourceRange.Right - SourceRange.Left + 1;
  const TXlsCellRange dest{DestCol, DestRow, DestCol + w - 1, DestRow + h - 1};
  for (int32_t i = 0; i < Count(); ++i) Items(i)->ArrangeInsertRange(dest, aRowCount, aColCount, SheetInfo);
  if (aRowCount < 1 && aColCount < 1) return;
  // The shift may have moved the source itself. With source rows 5 to 6, DestRow 3 and aRowCount
  // 2, its links now start at 5 + 2 * 2 = 9.
  const int32_t top = SourceRange.Top >= DestRow ? SourceRange.Top + aRowCount * h : SourceRange.Top;
  const int32_t left = SourceRange.Left >= DestCol ? SourceRange.Left + aColCount * w : SourceRange.Left;
  const TXlsCellRange block{left, top, left + w - 1, top + h - 1};
  // Copies are added at the end, so the old count keeps them from being copied in turn.
  const int32_t present = Count();
  for (int32_t i = 0; i < present; ++i) {
    // Refers to the record, not to its place in the list, so it stays valid while Add makes the
    // list grow.
    const THLinkRecord& link = *Items(i);
    if (link.FirstRow() < block.Top || link.LastRow() > block.Bottom || link.FirstCol() < block.Left ||
        link.LastCol() > block.Right)
      continue;
    const auto addCopy = [&](int32_t RowOfs, int32_t ColOfs) {
      std::unique_ptr<TBaseRecord> copy = link.CopyTo();
      std::unique_ptr<THLinkRecord> moved = RecordAs<THLinkRecord>(copy);
      moved->Offset(RowOfs, ColOfs);
      Add(std::move(moved));
    };
    // In the example above the offsets are 3 - 9 = -6 and 5 - 9 = -4, so a link on row 9 is copied
    // to rows 3 and 5.
    for (int32_t k = 0; k < aRowCount; ++k) addCopy(DestRow + k * h - top, DestCol - left);
    for (int32_t k = 0; k < aColCount; ++k) addCopy(DestRow - top, DestCol + k * w - left);
  }
}

void THLinkList::DeleteRange(const TXlsCellRange& CellRange, int32_t aRowCount, int32_t aColCount,
                             const TSheetInfo& SheetInfo) {
  const int32_t h = CellRange.Bottom - CellRange.Top + 1;
  const int32_t w = CellRange.Right - CellRange.Left + 1;
  // Runs backwards because Delete moves the later links down by one; going forwards would skip the
  // link after each deleted one.
  for (int32_t i = Count() - 1; i >= 0; --i) {
    THLinkRecord& link = *Items(i);
    // The deleted area is the range repeated by the counts: rows 5 to 6 with aRowCount 2 reach to
    // 6 + 2 * 1 = 8. A count of 0 or 1 leaves that direction at the range itself. Only links
    // wholly within the area are removed here.
    const bool inside = link.FirstRow() >= CellRange.Top &&
                        link.LastRow() <= CellRange.Bottom + h * std::max(aRowCount - 1, 0) &&
                        link.FirstCol() >= CellRange.Left &&
                        link.LastCol() <= CellRange.Right + w * std::max(aColCount - 1, 0);
    if (inside) {
      Delete(i);
      continue;
    }
    // Negated counts pull the remaining links back: deleting rows 5 to 6 once moves a link from
    // rows 7 to 9 up to 5 to 7.
    link.ArrangeInsertRange(CellRange, -aRowCount, -aColCount, SheetInfo);
    if (link.LastRow() < link.FirstRow()) Delete(i);
  }
}

}  // namespace qm::gridxls
