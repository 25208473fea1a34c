// Filing reports in the three bug trackers against a loopback receiver that
// answers each page the dialogue asks for: the requests each dialogue
// makes, the fields it fills from the report and from the pages before,
// the counter of an existing bug, a closed bug, and a refused login.
#include "crashreport/report/tracker_post.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "crashreport/capture/options_module.h"
#include "crashreport/capture/safety_lasterror.h"
#include "crashreport/report/tracker_send.h"
#include "http_test_server.h"
#include "quiet_http_connection.h"

namespace qm::crashreport {
namespace {

using testing::HTTPReplyText;
using testing::THTTPFake;
using testing::THTTPRequestSeen;
using testing::TQuietConnection;

// Connects each connection before handing it over, so the dialogue receives one that is ready for
// its first request.
TTrackerConnectionFactory QuietConnections() {
  return [](const std::string& url, const std::string& proxy) -> std::unique_ptr<THTTPConnectionBase> {
    auto connection = std::make_unique<TQuietConnection>(url, proxy);
    connection->Connect();
    return connection;
  };
}

std::string Page(const std::string& body) { return HTTPReplyText("200 OK", body); }
// The Location is a path without a host. Its /bt/ has to match the path of BaseURL in SamplePost,
// or the requests that follow a redirect would not start as the tests expect.
std::string RedirectTo(const std::string& page) {
  return HTTPReplyText("302 Found", "", "Location: /bt/" + page + "\r\n");
}

// The report the dialogues file. Version, BugType and BugID make up the summary, "[v1.0 - 1]:
// EAccessViolation (1A2B)" for a first occurrence, and the ID in brackets is what a search for an
// earlier bug looks for.
TBugPost SamplePost(uint16_t port) {
  TBugPost post;
  post.Version = "1.0";
  post.BugType = "EAccessViolation";
  post.BugText = "Access violation at address 0040A1B2.";
  post.BugID = "1A2B";
  post.BaseURL = "http://127.0.0.1:" + std::to_string(port) + "/bt";
  post.UserName = "reporter";
  post.Password = "secret";
  post.ProjectName = "Keywords";
  post.Category = "Crashes";
  post.CustomFields = {"a=1", "b=2"};
  // Puts the system's name and version and the user's steps into the same list as a=1 and b=2.
  // They are data for the dialogue to place in fields of its own choice, unlike a and b, which go
  // out under their own names.
  AddTrackerCustomFields(post.CustomFields, "", "Linux 6.1", "6.1.0-13", "Opened a list.");
  return post;
}

// The report archive of the postings: a small file of its own.
class TArchive {
 public:
  TArchive() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qm_tracker_archive_XXXXXX").string();
    // mkstemp creates the file and writes the final name into pattern, so the path is taken from
    // pattern only afterwards.
    const int fd = mkstemp(pattern.data());
    if (fd >= 0) {
      (void)!write(fd, "zip bytes", 9);
      close(fd);
    }
    fPath = pattern;
  }
  // Removes the file when the test's scope ends, before the suite's check for files left in the
  // temporary folder runs.
  ~TArchive() { unlink(fPath.c_str()); }
  const std::string& Path() const { return fPath; }

 private:
  std::string fPath;
};

// Looks in head and body alike, so a match does not tell which of the two held the text. The
// comparison is exact, so a caller must give text in the encoding in which it was sent.
bool Has(const THTTPRequestSeen& request, const std::string& text) {
  return request.Head.find(text) != std::string::npos || request.Body.find(text) != std::string::npos;
}

// The request's first line starts with method and path.
void ExpectRequests(const std::vector<THTTPRequestSeen>& requests, const std::vector<std::string>& starts) {
  // Collected first so that a wrong number of requests shows the whole dialogue instead of just
  // two counts.
  std::string seen;
  for (const THTTPRequestSeen& request : requests) seen += request.RequestLine() + "\n";
  // A failed ASSERT leaves only this helper, not the test. Callers wrap the call in
  // ASSERT_NO_FATAL_FAILURE because they go on to index the requests and must stop if some are
  // missing.
  ASSERT_EQ(requests.size(), starts.size()) << seen;
  // Only the beginning is compared, so an expectation ending in "?" leaves the query open.
  for (size_t i = 0; i < starts.size(); ++i)
    EXPECT_EQ(requests[i].RequestLine().rfind(starts[i], 0), 0u) << requests[i].RequestLine();
}

TEST(TrackerPost, PhpTrackerFilesANewBugWithTheArchiveAndTheCustomFields) {
  // The replies are scripted in the order of the requests, one for each, and a redirect takes up a
  // reply of its own. The login leads to the project choice, the search page has no link to an
  // existing bug, and so the dialogue goes on to the form for a new one.
  THTTPFake server({
      RedirectTo("login_select_proj_page.php"),
      Page(R"~(<select name="project_id"><option value="3">Keywords</option></select>)~"),
      RedirectTo("my_view_page.php"),
      Page(R"~(<select name="project_id"><option value="3" selected>Keywords</option></select>)~"),
      RedirectTo("view_all_bug_page.php"),
      Page(R"~(<input type="submit" name="reset_query_button" value="Reset">)~"),
      Page(R"~(<input type="hidden" name="m_id" value="0"><input type="hidden" name="project_id" value="3">
              <select name="category"><option value="1">General</option><option value="2">Crashes</option></select>
              <select name="severity"><option value="50" selected>minor</option></select>
              <input type="hidden" name="bug_report_token" value="tok9">
              <input name="file" type="file">)~"),
      Page(R"~(<a href="view.php?id=7">7</a>)~"),
  });
  // Must live until the post is done, since its destructor deletes the file.
  const TArchive archive;
  TBugPost post = SamplePost(server.Port());
  post.AttachedFile = archive.Path();
  THTTPResponse response;
  EXPECT_EQ(PostBugReport(TTrackerKind::PhpTracker, QuietConnections(), post, response), TSendResult::srOK);
  const auto& requests = server.Requests();
  // The f=3 of the search is no proof that the project was found: the next test sends it too,
  // though none of its pages gives a project number. The chosen project shows in the body of the
  // third request, where 3 is the option labelled Keywords.
  ASSERT_NO_FATAL_FAILURE(ExpectRequests(requests, {"POST /bt/login.php", "GET /bt/login_select_proj_page.php", "POST /bt/set_project.php",
                            "GET /bt/my_view_page.php", "POST /bt/view_all_set.php?f=3",
                            "GET /bt/view_all_bug_page.php", "GET /bt/bug_report_advanced_page.php",
                            "POST /bt/bug_report.php"}));
  EXPECT_TRUE(Has(requests[0], "username=reporter")) << requests[0].Body;
  EXPECT_TRUE(Has(requests[2], "project_id=3")) << requests[2].Body;
  // The search text is "EAccessViolation (1A2B)" with the space and the brackets percent-encoded.
  EXPECT_TRUE(Has(requests[4], "EAccessViolation%20%281A2B%29")) << requests[4].Body;
  const THTTPRequestSeen& insert = requests[7];
  // This form carries a file and goes out in parts, so the texts appear unencoded and the field
  // names in quotes. "tok9" is the hidden token of the form page, which has to come back with the
  // report.
  for (const char* part : {"[v1.0 - 1]: EAccessViolation (1A2B)", "tok9", "Linux 6.1", "6.1.0-13", "Opened a list.",
                           "name=\"a\"", "name=\"b\"", "name=\"file\"", "zip bytes"})
    EXPECT_TRUE(Has(insert, part)) << part;
  EXPECT_FALSE(Has(insert, "CL_OSType")) << "a data line went out under its own name";
}

TEST(TrackerPost, PhpTrackerRaisesTheCounterOfTheBugFiledBefore) {
  // The summary already counts 4 occurrences, and the dialogue must read that number back out of
  // the page to write the next one.
  const std::string updatePage =
      R"~(<select name="severity"><option value="50" selected>minor</option></select>
         <input type="text" name="summary" value="[v1.0 - 4]: EAccessViolation (1A2B)">
         <select name="status"><option value="50" selected>assigned</option></select>
         <input type="hidden" name="bug_update_token" value="u1">)~";
  // This login goes straight to the main page, so there is no project to choose. The search page
  // links to bug 7, which sends the dialogue to the update page instead of the form for a new bug.
  THTTPFake server({
      RedirectTo("my_view_page.php"), Page(R"~(<a href="bug_report_page.php">Report</a>)~"),
      RedirectTo("view_all_bug_page.php"),
      Page(R"~(<input name="source_query_id"><a href="bug_update_page.php?bug_id=7">edit</a>)~"),
      Page(updatePage), Page(R"~(<a href="view.php?id=7">7</a>)~"),
  });
  THTTPResponse response;
  EXPECT_EQ(PostBugReport(TTrackerKind::PhpTracker, QuietConnections(), SamplePost(server.Port()), response),
            TSendResult::srOK);
  const auto& requests = server.Requests();
  ASSERT_NO_FATAL_FAILURE(ExpectRequests(requests, {"POST /bt/login.php", "GET /bt/my_view_page.php", "POST /bt/view_all_set.php?f=3",
                            "GET /bt/view_all_bug_page.php", "GET /bt/bug_update_page.php?bug%5Fid=7",
                            "POST /bt/bug_update.php"}));
  // The encoded form of "[v1.0 - 5]": the 4 from the page plus one.
  EXPECT_TRUE(Has(requests[5], "%5Bv1%2E0%20%2D%205%5D")) << requests[5].Body;
  EXPECT_TRUE(Has(requests[5], "bug_update_token=u1")) << requests[5].Body;
}

TEST(TrackerPost, PhpTrackerLeavesAClosedBugAlone) {
  // The pages run as in the test before up to the update page, where the selected status is now
  // 90, closed, instead of 50, assigned.
  THTTPFake server({
      RedirectTo("my_view_page.php"), Page(R"~(<a href="bug_report_page.php">Report</a>)~"),
      RedirectTo("view_all_bug_page.php"),
      Page(R"~(<input name="source_query_id"><a href="bug_update_page.php?bug_id=7">edit</a>)~"),
      Page(R"~(<select name="severity"></select><input name="summary" value="[v1.0 - 1]: E (1A2B)">
              <select name="status"><option value="90" selected>closed</option></select>)~"),
  });
  THTTPResponse response;
  EXPECT_EQ(PostBugReport(TTrackerKind::PhpTracker, QuietConnections(), SamplePost(server.Port()), response),
            TSendResult::srBugClosed);
  // The fifth request fetched the update page. A sixth would be the update itself, which a closed
  // bug must not get.
  EXPECT_EQ(server.Requests().size(), 5u);
}

TEST(TrackerPost, CgiTrackerFilesANewBugAssignedToTheLoginAndAttachesTheArchive) {
  // Here a page with a logout link stands for a login that worked, and no redirects are involved.
  // The search finds no bug, so the form is fetched and posted, and the archive follows in a
  // request of its own.
  THTTPFake server({
      Page(R"~(<a href="index.cgi?logout=1">Log out</a>)~"),
      Page(R"~(<a href="query.cgi?format=advanced">Edit search</a>)~"),
      Page(R"~(<form action="post_bug.cgi"><input type="hidden" name="product" value="Keywords">
              <select name="version"><option value="0.9" selected>0.9</option><option value="1.0">1.0</option></select>
              <select name="component"><option value="Crashes" selected>Crashes</option></select>
              <select name="op_sys"><option value="Linux" selected>Linux</option></select>)~"),
      Page(R"~(<a href="show_bug.cgi?id=12">Bug 12</a><input type="hidden" name="id" value="12">)~"),
      Page(R"~(<a href="attachment.cgi?id=5">attachment.cgi</a>)~"),
  });
  const TArchive archive;
  TBugPost post = SamplePost(server.Port());
  post.AttachedFile = archive.Path();
  THTTPResponse response;
  EXPECT_EQ(PostBugReport(TTrackerKind::CgiTracker, QuietConnections(), post, response), TSendResult::srOK);
  const auto& requests = server.Requests();
  ASSERT_NO_FATAL_FAILURE(ExpectRequests(requests, {"POST /bt/enter_bug.cgi", "GET /bt/buglist.cgi?", "GET /bt/enter_bug.cgi?",
                            "POST /bt/post_bug.cgi", "POST /bt/attachment.cgi"}));
  // Only the ID in brackets is searched for, " (1A2B)" when decoded, without the bug type that the
  // PhpTracker search puts before it.
  EXPECT_TRUE(Has(requests[1], "content=%20%281A2B%29")) << requests[1].RequestLine();
  const THTTPRequestSeen& insert = requests[3];
  // The form preselects version 0.9, yet 1.0 is sent because the report's version is among the
  // options. The user who logged in becomes the assignee.
  for (const char* part : {"assigned_to=reporter", "version=1%2E0", "op_sys=Linux", "a=1", "b=2",
                           "Opened%20a%20list%2E"})
    EXPECT_TRUE(Has(insert, part)) << part << "\n" << insert.Body;
  // The 12 is the number of the bug just created, taken from the reply to the post, so the archive
  // can only be sent after it.
  EXPECT_TRUE(Has(requests[4], "name=\"bugid\";\r\n\r\n12")) << requests[4].Body;
  EXPECT_TRUE(Has(requests[4], "name=\"data\"")) << requests[4].Body;
}

TEST(TrackerPost, AspTrackerLogsInWithoutTrialIDAndReportsAClosedBug) {
  // Login, search and the page of the bug found are all there is: the dialogue stops at the third
  // page without posting anything.
  THTTPFake server({
      Page(R"~(<a href="default.asp?pre=preLogOff">Log off</a>)~"),
      Page(R"~(<a href="default.asp?searchFor=x">x</a><a href="default.asp?pgx=EV&amp;ixBug=42">42</a>)~"),
      Page(R"~(<input type="submit" name="OK" value="OK"><input name="sTitle" value="[v1.0 - 2]: E (1A2B)">
              <a href="default.asp?pg=pgEditReleaseNotes">notes</a>)~"),
  });
  THTTPResponse response;
  EXPECT_EQ(PostBugReport(TTrackerKind::AspTracker, QuietConnections(), SamplePost(server.Port()), response),
            TSendResult::srBugClosed);
  const auto& requests = server.Requests();
  ASSERT_NO_FATAL_FAILURE(ExpectRequests(requests, {"POST /bt/default.asp", "GET /bt/default.asp?", "GET /bt/default.asp?"}));
  EXPECT_TRUE(Has(requests[0], "sPerson=reporter")) << requests[0].Body;
  // The text is looked for in the head as well, so no header of the login request may contain
  // "ID=" either.
  EXPECT_FALSE(Has(requests[0], "ID=")) << requests[0].Body;
  // The number comes from the link on the search page, whose parameters are separated by an
  // HTML-escaped "&amp;" that has to be read as a plain "&".
  EXPECT_TRUE(Has(requests[2], "ixBug=42")) << requests[2].RequestLine();
}

TEST(TrackerPost, AnUnexpectedLoginPageIsAnInvalidLoginWithTheResponseInTheLastError) {
  // The page arrives normally but has no logout link, so the dialogue must give up after this one
  // request.
  THTTPFake server({Page("<p>Maintenance</p>")});
  THTTPResponse response;
  const TSendResult result =
      PostBugReport(TTrackerKind::CgiTracker, QuietConnections(), SamplePost(server.Port()), response);
  EXPECT_EQ(result, TSendResult::srInvalidLogin);
  server.Requests();
  TCrashModuleOptions options("");
  // Turns the result into the library's last error, which the two checks below read back.
  ReportTrackerSendError(result, response, options);
  EXPECT_EQ(LastLibraryErrorCode(), TCrashLogErrorCode::eeWebTrakerError);
  // The page's own status and text do not show up here: the response still has code 0 and an empty
  // message when the login is refused.
  EXPECT_EQ(LastLibraryErrorMessage(), "Invalid login request.\r\n\r\nError Code: 0\r\nError Message: \"\"");
}

}  // namespace
}  // namespace qm::crashreport
