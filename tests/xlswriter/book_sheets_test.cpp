// The workbook and its sheet list: the sheets a new workbook has, the
// sheet-name rule, adding, renaming, moving, copying and deleting sheets,
// the name order of the name table, protection and clearing.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "xlswriter/xls_error.h"
#include "xlswriter/xls_text.h"
#include "xlswriter/xls_workbook.h"

namespace qm::xlswriter {
namespace {

// These tests drive a workbook through its sheet list and check both the result and what a refused
// call leaves behind. NamesOf reads the sheets in order and also checks that each stored index
// equals its position, so comparisons made through it cover both. Adding, renaming and copying go
// through one name rule, which ignores case, while look-up by name is exact. Later tests cover
// copied sheets, the used area, layout, passwords and clearing. The name order test depends on a
// library-wide code page, which its fixture sets and restores.
std::vector<std::u16string> NamesOf(const TWorkbook& Book) {
  std::vector<std::u16string> Names;
  for (int32_t Index = 0; Index < Book.Sheets().Count(); ++Index) {
    EXPECT_EQ(Book.Sheets().GetItem(Index).Index(), Index);
    Names.push_back(Book.Sheets().GetItem(Index).Name());
  }
  return Names;
}

// Turns the exception from Add into its code, so that it can be compared with what CheckSheetName
// returns for the same name. EXLS_NOERROR means that Add returned normally.
TXLSErrorCode CodeOfAdd(TWorkbook& Book, const std::u16string& Name) {
  try {
    Book.Sheets().Add(Name);
  } catch (const EXLSError& Error) {
    return Error.ErrorCode();
  }
  return TXLSErrorCode::EXLS_NOERROR;
}

TEST(BookWorkbook, ANewWorkbookHasNumberedSheetsAndOnlyTheFirstIsSelected) {
  TWorkbook One(1);
  ASSERT_EQ(One.Sheets().Count(), 1);
  const TSheet& Only = One.Sheets().GetItem(0);
  EXPECT_EQ(Only.Name(), u"Sheet1");
  EXPECT_TRUE(Only.Selected());
  EXPECT_TRUE(Only.Visible());
  EXPECT_EQ(Only.Index(), 0);
  EXPECT_FALSE(Only.IsProtected());
  EXPECT_EQ(Only.ProtectMode(), kDefaultSheetProtectMode);
  EXPECT_EQ(Only.WindowOptions, TSheetWindowOptions{});

  TWorkbook Three(3);
  EXPECT_EQ(NamesOf(Three), (std::vector<std::u16string>{u"Sheet1", u"Sheet2", u"Sheet3"}));
  EXPECT_FALSE(Three.Sheets().GetItem(1).Selected());
  EXPECT_FALSE(Three.Sheets().GetItem(2).Selected());

  // A count of zero or less gives a workbook without sheets and raises nothing.
  EXPECT_EQ(TWorkbook(0).Sheets().Count(), 0);
  EXPECT_EQ(TWorkbook(-2).Sheets().Count(), 0);
}

struct NameRuleCase {
  const char* What;
  std::u16string Name;
  TXLSErrorCode Expected;
  friend void PrintTo(const NameRuleCase& Case, std::ostream* Out) { *Out << Case.What; }
};

class BookSheetNameRule : public ::testing::TestWithParam<NameRuleCase> {};

// On a workbook that holds "Sheet1".
TEST_P(BookSheetNameRule, AddChecksTheNameBeforeAnythingChanges) {
  const NameRuleCase& Case = GetParam();
  TWorkbook Book(1);
  // CheckSheetName returns the code and Add raises it, and both must judge a name alike.
  EXPECT_EQ(Book.Sheets().CheckSheetName(Case.Name), Case.Expected);
  EXPECT_EQ(CodeOfAdd(Book, Case.Name), Case.Expected);
  if (Case.Expected == TXLSErrorCode::EXLS_NOERROR) {
    ASSERT_EQ(Book.Sheets().Count(), 2);
    EXPECT_EQ(Book.Sheets().GetItem(1).Name(), Case.Name);
  } else {
    // A refused name must not leave a half-made sheet in the list.
    EXPECT_EQ(Book.Sheets().Count(), 1);
  }
}

constexpr TXLSErrorCode kOk = TXLSErrorCode::EXLS_NOERROR;
constexpr TXLSErrorCode kBad = TXLSErrorCode::EXLS_BADSHEETNAME;
constexpr TXLSErrorCode kBadLength = TXLSErrorCode::EXLS_BADSHEETNAMELENGTH;

// The length limit lies between 31 and 32 characters, and an empty name counts as a length error,
// not as a bad name. Apostrophes are refused at either end but allowed inside. Duplicates are
// found without regard to case, yet a trailing blank makes "Sheet1 " a different name.
INSTANTIATE_TEST_SUITE_P(
    Table, BookSheetNameRule,
    ::testing::Values(NameRuleCase{"plain", u"Data", kOk},
                      NameRuleCase{"31 characters", std::u16string(31, u'x'), kOk},
                      NameRuleCase{"32 characters", std::u16string(32, u'x'), kBadLength},
                      NameRuleCase{"256 characters", std::u16string(256, u'x'), kBadLength},
                      NameRuleCase{"empty", u"", kBadLength},
                      NameRuleCase{"blanks only", u"   ", kBad},
                      NameRuleCase{"controls only", u"\t\n", kBad},
                      NameRuleCase{"blanks around letters", u" a ", kOk},
                      NameRuleCase{"beyond ASCII", u"Übersicht €", kOk},
                      NameRuleCase{"inner apostrophe", u"it's", kOk},
                      NameRuleCase{"colon", u"a:b", kBad},
                      NameRuleCase{"backslash", u"a\\b", kBad},
                      NameRuleCase{"slash", u"a/b", kBad},
                      NameRuleCase{"question mark", u"a?b", kBad},
                      NameRuleCase{"asterisk", u"a*b", kBad},
                      NameRuleCase{"opening bracket", u"a[b", kBad},
                      NameRuleCase{"closing bracket", u"a]b", kBad},
                      NameRuleCase{"leading apostrophe", u"'a", kBad},
                      NameRuleCase{"trailing apostrophe", u"a'", kBad},
                      NameRuleCase{"same name", u"Sheet1", kBad},
                      NameRuleCase{"same name in capitals", u"SHEET1", kBad},
                      NameRuleCase{"same name with a blank", u"Sheet1 ", kOk}));

TEST(BookSheetNames, SheetByNameComparesExactly) {
  TWorkbook Book(1);
  Book.Sheets().Add(u"Data");
  // Look-up is stricter than the duplicate rule: "DATA" finds nothing here, although the rule
  // would refuse it as a second name beside "Data".
  EXPECT_EQ(Book.SheetByName(u"Data"), &Book.Sheets().GetItem(1));
  EXPECT_EQ(Book.SheetByName(u"DATA"), nullptr);
  EXPECT_EQ(Book.SheetByName(u"Dat"), nullptr);
}

TEST(BookSheetNames, RenamingChecksAgainstTheOtherSheetsOnly) {
  TWorkbook Book(2);
  TSheet& First = Book.Sheets().GetItem(0);
  // The sheet being renamed is left out of the duplicate check. It can therefore keep its name or
  // change only the case, while "sheet2" still clashes with the other sheet.
  First.SetName(u"Sheet1");
  EXPECT_EQ(First.Name(), u"Sheet1");
  First.SetName(u"SHEET1");
  EXPECT_EQ(First.Name(), u"SHEET1");
  try {
    First.SetName(u"sheet2");
    ADD_FAILURE() << "a second sheet's name was taken";
  } catch (const EXLSError& Error) {
    EXPECT_EQ(Error.ErrorCode(), kBad);
  }
  EXPECT_THROW(First.SetName(u"a/b"), EXLSError);
  EXPECT_THROW(First.SetName(std::u16string(32, u'y')), EXLSError);
  // Each of the three refused names must leave the last accepted one in place.
  EXPECT_EQ(First.Name(), u"SHEET1");
}

TEST(BookSheetList, AddToMoveAndDeleteKeepIndexesEqualToPositions) {
  TWorkbook Book(1);
  Book.Sheets().AddTo(0, u"New");
  EXPECT_EQ(NamesOf(Book), (std::vector<std::u16string>{u"New", u"Sheet1"}));
  // Selection belongs to the sheet and not to the position, so it travels with Sheet1 from index 0
  // to index 1.
  EXPECT_TRUE(Book.Sheets().GetItem(1).Selected());
  EXPECT_FALSE(Book.Sheets().GetItem(0).Selected());

  Book.Sheets().Add(u"Last");
  // The target is the position the sheet has once the move is done: New goes from 0 to 2 and the
  // two others each move down by one.
  Book.Sheets().Move(0, 2);
  EXPECT_EQ(NamesOf(Book), (std::vector<std::u16string>{u"Sheet1", u"Last", u"New"}));

  Book.Sheets().Delete(1);
  EXPECT_EQ(NamesOf(Book), (std::vector<std::u16string>{u"Sheet1", u"New"}));
  Book.Sheets().DeleteByName(u"new");  // unknown: names compare exactly
  Book.Sheets().DeleteByName(u"Sheet1");
  EXPECT_EQ(NamesOf(Book), (std::vector<std::u16string>{u"New"}));
  // No sheet becomes selected in place of the deleted one.
  EXPECT_FALSE(Book.Sheets().GetItem(0).Selected());
}

TEST(BookSheetList, BadPositionsRaiseAndChangeNothing) {
  TWorkbook Book(2);
  // The message is compared as well as the type, which EXPECT_THROW alone can't do.
  try {
    Book.Sheets().GetItem(2);
    ADD_FAILURE();
  } catch (const Exception& Error) {
    EXPECT_STREQ(Error.what(), "List index (2) out of bounds !");
  }
  EXPECT_THROW(Book.Sheets().GetItem(-1), Exception);
  // With two sheets, the positions are 0 and 1. The calls below fail in turn on the target, the
  // source or the name, and the last Copy has valid positions, so only its name can stop it.
  EXPECT_THROW(Book.Sheets().Move(0, 2), EListError);
  EXPECT_THROW(Book.Sheets().Move(-1, 0), EListError);
  EXPECT_THROW(Book.Sheets().Delete(2), EListError);
  EXPECT_THROW(Book.Sheets().AddTo(3, u"X"), EListError);
  EXPECT_THROW(Book.Sheets().Copy(5, 0, u"Y"), Exception);
  EXPECT_THROW(Book.Sheets().Copy(0, 3, u"Y"), EListError);
  EXPECT_THROW(Book.Sheets().Copy(0, 0, u"sheet2"), EXLSError);
  // This one comparison after all the failures shows that none of them left a sheet added, moved
  // or removed.
  EXPECT_EQ(NamesOf(Book), (std::vector<std::u16string>{u"Sheet1", u"Sheet2"}));
}

class BookSheetCopy : public ::testing::Test {
 protected:
  // FBook must be declared before FSource, because members are initialised in that order and the
  // reference is taken from a sheet of the book. The body gives the sheet one recognisable value
  // for each part that the copy test looks at.
  BookSheetCopy() : FBook(1), FSource(FBook.Sheets().GetItem(0)) {
    FSource.Cells().GetItem(1, 2)->SetValue(TCellValue(u"text"));
    FSource.Cells().GetItem(3, 0)->SetFontBold(true);
    FSource.Rows().GetItem(4)->SetHeightPx(40);
    FSource.Columns().GetItem(2)->SetWidthPx(120);
    TRange& Merged = FSource.Ranges().Add();
    Merged.AddRect(5, 6, 0, 1);
    Merged.MergeCells();
    FSource.PageSetup().Scale = 75;
    FSource.PageSetup().PrintArea().AddRect(0, 9, 0, 3);
    FSource.PageBreaks().Add(20, 0);
    FSource.Images().AddStretch("picture.png", 1, 2, 3, 4);
    FSource.Freeze(1, 1);
    FSource.WindowOptions.ZoomPercent = 80;
    FSource.Protect("secret");
    FSource.SetVisible(false);
  }

  TWorkbook FBook;
  TSheet& FSource;
};

TEST_F(BookSheetCopy, CopyTakesContentsAndLayoutButNotProtectionVisibilityOrSelection) {
  // The copy goes in front of its source, which moves to index 1. FSource is still read below, so
  // a sheet must keep its address when the list grows.
  TSheet& Copy = FBook.Sheets().Copy(0, 0, u"Copy");
  EXPECT_EQ(NamesOf(FBook), (std::vector<std::u16string>{u"Copy", u"Sheet1"}));
  EXPECT_EQ(Copy.Cells().Count(), FSource.Cells().Count());
  ASSERT_NE(Copy.Cells().Find(1, 2), nullptr);
  EXPECT_EQ(Copy.Cells().Find(1, 2)->Value(), TCellValue(u"text"));
  ASSERT_NE(Copy.Cells().Find(3, 0), nullptr);
  EXPECT_TRUE(Copy.Cells().Find(3, 0)->FontBold());
  ASSERT_NE(Copy.Rows().Find(4), nullptr);
  EXPECT_EQ(Copy.Rows().Find(4)->HeightPx(), 40);
  ASSERT_NE(Copy.Columns().Find(2), nullptr);
  EXPECT_EQ(Copy.Columns().Find(2)->WidthPx(), 120);
  ASSERT_EQ(Copy.Ranges().RangesCount(), 1);
  EXPECT_TRUE(Copy.Ranges().GetItem(0).Merged());
  EXPECT_EQ(Copy.Ranges().GetItem(0).Rect(0), (TRangeRect{5, 6, 0, 1, 0}));
  EXPECT_EQ(Copy.PageSetup().Scale, 75);
  EXPECT_EQ(Copy.PageSetup().PrintArea().RectsCount(), 1);
  ASSERT_EQ(Copy.PageBreaks().ItemsCount(), 1);
  EXPECT_EQ(Copy.PageBreaks().Item(0), (TCellCoord{20, 0, 0}));
  ASSERT_EQ(Copy.Images().Count(), 1);
  EXPECT_EQ(Copy.Images().Item(0).FileName(), "picture.png");
  EXPECT_EQ(Copy.Images().Item(0).BottomRow(), 4);
  EXPECT_EQ(Copy.WindowOptions, FSource.WindowOptions);

  // The source is protected, hidden and selected, so each of these checks would fail if the state
  // were copied along.
  EXPECT_FALSE(Copy.IsProtected());
  EXPECT_TRUE(Copy.Visible());
  EXPECT_FALSE(Copy.Selected());
  EXPECT_TRUE(FSource.Selected());
}

TEST_F(BookSheetCopy, MergedLookUpSkipsRangesThatAreNotMerged) {
  TRange& Plain = FSource.Ranges().Add();
  // This range holds each cell looked up below and was added after the merged one, so a look-up
  // that ignored the merged state could return it.
  Plain.AddRect(0, 100, 0, 100);
  TRangeRect Found{};
  ASSERT_TRUE(FSource.FindMergedRectContainingCellCoord(6, 1, Found));
  EXPECT_EQ(Found, (TRangeRect{5, 6, 0, 1, 0}));
  // Row 7 is just below the merged rows 5..6 but still inside the plain range.
  EXPECT_FALSE(FSource.FindMergedRectContainingCellCoord(7, 1, Found));
  // The overload takes the cell itself, so the pointer is taken out of the handle that GetItem
  // returns.
  EXPECT_TRUE(FSource.FindMergedRectContainingCell(*FSource.Cells().GetItem(5, 0).operator->(),
                                                   Found));
}

TEST(BookSheetUsedRect, StoredCellsOnlyDecideTheUsedRectangle) {
  TWorkbook Book(1);
  TSheet& Sheet = Book.Sheets().GetItem(0);
  // The nines are there to show that a failed GetUsedRect writes nothing to its argument.
  TRangeRect Used{9, 9, 9, 9, 9};
  Sheet.Rows().GetItem(3)->SetFontBold(true);
  Sheet.Columns().GetItem(3)->SetWidthPx(10);
  Sheet.Cells().GetItem(8, 8);  // fetched, never stored
  EXPECT_FALSE(Sheet.GetUsedRect(Used));
  EXPECT_EQ(Used, (TRangeRect{9, 9, 9, 9, 9}));

  // Neither cell is at a corner that gives the answer alone: the rows 1..5 and columns 2..7 must
  // each be gathered from both cells.
  Sheet.Cells().GetItem(5, 2)->SetValue(TCellValue(1.5));
  Sheet.Cells().GetItem(1, 7)->SetValue(TCellValue(u"x"));
  ASSERT_TRUE(Sheet.GetUsedRect(Used));
  EXPECT_EQ(Used, (TRangeRect{1, 5, 2, 7, 0}));
}

TEST(BookSheetLayout, GroupingAndFreezing) {
  TWorkbook Book(1);
  TSheet& Sheet = Book.Sheets().GetItem(0);
  // Levels add up: row 3 lies in both groups and reaches 2, while row 4 is raised to 1 and brought
  // back to 0 by UnGroupRows. The reversed range 9..8 changes nothing.
  Sheet.GroupRows(2, 4);
  Sheet.GroupRows(3, 3);
  Sheet.GroupRows(9, 8);  // ends before it starts
  Sheet.UnGroupRows(4, 4);
  // Column 255 is the last on the sheet, so the group must include it without stepping past it.
  Sheet.GroupColumns(254, 255);
  EXPECT_EQ(Sheet.Rows().Find(2)->OutlineLevel(), 1);
  EXPECT_EQ(Sheet.Rows().Find(3)->OutlineLevel(), 2);
  EXPECT_EQ(Sheet.Rows().GetItem(4)->OutlineLevel(), 0);
  EXPECT_EQ(Sheet.Rows().GetItem(8)->OutlineLevel(), 0);
  EXPECT_EQ(Sheet.Columns().Find(255)->OutlineLevel(), 1);

  Sheet.Freeze(3, 2);
  EXPECT_EQ(Sheet.WindowOptions.FreezePoint, (TCellCoord{3, 2, 0}));
  Sheet.UnFreeze();
  EXPECT_EQ(Sheet.WindowOptions.FreezePoint, TCellCoord{});
}

TEST(BookSheetLayout, MovedCellsCarryTheSheetsMergedRanges) {
  TWorkbook Book(1);
  TSheet& Sheet = Book.Sheets().GetItem(0);
  TRange& Merged = Sheet.Ranges().AddFromA1Ref("B2:C3");
  Merged.MergeCells();
  // B2:C3 is rows 1..2 and columns 1..2. Moving its corner from (1, 1) to (10, 1) adds nine rows
  // and no columns, and the range follows although no cell is stored there.
  Sheet.Cells().MoveCellsRange(1, 2, 1, 2, 10, 1);
  EXPECT_EQ(Merged.Rect(0), (TRangeRect{10, 11, 1, 2, 0}));
}

TEST(BookProtection, OnlyTheRightPasswordUnprotects) {
  TWorkbook Book(1);
  TSheet& Sheet = Book.Sheets().GetItem(0);
  Sheet.ProtectWithMode("abc", 0x0001);
  Book.Protect("");
  EXPECT_TRUE(Sheet.IsProtected());
  EXPECT_TRUE(Book.IsProtected());  // the empty password still protects

  EXPECT_FALSE(Sheet.UnProtect("abd"));
  // A password of 16 characters is merely a wrong one here and gives false, whereas Protect raises
  // on that length.
  EXPECT_FALSE(Sheet.UnProtect(std::string(16, 'a')));
  EXPECT_TRUE(Sheet.IsProtected());
  EXPECT_EQ(Sheet.ProtectMode(), 0x0001);
  EXPECT_TRUE(Sheet.UnProtect("abc"));
  EXPECT_FALSE(Sheet.IsProtected());
  // Unprotecting also drops the mode 0x0001 that was set with the password, while the failed
  // attempts above left it alone.
  EXPECT_EQ(Sheet.ProtectMode(), kDefaultSheetProtectMode);

  EXPECT_FALSE(Book.UnProtect("x"));
  EXPECT_TRUE(Book.UnProtect(""));
  EXPECT_FALSE(Book.IsProtected());
}

// A hash of 0 reads as "not protected", so no password may hash to 0. None
// does: every rotated character stays within 15 bits and the final 0xCE4B
// sets bit 15. The search over all short passwords keeps it so.
TEST(BookProtection, NoPasswordLeavesASheetUnprotected) {
  TWorkbook Book(1);
  TSheet& Sheet = Book.Sheets().GetItem(0);
  std::string Password;
  // Password is captured by reference, so each call uses its current bytes. Sheet and book are
  // protected again without being unprotected first, and the new password simply replaces the
  // last.
  auto ExpectProtectedBy = [&] {
    Sheet.Protect(Password);
    Book.Protect(Password);
    // A plain test is enough for the 1 + 256 + 65536 = 65793 passwords tried, and a failure names
    // the password at fault.
    if (!Sheet.IsProtected() || !Book.IsProtected()) ADD_FAILURE() << "unprotected by " << Password;
  };
  ExpectProtectedBy();
  for (int First = 0; First < 256; ++First) {
    Password.assign(1, static_cast<char>(First));
    ExpectProtectedBy();
    for (int Second = 0; Second < 256; ++Second) {
      // The list form sets the length to two whatever the characters are, so a zero character
      // counts as part of the password.
      Password.assign({static_cast<char>(First), static_cast<char>(Second)});
      ExpectProtectedBy();
    }
  }
}

TEST(BookProtection, ATooLongPasswordRaisesAndLeavesTheProtectionAsItWas) {
  TWorkbook Book(1);
  TSheet& Sheet = Book.Sheets().GetItem(0);
  Sheet.Protect("abc");
  // The hash is kept because IsProtected alone couldn't show that the failed call had replaced it.
  const uint16_t Hash = Sheet.ProtectPasswordHash();
  // The mode passed is 0, so the default mode found below shows that nothing was stored before the
  // length was refused.
  EXPECT_THROW(Sheet.ProtectWithMode(std::string(16, 'z'), 0), Exception);
  EXPECT_THROW(Book.Protect(std::string(16, 'z')), Exception);
  EXPECT_EQ(Sheet.ProtectPasswordHash(), Hash);
  EXPECT_EQ(Sheet.ProtectMode(), kDefaultSheetProtectMode);
  EXPECT_FALSE(Book.IsProtected());
}

TEST(BookWorkbookClear, ClearLeavesNoSheetsFreshTablesAndTheSamePalette) {
  TWorkbook Book(2);
  Book.Sheets().GetItem(0).Cells().GetItem(0, 0)->SetFontBold(true);
  Book.FormatStrings().AddFormat(u"0.000");
  Book.Protect("pw");
  Book.LinkTable().LocalDocument().AddSheetName(u"Sheet1");
  Book.SetProcessingState(TXLSProcessingState::psDataFromFile);
  const TXLPalette* Palette = &Book.Palette();
  // An empty workbook supplies the font count to expect, so the test needs no fixed number. The
  // assertion after it makes sure that the bold cell really added a font, without which the check
  // after Clear would prove nothing.
  const int FontsBefore = TWorkbook(0).FontTable().Count();
  ASSERT_GT(Book.FontTable().Count(), FontsBefore);

  Book.Clear();
  EXPECT_EQ(Book.Sheets().Count(), 0);
  EXPECT_FALSE(Book.IsProtected());
  EXPECT_EQ(Book.FontTable().Count(), FontsBefore);
  EXPECT_EQ(Book.FormatStrings().FormatsCount(), kBuiltInFormatCount);
  EXPECT_EQ(Book.LinkTable().LocalDocument().SheetsCount(), 0);
  EXPECT_EQ(&Book.Palette(), Palette);
  // Clear empties the contents but leaves the processing state as the caller set it.
  EXPECT_EQ(Book.ProcessingState(), TXLSProcessingState::psDataFromFile);
  // The shared cell data points to the workbook's tables. After Clear it must point to the current
  // ones, since cells added later reach their fonts and formats through it.
  const TCommonWorkbookCellData& Common = *Book.CommonWorkbookCellData();
  EXPECT_EQ(Common.FontTable, &Book.FontTable());
  EXPECT_EQ(Common.XFTable, &Book.XFTable());
  EXPECT_EQ(Common.FormatStringsTable, &Book.FormatStrings());

  // Sheets added again work on the new tables.
  Book.Sheets().Add(u"Again").Cells().GetItem(2, 2)->SetFontItalic(true);
  EXPECT_TRUE(Book.Sheets().GetItem(0).Cells().Find(2, 2)->FontItalic());
}

class BookNameOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    FSavedCodePage = XLSCodePage();
    // The code page is shared by the whole library, so the test sets the one it needs and TearDown
    // restores the old one.
    SetXLSCodePage(1252);
  }
  void TearDown() override { SetXLSCodePage(FSavedCodePage); }

 private:
  int32_t FSavedCodePage = 0;
};

TEST_F(BookNameOrder, SheetsWhoseNamesConvertAlikeEachComeOnceInWorkbookOrder) {
  TWorkbook Book(0);
  // Neither Greek nor Cyrillic letters are in the code page: both names
  // become "?" as 8-bit text.
  for (const char16_t* Name : {u"Zeta", u"Ω", u"Alpha", u"Ж"}) Book.Sheets().Add(Name);
  const std::vector<int32_t> Order = Book.Sheets().IndexesInNameOrder();
  ASSERT_EQ(Order.size(), 4u);
  std::vector<int32_t> Sorted = Order;
  std::sort(Sorted.begin(), Sorted.end());
  // Sorting a copy shows that each index appears exactly once. An order built on a map keyed by
  // the converted name would lose one of the two "?" sheets.
  EXPECT_EQ(Sorted, (std::vector<int32_t>{0, 1, 2, 3}));
  const auto Omega = std::find(Order.begin(), Order.end(), 1);
  const auto Zhe = std::find(Order.begin(), Order.end(), 3);
  // Equal converted names fall back to workbook order, so index 1 comes before index 3. Where the
  // pair stands among the other names is left open.
  EXPECT_LT(Omega, Zhe);
  // Alpha has index 2 and Zeta index 0, so this fails if the order is merely that of the workbook.
  EXPECT_LT(std::find(Order.begin(), Order.end(), 2), std::find(Order.begin(), Order.end(), 0));
}

}  // namespace
}  // namespace qm::xlswriter
