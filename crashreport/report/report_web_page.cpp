// The report as a web error page (see report_web_page.h).
#include "crashreport/report/report_web_page.h"

#include "crashreport/capture/utils_text.h"

namespace qm::crashreport {

// Answers a web request with the report by one of two routes. The web-framework route hands on the
// prefix and text as they are and takes precedence when both flags are set; the web-server route
// has a page built and then writes it as the response. PageText is kept even when showing or
// writing fails, so only Execute tells success.
TWebErrorPageResult ShowWebErrorPage(const std::string& ConsolePrefix, const std::string& Text,
                                     const TWebErrorOutput& Output) {
  TWebErrorPageResult result;
  if (Output.WebFrameworkApplication) {
    result.PageText = ConsolePrefix + Text;
    result.Execute = Output.ShowWebFrameworkErrorPage && Output.ShowWebFrameworkErrorPage(result.PageText);
    return result;
  }
  if (!Output.WebServerApplication || !Output.BuildWebErrorPageWithOkButton) return result;
  result.PageText = Output.BuildWebErrorPageWithOkButton(ConsolePrefix + Text, true);
  // Compared in upper case, so a page that holds the button in other letter case gets no second
  // one.
  if (UpperCaseAscii(result.PageText).find(UpperCaseAscii(kWebErrorBackButton)) == std::string::npos)
    result.PageText += kWebErrorBackButton;
  result.Execute = Output.WriteWebErrorResponse && Output.WriteWebErrorResponse(result.PageText);
  return result;
}

}  // namespace qm::crashreport
