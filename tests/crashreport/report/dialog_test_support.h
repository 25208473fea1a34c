// A fixture for the dialog models: a private folder for the settings file,
// options of a module that is not this program, and the shared dialog state,
// report texts and exception record reset around each test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "crashreport/capture/events_notify.h"
#include "crashreport/capture/options_module.h"
#include "crashreport/report/dialog_state.h"

namespace qm::crashreport::testing {

class TDialogFixture : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/qm_crdialogs_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    fFolder = pattern;
    setenv("XDG_CONFIG_HOME", (fFolder + "/config").c_str(), 1);
    std::filesystem::create_directory(fFolder + "/config");
    fSettingsFile = fFolder + "/CrashLog.ini";
    ResetShared();
  }
  void TearDown() override {
    ResetShared();
    std::error_code ignored;
    std::filesystem::remove_all(fFolder, ignored);
  }

  static void ResetShared() {
    ExceptionDialogState() = TExceptionDialogState{};
    CurrentReportTexts() = TReportTexts{};
    ResetLibraryEvents();
  }

  void SetSendModes(TEmailSendMode email, TWebSendMode web) {
    fOptions.SetEMailSendMode(email);
    fOptions.SetWebSendMode(web);
  }

  std::string fFolder;
  std::string fSettingsFile;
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
