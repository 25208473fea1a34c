// Resource strings: the table is searchable, the identifiers the callers
// name are present, and their directives take the arguments callers give.
#include "platform/rt/resources.h"

#include <gtest/gtest.h>

#include "platform/rt/resource_table.h"

namespace qm::platform {
namespace {

// Checks the table of resource strings and the two ways to get text from it. A plain lookup
// returns the stored text, or the identifier in brackets when there is none, while formatting also
// fills in the caller's arguments. The table has to stay sorted by identifier, so a new entry
// belongs at its place in the order and not at the end.
TEST(Resources, TableIsSortedWithoutDuplicates) {
  const auto table = ResourceTable();
  ASSERT_FALSE(table.empty());
  // A strict comparison of neighbours rules out a wrong order and a repeated identifier at once.
  for (std::size_t i = 1; i < table.size(); ++i)
    EXPECT_LT(table[i - 1].id, table[i].id) << table[i].id;
  for (const TResourceEntry& entry : table) EXPECT_FALSE(entry.text.empty()) << entry.id;
}

TEST(Resources, IdentifiersCallersUseArePresent) {
  for (const char* id : {"_QMFailedToReadX", "_QMFailedToSaveX", "_QMCouldnTFindFileS", "_QMCanNtComputeKeyW",
                         "_QMError", "_QMWarning", "_QMHalting", "_QMSaving", "_QMDone", "_QMClickToSort",
                         "_QMCentre", "_QML", "_QMR", "_QMIsFaulty", "_QMNonNumerical", "_QMTookNMs",
                         "_QMTookNSeconds", "_QMTookX", "QMWarning", "QMTags", "QMCouldnTFindFileS"})
    EXPECT_TRUE(HasResource(id)) << id;
}

TEST(Resources, UnknownIdentifierShowsItself) {
  EXPECT_FALSE(HasResource("_QMNoSuchText"));
  EXPECT_EQ(ResourceText("_QMNoSuchText"), u"[_QMNoSuchText]");
}

struct TResourceCase {
  const char* id;
  // This only refers to an array of arguments, which lives as long as the cases it was initialised
  // with; a copy of a case must not outlive them.
  std::initializer_list<TFormatArg> args;
  std::u16string expected;
};

TEST(Resources, FormatsWithTheCallersArguments) {
  const TResourceCase cases[] = {
      {"_QMFailedToReadX", {std::u16string(u"a.qwl")}, u"Failed to read a.qwl"},
      {"_QMBasedOnNmanyFiles", {1234.0}, u"based on 1,234 files"},
      {"_QMTookNMs", {int64_t{250}}, u"took 250 ms"},
      {"_QMFunctionNFound", {std::u16string(u"key words"), 12.0}, u"key words: 12 found"},
      {"_QMInvalidFileForTool", {std::u16string(u"x.txt"), std::u16string(u"Key words")},
       u"x.txt is not a file that Key words can use"},
  };
  for (const TResourceCase& c : cases) EXPECT_EQ(FormatResource(c.id, c.args), c.expected) << c.id;
}

}  // namespace
}  // namespace qm::platform
