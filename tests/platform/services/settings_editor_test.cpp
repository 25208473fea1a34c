// Settings pages without a controller: the page's settings file is named in
// the transcript (no screen) or opened in the editor (a screen), after it
// is written when it did not exist yet. No editor is really started.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/services/controller_link.h"
#include "platform/services/settings_editor.h"
#include "platform/services/transcript.h"
#include "platform/toolhub/toolhub.h"
#include "tests/platform/services/recorded_launches.h"

namespace qm::platform {
namespace {

namespace fs = std::filesystem;

class SettingsEditorTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "settings-editor-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    fFolder = pattern;
    SetSettingsFolder(fFolder);
    fPreviousSink = SetTranscriptSink([this](const std::string& line) { fTranscript.push_back(line); });
    SetScreen(false);
  }
  void TearDown() override {
    SetTranscriptSink(std::move(fPreviousSink));
    UseSettingsInMemory();
    ::unsetenv("QM_PLATFORM");
    fs::remove_all(fFolder);
  }
  static void SetScreen(bool screen) { ::setenv("QM_PLATFORM", screen ? "screen" : "headless", 1); }
  std::string KeywordsFile() const { return (fs::path(fFolder) / "keywords_settings.txt").string(); }

  std::string fFolder;
  std::vector<std::string> fTranscript;
  TTranscriptSink fPreviousSink;
};

TEST_F(SettingsEditorTest, WithoutAScreenTheTranscriptNamesTheFile) {
  testing::TRecordedLaunches launches;
  EXPECT_FALSE(PostRequestToController(66));
  ASSERT_EQ(fTranscript.size(), 1u);
  EXPECT_NE(fTranscript[0].find(KeywordsFile() + " would be opened in the editor"), std::string::npos)
      << fTranscript[0];
  EXPECT_TRUE(launches.Requests().empty());
  // The file holds the settings in use, ready to be edited.
  EXPECT_TRUE(fs::exists(KeywordsFile()));
}

TEST_F(SettingsEditorTest, WithAScreenTheEditorOpensTheFile) {
  ::setenv("DISPLAY", ":99", 1);
  ::setenv("VISUAL", "my-editor --wait", 1);
  SetScreen(true);
  testing::TRecordedLaunches launches;
  EXPECT_TRUE(EditSettingsOfRequest(1230));
  ::unsetenv("VISUAL");
  ::unsetenv("DISPLAY");
  ASSERT_EQ(launches.Requests().size(), 1u);
  const std::vector<std::string> expected{"my-editor", "--wait", (fs::path(fFolder) / "text_settings.txt").string()};
  EXPECT_EQ(launches.Requests()[0].arguments, expected);
}

TEST_F(SettingsEditorTest, ARequestThatShowsNoSettingsOpensNothing) {
  EXPECT_EQ(SettingsFileOfRequest(6100), "");
  EXPECT_FALSE(PostRequestToController(6100));
  EXPECT_TRUE(fTranscript.empty());
}

}  // namespace
}  // namespace qm::platform
