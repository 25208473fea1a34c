// URL splitting and joining, URL encoding and request targets.
#include "crashreport/report/http_url.h"

#include <gtest/gtest.h>

namespace qm::crashreport {
namespace {

TEST(SplitURLTest, PartsOfURLs) {
  struct Case {
    const char* url;
    const char *protocol, *user, *password, *host, *path;
    uint16_t port;
  } cases[] = {
      {"http://user:secret@bugs.example.org/tracker/:8080", "http", "user", "secret", "bugs.example.org",
       "tracker/", 8080},
      {"http://bugs.example.org:8080/tracker", "http", "", "", "bugs.example.org", "tracker", 8080},
      {"https://bugs.example.org", "https", "", "", "bugs.example.org", "", 0},
      {"  http://h/bt  ", "http", "", "", "h", "bt", 0},
      {"h/a/b.php:81", "", "", "", "h", "a/b.php", 81},
      {"proxy.lan:3128", "", "", "", "proxy.lan", "", 3128},
      {"me@h/x", "", "me", "", "h", "x", 0},
      {"ftp://u:p@files.example.org:21/in/", "ftp", "u", "p", "files.example.org", "in", 21},
      {"http://h/a:b/c", "http", "", "", "h", "a:b/c", 0},
      {"http://bad host/x", "http", "", "", "", "bad host/x", 0},
  };
  for (const Case& c : cases) {
    std::string protocol, user, password, host, path;
    uint16_t port = 1;
    ASSERT_TRUE(SplitURL(c.url, protocol, user, password, host, path, port)) << c.url;
    EXPECT_EQ(protocol, c.protocol) << c.url;
    EXPECT_EQ(user, c.user) << c.url;
    EXPECT_EQ(password, c.password) << c.url;
    EXPECT_EQ(host, c.host) << c.url;
    EXPECT_EQ(path, c.path) << c.url;
    EXPECT_EQ(port, c.port) << c.url;
  }
}

TEST(SplitURLTest, PortsThatAreNoPortNumbersAreRefused) {
  std::string protocol, user, password, host, path;
  uint16_t port;
  for (const char* url : {"http://h/x:65536", "http://h:123456/x", "http://h:99999/"})
    EXPECT_FALSE(SplitURL(url, protocol, user, password, host, path, port)) << url;
}

TEST(SplitURLTest, AddPortAndLoginWritesTheLibrarysForm) {
  struct Case {
    const char *url, *user, *password;
    uint16_t port;
    const char* joined;
  } cases[] = {
      {"http://h/bt", "u", "p", 8080, "http://u:p@h/bt:8080"},
      {"h/bt", "u", "", 0, "u:@h/bt"},
      {"http://h/bt", "", "", 0, "http://h/bt"},
  };
  for (const Case& c : cases) {
    std::string url = c.url;
    AddPortAndLogin(url, c.user, c.password, c.port);
    EXPECT_EQ(url, c.joined);
    std::string protocol, user, password, host, path;
    uint16_t port;
    ASSERT_TRUE(SplitURL(url, protocol, user, password, host, path, port));
    EXPECT_EQ(user, c.user);
    EXPECT_EQ(port, c.port);
  }
}

TEST(URLEncodeTest, OnlyLettersAndDigitsStay) {
  EXPECT_EQ(URLEncode("a b&c"), "a%20b%26c");
  EXPECT_EQ(URLEncode("Az09-_.~"), "Az09%2D%5F%2E%7E");
  EXPECT_EQ(URLEncode("\xC3\xA9"), "%C3%A9");
  EXPECT_EQ(URLEncode(""), "");
}

TEST(RequestTargetTest, TargetsSplitIntoFolderPageAndQuery) {
  struct Case {
    const char *target, *scheme, *host;
    uint16_t port;
    const char *folder, *page, *query;
  } cases[] = {
      {"bt/login.php", "", "", 0, "bt/", "login.php", ""},
      {"view.php?id=3", "", "", 0, "", "view.php", "?id=3"},
      {"/a/b/?u=x/y", "", "", 0, "/a/b/", "", "?u=x/y"},
      {"http://other.example:81/c/d.php?q", "http", "other.example", 81, "/c/", "d.php", "?q"},
      {"https://user:pw@other.example", "https", "other.example", 0, "/", "", ""},
  };
  for (const Case& c : cases) {
    TRequestTarget parts = SplitRequestTarget(c.target);
    EXPECT_EQ(parts.Scheme, c.scheme) << c.target;
    EXPECT_EQ(parts.Host, c.host) << c.target;
    EXPECT_EQ(parts.Port, c.port) << c.target;
    EXPECT_EQ(parts.Folder, c.folder) << c.target;
    EXPECT_EQ(parts.Page, c.page) << c.target;
    EXPECT_EQ(parts.Query, c.query) << c.target;
  }
}

}  // namespace
}  // namespace qm::crashreport
