// Reference and name texts read into link parameters (and into the link
// table), and sheet and name texts composed back from the table.
#include <gtest/gtest.h>

#include <ostream>

#include "formula_test_support.h"
#include "xlswriter/xls_error.h"
#include "xlswriter/xls_link_text.h"

namespace qm::xlswriter::testing {
namespace {

// One reference text and the link parameters it should give. Rows and columns count from 0, so
// "B3" is row 2, column 1.
struct ReadCase {
  const char16_t* Text;
  TXLSLinkType Type;
  // Index of an item in the link table. The fixture's table starts with items 0 to 3, so a case
  // expecting 4 expects the parser to append an item.
  uint16_t Item;
  // A single cell fills both ends with the same value: "$C5" gives rows 4 and 4, columns 2 and 2,
  // and its one "$" marks both column ends.
  uint16_t RowFrom, RowTo;
  uint8_t ColumnFrom, ColumnTo;
  // "$" marks: row from, row to, column from, column to.
  bool Absolute[4];
  friend void PrintTo(const ReadCase& Case, std::ostream* Out) {
    // Narrowing each UTF-16 unit to char loses nothing here because the texts in the table are
    // plain ASCII.
    for (const char16_t* C = Case.Text; *C; ++C) *Out << static_cast<char>(*C);
  }
};

class FormulaLinkRead : public FormulaTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(FormulaLinkRead, FillsTheLinkParameters) {
  const ReadCase& Case = GetParam();
  TXLSLinkParameters Link;
  Link.LinkText = Case.Text;
  // ParseLinkText works in place: it reads LinkText, fills the other fields of the same object and
  // may extend the table. A refused text ends the test here, since the fields would then mean
  // nothing.
  ASSERT_TRUE(ParseLinkText(LinkTable, Link));
  EXPECT_EQ(Link.LinkType, Case.Type);
  EXPECT_EQ(Link.ExternSheetIndex, Case.Item);
  EXPECT_EQ(Link.RowFrom, Case.RowFrom);
  EXPECT_EQ(Link.RowTo, Case.RowTo);
  EXPECT_EQ(Link.ColumnFrom, Case.ColumnFrom);
  EXPECT_EQ(Link.ColumnTo, Case.ColumnTo);
  EXPECT_EQ(Link.RowFromIsAbsolute, Case.Absolute[0]);
  EXPECT_EQ(Link.RowToIsAbsolute, Case.Absolute[1]);
  EXPECT_EQ(Link.ColumnFromIsAbsolute, Case.Absolute[2]);
  EXPECT_EQ(Link.ColumnToIsAbsolute, Case.Absolute[3]);
}

using L = TXLSLinkType;

// The link type follows how the text is written, not how many sheets it covers: "Sheet1:Sheet1!A1"
// is tl3dRefMsheet although it reuses item 0. Marks list rows before columns, so "B2:$D$9" gives
// false, true, false, true.
INSTANTIATE_TEST_SUITE_P(
    Table, FormulaLinkRead,
    ::testing::Values(
        ReadCase{u"B3", L::tlLocalRef, 0, 2, 2, 1, 1, {false, false, false, false}},
        ReadCase{u"$C5", L::tlLocalRef, 0, 4, 4, 2, 2, {false, false, true, true}},
        ReadCase{u"B2:$D$9", L::tlLocalRect, 0, 1, 8, 1, 3, {false, true, false, true}},
        ReadCase{u"Sheet2!B3", L::tl3dRef, 1, 2, 2, 1, 1, {false, false, false, false}},
        ReadCase{u"'My Sheet'!$A$1", L::tl3dRef, 3, 0, 0, 0, 0, {true, true, true, true}},
        // a new item for the span of sheets 0..2
        ReadCase{u"Sheet1:Sheet3!A1", L::tl3dRefMsheet, 4, 0, 0, 0, 0, {false, false, false, false}},
        ReadCase{u"Sheet1:Sheet1!A1", L::tl3dRefMsheet, 0, 0, 0, 0, 0, {false, false, false, false}},
        ReadCase{u"Sheet3!A1:B2", L::tl3dRect, 2, 0, 1, 0, 1, {false, false, false, false}},
        ReadCase{u"Sheet1:Sheet3!A1:B2", L::tl3dRect, 4, 0, 1, 0, 1, {false, false, false, false}},
        ReadCase{u"[Book1.xls]Sheet1!A1", L::tlExternal3dRef, 4, 0, 0, 0, 0, {false, false, false, false}},
        ReadCase{u"'C:\\dir\\[book.xls]Data'!A1:B2", L::tlExternal3dRect, 4, 0, 1, 0, 1, {false, false, false, false}}));

// The steps share one table and depend on their order: each expected document, name and item
// number counts what the earlier steps added.
TEST_F(FormulaTest, LocalNamesAndNamesOfOtherDocuments) {
  TXLSLinkParameters Link;
  Link.LinkText = u"Total";
  ASSERT_TRUE(ParseLinkText(LinkTable, Link));
  EXPECT_EQ(Link.LinkType, TXLSLinkType::tlName);
  // NameIndex as parsed counts from 1, while Name() on a document counts from 0.
  EXPECT_EQ(Link.NameIndex, 1);

  Link.LinkText = u"MYFUNC";
  ASSERT_TRUE(ParseLinkText(LinkTable, Link));
  EXPECT_EQ(Link.LinkType, TXLSLinkType::tlExternalName);
  EXPECT_EQ(Link.NameIndex, 1);
  EXPECT_EQ(Link.ExternSheetIndex, 4);
  EXPECT_TRUE(LinkTable.Document(1).IsAddin);
  // An item for names carries kExternalNameSheet in both sheet fields instead of a sheet number.
  EXPECT_EQ(LinkTable.Item(4), (TXLSLinkItem{1, kExternalNameSheet, kExternalNameSheet}));

  Link.LinkText = u"'My Func'";
  ASSERT_TRUE(ParseLinkText(LinkTable, Link));
  EXPECT_EQ(Link.NameIndex, 2);
  // The quotes stay part of the stored name. It joins the add-in document as its second name.
  EXPECT_EQ(LinkTable.Document(1).Name(1).Name, u"'My Func'");

  Link.LinkText = u"'Book1.xls'!Rate";
  ASSERT_TRUE(ParseLinkText(LinkTable, Link));
  EXPECT_EQ(Link.LinkType, TXLSLinkType::tlExternalName);
  EXPECT_EQ(LinkTable.Document(2).DocumentName, u"Book1.xls");
  EXPECT_EQ(LinkTable.Document(2).Name(0).Name, u"Rate");
  // Item 4 belongs to the add-in document, so the names of Book1.xls need an item of their own.
  EXPECT_EQ(Link.ExternSheetIndex, 5);
}

// The first pass adds the document, its sheet and the item; the second must find all three and
// return the same index.
TEST_F(FormulaTest, AnotherWorkbookIsAddedOnceWithItsSheet) {
  for (int Pass = 0; Pass < 2; ++Pass) {
    TXLSLinkParameters Link;
    Link.LinkText = u"[Book1.xls]Sheet1!A1";
    ASSERT_TRUE(ParseLinkText(LinkTable, Link));
    EXPECT_EQ(Link.ExternSheetIndex, 4);
  }
  ASSERT_EQ(LinkTable.DocumentsCount(), 2);
  EXPECT_EQ(LinkTable.Document(1).DocumentName, u"Book1.xls");
  ASSERT_EQ(LinkTable.Document(1).SheetsCount(), 1);
  EXPECT_EQ(LinkTable.Document(1).SheetName(0), u"Sheet1");
  EXPECT_EQ(LinkTable.ItemsCount(), 5);
  EXPECT_EQ(LinkTable.Item(4), (TXLSLinkItem{1, 0, 0}));
}

TEST_F(FormulaTest, RefusedTextsLeaveTheTableAsItWas) {
  // Half a sheet span, a reference to no cell, sheets the workbook does not
  // have (which would otherwise become names of documents called like the
  // sheet), a name of no document, and names that are mistyped references.
  for (const char16_t* Text : {u"Sheet1:!A1", u":Sheet3!A1", u"Sheet2!", u"Sheet9!A1", u"'Sheet9'!A1:B2",
                               u"!Rate", u"A1 B1", u"1 2", u"A1:B2:C3", u"$A$1$"}) {
    TXLSLinkParameters Link;
    Link.LinkText = Text;
    EXPECT_FALSE(ParseLinkText(LinkTable, Link));
  }
  // Checked once after the loop, so a document or item left behind by any of the texts shows up
  // here.
  EXPECT_EQ(LinkTable.DocumentsCount(), 1);
  EXPECT_EQ(LinkTable.ItemsCount(), 4);
}

struct ComposeCase {
  TXLSLinkType Type;
  uint16_t Item;
  // Counts from 0 here, unlike the index ParseLinkText returns: "Total" is 0 when composed but 1
  // when parsed. The tlSheet cases leave it at 0.
  uint16_t NameIndex;
  const char16_t* Text;
};

TEST_F(FormulaTest, ComposesSheetAndNameTexts) {
  // The second and fourth arguments are the first and last sheet, so this item spans sheets 0 to
  // 2.
  const uint16_t Span = LinkTable.FindOrAddItem(0, 0, true, 2);
  // The path is stored without brackets. Composing a sheet text puts them around the file name,
  // giving [book.xls], while a name text keeps the path as it is.
  const uint16_t Book = LinkTable.FindOrAddDocument(u"C:\\dir\\book.xls");
  LinkTable.Document(Book).AddSheetName(u"Data");
  LinkTable.Document(Book).AddName(u"Rate", nullptr, TXLSBuiltInName::binNoName, 0);
  const uint16_t BookSheet = LinkTable.FindOrAddItem(Book, 0, true, 0);
  const uint16_t BookName = LinkTable.FindOrAddItem(Book, kExternalNameSheet, true, kExternalNameSheet);
  const uint16_t Addin = LinkTable.FindOrAddDocument(u"");
  // Names of this document are composed without a document prefix, unlike Rate in the workbook
  // above.
  LinkTable.Document(Addin).AddName(u"MYFUNC", nullptr, TXLSBuiltInName::binNoName, 0);
  const uint16_t AddinName = LinkTable.FindOrAddItem(Addin, kExternalNameSheet, true, kExternalNameSheet);
  // Stored without quotes as the second local name, index 1; composing adds the quotes, which
  // "Total" does not get.
  LinkTable.LocalDocument().AddName(u"My Range", nullptr, TXLSBuiltInName::binNoName, 0);

  // The last case is a cell reference type, for which the composed text is empty and no error is
  // raised.
  const ComposeCase Cases[] = {
      {TXLSLinkType::tlSheet, 1, 0, u"'Sheet2'"},
      {TXLSLinkType::tlSheet, Span, 0, u"'Sheet1:Sheet3'"},
      {TXLSLinkType::tlSheet, BookSheet, 0, u"'C:\\dir\\[book.xls]Data'"},
      {TXLSLinkType::tlName, 0, 0, u"Total"},
      {TXLSLinkType::tlName, 0, 1, u"'My Range'"},
      {TXLSLinkType::tlExternalName, AddinName, 0, u"MYFUNC"},
      {TXLSLinkType::tlExternalName, BookName, 0, u"'C:\\dir\\book.xls'!Rate"},
      {TXLSLinkType::tl3dRef, 1, 0, u""},
  };
  for (const ComposeCase& Case : Cases) {
    TXLSLinkParameters Link;
    Link.LinkType = Case.Type;
    Link.ExternSheetIndex = Case.Item;
    Link.NameIndex = Case.NameIndex;
    CompileLinkText(LinkTable, Link);
    EXPECT_EQ(Link.LinkText, Case.Text);
  }
}

TEST_F(FormulaTest, ComposingWhatTheTableDoesNotHoldRaises) {
  // Item 99 and local name 7 lie past the end of their lists. Parsing reports a bad text by
  // returning false, but composing from a bad index throws.
  for (const auto& [Type, Item, NameIndex] :
       {std::tuple{TXLSLinkType::tlSheet, 99, 0}, std::tuple{TXLSLinkType::tlName, 0, 7},
        std::tuple{TXLSLinkType::tlExternalName, 99, 0}}) {
    TXLSLinkParameters Link;
    Link.LinkType = Type;
    Link.ExternSheetIndex = static_cast<uint16_t>(Item);
    Link.NameIndex = static_cast<uint16_t>(NameIndex);
    try {
      CompileLinkText(LinkTable, Link);
      // ADD_FAILURE records the failure without leaving the test, so the remaining tuples still
      // run.
      ADD_FAILURE() << "composed";
    } catch (const EXLSError& Error) {
      EXPECT_EQ(Error.ErrorCode(), TXLSErrorCode::EXLS_INVALIDLINKTABLE);
    }
  }
}

}  // namespace
}  // namespace qm::xlswriter::testing
