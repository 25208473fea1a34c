// The suite runs with a temporary folder (TMPDIR) and a user's settings
// folder (XDG_CONFIG_HOME) of its own, and each test must leave both as it
// found them, empty: a test that leaves a file or folder there fails,
// naming what it left, which is then removed so that the next test is
// judged on its own. The run's private folder, which the report library
// keeps until the run ends, must be empty between tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "dialog_test_support.h"
#include "platform/rt/files.h"

namespace qm::crashreport {
namespace {

namespace fs = std::filesystem;

class TLeftFilesCheck final : public ::testing::EmptyTestEventListener {
public:
  explicit TLeftFilesCheck(std::vector<fs::path> folders) : fFolders(std::move(folders)) {}

  void OnTestEnd(const ::testing::TestInfo& test) override {
    std::vector<fs::path> folders = fFolders;
    folders.push_back(platform::PrivateTempFolder());
    std::string left;
    std::error_code error;
    for (const fs::path& folder : folders)
      for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (std::find(folders.begin(), folders.end(), entry.path()) != folders.end()) continue;
        left += " " + entry.path().string();
        fs::remove_all(entry.path(), error);
      }
    if (!left.empty()) ADD_FAILURE() << test.test_suite_name() << "." << test.name() << " left:" << left;
  }

private:
  std::vector<fs::path> fFolders;
};

class TSuiteFolders final : public ::testing::Environment {
public:
  void SetUp() override {
    fFolders = std::make_unique<testing::TFolderWithVariables>(
        "qm_crashreport_suite_", std::vector<testing::TFolderWithVariables::TVariableFolder>{
                                     {"TMPDIR", "temporary"}, {"XDG_CONFIG_HOME", "settings"}});
    const fs::path folder = fFolders->Path();
    ASSERT_EQ(fs::path(platform::PrivateTempFolder()).parent_path(), folder / "temporary")
        << "made before the suite began";
    ::testing::UnitTest::GetInstance()->listeners().Append(
        new TLeftFilesCheck({folder / "temporary", folder / "settings"}));
  }
  void TearDown() override { fFolders.reset(); }

private:
  std::unique_ptr<testing::TFolderWithVariables> fFolders;
};

[[maybe_unused]] ::testing::Environment* const kSuiteFolders = ::testing::AddGlobalTestEnvironment(new TSuiteFolders);

}  // namespace
}  // namespace qm::crashreport
