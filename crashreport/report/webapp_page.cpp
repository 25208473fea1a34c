// The web error page and the CGI response (see webapp_page.h).
#include "crashreport/report/webapp_page.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <random>

#include "crashreport/capture/options_module.h"
#include "crashreport/capture/safety_lasterror.h"
#include "crashreport/capture/utils_text.h"
#include "crashreport/report/reportfiles_text.h"
#include "crashreport/report/webapp_detect.h"

namespace qm::crashreport {

namespace {

// Builds the HTML error page from the layout, stamps it with a random ID and writes it as a CGI
// response. BuildWebErrorPage does the assembly, and WriteWebErrorResponse sends the headers and
// then the page when the program is a CGI application. WebErrorOutput bundles these calls for the
// reporting code. The last page ID is shared by all threads and is read and written only under
// PageIDLock.
std::mutex& PageIDLock() {
  static std::mutex lock;
  return lock;
}
std::string& PageID() {
  static std::string id;
  return id;
}

// The position found in the upper-cased copy is used on the original text, so upper-casing must
// not change the length.
size_t FindNoCase(const std::string& text, std::string_view pattern) {
  return UpperCaseAscii(text).find(UpperCaseAscii(pattern));
}

// Called under PageIDLock, which also guards the generator.
std::string NewPageID() {
  static std::mt19937 generator{std::random_device{}()};
  // The comment takes 30 characters and a terminator, which fits in the 40 bytes.
  char id[40];
  std::snprintf(id, sizeof id, "<!-- CrashLog ID: %08X -->", unsigned(generator()));
  return id;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A signal that interrupts the call before it wrote anything is no failure, so the same bytes
    // are tried again. A short write just moves done forward.
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += size_t(put);
  }
  return true;
}

}  // namespace

std::string BuildWebErrorPage(const TCrashModuleOptions& Options, const std::string& Content) {
  std::string layout = Options.HTMLLayout();
  if (Trim(FlattenControlChars(layout)).empty()) layout = DefaultHTMLLayout();
  // Rewrites the first placeholder in the exact spelling that the ReplaceAll below searches for.
  if (const size_t at = FindNoCase(layout, kHTMLPlaceholder); at != std::string::npos)
    layout.replace(at, std::string_view(kHTMLPlaceholder).size(), kHTMLPlaceholder);
  const size_t title = FindNoCase(layout, "<title>");
  const size_t titleEnd = FindNoCase(layout, "</title>");
  // A closing tag that stands before the first opening one also counts as no title; an opening tag
  // without a closing one counts as a title.
  if (title == std::string::npos || (titleEnd != std::string::npos && titleEnd < title))
    layout = "<title>" + Options.GetExpandedCustomizedText(TMessageType::mtDialog_Caption) + "</title>" + layout;
  std::string id;
  {
    std::lock_guard<std::mutex> hold(PageIDLock());
    // The local copy lets this page carry its own ID even if another thread builds a page right
    // after the lock is released.
    id = PageID() = NewPageID();
  }
  return ReplaceAll(layout, kHTMLPlaceholder, Content) + id;
}

std::string BuildWebErrorPageWithOkButton(const TCrashModuleOptions& Options, const std::string& Text,
                                          bool AddOkButton) {
  std::string content = HtmlEscape(Text);
  // Added after the escaping, which would otherwise turn the button's markup into visible text.
  if (AddOkButton) content += kWebErrorBackButton;
  return BuildWebErrorPage(Options, content);
}

std::string LastWebErrorPageID() {
  std::lock_guard<std::mutex> hold(PageIDLock());
  return PageID();
}

std::string WebErrorResponseHeaders(size_t PageLength, bool WithStatusLine) {
  return std::string(WithStatusLine ? "Status: 500 Error\r\n" : "") + "Content-Type: text/html\r\n" +
         "Content-Length: " + std::to_string(PageLength) + "\r\n" + "Content:\r\n\r\n";
}

bool WriteCGIResponse(int OutputFd, const std::string& Page) {
  if (WriteAll(OutputFd, WebErrorResponseHeaders(Page.size(), true)) && WriteAll(OutputFd, Page)) return true;
  SetLastLibraryError(TCrashLogErrorCode::eeShowError, "CGI: Cannot write in the ouput file.");
  return false;
}

bool WriteWebErrorResponse(const std::string& Page) {
  if (!IsCGIApplication()) return true;
  // The response goes straight to the descriptor, so text still buffered in stdout would otherwise
  // come out after it.
  std::fflush(stdout);
  return WriteCGIResponse(STDOUT_FILENO, Page);
}

TWebErrorOutput WebErrorOutput(const TCrashModuleOptions& Options) {
  TWebErrorOutput output;
  output.WebFrameworkApplication = IsWebFrameworkApplication();
  output.WebServerApplication = IsWebServerApplication();
  // Options is captured by reference and must outlive the returned object.
  output.BuildWebErrorPageWithOkButton = [&Options](const std::string& text, bool withOkButton) {
    return BuildWebErrorPageWithOkButton(Options, text, withOkButton);
  };
  output.WriteWebErrorResponse = WriteWebErrorResponse;
  return output;
}

}  // namespace qm::crashreport
