// Cell comments: which changes store a comment, handles that outlive the
// temporary comment they found, deleting and copying, and the text and
// rich format that Assign makes of a text and its author.
#include <gtest/gtest.h>

#include <string>

#include "xlswriter/xls_comments.h"
#include "xlswriter/xls_error.h"

namespace qm::xlswriter {
namespace {

// Drives a comment store that belongs to no sheet, through the handles GetItem returns. Asking for
// a cell without a comment gives a temporary one, which Count and Find leave out until a change
// stores it. The tests follow a comment from there through storing, clearing and copying, and end
// with the text and format runs that Assign composes. Cases that need an empty store make their
// own instead of using the fixture's.
class Comments : public ::testing::Test {
 protected:
  TCellComments Store{nullptr};
};

TEST_F(Comments, OnlyAChangeWorthKeepingStoresAComment) {
  // Empty values leave the comment unstored, but setting a size stores it even when the size
  // equals the default, as the height of 75 does.
  struct {
    const char* Name;
    void (*Change)(TCellComments::TCommentHandle);
    int Count;
  } const Cases[] = {
      {"fetched only", [](TCellComments::TCommentHandle) {}, 0},
      {"empty text", [](TCellComments::TCommentHandle C) { C->SetText(u""); }, 0},
      {"empty author", [](TCellComments::TCommentHandle C) { C->SetAuthor(u""); }, 0},
      {"empty rich format", [](TCellComments::TCommentHandle C) { C->SetRichFormat(""); }, 0},
      {"text", [](TCellComments::TCommentHandle C) { C->SetText(u"Note"); }, 1},
      {"author", [](TCellComments::TCommentHandle C) { C->SetAuthor(u"Ann"); }, 1},
      {"rich format", [](TCellComments::TCommentHandle C) { C->SetRichFormat("1-2(style:b;);"); }, 1},
      {"width alone", [](TCellComments::TCommentHandle C) { C->SetWidthPx(200); }, 1},
      {"default height", [](TCellComments::TCommentHandle C) { C->SetHeightPx(75); }, 1},
      {"empty assign", [](TCellComments::TCommentHandle C) { C->Assign(u"", u"", "", true); }, 0},
  };
  for (const auto& Case : Cases) {
    TCellComments Fresh(nullptr);
    Case.Change(Fresh.GetItem(4, 7));
    EXPECT_EQ(Fresh.Count(), Case.Count) << Case.Name;
  }
}

TEST_F(Comments, ANewCommentHasTheDefaultBoxAndItsCell) {
  const auto Comment = Store.GetItem(65535, 255);
  EXPECT_EQ(Comment->Row(), 65535);
  EXPECT_EQ(Comment->Column(), 255);
  EXPECT_EQ(Comment->WidthPx(), 128);  // twice a default column at 96 pixels per inch
  EXPECT_EQ(Comment->HeightPx(), 75);  // five default rows less 10
  EXPECT_FALSE(Comment->Stored());
}

TEST_F(Comments, AColumnPastTheSheetIsRefused) {
  // Caught by hand because the error code is checked too, not just the type.
  try {
    Store.GetItem(0, 256);
    FAIL() << "column 256 was accepted";
  } catch (const EXLSError& Error) {
    EXPECT_EQ(Error.ErrorCode(), TXLSErrorCode::EXLS_BADROWCOL);
  }
}

TEST_F(Comments, HandlesFindTheirCommentAfterTheTemporaryOneIsReplaced) {
  const auto First = Store.GetItem(1, 1);
  // This call replaces the temporary comment that First was obtained for, so First has to find its
  // comment by cell from here on.
  const auto Second = Store.GetItem(2, 2);
  First->SetWidthPx(90);  // stores the first while it is the temporary one
  Second->SetText(u"two");
  First->SetText(u"one");
  ASSERT_EQ(Store.Count(), 2);
  EXPECT_EQ(Store.GetItemByIndex(0)->Text(), u"one");
  EXPECT_EQ(Store.GetItemByIndex(0)->WidthPx(), 90);
  EXPECT_EQ(Store.GetItemByIndex(1)->Text(), u"two");
  EXPECT_EQ(Store.Find(2, 2), Store.GetItemByIndex(1));
  // Two comments are stored, so index 2 is the first one past the end.
  EXPECT_THROW(Store.GetItemByIndex(2), EListError);
}

TEST_F(Comments, ClearDeletesAStoredCommentOnly) {
  Store.GetItem(3, 3)->SetText(u"gone");
  Store.GetItem(4, 4)->SetText(u"kept");
  const auto Temporary = Store.GetItem(5, 5);
  Temporary->Clear();
  // Clearing a comment that was never stored leaves its handle usable, still naming its cell.
  EXPECT_EQ(Temporary->Row(), 5);
  Store.GetItem(3, 3)->Clear();
  ASSERT_EQ(Store.Count(), 1);
  EXPECT_EQ(Store.Find(3, 3), nullptr);
  // GetItem gives a fresh, empty comment for the cleared cell, while Find above shows that none is
  // stored.
  EXPECT_EQ(Store.GetItem(3, 3)->Text(), u"");
  EXPECT_EQ(Store.Find(4, 4)->Text(), u"kept");
}

TEST_F(Comments, CopyGivesEveryValueAndStoresTheDestination) {
  // The last argument keeps the author out of the text, so the copy is expected to hold plain
  // "text" with "Ann" beside it.
  Store.GetItem(0, 0)->AssignWithSize(u"text", u"Ann", "1-2(style:i;);", 300, 40, false);
  Store.Copy(Store.GetItem(0, 0), Store.GetItem(9, 9));
  const TCellComment* Copy = Store.Find(9, 9);
  ASSERT_NE(Copy, nullptr);
  EXPECT_EQ(Copy->Text(), u"text");
  EXPECT_EQ(Copy->Author(), u"Ann");
  EXPECT_EQ(Copy->RichFormat(), "1-2(style:i;);");
  EXPECT_EQ(Copy->WidthPx(), 300);
  EXPECT_EQ(Copy->HeightPx(), 40);
  // From an unstored comment: the destination gets the default box.
  Store.Copy(Store.GetItem(7, 7), Store.GetItem(8, 8));
  EXPECT_EQ(Store.Find(8, 8)->WidthPx(), 128);
  // Being copied from must not store the source.
  EXPECT_EQ(Store.Find(7, 7), nullptr);
}

TEST_F(Comments, AssignComposesTextAndRichFormat) {
  // Runs count characters from 1 and include both ends. "XYZ:" and its line feed are 5 characters,
  // so the bold author run is 1-5 and "Hello" takes 6-10. "Al:" and its line feed are 4, so the
  // caller's run 2-3 moves to 6-7. Runs given by the caller stand in place of the default font run
  // for the text.
  struct {
    const char* Name;
    std::u16string Text;
    std::u16string Author;
    std::string Rich;
    bool AddAuthor;
    std::u16string ExpectedText;
    std::string ExpectedRich;
  } const Cases[] = {
      {"author added", u"Hello", u"XYZ", "", true, u"XYZ:\nHello",
       "1-5(style:b;font:Tahoma;size:8);6-10(font:Tahoma;size:8);"},
      {"author kept apart", u"Hello", u"XYZ", "", false, u"Hello", "1-5(font:Tahoma;size:8);"},
      {"own runs moved", u"Hello", u"Al", "2-3(style:i;);", true, u"Al:\nHello",
       "1-4(style:b;font:Tahoma;size:8);6-7(style:i;);"},
      {"no author to add", u"Hello", u"", "", true, u"Hello", "1-5(font:Tahoma;size:8);"},
      {"nothing at all", u"", u"", "", false, u"", ""},
  };
  for (const auto& Case : Cases) {
    TCellComments Fresh(nullptr);
    Fresh.GetItem(0, 0)->Assign(Case.Text, Case.Author, Case.Rich, Case.AddAuthor);
    // Fetched anew, so the values come from the stored comment. The case with nothing at all
    // stores none, and a new empty comment matches its expectations.
    const auto Comment = Fresh.GetItem(0, 0);
    EXPECT_EQ(Comment->Text(), Case.ExpectedText) << Case.Name;
    EXPECT_EQ(Comment->Author(), Case.Author) << Case.Name;
    EXPECT_EQ(Comment->RichFormat(), Case.ExpectedRich) << Case.Name;
  }
}

}  // namespace
}  // namespace qm::xlswriter
