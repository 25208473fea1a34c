// The link table: documents, reference items, names, and the SUPBOOK,
// EXTERNNAME, EXTERNSHEET and NAME record bodies.
#include "xlswriter/xls_link_table.h"

#include <algorithm>
#include <array>

#include "platform/rt/utf.h"
#include "xlswriter/xls_error.h"
#include "xlswriter/xls_fmt_bytes.h"
#include "xlswriter/xls_formula_table.h"
#include "xlswriter/xls_text.h"

namespace qm::xlswriter {

namespace {

// Keeps the documents a workbook refers to, itself included, with their sheets and names, and
// converts them to and from record bodies. Formulas do not name a sheet directly: they hold an
// index into the item list, and each item holds a document index and a range of sheets, so the
// order of both lists is part of the data. When reading, the SUPBOOK bodies come first, EXTERNNAME
// bodies attach to the document added last, and EXTERNSHEET must precede NAME, whose formulas are
// resolved through the items. When writing, a local name with an area needs an item for its sheet,
// which AddLocalSheetIndexes provides. Broken indexes and truncated bodies end in
// EXLS_INVALIDLINKTABLE.
struct TBuiltInNameEntry {
  TXLSBuiltInName Name;
  std::u16string_view Text;
  uint8_t Code;
};

// Names and codes are each unique here, so the lookups work in both directions. binNoName has no
// entry; it is the answer for a code that is not listed.
constexpr std::array<TBuiltInNameEntry, 14> kBuiltInNames = {{
    {TXLSBuiltInName::binConsolidateArea, u"Consolidate_Area", 0x00},
    {TXLSBuiltInName::binAutoOpen, u"Auto_Open", 0x01},
    {TXLSBuiltInName::binAutoClose, u"Auto_Close", 0x02},
    {TXLSBuiltInName::binExtract, u"Extract", 0x03},
    {TXLSBuiltInName::binDatabase, u"Database", 0x04},
    {TXLSBuiltInName::binCriteria, u"Criteria", 0x05},
    {TXLSBuiltInName::binPrintArea, u"Print_Area", 0x06},
    {TXLSBuiltInName::binPrintTitles, u"Print_Titles", 0x07},
    {TXLSBuiltInName::binRecorder, u"Recorder", 0x08},
    {TXLSBuiltInName::binDataForm, u"Data_Form", 0x09},
    {TXLSBuiltInName::binAutoActivate, u"Auto_Activate", 0x0A},
    {TXLSBuiltInName::binAutoDeactivate, u"Auto_Deactivate", 0x0B},
    {TXLSBuiltInName::binSheetTitle, u"Sheet_Title", 0x0C},
    {TXLSBuiltInName::binFilterDatabase, u"_FilterDatabase", 0x0D},
}};

// Lies outside the codes of the table, which run from 0x00 to 0x0D.
constexpr uint8_t kNoBuiltInCode = 0xFF;
// In the options of a NAME record: the name is stored as a one-byte code instead of text.
constexpr uint16_t kBuiltInNameFlag = 0x0020;
constexpr uint8_t kUtf16Option = 0x01;

constexpr uint8_t kPtgUnion = 0x10;
// Token 1, item index 2, two rows 4 and two columns 4 bytes: 11 in all. A single cell has one row
// and one column, hence 7.
constexpr size_t kArea3dSize = 11;
constexpr size_t kRef3dSize = 7;

// The SUPBOOK tails of the workbook itself and of the add-in document.
constexpr std::string_view kInternalSupbookTail("\x01\x04", 2);
constexpr std::string_view kAddinSupbookTail("\x01\x3A", 2);

// An EXTERNNAME's formula: two bytes of tokens, an error value #REF!.
constexpr std::string_view kExternNameFormula("\x02\x00\x1C\x17", 4);

// Offset of the option byte before the name's text: flags 2, shortcut 1, name length 1, formula
// size 2, two sheet fields 4 and four text lengths 4 make 14.
constexpr size_t kNameHeaderSize = 14;

// Being noreturn lets a function that must return a value end with this call, as
// LocalDocumentIndex does.
[[noreturn]] void InvalidLinkTable() { throw EXLSError(TXLSErrorCode::EXLS_INVALIDLINKTABLE); }

// Writes one unit of two bytes per char16_t, so a surrogate pair counts as two. The length fields
// written by the callers use the same count, Text.size().
void AppendUtf16(std::string& Out, std::u16string_view Text) {
  for (char16_t C : Text) FmtAppendU16(Out, C);
}

// u16 character count, option byte 1, the UTF-16LE characters.
void AppendLongString(std::string& Out, std::u16string_view Text) {
  // Checked before anything is appended, because a longer text would have its 16-bit count cut
  // off.
  if (Text.size() > UINT16_MAX) InvalidLinkTable();
  FmtAppendU16(Out, static_cast<uint16_t>(Text.size()));
  FmtAppendU8(Out, kUtf16Option);
  AppendUtf16(Out, Text);
}

// Reads fields in order from a record body, never past its end.
class TBodyReader {
 public:
  // Keeps only a view, so the bytes must outlive the reader. The start position may lie past the
  // end; the first read then throws.
  TBodyReader(std::string_view ABody, size_t APosition = 0) : FBody(ABody), FPosition(APosition) {}

  size_t Position() const { return FPosition; }
  // The comparison prevents the unsigned subtraction from wrapping to a huge value when the
  // position is past the end.
  size_t Left() const { return FPosition <= FBody.size() ? FBody.size() - FPosition : 0; }
  bool AtEnd() const { return Left() == 0; }

  uint8_t U8() {
    Need(1);
    return FmtReadU8(FBody, FPosition++);
  }
  uint16_t U16() {
    Need(2);
    const uint16_t Value = FmtReadU16(FBody, FPosition);
    FPosition += 2;
    return Value;
  }
  // ACount characters of 8-bit text (converted with the library code page)
  // or of UTF-16LE.
  std::u16string Characters(size_t ACount, bool AUtf16) {
    // ACount counts characters, not bytes: 5 characters take 10 bytes as UTF-16 and 5 bytes as
    // 8-bit text.
    const size_t Bytes = AUtf16 ? ACount * 2 : ACount;
    Need(Bytes);
    const std::string_view Raw = FBody.substr(FPosition, Bytes);
    FPosition += Bytes;
    return AUtf16 ? BytesToWide(Raw) : AnsiToWide(Raw);
  }

 private:
  void Need(size_t ABytes) const {
    if (Left() < ABytes) InvalidLinkTable();
  }

  std::string_view FBody;
  size_t FPosition;
};

// u16 count, option byte, characters; Was8Bit tells the caller how it was
// stored.
std::u16string ReadLongString(TBodyReader& Reader, bool* Was8Bit = nullptr) {
  const uint16_t Count = Reader.U16();
  const bool Utf16 = (Reader.U8() & kUtf16Option) != 0;
  if (Was8Bit) *Was8Bit = !Utf16;
  return Reader.Characters(Count, Utf16);
}

// Without a leading and without a trailing apostrophe, each where present.
std::u16string WithoutApostropheEnds(std::u16string_view Text) {
  // The second test for an empty text matters when the input is a single apostrophe, which the
  // first step has already removed.
  if (!Text.empty() && Text.front() == u'\'') Text.remove_prefix(1);
  if (!Text.empty() && Text.back() == u'\'') Text.remove_suffix(1);
  return std::u16string(Text);
}

}  // namespace

// Gives an empty view when the name is not in the table. The view points at a literal, so it stays
// valid.
std::u16string_view BuiltInNameText(TXLSBuiltInName AName) {
  for (const auto& Entry : kBuiltInNames)
    if (Entry.Name == AName) return Entry.Text;
  return {};
}

uint8_t BuiltInNameCode(TXLSBuiltInName AName) {
  for (const auto& Entry : kBuiltInNames)
    if (Entry.Name == AName) return Entry.Code;
  return kNoBuiltInCode;
}

TXLSBuiltInName BuiltInNameOfCode(uint8_t ACode) {
  for (const auto& Entry : kBuiltInNames)
    if (Entry.Code == ACode) return Entry.Name;
  return TXLSBuiltInName::binNoName;
}

// --- TXLSLinkDocument ---------------------------------------------------

const std::u16string& TXLSLinkDocument::SheetName(int Index) const {
  if (Index < 0 || Index >= SheetsCount()) InvalidLinkTable();
  return FSheetNames[static_cast<size_t>(Index)];
}

// The reference survives later additions because the names are held by pointer; ClearData ends its
// life.
TXLSLinkName& TXLSLinkDocument::Name(int Index) const {
  if (Index < 0 || Index >= NamesCount()) InvalidLinkTable();
  return *FNames[static_cast<size_t>(Index)];
}

void TXLSLinkDocument::AddSheetName(std::u16string_view SheetName) {
  // A name already present is skipped, so existing sheet indexes do not move.
  if (GetSheetIndex(SheetName) == kLinkNotFound) FSheetNames.emplace_back(SheetName);
}

TXLSLinkName& TXLSLinkDocument::AddName(std::u16string_view Name, const TRangeRects* Area,
                                        TXLSBuiltInName BuiltInName, uint16_t SheetIndex) {
  auto NewName = std::make_unique<TXLSLinkName>();
  // For a built-in name the given text is ignored and the standard one from the table is used, so
  // that GetNameIndex finds it by that spelling.
  NewName->Name = BuiltInName == TXLSBuiltInName::binNoName ? std::u16string(Name)
                                                            : std::u16string(BuiltInNameText(BuiltInName));
  NewName->BuiltInName = BuiltInName;
  NewName->SheetIndex = SheetIndex;
  // A null Area leaves the name without rectangles, and GetNameData then writes an empty formula.
  if (Area) NewName->Area.AddRangeRects(*Area);
  return AddNameObject(std::move(NewName));
}

TXLSLinkName& TXLSLinkDocument::AddNameObject(std::unique_ptr<TXLSLinkName> NewName) {
  FNames.push_back(std::move(NewName));
  return *FNames.back();
}

uint16_t TXLSLinkDocument::GetNameIndex(std::u16string_view Name) const {
  // Stopping short of kLinkNotFound keeps a real index from being mistaken for that mark. Of
  // several equal names the first is returned.
  for (size_t Index = 0; Index < FNames.size() && Index < kLinkNotFound; ++Index)
    if (FNames[Index]->Name == Name) return static_cast<uint16_t>(Index);
  return kLinkNotFound;
}

uint16_t TXLSLinkDocument::GetSheetIndex(std::u16string_view SheetName) const {
  for (size_t Index = 0; Index < FSheetNames.size() && Index < kLinkNotFound; ++Index)
    if (FSheetNames[Index] == SheetName) return static_cast<uint16_t>(Index);
  return kLinkNotFound;
}

void TXLSLinkDocument::ClearData() {
  FSheetNames.clear();
  FNames.clear();
  DocumentName.clear();
  // Drops the local mark too, so a caller that clears the workbook's own document has to set it
  // again.
  IsLocal = false;
}

// --- TXLSLinkTable: documents and items -----------------------------------

TXLSLinkTable::TXLSLinkTable() { Clear(); }

TXLSLinkDocument& TXLSLinkTable::Document(int Index) const {
  if (Index < 0 || Index >= DocumentsCount()) InvalidLinkTable();
  return *FDocuments[static_cast<size_t>(Index)];
}

// Searches by the mark instead of assuming index 0, because AddSupbook moves the workbook's own
// document.
int TXLSLinkTable::LocalDocumentIndex() const {
  for (size_t Index = 0; Index < FDocuments.size(); ++Index)
    if (FDocuments[Index]->IsLocal) return static_cast<int>(Index);
  InvalidLinkTable();
}

const TXLSLinkItem& TXLSLinkTable::Item(int Index) const {
  if (Index < 0 || Index >= ItemsCount()) InvalidLinkTable();
  return FItems[static_cast<size_t>(Index)];
}

// Leaves exactly one document, the workbook's own, at index 0. The constructor uses this as well,
// so a local document exists from the start.
void TXLSLinkTable::Clear() {
  FItems.clear();
  FDocuments.clear();
  auto Local = std::make_unique<TXLSLinkDocument>();
  Local->IsLocal = true;
  FDocuments.push_back(std::move(Local));
}

// Makes one item per sheet with equal first and last sheet: three sheets of local document 0 give
// (0,0,0), (0,1,1) and (0,2,2). LocalItemOfSheet looks for exactly these. Items already present
// are reused, so a second call adds nothing.
void TXLSLinkTable::AddLocalSheetIndexes() {
  const auto Local = static_cast<uint16_t>(LocalDocumentIndex());
  const int Sheets = LocalDocument().SheetsCount();
  for (int Sheet = 0; Sheet < Sheets; ++Sheet)
    FindOrAddItem(Local, static_cast<uint16_t>(Sheet), true, static_cast<uint16_t>(Sheet));
}

void TXLSLinkTable::ClearLocalDocumentData() {
  // The reference is taken before clearing, because ClearData resets IsLocal and the document
  // could not be found by that mark until it is set again.
  TXLSLinkDocument& Local = LocalDocument();
  Local.ClearData();
  Local.IsLocal = true;
}

uint16_t TXLSLinkTable::FindOrAddItem(uint16_t DocumentIndex, uint16_t FirstSheet, bool Add,
                                      uint16_t LastSheet) {
  const TXLSLinkItem Wanted{DocumentIndex, FirstSheet, LastSheet};
  // All three fields must match; an item for sheets 0 to 2 does not serve a request for sheet 1
  // alone.
  const auto Found = std::find(FItems.begin(), FItems.end(), Wanted);
  if (Found != FItems.end()) return static_cast<uint16_t>(Found - FItems.begin());
  // The last index is the "not found" mark, so the list stops short of it.
  if (!Add || FItems.size() >= kLinkNotFound - 1) return kLinkNotFound;
  FItems.push_back(Wanted);
  return static_cast<uint16_t>(FItems.size() - 1);
}

// An empty name stands for the add-in document, of which at most one is made here. The local
// document is passed over even if its name matches, so a reference by name yields an external
// document.
uint16_t TXLSLinkTable::FindOrAddDocument(std::u16string_view DocumentName) {
  for (size_t Index = 0; Index < FDocuments.size(); ++Index) {
    const TXLSLinkDocument& Document = *FDocuments[Index];
    if (Document.IsLocal) continue;
    if (DocumentName.empty() ? Document.IsAddin
                             : (!Document.IsAddin && Document.DocumentName == DocumentName))
      return static_cast<uint16_t>(Index);
  }
  if (FDocuments.size() >= kLinkNotFound) InvalidLinkTable();
  auto Document = std::make_unique<TXLSLinkDocument>();
  Document->DocumentName = std::u16string(DocumentName);
  Document->IsAddin = DocumentName.empty();
  FDocuments.push_back(std::move(Document));
  return static_cast<uint16_t>(FDocuments.size() - 1);
}

// --- Record bodies written --------------------------------------------------

std::string TXLSLinkTable::GetSupbookData(int DocumentIndex) const {
  const TXLSLinkDocument& Document = this->Document(DocumentIndex);
  // An external document that was read from a file is written back byte for byte, so changes to
  // its sheet list do not show up in the record.
  if (!Document.RawData.empty() && Document.IsExternal()) return Document.RawData;
  std::string Body;
  if (Document.IsAddin) {
    // The add-in document has a fixed count of 1 in place of its number of sheets.
    FmtAppendU16(Body, 1);
    Body += kAddinSupbookTail;
    return Body;
  }
  if (Document.SheetsCount() > UINT16_MAX) InvalidLinkTable();
  FmtAppendU16(Body, static_cast<uint16_t>(Document.SheetsCount()));
  // The local document needs only its sheet count and the marker; the path and sheet names below
  // are for external ones.
  if (Document.IsLocal) {
    Body += kInternalSupbookTail;
    return Body;
  }
  AppendLongString(Body, EncodeDocumentPath(Document.DocumentName));
  for (int Sheet = 0; Sheet < Document.SheetsCount(); ++Sheet)
    AppendLongString(Body, Document.SheetName(Sheet));
  return Body;
}

std::string TXLSLinkTable::GetExternalNameData(int DocumentIndex, int NameIndex) const {
  const TXLSLinkName& Name = Document(DocumentIndex).Name(NameIndex);
  // A name that was read keeps its original body, including a formula this code does not
  // interpret.
  if (!Name.RawData.empty()) return Name.RawData;
  const std::u16string Text = WithoutApostropheEnds(Name.Name);
  // The length field is one byte, and the limit applies after the apostrophes have been removed.
  if (Text.size() > UINT8_MAX) InvalidLinkTable();
  std::string Body;
  FmtAppendU16(Body, 0);  // options
  FmtAppendU32(Body, 0);  // unused
  FmtAppendU8(Body, static_cast<uint8_t>(Text.size()));
  FmtAppendU8(Body, kUtf16Option);
  AppendUtf16(Body, Text);
  Body += kExternNameFormula;
  return Body;
}

// Writes a count and then 6 bytes per item, so two items take 14 bytes. The items go out in list
// order because formulas refer to them by position.
std::string TXLSLinkTable::GetExternsheetData() const {
  if (FItems.size() > UINT16_MAX) InvalidLinkTable();
  std::string Body;
  FmtAppendU16(Body, static_cast<uint16_t>(FItems.size()));
  for (const TXLSLinkItem& Item : FItems) {
    FmtAppendU16(Body, Item.DocumentIndex);
    FmtAppendU16(Body, Item.FirstSheet);
    FmtAppendU16(Body, Item.LastSheet);
  }
  return Body;
}

// Only searches and never adds, so the item must exist before the name is written; otherwise it
// throws.
uint16_t TXLSLinkTable::LocalItemOfSheet(uint16_t ASheet) const {
  const TXLSLinkItem Wanted{static_cast<uint16_t>(LocalDocumentIndex()), ASheet, ASheet};
  const auto Found = std::find(FItems.begin(), FItems.end(), Wanted);
  if (Found == FItems.end()) InvalidLinkTable();
  return static_cast<uint16_t>(Found - FItems.begin());
}

std::string TXLSLinkTable::GetNameData(int NameIndex) const {
  const TXLSLinkName& Name = LocalDocument().Name(NameIndex);
  const bool BuiltIn = Name.BuiltInName != TXLSBuiltInName::binNoName;
  // Applies to ordinary names only, whose length must fit in one byte. A built-in name is written
  // as its code and needs no text.
  if (!BuiltIn && (Name.Name.empty() || Name.Name.size() > UINT8_MAX))
    throw EXLSError::CreateFmt(TXLSErrorCode::EXLS_INVALIDNAME, platform::Utf16ToUtf8(Name.Name));

  std::string Formula;
  const int Rects = Name.Area.RectsCount();
  if (Rects > 0) {
    // All rectangles of a name share one item, since a name's area lies on a single sheet.
    const uint16_t Item = LocalItemOfSheet(Name.SheetIndex);
    for (int Index = 0; Index < Rects; ++Index) {
      const TRangeRect& Rect = Name.Area.Rect(Index);
      FmtAppendU8(Formula, kPtgArea3d);
      FmtAppendU16(Formula, Item);
      FmtAppendU16(Formula, Rect.RowFrom);
      FmtAppendU16(Formula, Rect.RowTo);
      FmtAppendU16(Formula, Rect.ColumnFrom);
      FmtAppendU16(Formula, Rect.ColumnTo);
      // The operator follows its two operands: areas A, B and C come out as A B union C union.
      // ParseNameData expects this order.
      if (Index > 0) FmtAppendU8(Formula, kPtgUnion);
    }
    if (Rects > 1) {
      // The 3 bytes put in front below must still fit into the 16-bit formula size of the header.
      if (Formula.size() > UINT16_MAX - 3) InvalidLinkTable();
      std::string MemFunc;
      FmtAppendU8(MemFunc, kPtgMemFunc);
      // Holds the size of what follows, without these 3 bytes. Two rectangles give 11 + 11 + 1 =
      // 23 here and a whole formula of 26 bytes.
      FmtAppendU16(MemFunc, static_cast<uint16_t>(Formula.size()));
      Formula.insert(0, MemFunc);
    }
  }

  std::string Body;
  FmtAppendU16(Body, BuiltIn ? kBuiltInNameFlag : 0);
  FmtAppendU8(Body, 0);  // keyboard shortcut
  // For a built-in name the code counts as one character.
  FmtAppendU8(Body, static_cast<uint8_t>(BuiltIn ? 1 : Name.Name.size()));
  FmtAppendU16(Body, static_cast<uint16_t>(Formula.size()));
  // Both sheet fields name the sheet the name is local to (1-based).
  const auto SheetField = static_cast<uint16_t>(Name.SheetIndex + 1);
  FmtAppendU16(Body, SheetField);
  FmtAppendU16(Body, SheetField);
  FmtAppendU32(Body, 0);  // menu, description, help and status text lengths
  if (BuiltIn) {
    // Option byte 0 marks 8-bit text, so the code takes a single byte.
    FmtAppendU8(Body, 0);
    FmtAppendU8(Body, BuiltInNameCode(Name.BuiltInName));
  } else {
    FmtAppendU8(Body, kUtf16Option);
    AppendUtf16(Body, Name.Name);
  }
  return Body + Formula;
}

// --- Record bodies read -----------------------------------------------------

void TXLSLinkTable::AddSupbook(std::string_view SupbookRawData) {
  TBodyReader Reader(SupbookRawData);
  Reader.U16();  // sheet count: the sheet names that follow are counted as read
  // Reading the count has already ensured two bytes, so this substr cannot start past the end.
  const std::string_view Tail = SupbookRawData.substr(2);
  if (Tail == kInternalSupbookTail) {
    // The workbook's own document takes the place its SUPBOOK has in the
    // file, so that item document indexes read later point right.
    const int From = LocalDocumentIndex();
    // Moved out first, since erasing the slot would otherwise free the document. With the list
    // [own, A] and then the own SUPBOOK, the result is [A, own], and document index 0 means A as
    // in the file.
    std::unique_ptr<TXLSLinkDocument> Local = std::move(FDocuments[static_cast<size_t>(From)]);
    FDocuments.erase(FDocuments.begin() + From);
    FDocuments.push_back(std::move(Local));
    return;
  }
  if (FDocuments.size() >= kLinkNotFound) InvalidLinkTable();
  auto Document = std::make_unique<TXLSLinkDocument>();
  // Kept whole so that GetSupbookData can give the record back unchanged.
  Document->RawData = std::string(SupbookRawData);
  if (Tail == kAddinSupbookTail) {
    Document->IsAddin = true;
  } else {
    bool PathWas8Bit = false;
    // How the path was stored is passed on because DecodeDocumentPath treats the separator of
    // 8-bit text differently.
    const std::u16string Path = ReadLongString(Reader, &PathWas8Bit);
    Document->DocumentName = DecodeDocumentPath(Path, PathWas8Bit);
    while (!Reader.AtEnd()) Document->AddSheetName(ReadLongString(Reader));
  }
  FDocuments.push_back(std::move(Document));
}

void TXLSLinkTable::AddExternname(std::string_view ExternnameRawData) {
  // The list contains the local document from the start, so fewer than two means that no other
  // document has been added to receive the name.
  if (DocumentsCount() < 2) InvalidLinkTable();
  // Starts behind the two option bytes, which are not interpreted but survive in RawData.
  TBodyReader Reader(ExternnameRawData, 2);
  auto Name = std::make_unique<TXLSLinkName>();
  Name->RawData = std::string(ExternnameRawData);
  Name->SheetIndex = Reader.U16();
  Reader.U16();  // unused
  const uint8_t Length = Reader.U8();
  const bool Utf16 = (Reader.U8() & kUtf16Option) != 0;
  Name->Name = Reader.Characters(Length, Utf16);
  FDocuments.back()->AddNameObject(std::move(Name));
}

void TXLSLinkTable::AddExternsheet(std::string_view ExternsheetRawData) {
  // A body too short for a count is taken as having no items, not as an error.
  if (ExternsheetRawData.size() < 2) return;
  TBodyReader Reader(ExternsheetRawData);
  const uint16_t Count = Reader.U16();
  // The whole size is checked before the first item is added, so a truncated body leaves the list
  // as it was.
  if (Reader.Left() < size_t{6} * Count) InvalidLinkTable();
  for (uint16_t Index = 0; Index < Count; ++Index) {
    TXLSLinkItem Item;
    Item.DocumentIndex = Reader.U16();
    Item.FirstSheet = Reader.U16();
    Item.LastSheet = Reader.U16();
    // Appended without looking for duplicates, unlike FindOrAddItem: formulas refer to items by
    // position, and dropping one would shift those behind it.
    FItems.push_back(Item);
  }
}

void TXLSLinkTable::AddName(std::string_view NameRawData) {
  auto Name = std::make_unique<TXLSLinkName>();
  Name->RawData = std::string(NameRawData);
  // The result is ignored on purpose of position: a name without a usable sheet reference is still
  // added, so the indexes of later names stay right. If parsing throws, nothing is added.
  ParseNameData(*Name);
  LocalDocument().AddNameObject(std::move(Name));
}

// Fills in text, sheet and area from RawData. Returns true when at least one 3-D reference was
// found; a name without one keeps sheet 0 and an empty area.
bool TXLSLinkTable::ParseNameData(TXLSLinkName& Name) const {
  Name.SheetIndex = 0;
  Name.Area = TRangeRects();
  const std::string_view Body = Name.RawData;
  TBodyReader Header(Body);
  const uint16_t Flags = Header.U16();
  // Names with other option bits are not interpreted: they return here before their text is read
  // and keep just their RawData.
  if (Flags != 0 && Flags != kBuiltInNameFlag) return false;
  Header.U8();  // keyboard shortcut
  const uint8_t Length = Header.U8();
  const uint16_t FormulaSize = Header.U16();

  TBodyReader Reader(Body, kNameHeaderSize);
  const bool Utf16 = (Reader.U8() & kUtf16Option) != 0;
  const size_t TextStart = Reader.Position();
  // Needed for a built-in name too, because it moves Reader on to the start of the formula.
  Name.Name = Reader.Characters(Length, Utf16);
  if (Flags == kBuiltInNameFlag) {
    // Reads the code again as a raw byte, since Characters has passed it through a text
    // conversion.
    TBodyReader CodeReader(Body, TextStart);
    Name.BuiltInName = BuiltInNameOfCode(CodeReader.U8());
    Name.Name = std::u16string(BuiltInNameText(Name.BuiltInName));
  }

  // substr shortens the view if the body ends before FormulaSize bytes, so the scan below stays
  // within the body.
  const std::string_view Formula = Body.substr(Reader.Position(), FormulaSize);
  // Skips the token and its 16-bit size, which GetNameData puts before a list of several areas.
  size_t Position = (!Formula.empty() && FmtReadU8(Formula, 0) == kPtgMemFunc) ? 3 : 0;
  bool SheetFound = false;
  int Areas = 0;
  while (Position < Formula.size()) {
    const uint8_t Token = FmtReadU8(Formula, Position);
    // 3-D references and areas of the reference, value and array classes.
    const bool IsRef = Token == 0x3A || Token == 0x5A || Token == 0x7A;
    const bool IsArea = Token == 0x3B || Token == 0x5B || Token == 0x7B;
    const size_t Size = IsRef ? kRef3dSize : kArea3dSize;
    // The first other token, or one cut off by the end, stops the scan; the rectangles found so
    // far are kept.
    if ((!IsRef && !IsArea) || Formula.size() - Position < Size) break;
    const uint16_t ItemIndex = FmtReadU16(Formula, Position + 1);
    // Items must already have been read at this point, otherwise a valid index looks out of range.
    if (ItemIndex >= ItemsCount()) InvalidLinkTable();
    if (!SheetFound) {
      // Only the first reference decides the sheet; later ones add their rectangles without
      // changing it.
      Name.SheetIndex = Item(ItemIndex).FirstSheet;
      SheetFound = true;
    }
    if (IsRef) {
      const uint16_t Row = FmtReadU16(Formula, Position + 3);
      // Keeps the low byte, which is the column number; a field of 0xC002 gives column 2.
      const auto Column = static_cast<uint8_t>(FmtReadU16(Formula, Position + 5));
      Name.Area.AddRect(Row, Row, Column, Column);
    } else {
      Name.Area.AddRect(FmtReadU16(Formula, Position + 3), FmtReadU16(Formula, Position + 5),
                        static_cast<uint8_t>(FmtReadU16(Formula, Position + 7)),
                        static_cast<uint8_t>(FmtReadU16(Formula, Position + 9)));
      ++Areas;
    }
    Position += Size;
    // From the second area on, a union token follows each one. In a formula of two areas the
    // position goes 3, 14, 25 and then 26, which is the end.
    if (Areas >= 2 && IsArea) ++Position;  // the union token after it
  }
  return SheetFound;
}

// --- Document paths -----------------------------------------------------------

std::u16string EncodeDocumentPath(std::u16string_view APath) {
  const size_t First = APath.find_first_not_of(u' ');
  // Text of spaces only becomes empty; without this case substr would be called with npos and
  // throw.
  APath = First == std::u16string_view::npos
              ? std::u16string_view()
              : APath.substr(First, APath.find_last_not_of(u' ') - First + 1);
  // Double backslashes must go first, or the next replacement would turn them into two separators
  // and the network prefix would be lost.
  std::u16string Path = WideReplaceAll(APath, u"\\\\", u"\x01@");
  Path = WideReplaceAll(Path, u"\\", u"\x03");
  if (Path.size() >= 2 && Path[1] == u':') {
    const char16_t Drive = Path[0];
    // The backslash after the drive is implied by the drive mark and is dropped; C:Book.xls has
    // none, so only two characters are skipped.
    const size_t RestStart = (Path.size() > 2 && Path[2] == u'\x03') ? 3 : 2;
    Path = std::u16string{u'\x01', Drive} + Path.substr(RestStart);
  }
  // Text with a bar gets no leading \x01, which is how DecodeDocumentPath tells it from a file
  // path.
  if (Path.find(u'|') != std::u16string::npos) return WideReplaceAll(Path, u"|", u"\x03");
  return u'\x01' + Path;
}

std::u16string DecodeDocumentPath(std::u16string_view AEncoded, bool AStoredAs8Bit) {
  if (AEncoded.empty()) return {};
  // Without the leading \x01 this is not an encoded file path. Only 8-bit text has its \x03 turned
  // back into a bar; 16-bit text is returned as it is.
  if (AEncoded.front() != u'\x01')
    return AStoredAs8Bit ? WideReplaceAll(AEncoded, u"\x03", u"|") : std::u16string(AEncoded);
  std::u16string Path;
  for (size_t Index = 1; Index < AEncoded.size(); ++Index) {
    const char16_t C = AEncoded[Index];
    if (C == u'\x02' || C == u'\x03') {
      Path += u'\\';
    } else if (C == u'\x01' && Index + 1 < AEncoded.size()) {
      // Also consumes the character after the mark: @ stands for the network prefix, anything else
      // is a drive letter.
      const char16_t Next = AEncoded[++Index];
      if (Next == u'@') {
        Path += u"\\\\";
      } else {
        Path += Next;
        Path += u':';
        // Restores the backslash that encoding dropped, but not when the drive is all there is.
        if (Index + 1 < AEncoded.size()) Path += u'\\';
      }
    } else {
      Path += C;
    }
  }
  // Removes one trailing separator, so a path ending in \x03 decodes to the name before it.
  if (!Path.empty() && Path.back() == u'\\') Path.pop_back();
  return Path;
}

}  // namespace qm::xlswriter
