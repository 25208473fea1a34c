// Reading reference and name texts into link parameters, and composing
// sheet and name texts back.
#include "xlswriter/xls_link_text.h"

#include <optional>
#include <string_view>

#include "xlswriter/xls_cell_ref.h"

namespace qm::xlswriter {

namespace {

using std::u16string;
using std::u16string_view;

// Turns reference texts of formulas into link parameters, and link parameters back into sheet and
// name texts. ParseLinkText tries a chain of readers, each returning false for a text that is not
// its own; small helpers cut the text into views of the caller's string. Readers that need
// documents, sheets or names look them up in the shared link table, and add to it only after their
// last check has passed, so a refused text leaves it unchanged. CompileLinkText only reads the
// table and puts brackets and apostrophes back.
u16string_view WithoutEnclosingApostrophes(u16string_view Text) {
  if (Text.size() >= 2 && Text.front() == u'\'' && Text.back() == u'\'') return Text.substr(1, Text.size() - 2);
  return Text;
}

// Reference texts are plain ASCII; anything else is no reference.
std::optional<std::string> AsciiText(u16string_view Text) {
  std::string Result;
  for (char16_t C : Text) {
    // Without this test the cast would drop the high byte: U+0141 would become 0x41, the letter A,
    // and the text would pass as a cell.
    if (C >= 0x80) return std::nullopt;
    Result.push_back(static_cast<char>(C));
  }
  return Result;
}

// Writes to Link only once the whole text has parsed, so the next reader starts from untouched
// fields.
bool ReadCell(u16string_view Text, TXLSLinkParameters& Link) {
  const auto Ascii = AsciiText(Text);
  TCellCoord Cell;
  if (!Ascii || !ParseCellRef(*Ascii, Cell)) return false;
  Link.RowFrom = Link.RowTo = Cell.Row;
  Link.ColumnFrom = Link.ColumnTo = Cell.Column;
  // A set bit means the part is absolute, whatever the field's name suggests.
  Link.ColumnFromIsAbsolute = Link.ColumnToIsAbsolute = (Cell.RelativeFlags & kColumnAbsoluteFlag) != 0;
  Link.RowFromIsAbsolute = Link.RowToIsAbsolute = (Cell.RelativeFlags & kRowAbsoluteFlag) != 0;
  return true;
}

// Two cells joined by ":"; a single cell is no rectangle here.
bool ReadRect(u16string_view Text, TXLSLinkParameters& Link) {
  const auto Ascii = AsciiText(Text);
  TRangeRect Rect;
  if (!Ascii || Ascii->find(':') == std::string::npos || !ParseRangeRef(*Ascii, Rect)) return false;
  Link.RowFrom = Rect.RowFrom;
  Link.RowTo = Rect.RowTo;
  Link.ColumnFrom = Rect.ColumnFrom;
  Link.ColumnTo = Rect.ColumnTo;
  // One bit per corner part: 0x01 first column, 0x02 first row, 0x04 last column, 0x08 last row.
  // With $A1:B$2 the bits 0x01 and 0x08 are set.
  Link.ColumnFromIsAbsolute = (Rect.RelativeFlags & 0x01) != 0;
  Link.RowFromIsAbsolute = (Rect.RelativeFlags & 0x02) != 0;
  Link.ColumnToIsAbsolute = (Rect.RelativeFlags & 0x04) != 0;
  Link.RowToIsAbsolute = (Rect.RelativeFlags & 0x08) != 0;
  return true;
}

// Kept apart from Link because the coordinates alone cannot tell A1 from A1:A1.
enum class TPlaceKind { Cell, Rect };

std::optional<TPlaceKind> ReadPlace(u16string_view Text, TXLSLinkParameters& Link) {
  if (ReadCell(Text, Link)) return TPlaceKind::Cell;
  if (ReadRect(Text, Link)) return TPlaceKind::Rect;
  return std::nullopt;
}

// A text split at its last "!" (no cell or name holds one; a sheet name
// may).
struct TSplitText {
  u16string_view Before;
  u16string_view After;
};

// 'a!b'!A1 gives 'a!b' and A1. Either side may come out empty; the callers refuse that.
std::optional<TSplitText> SplitAtBang(u16string_view Text) {
  const size_t Bang = Text.rfind(u'!');
  if (Bang == u16string_view::npos) return std::nullopt;
  return TSplitText{Text.substr(0, Bang), Text.substr(Bang + 1)};
}

// One sheet name, or two joined by ":", both non-empty.
struct TSheetSpan {
  u16string_view First;
  u16string_view Last;
};

// A single sheet fills both ends, so callers treat Sheet1 and Sheet1:Sheet3 alike. A missing side,
// as in Sheet1: or :Sheet3, is refused.
std::optional<TSheetSpan> ReadSheetSpan(u16string_view Text) {
  const size_t Colon = Text.find(u':');
  if (Colon == u16string_view::npos) {
    if (Text.empty()) return std::nullopt;
    return TSheetSpan{Text, Text};
  }
  const u16string_view First = Text.substr(0, Colon);
  const u16string_view Last = Text.substr(Colon + 1);
  if (First.empty() || Last.empty()) return std::nullopt;
  return TSheetSpan{First, Last};
}

bool ReadLocal3d(TXLSLinkTable& Table, const TSplitText& Split, TXLSLinkParameters& Link) {
  const u16string_view SheetPart = WithoutEnclosingApostrophes(Split.Before);
  const auto Span = ReadSheetSpan(SheetPart);
  if (!Span) return false;
  const TXLSLinkDocument& Local = Table.LocalDocument();
  const uint16_t First = Local.GetSheetIndex(Span->First);
  const uint16_t Last = Local.GetSheetIndex(Span->Last);
  // Sheets of this workbook are only looked up here, not added. An unknown one leaves the text to
  // the later readers.
  if (First == kLinkNotFound || Last == kLinkNotFound) return false;
  const auto Place = ReadPlace(Split.After, Link);
  if (!Place) return false;
  Link.ExternSheetIndex =
      Table.FindOrAddItem(static_cast<uint16_t>(Table.LocalDocumentIndex()), First, true, Last);
  // A rectangle has one type for one sheet or several. For a cell the colon in the text decides,
  // so Sheet1:Sheet1!A1 still becomes tl3dRefMsheet.
  if (*Place == TPlaceKind::Rect)
    Link.LinkType = TXLSLinkType::tl3dRect;
  else
    Link.LinkType = SheetPart.find(u':') == u16string_view::npos ? TXLSLinkType::tl3dRef
                                                                   : TXLSLinkType::tl3dRefMsheet;
  return true;
}

bool ReadLocalName(const TXLSLinkTable& Table, u16string_view Text, TXLSLinkParameters& Link) {
  const uint16_t Index = Table.LocalDocument().GetNameIndex(WithoutEnclosingApostrophes(Text));
  if (Index == kLinkNotFound) return false;
  Link.LinkType = TXLSLinkType::tlName;
  // The table counts from 0 and Link from 1, so the first name gives 1.
  Link.NameIndex = static_cast<uint16_t>(Index + 1);
  return true;
}

u16string WithoutBrackets(u16string_view Text) {
  u16string Result;
  for (char16_t C : Text)
    if (C != u'[' && C != u']') Result.push_back(C);
  return Result;
}

// For 'C:\dir\[book.xls]Sheet1'!A1 the document becomes C:\dir\book.xls and the sheet Sheet1. The
// span is read only from behind the bracket, so the colon of the drive does not split it.
bool ReadExternal3d(TXLSLinkTable& Table, const TSplitText& Split, TXLSLinkParameters& Link) {
  const u16string_view Before = WithoutEnclosingApostrophes(Split.Before);
  const size_t Bracket = Before.find(u']');
  if (Bracket == u16string_view::npos) return false;
  const auto Span = ReadSheetSpan(Before.substr(Bracket + 1));
  if (!Span) return false;
  // Has to come before FindOrAddDocument, or a bad cell text would leave a new document in the
  // table.
  const auto Place = ReadPlace(Split.After, Link);
  if (!Place) return false;
  const uint16_t DocumentIndex = Table.FindOrAddDocument(WithoutBrackets(Before.substr(0, Bracket + 1)));
  TXLSLinkDocument& Document = Table.Document(DocumentIndex);
  // AddSheetName skips a name already there, so a single sheet, where First equals Last, is listed
  // once and both look-ups below succeed.
  Document.AddSheetName(Span->First);
  Document.AddSheetName(Span->Last);
  Link.ExternSheetIndex = Table.FindOrAddItem(DocumentIndex, Document.GetSheetIndex(Span->First), true,
                                              Document.GetSheetIndex(Span->Last));
  Link.LinkType =
      *Place == TPlaceKind::Rect ? TXLSLinkType::tlExternal3dRect : TXLSLinkType::tlExternal3dRef;
  return true;
}

// The last reader of the chain, and the most lenient: an unknown plain word such as Foo ends up as
// a name of the add-in document, since the document part is then empty.
bool ReadExternalName(TXLSLinkTable& Table, u16string_view Text, TXLSLinkParameters& Link) {
  const auto Split = SplitAtBang(Text);
  const u16string_view DocumentPart = Split ? WithoutEnclosingApostrophes(Split->Before) : u16string_view();
  const u16string_view Name = Split ? Split->After : Text;
  if (Name.empty() || (Split && DocumentPart.empty())) return false;
  // Blanks, colons and dollars outside apostrophes are no part of a name but
  // of a mistyped reference: A1 B1, A1:B2:C3, $A$1$.
  if (Name == WithoutEnclosingApostrophes(Name) && Name.find_first_of(u" :$") != u16string_view::npos)
    return false;
  // Sheet9!A1 names a sheet, not a document called Sheet9 with a name A1.
  TXLSLinkParameters Probe;
  // Reads into Probe so that a refusal does not leave the coordinates in Link.
  if (Split && DocumentPart.find(u']') == u16string_view::npos && ReadPlace(Name, Probe)) return false;
  const uint16_t DocumentIndex = Table.FindOrAddDocument(WithoutBrackets(DocumentPart));
  TXLSLinkDocument& Document = Table.Document(DocumentIndex);
  uint16_t NameIndex = Document.GetNameIndex(Name);
  if (NameIndex == kLinkNotFound) {
    Document.AddName(Name, nullptr, TXLSBuiltInName::binNoName, 0);
    // AddName appends, so the new name is the last one.
    NameIndex = static_cast<uint16_t>(Document.NamesCount() - 1);
  }
  Link.LinkType = TXLSLinkType::tlExternalName;
  Link.NameIndex = static_cast<uint16_t>(NameIndex + 1);
  // The item holds no sheet and no name index, so all external names of one document share it.
  Link.ExternSheetIndex = Table.FindOrAddItem(DocumentIndex, kExternalNameSheet, true, kExternalNameSheet);
  return true;
}

// C:\dir\book.xls as C:\dir\[book.xls], the form a sheet reference takes.
u16string BracketedFileName(u16string_view DocumentName) {
  const size_t Slash = DocumentName.rfind(u'\\');
  // Without a backslash the whole name goes into the brackets: book.xls gives [book.xls].
  const size_t Start = Slash == u16string_view::npos ? 0 : Slash + 1;
  u16string Result(DocumentName.substr(0, Start));
  Result += u'[';
  Result += DocumentName.substr(Start);
  Result += u']';
  return Result;
}

}  // namespace

bool ParseLinkText(TXLSLinkTable& ALinkTable, TXLSLinkParameters& Link) {
  // A view of Link.LinkText, so no reader may assign that field while the chain runs.
  const u16string_view Text = Link.LinkText;
  if (ReadCell(Text, Link)) {
    Link.LinkType = TXLSLinkType::tlLocalRef;
    return true;
  }
  if (ReadRect(Text, Link)) {
    Link.LinkType = TXLSLinkType::tlLocalRect;
    return true;
  }
  const auto Split = SplitAtBang(Text);
  if (Split && ReadLocal3d(ALinkTable, *Split, Link)) return true;
  // Must precede ReadExternalName, which would otherwise take a defined name of the workbook as an
  // add-in name.
  if (ReadLocalName(ALinkTable, Text, Link)) return true;
  if (Split && ReadExternal3d(ALinkTable, *Split, Link)) return true;
  return ReadExternalName(ALinkTable, Text, Link);
}

void CompileLinkText(const TXLSLinkTable& ALinkTable, TXLSLinkParameters& Link) {
  // Cleared first, so the text is also empty for other types and when a look-up below throws.
  Link.LinkText.clear();
  const TXLSLinkType Type = Link.LinkType;
  if (Type != TXLSLinkType::tlSheet && Type != TXLSLinkType::tlName && Type != TXLSLinkType::tlExternalName)
    return;
  u16string DocumentPart;
  u16string SheetPart;
  u16string NamePart;
  if (Type == TXLSLinkType::tlName) {
    // The index counts from 0 here; one taken from ParseLinkText must be lowered by 1 first.
    NamePart = ALinkTable.LocalDocument().Name(Link.NameIndex).Name;
  } else {
    const TXLSLinkItem& Item = ALinkTable.Item(Link.ExternSheetIndex);
    const TXLSLinkDocument& Document = ALinkTable.Document(Item.DocumentIndex);
    DocumentPart = Document.DocumentName;
    if (Type == TXLSLinkType::tlExternalName) {
      NamePart = Document.Name(Link.NameIndex).Name;
    } else {
      SheetPart = Document.SheetName(Item.FirstSheet);
      if (Item.LastSheet != Item.FirstSheet) SheetPart += u':' + Document.SheetName(Item.LastSheet);
    }
  }
  u16string Result = DocumentPart;
  if (!SheetPart.empty()) {
    if (!DocumentPart.empty()) Result = BracketedFileName(DocumentPart);
    Result += SheetPart;
  }
  // Quoted even when the text has no blank: Sheet1 gives 'Sheet1', and sheets 1 to 3 of another
  // workbook give 'C:\dir\[book.xls]Sheet1:Sheet3'. An add-in name has no document text and stays
  // bare.
  if (!Result.empty()) Result = u'\'' + Result + u'\'';
  if (Type == TXLSLinkType::tlExternalName && !Result.empty()) Result += u'!';
  // ReadExternalName stores a quoted name with its apostrophes, so one that starts with an
  // apostrophe is not quoted again.
  if (NamePart.find(u' ') != u16string::npos && !NamePart.starts_with(u'\''))
    NamePart = u'\'' + NamePart + u'\'';
  Link.LinkText = Result + NamePart;
}

}  // namespace qm::xlswriter
