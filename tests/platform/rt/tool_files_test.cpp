// Tools and their files: which tool saves each list type, each tool's own
// extension, and extensions cleaned for a file dialog.
#include "platform/rt/tool_files.h"

#include <gtest/gtest.h>

#include "platform/rt/tables.h"

namespace qm::platform {
namespace {

// Runs small inputs through the extension and tool lookups and compares the answers with fixed
// values or with the list tables, so the two sets of tables must change together.
TEST(CorrectedDefaultExt, DotBlanksAndPaddingGo) {
  struct TCase {
    std::string_view given;
    std::string corrected;
  };
  // The explicit lengths keep the NULs in the view, where a plain literal would stop at the first.
  // The result ends at a NUL: .qkw with two NULs gives qkw, and a leading NUL gives nothing.
  const TCase cases[] = {
      {".qkw", "qkw"}, {"qkw", "qkw"}, {std::string_view(".qkw\0\0", 6), "qkw"}, {" .txt ", "txt"},
      {"", ""},        {".", ""},      {std::string_view("\0qkw", 4), ""},
  };
  for (const TCase& c : cases) EXPECT_EQ(CorrectedDefaultExt(c.given), c.corrected) << c.given;
}

TEST(ToolTypeFromListType, EveryListSavedOnItsOwnBelongsToATool) {
  for (int type = 0; type < kListTypeSlots; ++type) {
    const auto t = static_cast<list_type>(type);
    // Checked in both directions: a signature without a tool fails, and so does a tool without a
    // signature.
    EXPECT_EQ(ToolTypeFromListType(t).has_value(), !list_signature32(t).empty()) << type;
  }
  EXPECT_EQ(ToolTypeFromListType(list_type::KeyWordsDatabase), tool_type::KeyWordsTool);
  EXPECT_EQ(ToolTypeFromListType(list_type::Concordance), tool_type::ConcordanceTool);
  EXPECT_EQ(ToolTypeFromListType(list_type::WordListIndex), tool_type::WordListTool);
}

TEST(DefaultExtFromToolType, TheMainListsExtension) {
  EXPECT_EQ(DefaultExtFromToolType(tool_type::WordListTool), DefaultExtFromListType(list_type::WordList));
  EXPECT_EQ(DefaultExtFromToolType(tool_type::KeyWordsTool), DefaultExtFromListType(list_type::KeyWords));
  EXPECT_EQ(DefaultExtFromToolType(static_cast<tool_type>(11)), ".txt");
  EXPECT_EQ(DefaultExtFromToolType(tool_type::Controller), ".dat");
}

}  // namespace
}  // namespace qm::platform
