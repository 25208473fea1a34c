// The link table: documents and reference items, the SUPBOOK, EXTERNNAME,
// EXTERNSHEET and NAME bodies it writes (read back field by field, and by
// its own reading side), bodies too short for their fields, and the
// encoded paths of other workbooks.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "xlswriter/xls_error.h"
#include "xlswriter/xls_fmt_bytes.h"
#include "xlswriter/xls_link_table.h"
#include "writer_test_support.h"

namespace qm::xlswriter {
namespace {

// Walks a body field by field and fails the test on a short body.
class BodyFields {
 public:
  // The body is taken by value and kept, so a temporary string returned by one of the table's
  // getters can be walked over several statements.
  explicit BodyFields(std::string Body) : FBody(std::move(Body)) {}
  uint8_t U8() { return Need(1) ? FmtReadU8(FBody, FPosition++) : 0; }
  // On a short body this returns 0 and leaves the position where it was, so the test records its
  // failure and goes on without reading past the end.
  uint16_t U16() {
    if (!Need(2)) return 0;
    const uint16_t Value = FmtReadU16(FBody, FPosition);
    FPosition += 2;
    return Value;
  }
  // Count is in 16-bit units, not bytes, so a name of 4 characters takes 8 bytes from the body.
  std::u16string Utf16(size_t Count) {
    std::u16string Text;
    for (size_t Index = 0; Index < Count; ++Index) Text += static_cast<char16_t>(U16());
    return Text;
  }
  // The subtraction cannot wrap below zero, because the position moves only after Need has found
  // enough bytes.
  size_t Left() const { return FBody.size() - FPosition; }

 private:
  // The expectation is the non-fatal kind, since the fatal ones return without a value and cannot
  // stand in a function returning bool. The result tells the caller whether it may read.
  bool Need(size_t Bytes) {
    EXPECT_LE(Bytes, Left()) << "body ends early";
    return Bytes <= Left();
  }
  std::string FBody;
  size_t FPosition = 0;
};

using testing::Bytes;

// Gives two bytes per character, low byte first, with no length or option byte in front; the
// expected body has to supply those itself.
std::string Utf16Bytes(std::u16string_view Text) {
  std::string Result;
  for (char16_t C : Text) FmtAppendU16(Result, C);
  return Result;
}

// A table as the writer prepares it for a workbook of three sheets.
class BookLinkTable : public ::testing::Test {
 protected:
  // The sheet names come first because the reference items are made from the sheets the local
  // document holds at the time of the call; on a table without sheets the same call adds nothing.
  BookLinkTable() {
    for (const char16_t* Sheet : {u"Sheet1", u"Sheet2", u"Sheet3"})
      FTable.LocalDocument().AddSheetName(Sheet);
    FTable.AddLocalSheetIndexes();
  }
  TXLSLinkTable FTable;
};

TEST(BookLinkTableNew, ANewTableHoldsOnlyTheLocalDocument) {
  TXLSLinkTable Table;
  ASSERT_EQ(Table.DocumentsCount(), 1);
  EXPECT_TRUE(Table.Document(0).IsLocal);
  EXPECT_EQ(Table.LocalDocumentIndex(), 0);
  EXPECT_EQ(Table.ItemsCount(), 0);
  Table.AddLocalSheetIndexes();
  EXPECT_EQ(Table.ItemsCount(), 0);
  EXPECT_EQ(Table.GetSupbookData(0), Bytes({0, 0, 0x01, 0x04}));
  EXPECT_EQ(Table.GetExternsheetData(), Bytes({0, 0}));
}

TEST_F(BookLinkTable, OneItemPerSheetAndTheInternalSupbookAndExternsheet) {
  ASSERT_EQ(FTable.ItemsCount(), 3);
  for (uint16_t Sheet = 0; Sheet < 3; ++Sheet)
    EXPECT_EQ(FTable.Item(Sheet), (TXLSLinkItem{0, Sheet, Sheet}));
  EXPECT_EQ(FTable.GetSupbookData(0), Bytes({0x03, 0x00, 0x01, 0x04}));

  // Three items of three 16-bit fields each (document, first sheet, last sheet) follow the count,
  // 2 + 3 * 6 = 20 bytes in all.
  BodyFields Externsheet(FTable.GetExternsheetData());
  EXPECT_EQ(Externsheet.U16(), 3);
  for (uint16_t Sheet = 0; Sheet < 3; ++Sheet) {
    EXPECT_EQ(Externsheet.U16(), 0);
    EXPECT_EQ(Externsheet.U16(), Sheet);
    EXPECT_EQ(Externsheet.U16(), Sheet);
  }
  EXPECT_EQ(Externsheet.Left(), 0u);

  // Registering again finds the same items.
  FTable.AddLocalSheetIndexes();
  EXPECT_EQ(FTable.ItemsCount(), 3);
  // The third argument decides whether a missing item is added. Sheets 0 to 2 as one span are not
  // registered yet, so the call with false finds nothing, and the call with true appends the span
  // as item 3 behind the three single sheets.
  EXPECT_EQ(FTable.FindOrAddItem(0, 2, false, 2), 2);
  EXPECT_EQ(FTable.FindOrAddItem(0, 0, false, 2), kLinkNotFound);
  EXPECT_EQ(FTable.FindOrAddItem(0, 0, true, 2), 3);

  // Clearing drops the sheets and items but keeps an empty local document, so the table is back in
  // the state of a new one.
  FTable.Clear();
  EXPECT_EQ(FTable.DocumentsCount(), 1);
  EXPECT_EQ(FTable.LocalDocument().SheetsCount(), 0);
  EXPECT_EQ(FTable.ItemsCount(), 0);
}

TEST_F(BookLinkTable, APrintAreaNameIsWrittenAsABuiltInNameOfItsSheet) {
  TRangeRects Area;
  Area.AddRect(0, 9, 1, 4);
  // For a built-in name the text passed in is dropped and the name of the built-in takes its
  // place. The sheet index 1 is zero-based.
  FTable.LocalDocument().AddName(u"ignored", &Area, TXLSBuiltInName::binPrintArea, 1);
  EXPECT_EQ(FTable.LocalDocument().Name(0).Name, u"Print_Area");

  BodyFields Name(FTable.GetNameData(0));
  EXPECT_EQ(Name.U16(), 0x0020);  // built-in
  EXPECT_EQ(Name.U8(), 0);        // keyboard shortcut
  // A built-in name is stored as its one-byte code and not as text, so the length is 1 although
  // Print_Area has ten characters.
  EXPECT_EQ(Name.U8(), 1);        // name length
  // One token byte and five 16-bit fields, the item and four bounds: 1 + 5 * 2 = 11.
  EXPECT_EQ(Name.U16(), 11);      // formula size
  EXPECT_EQ(Name.U16(), 2);       // sheet fields: sheet index + 1
  EXPECT_EQ(Name.U16(), 2);
  for (int Text = 0; Text < 4; ++Text) EXPECT_EQ(Name.U8(), 0);
  EXPECT_EQ(Name.U8(), 0);     // option byte
  EXPECT_EQ(Name.U8(), 0x06);  // built-in code
  EXPECT_EQ(Name.U8(), 0x3B);  // 3-D area
  // The area refers to an item of the EXTERNSHEET body and not directly to a sheet. The two
  // numbers agree here only because the fixture registers one item per sheet in sheet order.
  EXPECT_EQ(Name.U16(), 1);    // item of sheet 1
  EXPECT_EQ(Name.U16(), 0);
  EXPECT_EQ(Name.U16(), 9);
  EXPECT_EQ(Name.U16(), 1);
  EXPECT_EQ(Name.U16(), 4);
  EXPECT_EQ(Name.Left(), 0u);
}

TEST_F(BookLinkTable, SeveralRectanglesAreJoinedByUnionsInsideAMemoryFunction) {
  TRangeRects Area;
  Area.AddRect(0, 0, 0, 255);
  Area.AddRect(0, 65535, 0, 0);
  Area.AddRect(3, 3, 3, 3);
  FTable.LocalDocument().AddName(u"", &Area, TXLSBuiltInName::binPrintTitles, 2);

  const std::string Body = FTable.GetNameData(0);
  BodyFields Name(Body);
  Name.U16();
  Name.U8();
  Name.U8();
  const uint16_t FormulaSize = Name.U16();
  // Three bytes for the memory token and its size, 33 for three areas of 11 bytes, and 2 for the
  // union operators, 38 in all.
  EXPECT_EQ(FormulaSize, 3 + 3 * 11 + 2);
  for (int Skip = 0; Skip < 10; ++Skip) Name.U8();  // sheet fields, text lengths, name
  EXPECT_EQ(Name.U8(), 0x29);
  // The inner size leaves out the three bytes of the memory token itself, so it is 35 where the
  // whole formula is 38.
  EXPECT_EQ(Name.U16(), 3 * 11 + 2);
  for (int Rect = 0; Rect < 3; ++Rect) {
    EXPECT_EQ(Name.U8(), 0x3B);
    EXPECT_EQ(Name.U16(), 2);
    for (int Bound = 0; Bound < 4; ++Bound) Name.U16();
    // The formula is in postfix order: a union follows its second operand, so it comes after the
    // second and third areas but not after the first. Three areas need two unions.
    if (Rect > 0) {
      EXPECT_EQ(Name.U8(), 0x10);
    }
  }
  EXPECT_EQ(Name.Left(), 0u);

  // The reading side gets the same name back.
  TXLSLinkTable Reader;
  // The items have to be read before the name, because the areas in the name's formula hold item
  // numbers; a name whose item is not in the table is refused.
  Reader.AddExternsheet(FTable.GetExternsheetData());
  Reader.AddName(Body);
  const TXLSLinkName& Read = Reader.LocalDocument().Name(0);
  EXPECT_EQ(Read.Name, u"Print_Titles");
  EXPECT_EQ(Read.BuiltInName, TXLSBuiltInName::binPrintTitles);
  EXPECT_EQ(Read.SheetIndex, 2);
  ASSERT_EQ(Read.Area.RectsCount(), 3);
  EXPECT_EQ(Read.Area.Rect(1), (TRangeRect{0, 65535, 0, 0, 0}));
  EXPECT_EQ(Read.Area.Rect(2), (TRangeRect{3, 3, 3, 3, 0}));
}

TEST_F(BookLinkTable, OrdinaryNamesBelongToTheirSheetSoEqualNamesStayApart) {
  TRangeRects Area;
  Area.AddRect(1, 1, 1, 1);
  FTable.LocalDocument().AddName(u"Data", &Area, TXLSBuiltInName::binNoName, 0);
  FTable.LocalDocument().AddName(u"Data", &Area, TXLSBuiltInName::binNoName, 2);

  for (int Index : {0, 1}) {
    const std::string Body = FTable.GetNameData(Index);
    BodyFields Name(Body);
    EXPECT_EQ(Name.U16(), 0);
    Name.U8();
    EXPECT_EQ(Name.U8(), 4);
    EXPECT_EQ(Name.U16(), 11);
    // The sheet fields hold the zero-based index plus one, so sheets 0 and 2 are written as 1 and
    // 3, and the reading side has to take the one off again.
    const uint16_t Sheet = Index == 0 ? 1 : 3;
    EXPECT_EQ(Name.U16(), Sheet);
    EXPECT_EQ(Name.U16(), Sheet);
    for (int Text = 0; Text < 4; ++Text) Name.U8();
    // Option byte 1 announces two-byte characters. The length of 4 read above counts characters,
    // so 8 bytes of text follow.
    EXPECT_EQ(Name.U8(), 1);
    EXPECT_EQ(Name.Utf16(4), u"Data");

    TXLSLinkTable Reader;
    Reader.AddExternsheet(FTable.GetExternsheetData());
    Reader.AddName(Body);
    EXPECT_EQ(Reader.LocalDocument().Name(0).Name, u"Data");
    EXPECT_EQ(Reader.LocalDocument().Name(0).SheetIndex, Sheet - 1);
  }
}

TEST_F(BookLinkTable, NamesThatCannotBeWrittenAreRefused) {
  TRangeRects Area;
  Area.AddRect(0, 0, 0, 0);
  FTable.LocalDocument().AddName(u"", &Area, TXLSBuiltInName::binNoName, 0);
  FTable.LocalDocument().AddName(u"Far", &Area, TXLSBuiltInName::binNoName, 7);  // no item
  // AddName takes both names without complaint and the refusal comes only on writing: name 0 is
  // empty, name 1 is on sheet 7, which has no item, and index 2 is past the two names added.
  EXPECT_THROW(FTable.GetNameData(0), EXLSError);
  EXPECT_THROW(FTable.GetNameData(1), EXLSError);
  EXPECT_THROW(FTable.GetNameData(2), EXLSError);
}

TEST(BookLinkDocuments, DocumentsAreFoundByExactNameAndTheEmptyNameIsTheAddIn) {
  TXLSLinkTable Table;
  const uint16_t Addin = Table.FindOrAddDocument(u"");
  EXPECT_EQ(Addin, 1);
  EXPECT_TRUE(Table.Document(Addin).IsAddin);
  EXPECT_EQ(Table.FindOrAddDocument(u""), Addin);
  const uint16_t Book = Table.FindOrAddDocument(u"Book1.xls");
  EXPECT_EQ(Book, 2);
  EXPECT_TRUE(Table.Document(Book).IsExternal());
  EXPECT_EQ(Table.FindOrAddDocument(u"Book1.xls"), Book);
  // Document names are compared with case, so the lower-case spelling becomes a document of its
  // own, number 3 after the local one, the add-in and Book1.xls.
  EXPECT_EQ(Table.FindOrAddDocument(u"book1.xls"), 3);
  EXPECT_EQ(Table.GetSupbookData(Addin), Bytes({0x01, 0x00, 0x01, 0x3A}));
  EXPECT_THROW(Table.Document(4), EXLSError);

  TXLSLinkDocument& Document = Table.Document(Book);
  Document.AddSheetName(u"Sheet1");
  // An exact duplicate is dropped, while a spelling that differs only in case is kept as a second
  // sheet, at index 1.
  Document.AddSheetName(u"Sheet1");
  Document.AddSheetName(u"sheet1");
  EXPECT_EQ(Document.SheetsCount(), 2);
  EXPECT_EQ(Document.GetSheetIndex(u"sheet1"), 1);
  EXPECT_EQ(Document.GetSheetIndex(u"Sheet2"), kLinkNotFound);
  EXPECT_EQ(Document.GetNameIndex(u"Sheet1"), kLinkNotFound);
}

TEST(BookLinkDocuments, AnExternalSupbookMadeInMemoryReadsBackAsTheSameDocument) {
  TXLSLinkTable Table;
  const uint16_t Index = Table.FindOrAddDocument(u"C:\\data\\book.xls");
  Table.Document(Index).AddSheetName(u"Ärger");
  Table.Document(Index).AddSheetName(u"Sheet2");
  const std::string Body = Table.GetSupbookData(Index);

  BodyFields Fields(Body);
  EXPECT_EQ(Fields.U16(), 2);
  // Two marks, the drive letter, four letters of the folder, one separator and eight characters of
  // the file name make 16. The plain path also has 16 characters, so only the text below tells the
  // two forms apart.
  EXPECT_EQ(Fields.U16(), 16);
  EXPECT_EQ(Fields.U8(), 1);
  EXPECT_EQ(Fields.Utf16(16), u"\x01\x01" u"Cdata\x03" u"book.xls");
  EXPECT_EQ(Fields.U16(), 5);
  EXPECT_EQ(Fields.U8(), 1);
  EXPECT_EQ(Fields.Utf16(5), u"Ärger");

  TXLSLinkTable Reader;
  Reader.AddSupbook(Body);
  ASSERT_EQ(Reader.DocumentsCount(), 2);
  const TXLSLinkDocument& Read = Reader.Document(1);
  EXPECT_TRUE(Read.IsExternal());
  EXPECT_EQ(Read.DocumentName, u"C:\\data\\book.xls");
  ASSERT_EQ(Read.SheetsCount(), 2);
  EXPECT_EQ(Read.SheetName(0), u"Ärger");
  EXPECT_EQ(Read.SheetName(1), u"Sheet2");
  // A document read from a file is written back as it was read.
  EXPECT_EQ(Reader.GetSupbookData(1), Body);
}

TEST(BookLinkDocuments, TheInternalSupbookPutsTheLocalDocumentWhereItWasRead) {
  TXLSLinkTable Table;
  Table.AddSupbook(Bytes({0x01, 0x00, 0x01, 0x3A}));
  // An 8-bit path without the leading mark: a DDE-style link.
  Table.AddSupbook(Bytes({0x00, 0x00, 0x03, 0x00, 0x00, 'a', 0x03, 'b'}));
  // Reading the internal SUPBOOK third gives the local document index 2 and leaves the two
  // documents read before it at 0 and 1. Without such a body the local document stays at index 0,
  // in front of those read.
  Table.AddSupbook(Bytes({0x02, 0x00, 0x01, 0x04}));
  ASSERT_EQ(Table.DocumentsCount(), 3);
  EXPECT_TRUE(Table.Document(0).IsAddin);
  EXPECT_EQ(Table.Document(1).DocumentName, u"a|b");
  EXPECT_EQ(Table.LocalDocumentIndex(), 2);
}

TEST(BookLinkDocuments, ExternalNamesWrittenInMemoryReadBack) {
  TXLSLinkTable Table;
  const uint16_t Addin = Table.FindOrAddDocument(u"");
  // The quotes around the name are not written: the body below has a length of 6 and the bare
  // text.
  Table.Document(Addin).AddName(u"'MYFUNC'", nullptr, TXLSBuiltInName::binNoName, 0);
  const std::string Body = Table.GetExternalNameData(Addin, 0);
  EXPECT_EQ(Body, Bytes({0, 0, 0, 0, 0, 0, 6, 1}) + Utf16Bytes(u"MYFUNC") +
                      Bytes({0x02, 0x00, 0x1C, 0x17}));

  TXLSLinkTable Reader;
  // An external name needs a document read before it, and the local document that a new table
  // already holds does not count as one.
  EXPECT_THROW(Reader.AddExternname(Body), EXLSError);  // no document to hold it
  Reader.AddSupbook(Bytes({0x01, 0x00, 0x01, 0x3A}));
  Reader.AddExternname(Body);
  ASSERT_EQ(Reader.Document(1).NamesCount(), 1);
  EXPECT_EQ(Reader.Document(1).Name(0).Name, u"MYFUNC");
  EXPECT_EQ(Reader.GetExternalNameData(1, 0), Body);
}

struct MalformedCase {
  const char* What;
  // A pointer to the reading method lets one test body serve all four kinds of record.
  void (TXLSLinkTable::*Add)(std::string_view);
  std::string Body;
  friend void PrintTo(const MalformedCase& Case, std::ostream* Out) { *Out << Case.What; }
};

class BookLinkMalformed : public ::testing::TestWithParam<MalformedCase> {};

// On a table holding the add-in document and one item.
TEST_P(BookLinkMalformed, BodiesShorterThanTheirFieldsAreRefused) {
  TXLSLinkTable Table;
  // Without this document the EXTERNNAME cases would be refused for having nothing to hold the
  // name, whatever the length of their bodies.
  Table.FindOrAddDocument(u"");
  Table.FindOrAddItem(0, 0, true, 0);
  try {
    (Table.*GetParam().Add)(GetParam().Body);
    ADD_FAILURE() << "accepted";
  } catch (const EXLSError& Error) {
    EXPECT_EQ(Error.ErrorCode(), TXLSErrorCode::EXLS_INVALIDLINKTABLE);
  }
}

// Fourteen bytes: flags, shortcut, a name length of 4, a formula size of 0, the sheet fields and
// four text lengths. The last case below replaces bytes 3 to 5 to get a name of one character and
// a formula of 11 bytes.
const std::string kNameHeader = Bytes({0, 0, 0, 4, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0});

// Each body promises more than it holds; the path of length 9, for example, needs 18 bytes and has
// 2, and an EXTERNSHEET count of 2 needs 14 bytes in all and has 8. The last case is different:
// its area is complete, but it names item 5 where only item 0 exists.
INSTANTIATE_TEST_SUITE_P(
    Table, BookLinkMalformed,
    ::testing::Values(
        MalformedCase{"supbook of one byte", &TXLSLinkTable::AddSupbook, Bytes({2})},
        MalformedCase{"supbook path past the end", &TXLSLinkTable::AddSupbook,
                      Bytes({1, 0, 9, 0, 1, 'a', 0})},
        MalformedCase{"supbook sheet without its option byte", &TXLSLinkTable::AddSupbook,
                      Bytes({1, 0, 1, 0, 0, 'a', 1, 0})},
        MalformedCase{"externname of seven bytes", &TXLSLinkTable::AddExternname,
                      Bytes({0, 0, 0, 0, 0, 0, 1})},
        MalformedCase{"externname text past the end", &TXLSLinkTable::AddExternname,
                      Bytes({0, 0, 0, 0, 0, 0, 3, 1, 'a', 0})},
        MalformedCase{"externsheet shorter than its count", &TXLSLinkTable::AddExternsheet,
                      Bytes({2, 0, 0, 0, 0, 0, 0, 0})},
        MalformedCase{"name of ten bytes", &TXLSLinkTable::AddName,
                      Bytes({0, 0, 0, 1, 0, 0, 0, 0, 0, 0})},
        MalformedCase{"name text past the end", &TXLSLinkTable::AddName,
                      kNameHeader + Bytes({1, 'a', 0})},
        MalformedCase{"name area with an unknown item", &TXLSLinkTable::AddName,
                      kNameHeader.substr(0, 3) + Bytes({1, 11, 0}) + kNameHeader.substr(6) +
                          Bytes({0, 'N', 0x3B, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0})}));

TEST(BookLinkReading, NamesAndItemsThatReadOddlyAreKeptWithoutAnArea) {
  TXLSLinkTable Table;
  Table.AddExternsheet(Bytes({7}));  // too short to hold a count: ignored
  Table.AddExternsheet(Bytes({0, 0}));
  EXPECT_EQ(Table.ItemsCount(), 0);
  Table.AddExternsheet(Bytes({1, 0, 0, 0, 4, 0, 4, 0}));
  EXPECT_EQ(Table.Item(0), (TXLSLinkItem{0, 4, 4}));

  // Hidden-name flags are not read; a reference token ends the formula
  // reading when its bytes run past the formula.
  const std::string Hidden = Bytes({1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'H'});
  // The formula size says 7, the length of a single-cell reference, but only 6 bytes follow.
  // Unlike text that is cut short, this does not refuse the body: the name is kept with an empty
  // area.
  const std::string Cut = Bytes({0, 0, 0, 1, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'C',
                                 0x3A, 0, 0, 2, 0, 3});
  Table.AddName(Hidden);
  Table.AddName(Cut);
  ASSERT_EQ(Table.LocalDocument().NamesCount(), 2);
  EXPECT_EQ(Table.LocalDocument().Name(0).Area.RectsCount(), 0);
  EXPECT_FALSE(Table.ParseNameData(Table.LocalDocument().Name(0)));
  EXPECT_EQ(Table.LocalDocument().Name(1).Name, u"C");
  EXPECT_EQ(Table.LocalDocument().Name(1).Area.RectsCount(), 0);

  const std::string Ref = Bytes({0, 0, 0, 1, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'R',
                                 0x5A, 0, 0, 2, 0, 3, 0});
  Table.AddName(Ref);
  const TXLSLinkName& Read = Table.LocalDocument().Name(2);
  // The sheet fields of this body are 0, so the 4 comes from the reference, whose item 0 stands
  // for sheet 4.
  EXPECT_EQ(Read.SheetIndex, 4);
  ASSERT_EQ(Read.Area.RectsCount(), 1);
  EXPECT_EQ(Read.Area.Rect(0), (TRangeRect{2, 2, 3, 3, 0}));
}

struct PathCase {
  std::u16string_view Path;
  std::u16string_view Encoded;
  friend void PrintTo(const PathCase& Case, std::ostream* Out) {
    // Characters outside ASCII are printed as a question mark, because the output stream is one of
    // narrow characters.
    for (char16_t C : Case.Path) *Out << static_cast<char>(C < 0x80 ? C : '?');
  }
};

class BookDocumentPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(BookDocumentPath, EncodesAndDecodesBackToTheSamePath) {
  EXPECT_EQ(EncodeDocumentPath(GetParam().Path), GetParam().Encoded);
  EXPECT_EQ(DecodeDocumentPath(GetParam().Encoded, false), GetParam().Path);
}

// Some literals are split because a hex escape takes in every hex digit after it: the C of Cdata
// and the b of book.xls would otherwise become part of the escape. The server path needs no split
// before its @ sign.
INSTANTIATE_TEST_SUITE_P(
    Table, BookDocumentPath,
    ::testing::Values(PathCase{u"C:\\data\\book.xls", u"\x01\x01" u"Cdata\x03" u"book.xls"},
                      PathCase{u"\\\\server\\share\\b.xls",
                               u"\x01\x01@server\x03share\x03" u"b.xls"},
                      PathCase{u"dir\\b.xls", u"\x01" u"dir\x03" u"b.xls"},
                      PathCase{u"Book1.xls", u"\x01" u"Book1.xls"}));

TEST(BookDocumentPathEdges, BlanksDriveRootsAndLinksOfOtherPrograms) {
  EXPECT_EQ(EncodeDocumentPath(u"  Book1.xls "), u"\x01" u"Book1.xls");
  EXPECT_EQ(EncodeDocumentPath(u"prog|topic"), u"prog\x03topic");
  EXPECT_EQ(DecodeDocumentPath(u"prog\x03topic", true), u"prog|topic");
  // The second argument decides whether byte 3 in a text without the leading mark is read as the
  // bar of a program link; with false the text comes back unchanged.
  EXPECT_EQ(DecodeDocumentPath(u"prog\x03topic", false), u"prog\x03topic");
  EXPECT_EQ(DecodeDocumentPath(u"", false), u"");
  // A drive mark with nothing but its letter gives the drive and colon, without a trailing
  // backslash.
  EXPECT_EQ(DecodeDocumentPath(u"\x01\x01" u"D", false), u"D:");
  EXPECT_EQ(DecodeDocumentPath(u"\x01" u"dir\x02", false), u"dir");
}

}  // namespace
}  // namespace qm::xlswriter
