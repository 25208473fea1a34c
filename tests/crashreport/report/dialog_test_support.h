// A fixture for the dialog models: a private folder for the settings file
// and the user's folders, options of a module that is not this program, and
// the shared dialog state, report texts and exception record reset around
// each test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "crashreport/capture/events_notify.h"
#include "crashreport/capture/options_module.h"
#include "crashreport/report/dialog_state.h"

namespace qm::crashreport::testing {

// A new folder in the temporary folder, with environment variables pointed
// at folders made in it while the owner lives; then the variables are put
// back and the folder is removed with all it holds.
class TFolderWithVariables {
public:
  struct TVariableFolder {
    const char* variable;
    const char* folder;  // inside the new folder
  };
  TFolderWithVariables(const std::string& prefix, std::vector<TVariableFolder> folders) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no private folder: " + pattern);
    fPath = pattern;
    for (const TVariableFolder& folder : folders) {
      const char* before = getenv(folder.variable);
      fBefore.push_back({folder.variable, before ? std::optional<std::string>(before) : std::nullopt});
      std::filesystem::create_directory(fPath + "/" + folder.folder);
      setenv(folder.variable, (fPath + "/" + folder.folder).c_str(), 1);
    }
  }
  ~TFolderWithVariables() {
    for (const auto& [variable, before] : fBefore) {
      if (before) setenv(variable.c_str(), before->c_str(), 1);
      else unsetenv(variable.c_str());
    }
    std::error_code ignored;
    std::filesystem::remove_all(fPath, ignored);
  }
  TFolderWithVariables(const TFolderWithVariables&) = delete;
  TFolderWithVariables& operator=(const TFolderWithVariables&) = delete;

  const std::string& Path() const { return fPath; }

private:
  std::string fPath;
  std::vector<std::pair<std::string, std::optional<std::string>>> fBefore;
};

// A folder of the test's own holding the user's settings folder
// (XDG_CONFIG_HOME) and runtime folder (XDG_RUNTIME_DIR).
class TPrivateUserFolders : public TFolderWithVariables {
public:
  TPrivateUserFolders()
      : TFolderWithVariables("qm_crdialogs_", {{"XDG_CONFIG_HOME", "config"}, {"XDG_RUNTIME_DIR", "runtime"}}) {}
  std::string RuntimeFolder() const { return Path() + "/runtime"; }
};

// The folders outlive whatever a derived fixture holds, since a base's
// members go last: a form kept as a member writes its column widths to the
// settings file as it goes.
class TDialogFixture : public ::testing::Test {
protected:
  void SetUp() override { ResetShared(); }
  void TearDown() override { ResetShared(); }

  static void ResetShared() {
    ExceptionDialogState() = TExceptionDialogState{};
    CurrentReportTexts() = TReportTexts{};
    ResetLibraryEvents();
  }

  void SetSendModes(TEmailSendMode email, TWebSendMode web) {
    fOptions.SetEMailSendMode(email);
    fOptions.SetWebSendMode(web);
  }

  std::string RuntimeFolder() const { return fUserFolders.RuntimeFolder(); }

  const TPrivateUserFolders fUserFolders;
  const std::string fFolder = fUserFolders.Path();
  const std::string fSettingsFile = fFolder + "/CrashLog.ini";
  TCrashModuleOptions fOptions{"dialog_test_module.so"};
};

// What a dialog that ended left in the shared state.
inline void ExpectOutcome(bool sent, bool terminate, bool cancelled, TExceptionDialogType next) {
  const TExceptionDialogState& state = ExceptionDialogState();
  EXPECT_EQ(state.SendErrorReport, sent);
  EXPECT_EQ(state.TerminateApplication, terminate);
  EXPECT_EQ(state.UserCancelled, cancelled);
  EXPECT_EQ(state.DialogTypeToShow, next);
}

}  // namespace qm::crashreport::testing
