// The fixed tables: signatures must tell every tool and list type apart and
// fit the header's short string; every list type has usable names.
#include "platform/rt/tables.h"

#include <set>

#include <gtest/gtest.h>

namespace qm::platform {
namespace {

// Checks the lookup tables for list types and tools by walking slot numbers cast to the
// enumerations, so a new slot is tested as soon as the slot count grows. Sets collect the
// signatures, names and extensions seen so far, and a failed insert betrays a duplicate. An empty
// list signature takes a type out of the checks on signatures and saved extensions, but not out of
// those on names.
std::vector<list_type> AllListTypes() {
  std::vector<list_type> all;
  for (int i = 0; i < kListTypeSlots; ++i) all.push_back(static_cast<list_type>(i));
  return all;
}

TEST(Tables, ListSignaturesAreDistinctShortAndMapBack) {
  std::set<std::string> seen;
  for (list_type t : AllListTypes()) {
    const std::string signature = list_signature32(t);
    if (signature.empty()) continue;
    EXPECT_LE(signature.size(), 39u) << signature;
    EXPECT_TRUE(seen.insert(signature).second) << "duplicate " << signature;
    // Asserted rather than expected, because the next line dereferences the optional.
    ASSERT_TRUE(DiskFileType(signature).has_value()) << signature;
    EXPECT_EQ(*DiskFileType(signature), t);
  }
  // The loop above skips empty signatures and would pass if there were none at all, so these types
  // are required to have one.
  for (list_type t : {list_type::WordList, list_type::KeyWords, list_type::KeyWordsDatabase,
                      list_type::KeyWordsPlot, list_type::KeyWordLinks, list_type::Statistics})
    EXPECT_FALSE(list_signature32(t).empty()) << ListTypeIndex(t);
}

TEST(Tables, UnknownSignaturesMatchNothing) {
  EXPECT_FALSE(DiskFileType("").has_value());
  EXPECT_FALSE(DiskFileType("Quillmark word lis").has_value());
  // The match is exact: one trailing blank is enough to lose it.
  EXPECT_FALSE(DiskFileType(list_signature32(list_type::WordList) + " ").has_value());
}

TEST(Tables, ToolSignaturesAreDistinctAndNonZero) {
  std::set<int32_t> seen;
  for (int i = 0; i < kToolSlots; ++i) {
    const int32_t signature = CurrentSignature(static_cast<tool_type>(i));
    EXPECT_NE(signature, 0);
    EXPECT_TRUE(seen.insert(signature).second) << "tool " << i;
    EXPECT_FALSE(Tool_Name(static_cast<tool_type>(i)).empty());
  }
  // kToolSlots is one past the last slot and yields 0, so a real tool with signature 0 could not
  // be told from no tool.
  EXPECT_EQ(CurrentSignature(static_cast<tool_type>(kToolSlots)), 0);
}

TEST(Tables, EveryListTypeHasAnExtensionAndAName) {
  std::set<std::u16string> names;
  for (list_type t : AllListTypes()) {
    const std::string ext = DefaultExtFromListType(t);
    // A dot and at least one character. This is an assertion because substr(1) below throws on an
    // empty string.
    ASSERT_GE(ext.size(), 2u);
    EXPECT_EQ(ext[0], '.');
    EXPECT_EQ(DotlessDefaultExtFromListType(t), ext.substr(1));
    // Names become file names of customised column sets: distinct, no '/'.
    const std::u16string name = list_type_as_string(t);
    EXPECT_EQ(name.find(u'/'), std::u16string::npos);
    EXPECT_TRUE(names.insert(name).second);
  }
}

TEST(Tables, SavedListTypesHaveDistinctExtensions) {
  std::set<std::string> seen;
  for (list_type t : AllListTypes()) {
    // Types without a signature may share an extension, so only the others enter the set.
    if (!list_signature32(t).empty()) {
      EXPECT_TRUE(seen.insert(DefaultExtFromListType(t)).second);
    }
  }
}

TEST(Tables, SetColumnsAndWordListLikeness) {
  EXPECT_EQ(PredefinedSetColumnNumber(list_type::KeyWords), 10);
  EXPECT_EQ(PredefinedSetColumnNumber(list_type::KeyWordsDatabase), 7);
  EXPECT_EQ(PredefinedSetColumnNumber(list_type::Associates), 5);
  EXPECT_EQ(PredefinedSetColumnNumber(list_type::KeyWordsPlot), -1);
  // The bare number 42 gets the same -1 as KeyWordsPlot, so the result has to be tested before it
  // is used as a column.
  EXPECT_EQ(PredefinedSetColumnNumber(static_cast<list_type>(42)), -1);
  EXPECT_TRUE(IsLikeWordList(list_type::WordList));
  // An index shows its words in the columns of a word list.
  EXPECT_TRUE(IsLikeWordList(list_type::WordListIndex));
  EXPECT_FALSE(IsLikeWordList(list_type::KeyWords));
  EXPECT_GT(ProgressThresholdForListType(list_type::KeyWords), 0);
}

}  // namespace
}  // namespace qm::platform
