// The tools' program files: names on the command line, files beside this
// program.
#include <gtest/gtest.h>

#include "platform/rt/tool_programs.h"

namespace qm::platform {
namespace {

// Compares the short program names pair by pair and checks that a full name is this program's
// folder followed by the short one. A tool without a program, such as number 3, gives an empty
// string for both.
TEST(ToolPrograms, EachToolWithAProgramHasItsOwnShortName) {
  EXPECT_EQ(GetShortToolFilename(tool_type::KeyWordsTool), "keywords");
  EXPECT_EQ(GetShortToolFilename(static_cast<tool_type>(3)), "");
  EXPECT_EQ(GetShortToolFilename(static_cast<tool_type>(kLastToolNumber)), "");
  EXPECT_EQ(GetShortToolFilename(static_cast<tool_type>(200)), "");
  for (int a = 0; a <= kLastToolNumber; ++a)
    for (int b = a + 1; b <= kLastToolNumber; ++b) {
      const std::string name = GetShortToolFilename(static_cast<tool_type>(a));
      // Tools without a program share the empty name, so they are left out of the comparison.
      if (!name.empty()) {
        EXPECT_NE(name, GetShortToolFilename(static_cast<tool_type>(b)));
      }
    }
}

TEST(ToolPrograms, ProgramsLieBesideThisOne) {
  const std::string folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  // The closing slash lets a program name be appended as it is.
  EXPECT_EQ(folder.back(), '/');
  EXPECT_EQ(GetFullToolFilename(tool_type::Controller), folder + "controller");
  EXPECT_EQ(GetFullToolFilename(static_cast<tool_type>(3)), "");
}

}  // namespace
}  // namespace qm::platform
