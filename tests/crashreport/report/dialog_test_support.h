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

#include "crashreport/capture/events_notify.h"
#include "crashreport/capture/options_module.h"
#include "crashreport/report/dialog_state.h"

namespace qm::crashreport::testing {

// A folder of the test's own in the temporary folder, with the user's
// settings folder (XDG_CONFIG_HOME) and runtime folder (XDG_RUNTIME_DIR) in
// it while the owner lives; then both are put back and the folder is
// removed with all it holds.
class TPrivateUserFolders {
public:
  TPrivateUserFolders() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qm_crdialogs_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no private folder: " + pattern);
    fPath = pattern;
    for (TKept& kept : fKept) {
      if (const char* before = getenv(kept.variable)) kept.before = before;
      const std::string folder = fPath + "/" + kept.folder;
      std::filesystem::create_directory(folder);
      setenv(kept.variable, folder.c_str(), 1);
    }
  }
  ~TPrivateUserFolders() {
    for (const TKept& kept : fKept) {
      if (kept.before) setenv(kept.variable, kept.before->c_str(), 1);
      else unsetenv(kept.variable);
    }
    std::error_code ignored;
    std::filesystem::remove_all(fPath, ignored);
  }
  TPrivateUserFolders(const TPrivateUserFolders&) = delete;
  TPrivateUserFolders& operator=(const TPrivateUserFolders&) = delete;

  const std::string& Path() const { return fPath; }
  std::string RuntimeFolder() const { return fPath + "/runtime"; }

private:
  struct TKept {
    const char* variable;
    const char* folder;
    std::optional<std::string> before;
  };
  std::string fPath;
  TKept fKept[2] = {{"XDG_CONFIG_HOME", "config", {}}, {"XDG_RUNTIME_DIR", "runtime", {}}};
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
