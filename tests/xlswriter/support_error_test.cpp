// The library's error texts and how messages are built from them.
#include <gtest/gtest.h>

#include "xlswriter/xls_error.h"

namespace qm::xlswriter {
namespace {

// Checks that an EXLSError carries its code together with the right text, whether built from the
// code alone, with an argument placed inside the text or with text added at the end. The errors
// are built and read through what() without being thrown. Texts for codes outside the table are
// asked for directly, and EListError builds its message from an index.
TEST(XLSErrorTest, CreateGivesTheCodesText) {
  const EXLSError error(TXLSErrorCode::EXLS_BADROWCOL);
  EXPECT_STREQ(error.what(), "Invalid row or column number.");
  EXPECT_EQ(error.ErrorCode(), TXLSErrorCode::EXLS_BADROWCOL);
  EXPECT_STREQ(EXLSError(TXLSErrorCode::EXLS_NOERROR).what(), "");
  EXPECT_STREQ(EXLSError(TXLSErrorCode::EXLS_INVALIDHLINK).what(),
               "Invalid data. Error in hyperlink.");
}

TEST(XLSErrorTest, CreateFmtPutsTheArgumentInPlaceOfThePlaceholder) {
  const EXLSError error =
      EXLSError::CreateFmt(TXLSErrorCode::EXLS_STREAMNOTFOUND, "Workbook");
  EXPECT_STREQ(error.what(),
               "Stream not found: Workbook. File format is not Excel 97 or "
               "higher.");
  EXPECT_EQ(error.ErrorCode(), TXLSErrorCode::EXLS_STREAMNOTFOUND);
  // The argument is never read as a format.
  EXPECT_STREQ(
      EXLSError::CreateFmt(TXLSErrorCode::EXLS_INVALIDNAME, "%s%d").what(),
      "Invalid range name: %s%d.");
  // This text has no placeholder, so the argument is dropped and not appended.
  EXPECT_STREQ(
      EXLSError::CreateFmt(TXLSErrorCode::EXLS_BADFORMULA, "ignored").what(),
      "Invalid formula.");
}

TEST(XLSErrorTest, CreateWithTextAppendsAfterOneSpace) {
  const EXLSError error =
      EXLSError::CreateWithText(TXLSErrorCode::EXLS_BADFORMULA, "=SUM(");
  EXPECT_STREQ(error.what(), "Invalid formula. =SUM(");
  EXPECT_EQ(error.ErrorCode(), TXLSErrorCode::EXLS_BADFORMULA);
}

TEST(XLSErrorTest, ACodeOutsideTheTableHasNoText) {
  // A code without an entry gives an empty text, so looking one up needs no range check by the
  // caller.
  EXPECT_EQ(XLSErrorText(static_cast<TXLSErrorCode>(17)), "");
  EXPECT_EQ(XLSErrorText(static_cast<TXLSErrorCode>(-1)), "");
}

TEST(XLSErrorTest, ListErrorNamesTheIndex) {
  EXPECT_STREQ(EListError(-1).what(), "List index (-1) out of bounds");
}

}  // namespace
}  // namespace qm::xlswriter
