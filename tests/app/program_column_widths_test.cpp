// The key-word list's columns fitted to their data through the real
// program without a screen: a long text gives keyness values of six
// digits, which the list shows whole as soon as it is made, not only once
// another page has been shown.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "tests/app/program_script_support.h"

namespace qm::app::testing {
namespace {

// Column number: its width, from the snapshot's line placing the grid.
using TColumnWidths = std::map<int32_t, int32_t>;

std::optional<TColumnWidths> ColumnWidthsInSnapshot(const std::string& transcript, const std::string& picture,
                                                    const std::string& grid) {
  std::istringstream lines(transcript);
  bool after = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("snapshot of ") != std::string::npos) after = line.find(picture) != std::string::npos;
    const std::size_t at = line.find("grid " + grid + " at ");
    if (!after || at == std::string::npos) continue;
    std::istringstream in(line.substr(line.find(": columns", at) + 9));
    TColumnWidths widths;
    for (std::string lane; in >> lane && lane != "rows";) {
      int32_t column = 0, start = 0, width = 0;
      char colon = 0, plus = 0;
      std::istringstream(lane) >> column >> colon >> start >> plus >> width;
      widths[column] = width;
    }
    return widths;
  }
  return std::nullopt;
}

class ProgramColumnWidthsTest : public ProgramScriptTest {};

TEST_F(ProgramColumnWidthsTest, TheKeyWordsColumnsFitTheirDataWhenTheListFirstShows) {
  // A third of the text one word the reference hardly has: its keyness
  // runs to six digits and a decimal.
  const keywords::testing::TWordListFixture study{
      {{u"ALPHA", 30000}, {u"THE", 6000}, {u"OF", 5000}, {u"LOW", 600}}, 90000, {u"/texts/long.txt"}};
  keywords::testing::SavedWordList(study, PathOf("long.lst"));
  ASSERT_EQ(RunProgram(MakeKeyWordsOf("long.lst") + R"(snapshot REzuzOdeZadaz first.png
page notes
wait-idle
page KWs
wait-idle
snapshot REzuzOdeZadaz again.png
quit
)",
                       "_QMDoYouWantToSaveXY no\n"),
            0)
      << ProgramSaid();
  const std::string transcript = ReadFile(PathOf("transcript.txt"));
  const std::optional<TColumnWidths> first = ColumnWidthsInSnapshot(transcript, "first.png", "GvStringGridKWs");
  const std::optional<TColumnWidths> again = ColumnWidthsInSnapshot(transcript, "again.png", "GvStringGridKWs");
  ASSERT_TRUE(first.has_value() && again.has_value()) << transcript;
  // Showing another page and coming back measures nothing new: the
  // columns were fitted from the start.
  EXPECT_EQ(*first, *again) << transcript;
}

}  // namespace
}  // namespace qm::app::testing
