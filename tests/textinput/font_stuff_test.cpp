// The start-up record of the system's default language and its shut-down
// line in the log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/rt/log.h"
#include "tests/platform/rt/temp_folder.h"
#include "textinput/font_stuff.h"

namespace qm::textinput {
namespace {

// Sets an environment variable for the life of a test.
class TEnvironmentScope {
public:
  TEnvironmentScope(const char* name, const char* value) : fName(name) {
    if (const char* old = std::getenv(name)) fOld = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~TEnvironmentScope() {
    if (fOld) ::setenv(fName, fOld->c_str(), 1);
    else ::unsetenv(fName);
  }

private:
  const char* fName;
  std::optional<std::string> fOld;
};

class FontStuffTest : public platform::testing::TTempFolderTest {
protected:
  void TearDown() override {
    platform::keeping_log = false;
    platform::SetLogFilename("");
    TTempFolderTest::TearDown();
  }
  std::string LogText() const {
    std::ifstream in(PathOf("run.log"));
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(FontStuffTest, NotesTheSystemsDefaultLanguageNotTheUsersOverride) {
  struct Case {
    const char* lang;
    const char* lc_all;
    uint32_t lcid;
  };
  const Case cases[] = {
      {"de_DE.UTF-8", nullptr, 1031},
      {"pt_BR.UTF-8", "fr_FR.UTF-8", 1046},  // the user's LC_ALL is not the system's
      {"xx_YY", nullptr, 1033},              // no language we know
      {nullptr, nullptr, 1033},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang ? c.lang : "no LANG");
    TEnvironmentScope lang("LANG", c.lang);
    TEnvironmentScope lc_all("LC_ALL", c.lc_all);
    const TFontStuff record;
    EXPECT_EQ(record.SystemDefaultLCID(), c.lcid);
  }
}

TEST_F(FontStuffTest, ItsEndIsLoggedOnlyWhileLogging) {
  platform::SetLogFilename(PathOf("run.log"));
  { const TFontStuff quiet; }
  platform::keeping_log = true;
  { const TFontStuff logged; }
  EXPECT_EQ(LogText(), "quit font_stuff, \n");
}

}  // namespace
}  // namespace qm::textinput
