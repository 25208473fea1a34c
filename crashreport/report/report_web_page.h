// The report as a web page: when the program serves web requests, an
// exception is answered with an error page instead of a dialog. Which kind
// of web application the program is, how the page is built and how it is
// written belong to the web-output layer; this decides what is asked of it.
#pragma once

#include <functional>
#include <string>

namespace qm::crashreport {

// A line break and an "Ok" button that goes one page back.
inline constexpr const char* kWebErrorBackButton =
    "<br><input type=button value=\"Ok\" OnClick=\"history.go(-1)\" "
    "style=\"width:75;height:25;z-index:100;font-style:normal;font-size:10pt;text-decoration:none;\">";

// What the web-output layer offers; an empty operation is not available.
struct TWebErrorOutput {
  bool WebFrameworkApplication = false;
  bool WebServerApplication = false;
  // Shows the text through the application server's own message page, in
  // the raising thread; true when it was shown.
  std::function<bool(const std::string& text)> ShowWebFrameworkErrorPage;
  // The page for the text laid out by the options' HTML layout, with an Ok
  // button.
  std::function<std::string(const std::string& text, bool withOkButton)> BuildWebErrorPageWithOkButton;
  // Writes the page as the response to the current request; true when done.
  std::function<bool(const std::string& page)> WriteWebErrorResponse;
};

struct TWebErrorPageResult {
  std::string PageText;  // the text or page handed on; empty when none
  bool Execute = false;  // the page was shown or written
};

// Nothing happens in a program that serves no web requests.
TWebErrorPageResult ShowWebErrorPage(const std::string& ConsolePrefix, const std::string& Text,
                                     const TWebErrorOutput& Output);

}  // namespace qm::crashreport
