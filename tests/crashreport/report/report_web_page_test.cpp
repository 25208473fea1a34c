// The report as a web error page: which output is asked for, and the back
// button added once.
#include <gtest/gtest.h>

#include "crashreport/capture/utils_text.h"
#include "crashreport/report/report_web_page.h"

namespace qm::crashreport {
namespace {

// The three callbacks stand in for the real outputs and keep what they are handed: fShown holds
// the message text, fWritten the finished page. The page builder puts fLayout before the text and
// ignores its bool. Neither application flag is set here, so a test picks its kind of program
// before it calls ShowWebErrorPage.
class WebErrorPage : public ::testing::Test {
protected:
  WebErrorPage() {
    fOutput.ShowWebFrameworkErrorPage = [this](const std::string& text) {
      fShown = text;
      return true;
    };
    fOutput.BuildWebErrorPageWithOkButton = [this](const std::string& text, bool) { return fLayout + text; };
    fOutput.WriteWebErrorResponse = [this](const std::string& page) {
      fWritten = page;
      return fWriteSucceeds;
    };
  }

  TWebErrorOutput fOutput;
  std::string fLayout = "<html>";
  std::string fShown, fWritten;
  bool fWriteSucceeds = true;
};

TEST_F(WebErrorPage, ApplicationServerShowsPrefixAndText) {
  fOutput.WebFrameworkApplication = true;
  const TWebErrorPageResult result = ShowWebErrorPage("Error\r\n\r\n", "report", fOutput);
  EXPECT_EQ(fShown, "Error\r\n\r\nreport");
  EXPECT_TRUE(result.Execute);
  // An application server shows the text itself, so no response may be written as well.
  EXPECT_EQ(fWritten, "");
}

TEST_F(WebErrorPage, WebServerWritesThePageWithTheBackButton) {
  fOutput.WebServerApplication = true;
  const TWebErrorPageResult result = ShowWebErrorPage("Error ", "report", fOutput);
  EXPECT_EQ(fWritten, std::string("<html>Error report") + kWebErrorBackButton);
  EXPECT_EQ(result.PageText, fWritten);
  EXPECT_TRUE(result.Execute);
}

TEST_F(WebErrorPage, BackButtonAlreadyOnThePageInAnyCaseIsNotAddedAgain) {
  fOutput.WebServerApplication = true;
  // The layout is the button itself in upper case, so a search that minds case would miss it and
  // add a second one.
  fLayout = UpperCaseAscii(kWebErrorBackButton);
  ShowWebErrorPage("", "report", fOutput);
  EXPECT_EQ(fWritten, fLayout + "report");
}

TEST_F(WebErrorPage, FailedResponseAndOtherProgramsExecuteNothing) {
  fOutput.WebServerApplication = true;
  fWriteSucceeds = false;
  EXPECT_FALSE(ShowWebErrorPage("", "report", fOutput).Execute);
  fOutput.WebServerApplication = false;
  // The failed write above still recorded its page, so it is cleared or the last check would see
  // old text.
  fWritten.clear();
  const TWebErrorPageResult result = ShowWebErrorPage("", "report", fOutput);
  EXPECT_FALSE(result.Execute);
  EXPECT_EQ(result.PageText, "");
  EXPECT_EQ(fWritten, "");
}

}  // namespace
}  // namespace qm::crashreport
