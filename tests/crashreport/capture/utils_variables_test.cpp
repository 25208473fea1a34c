// Expansion of %variables% from the library's own variables, the
// environment, and the date, time and current-folder names.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include "crashreport/capture/utils_variables.h"

namespace qm::crashreport {
namespace {

class UtilsVariables : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("QM_TEST_FOLDER", "/srv/app", 1);
    setenv("QM_TEST_NESTED", "%QM_TEST_FOLDER%", 1);
    unsetenv("QM_TEST_UNDEFINED");
    // Environment names are case-sensitive, so both spellings are removed; otherwise a value from
    // the machine could stand in for the built-in date.
    unsetenv("date");
    unsetenv("DATE");
  }
  // Library variables outlive a test. Setting one to an empty text makes lookups pass it by, so
  // nothing carries over to the next test.
  void TearDown() override { SetLibraryVariable("_MainModuleName", ""); }
};

struct TExpansionCase {
  const char* text;
  const char* expanded;
};

TEST_F(UtilsVariables, ExpandsNamesBetweenPercentSigns) {
  // An undefined name expands to nothing, and so does the empty name in %%, which turns 50%%off
  // into 50off. A percent sign without a partner stays, as do pairs around text that cannot be a
  // name, such as one with a blank or a hyphen.
  const TExpansionCase cases[] = {
      {"%QM_TEST_FOLDER%/x", "/srv/app/x"},
      {"%QM_TEST_UNDEFINED%", ""},
      {"100%", "100%"},
      {"a%b c%", "a%b c%"},
      {"%%", ""},
      {"50%%off", "50off"},
      {"%QM_TEST_NESTED%", "%QM_TEST_FOLDER%"},  // values are not expanded again
      {"x%QM_TEST_FOLDER", "x%QM_TEST_FOLDER"},
      {"%QM-TEST%", "%QM-TEST%"},
  };
  for (const TExpansionCase& c : cases) EXPECT_EQ(ExpandVariables(c.text), c.expanded) << c.text;
}

TEST_F(UtilsVariables, LibraryVariablesComeFirstAndIgnoreCase) {
  // Both places define the name, so the first check shows the library's value winning. Once that
  // is emptied, the environment's value shows through.
  setenv("_MainModuleName", "from-environment", 1);
  SetLibraryVariable("_MainModuleName", "keywords");
  EXPECT_EQ(ExpandVariables("[%_mainmodulename%]"), "[keywords]");
  SetLibraryVariable("_MainModuleName", "");
  EXPECT_EQ(ExpandVariables("[%_MainModuleName%]"), "[from-environment]");
  unsetenv("_MainModuleName");
}

TEST_F(UtilsVariables, DateTimeAndFolderOnlyWhenNotDefined) {
  EXPECT_FALSE(ExpandVariables("%Date%").empty());
  EXPECT_FALSE(ExpandVariables("%TIME%").empty());
  char folder[4096];
  ASSERT_NE(getcwd(folder, sizeof folder), nullptr);
  EXPECT_EQ(ExpandVariables("%cd%"), folder);
  // The built-in names come last: a variable of the same name in the environment replaces the
  // current date.
  setenv("date", "defined", 1);
  EXPECT_EQ(ExpandVariables("%date%"), "defined");
}

}  // namespace
}  // namespace qm::crashreport
