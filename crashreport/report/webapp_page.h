// The error page a web-server application answers a request with when an
// exception is reported: the options' HTML layout with the text in place of
// its "<%HTML_TAG%>" placeholder, a title when the layout has none, and a
// comment with a random page ID, by which the library knows its own page
// from the pages the program sends. A CGI program writes the page to its
// standard output after the response headers.
#pragma once

#include <cstddef>
#include <string>

#include "crashreport/report/report_web_page.h"

namespace qm::crashreport {

class TCrashModuleOptions;

inline constexpr const char* kHTMLPlaceholder = "<%HTML_TAG%>";

// The layout (the options' default when it is blank) with Content in place
// of the placeholder, written in any letter case, and the page ID after it.
std::string BuildWebErrorPage(const TCrashModuleOptions& Options, const std::string& Content);
// Text made HTML (HtmlEscape), with the Ok button that goes one page back
// when AddOkButton is set, as the content of BuildWebErrorPage.
std::string BuildWebErrorPageWithOkButton(const TCrashModuleOptions& Options, const std::string& Text,
                                          bool AddOkButton);

// The ID comment of the page built last; empty before the first page.
std::string LastWebErrorPageID();

// The response headers of a page of PageLength bytes. A CGI program states
// the status itself: 500, so that clients and the server's log see the
// failure.
std::string WebErrorResponseHeaders(size_t PageLength, bool WithStatusLine);

// Writes the headers and the page to the descriptor; false, with the
// library's last error eeShowError, when either cannot be written whole.
bool WriteCGIResponse(int OutputFd, const std::string& Page);

// The response of this program: on standard output for a CGI program;
// nothing (and true) for a program that serves no web requests.
bool WriteWebErrorResponse(const std::string& Page);

// The web-output layer as the report's web step uses it, for the options.
TWebErrorOutput WebErrorOutput(const TCrashModuleOptions& Options);

}  // namespace qm::crashreport
