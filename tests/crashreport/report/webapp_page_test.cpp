// The web error page built from the options' layout, the response a CGI
// program writes, read back from a pipe, and the tests that decide between
// dialogs and a web page.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <regex>
#include <string>

#include "crashreport/capture/options_module.h"
#include "crashreport/capture/safety_lasterror.h"
#include "crashreport/report/dialog_view.h"
#include "crashreport/report/webapp_detect.h"
#include "crashreport/report/webapp_page.h"

namespace qm::crashreport {
namespace {

// Anchored at the end, so the ID comment must be the last thing on the page.
const std::regex kPageID("<!-- CrashLog ID: [0-9A-F]{8} -->$");

// The page without its random ID.
std::string WithoutID(const std::string& page) {
  // A page without an ID fails the test here but is still returned unchanged, so the caller's
  // comparison runs as well.
  EXPECT_TRUE(std::regex_search(page, kPageID)) << page;
  return std::regex_replace(page, kPageID, "");
}

TEST(WebAppPage, LaysTheContentOutAsTheLayoutSays) {
  // The placeholder in its exact upper case spelling is replaced wherever it occurs; in another
  // case only the first one is. A layout without a usable title gets one put in front, and a
  // closing tag that comes before the opening one does not count as a title.
  const struct {
    const char* name;
    const char* layout;
    const char* page;
  } cases[] = {
      {"placeholder", "<title>T</title><p><%HTML_TAG%></p>", "<title>T</title><p>BODY</p>"},
      {"placeholder in lower case", "<title>T</title><p><%html_tag%></p>", "<title>T</title><p>BODY</p>"},
      {"only the first placeholder in another case", "<title>T</title><%Html_Tag%>|<%html_tag%>",
       "<title>T</title>BODY|<%html_tag%>"},
      {"every exact placeholder", "<TITLE>T</TITLE><%HTML_TAG%>|<%HTML_TAG%>", "<TITLE>T</TITLE>BODY|BODY"},
      {"no placeholder", "<title>T</title><p>static</p>", "<title>T</title><p>static</p>"},
      {"no title", "<p><%HTML_TAG%></p>", "<title>Error occurred</title><p>BODY</p>"},
      {"title closed before it opens", "</title><title><%HTML_TAG%>",
       "<title>Error occurred</title></title><title>BODY"},
  };
  for (const auto& c : cases) {
    TCrashModuleOptions options("");
    options.SetHTMLLayout(c.layout);
    EXPECT_EQ(WithoutID(BuildWebErrorPage(options, "BODY")), c.page) << c.name;
  }
}

TEST(WebAppPage, ABlankLayoutTakesTheDefaultOne) {
  TCrashModuleOptions options("");
  // The ID is random for each page, so it has to be cut off before two pages can be compared.
  const std::string standard = WithoutID(BuildWebErrorPage(options, "BODY"));
  options.SetHTMLLayout(" \r\n\t ");
  EXPECT_EQ(WithoutID(BuildWebErrorPage(options, "BODY")), standard);
  // Without this, two equally wrong pages lacking the content would pass the comparison above.
  EXPECT_NE(standard.find("BODY"), std::string::npos);
}

TEST(WebAppPage, EndsWithTheIDItKeepsAsTheLastOne) {
  TCrashModuleOptions options("");
  const std::string page = BuildWebErrorPage(options, "x");
  // Read right after building the page, since it gives the ID of the latest page.
  const std::string id = LastWebErrorPageID();
  // The length is asserted first because every string ends with an empty one, so a missing ID
  // would pass the next check.
  ASSERT_EQ(id.size(), std::string("<!-- CrashLog ID: 00000000 -->").size());
  EXPECT_TRUE(page.ends_with(id));
}

TEST(WebAppPage, TheTextIsEscapedAndGetsTheOkButton) {
  TCrashModuleOptions options("");
  options.SetHTMLLayout("<title>T</title><%HTML_TAG%>");
  // Markup characters and quotes become entities, the two spaces become non-breaking ones, and the
  // line break gets a <br> in front while staying in the text. The last argument decides whether
  // the button follows.
  EXPECT_EQ(WithoutID(BuildWebErrorPageWithOkButton(options, "a<b>  \"c\"\r\nd", true)),
            std::string("<title>T</title>a&lt;b&gt;&nbsp;&nbsp;&quot;c&quot;<br>\r\nd") + kWebErrorBackButton);
  EXPECT_EQ(WithoutID(BuildWebErrorPageWithOkButton(options, "&", false)), "<title>T</title>&amp;");
}

// The flag only adds the Status line. The empty line at the end closes the headers, so the page
// can follow directly.
TEST(WebAppResponse, HeadersStateTheFailureAndTheLength) {
  EXPECT_EQ(WebErrorResponseHeaders(1234, true),
            "Status: 500 Error\r\nContent-Type: text/html\r\nContent-Length: 1234\r\nContent:\r\n\r\n");
  EXPECT_EQ(WebErrorResponseHeaders(0, false), "Content-Type: text/html\r\nContent-Length: 0\r\nContent:\r\n\r\n");
}

TEST(WebAppResponse, ACGIResponseIsTheHeadersThenThePage) {
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const std::string page = "<html>error</html>";
  // Writer and reader share one thread, so the response must fit in the pipe's buffer; a much
  // longer page would block here with nobody reading.
  ASSERT_TRUE(WriteCGIResponse(pipeFds[1], page));
  // The write end must be closed before reading: as long as it is open, read waits for more
  // instead of returning 0, and the loop below would not end.
  close(pipeFds[1]);
  std::string written;
  char buffer[256];
  for (ssize_t got; (got = read(pipeFds[0], buffer, sizeof buffer)) > 0;) written.append(buffer, size_t(got));
  close(pipeFds[0]);
  EXPECT_EQ(written, WebErrorResponseHeaders(page.size(), true) + page);
}

TEST(WebAppResponse, AnOutputThatCannotBeWrittenIsAnError) {
  // The descriptor is valid but open for reading only, so the write itself fails.
  const int readOnly = open("/dev/null", O_RDONLY);
  ASSERT_GE(readOnly, 0);
  ClearLastLibraryError();
  EXPECT_FALSE(WriteCGIResponse(readOnly, "<html></html>"));
  close(readOnly);
  EXPECT_EQ(LastLibraryErrorCode(), TCrashLogErrorCode::eeShowError);
  EXPECT_EQ(LastLibraryErrorMessage(), "CGI: Cannot write in the ouput file.");
}

// Plays a display that can show dialogs. The methods that would beep or open something do nothing,
// so no test waits for a user.
class TDisplayView final : public TExceptionDialogView {
 public:
  bool CanShowDialogs() override { return true; }
  void Beep() override {}
  void MessageBox(const std::string&, const std::string&, bool) override {}
  void RunMSStyleDialog(TMSStyleDialog&) override {}
  void RunDetailedDialog(TDetailedDialog&) override {}
  void RunRequestDialog(TReproduceRequestDialog&) override {}
};

// Sets or clears REQUEST_METHOD and the dialog view for one case, and puts
// both back.
class WebAppKind : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copies the text, because the pointer from getenv may no longer hold after setenv or
    // unsetenv.
    if (const char* value = getenv("REQUEST_METHOD")) fSavedMethod = value;
  }
  void TearDown() override {
    // Takes the view out again, so later tests do not find a display left by this one.
    InstallExceptionDialogView(nullptr);
    if (fSavedMethod) setenv("REQUEST_METHOD", fSavedMethod->c_str(), 1);
    else unsetenv("REQUEST_METHOD");
  }
  // Empty if the variable was not set at all, so that TearDown removes it instead of leaving it
  // with an empty value.
  std::optional<std::string> fSavedMethod;
};

TEST_F(WebAppKind, DecidesBetweenDialogsAndAWebPage) {
  // A display outweighs the variable: with both present the program still counts as a desktop
  // program. Only REQUEST_METHOD without a display makes it a CGI program, and with neither it is
  // a console program, which gets no dialogs.
  const struct {
    const char* name;
    bool display;
    bool requestMethod;
    bool cgi;
    bool dialogs;
  } cases[] = {
      {"desktop program", true, false, false, true},
      {"desktop program with a stray variable", true, true, false, true},
      {"console program", false, false, false, false},
      {"CGI program", false, true, true, false},
  };
  for (const auto& c : cases) {
    // No view means no display, which is what IsConsoleApp goes by in these cases.
    InstallExceptionDialogView(c.display ? std::make_shared<TDisplayView>() : nullptr);
    if (c.requestMethod) setenv("REQUEST_METHOD", "GET", 1);
    else unsetenv("REQUEST_METHOD");
    EXPECT_EQ(IsConsoleApp(), !c.display) << c.name;
    EXPECT_EQ(IsCGIApplication(), c.cgi) << c.name;
    EXPECT_EQ(IsWebServerApplication(), c.cgi) << c.name;
    EXPECT_EQ(CanShowGUIDialogs(), c.dialogs) << c.name;
  }
}

TEST_F(WebAppKind, AProgramServingNoRequestsWritesNoResponse) {
  // The environment of the test run may have the variable set, so it is removed here; SetUp has
  // already saved it.
  unsetenv("REQUEST_METHOD");
  // Having nobody to answer is not an error, so the call reports success.
  EXPECT_TRUE(WriteWebErrorResponse("<html></html>"));
}

}  // namespace
}  // namespace qm::crashreport
