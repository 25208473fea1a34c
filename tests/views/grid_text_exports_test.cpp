// A list grid saved as separated text, XML and rich text, read back as
// bytes, with python3's xml module and with unrtf; a stopped export and a
// format changed in the dialog.
#include "views/grid_text_exports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "grid_export_fixture.h"
#include "platform/rt/globals.h"
#include "platform/rt/utf.h"
#include "tests/platform/services/recording_responder.h"

namespace qm::views {
namespace {

using platform::testing::TScriptedAnswers;

// The UTF-16LE text without its byte-order mark, as UTF-8.
std::string TextOfUtf16File(const std::string& bytes) {
  std::u16string text;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
    text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
  return platform::Utf16ToUtf8(text);
}

class GridTextExportTest : public testing::GridExportTest {};

TEST_F(GridTextExportTest, TextCellsEndInTheSeparatorAfterTheHeaderLines) {
  struct TCase {
    std::u16string separator;
    std::string expected;
  };
  const TCase cases[] = {
      {u"", "Keys of two texts\r\nN\tWord\tFreq.\t\r\n1\t<alpha>\t30\t\r\n2\tbeta\t20\t\r\n3\tgamma\t10\t\r\n"},
      {u";", "Keys of two texts\r\nN;Word;Freq.;\r\n1;<alpha>;30;\r\n2;beta;20;\r\n3;gamma;10;\r\n"},
  };
  Bind({u"Keys of two texts"});
  settings.columns = {0, 1, 2};
  // The status bar follows the rows up to all of them; done, the progress
  // leaves it.
  std::vector<std::u16string> progress;
  grid.On_StatusbarMessage = [&progress](TQMGvStringGrid&, int32_t, int32_t, const std::u16string& info, int32_t kind) {
    if (kind == kStatusProgress) progress.push_back(info);
  };
  for (const TCase& c : cases) {
    settings.separator = c.separator;
    const TScriptedAnswers answers(platform::mrNo);
    const std::string path = PathOf("list.txt");
    progress.clear();
    EXPECT_EQ(SaveToTXT(grid, settings, path), TExportOutcome::Saved);
    ASSERT_GE(progress.size(), 2u);
    EXPECT_EQ(progress[progress.size() - 2], u"100%");
    EXPECT_EQ(progress.back(), u"");
    const std::string bytes = FileText(path);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(TextOfUtf16File(bytes), c.expected);
    ASSERT_EQ(answers.Requests().size(), 1u);
    EXPECT_NE(answers.Requests()[0].text.find(u"Saved OK"), std::u16string::npos);
    EXPECT_EQ(grid.OutputMode(), TQMoutput::Screen);
  }
}

constexpr const char* kXmlRows = R"(import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
print(root.tag)
for row in root:
    print(row.tag + ':' + '|'.join(child.tag + '=' + (child.text or '') for child in row))
)";

TEST_F(GridTextExportTest, XmlFieldsAreTheChosenHeadingsInTheirOrder) {
  const std::string missing = testing::PythonModuleMissing("xml.etree.ElementTree");
  if (!missing.empty()) GTEST_SKIP() << missing;
  Bind();
  settings.columns = {2, 1};
  settings.rows = {1, 3};
  const TScriptedAnswers answers(platform::mrNo);
  const std::string path = PathOf("list.xml");
  EXPECT_EQ(SaveToXML(grid, settings, path), TExportOutcome::Saved);
  EXPECT_EQ(testing::RunPython(kXmlRows, {path}), "Quillmark_list_data\nrow:Word=<alpha>|Freq.=30\nrow:Word=gamma|Freq.=10\n");
}

// unrtf's plain text of a file: it ends each TAB's stretch with a line
// break, so a row reads as its cells, one a line, and an empty line.
std::string UnrtfCells(const std::string& path) {
  const std::string text = testing::CommandOutput("unrtf --text --nopict '" + path + "' 2>/dev/null");
  const std::size_t body = text.find("-----------------\n");
  if (body == std::string::npos) return text;
  std::string cells;
  std::size_t from = body + 18;
  for (std::size_t to; (to = text.find('\n', from)) != std::string::npos; from = to + 1) {
    std::string line = text.substr(from, to - from);
    line.erase(line.find_last_not_of(' ') + 1);
    cells += line + "|";
  }
  return cells;
}

TEST_F(GridTextExportTest, RichTextEndsEveryCellInATabAndEveryRowInAParagraph) {
  if (testing::CommandOutput("command -v unrtf").empty()) GTEST_SKIP() << "unrtf is not installed";
  Bind();
  settings.columns = {0, 1, 2, 4};
  settings.rows = {0, 1, 2};
  const TScriptedAnswers answers(platform::mrNo);
  const std::string path = PathOf("list.rtf");
  EXPECT_EQ(SaveToRTF(grid, settings, path), TExportOutcome::Saved);
  EXPECT_FALSE(std::filesystem::exists(PathOf("list.txt"))) << "no side file next to the rich text";
  EXPECT_FALSE(grid.DoingRTF);
  EXPECT_EQ(UnrtfCells(path), "N|Word|Freq.|Plot||1|<alpha>|30|(plot data)||2|beta|20|(plot data)||");
  // The TAB goes with the suffix, or with the text when there is no suffix;
  // prefix and suffix are silver on white, the row number on silver.
  const std::string rtf = FileText(path);
  EXPECT_NE(rtf.find("\\red192\\green192\\blue192;"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("{\\f0\\fs20\\cf2\\highlight3 >\\tab }"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("{\\f0\\fs20\\cf1\\highlight3 beta\\tab 20\\tab"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("{\\f0\\fs20\\cf1\\highlight2 2\\tab }"), std::string::npos) << rtf;
}

TEST_F(GridTextExportTest, AStoppedExportKeepsTheOldFileAndSaysItStopped) {
  Bind();
  const std::string path = PathOf("list.txt");
  std::ofstream(path) << "the old list";
  int32_t rows_seen = 0;
  platform::SetYieldHook([&] {
    if (++rows_seen == 3) platform::panic_mode = 2;
  });
  const TScriptedAnswers answers(platform::mrOk);
  EXPECT_EQ(SaveToTXT(grid, settings, path), TExportOutcome::Stopped);
  EXPECT_EQ(FileText(path), "the old list");
  ASSERT_EQ(answers.Requests().size(), 1u);
  EXPECT_EQ(answers.Requests()[0].text, u"Stopped when processing " + platform::Utf8ToUtf16(path));
  EXPECT_EQ(grid.OutputMode(), TQMoutput::Screen);
}

TEST_F(GridTextExportTest, AFormatChangedInTheDialogSavesNothing) {
  Bind();
  settings.save_format = save_as_format_type::XML;
  settings.filename = PathOf("list.txt");
  const TScriptedAnswers answers(platform::mrNo);
  EXPECT_FALSE(ExportGridAs(grid, settings, save_as_format_type::PlainText, {}));
  EXPECT_FALSE(std::filesystem::exists(settings.filename));
  EXPECT_TRUE(answers.Requests().empty());
}

}  // namespace
}  // namespace qm::views
