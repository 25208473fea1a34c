// Module options: defaults, setter rules, copying, publishing, texts and the
// places of output files.
#include <gtest/gtest.h>
#include <unistd.h>

#include "crashreport/capture/options_ex.h"
#include "crashreport/capture/utils_text.h"
#include "crashreport/capture/utils_variables.h"
#include "tests/crashreport/capture/options_test_support.h"
#include "tests/crashreport/capture/utils_test_folder.h"

namespace qm::crashreport {
namespace {

using testing::OwnModuleName;
using testing::TCountingOptions;

TEST(OptionsModule, DefaultsOfAFreshObject) {
  const TCrashModuleOptions options("");
  EXPECT_TRUE(options.Active());
  EXPECT_TRUE(options.ActivateHandle());
  EXPECT_FALSE(options.ActivateLog());
  EXPECT_FALSE(options.FreezeActivate());
  EXPECT_EQ(options.FreezeTimeout(), 60);
  EXPECT_EQ(options.TextsCollection(), "English");
  EXPECT_EQ(options.CompiledFileOptions().Bits(), 1u);
  EXPECT_EQ(options.ShowOptions().Bits(), 0xFFFFFFFFFFFFu);
  EXPECT_EQ(options.LogOptions().Bits(), 0x30u);
  EXPECT_TRUE(options.SaveLogFile());
  EXPECT_EQ(options.ErrorsNumberToSave(), 32);
  EXPECT_EQ(options.CallStackOptions().Bits(), 0x0Fu);
  EXPECT_EQ(options.BehaviourOptions().Bits(), 0x58u);
  EXPECT_EQ(options.LeaksOptions().Bits(), 0x1Eu);
  EXPECT_EQ(options.ExceptionDialogType(), TExceptionDialogType::edtMSClassic);
  EXPECT_EQ(options.ExceptionDialogOptions().Bits(), 399u);
  EXPECT_EQ(options.ForegroundTab(), TForegroundType::ftGeneral);
  EXPECT_EQ(options.TerminateBtnOperation(), TTerminateBtnOperation::tbRestart);
  EXPECT_EQ(options.ForcedTerminateBtnOperation(), TTerminateBtnOperation::tbNone);
  EXPECT_EQ(options.ErrorsNumberToShowTerminateBtn(), 3);
  EXPECT_EQ(options.AutoCrashOperation(), TTerminateBtnOperation::tbRestart);
  EXPECT_EQ(options.AutoCrashNumber(), 10);
  EXPECT_EQ(options.AutoCrashMinutes(), 1);
  EXPECT_EQ(options.CommonSendOptions().Bits(), 81u);
  EXPECT_EQ(options.EMailSendMode(), TEmailSendMode::esmNoSend);
  EXPECT_EQ(options.WebSendMode(), TWebSendMode::wsmNoSend);
  EXPECT_FALSE(options.SMTPFrom().empty());
  EXPECT_EQ(options.SMTPPort(), 25);
  EXPECT_EQ(options.ProxyPort(), 8080);
  EXPECT_EQ(options.WebPort(), 0);
  EXPECT_TRUE(options.OutputPath().empty());
  EXPECT_EQ(options.ExceptionsFilters().Count(), 0);
  EXPECT_EQ(options.ModuleHandle(), 0u);
}

TEST(OptionsModule, DefaultPageTemplate) {
  const std::vector<std::string> lines = SplitLines(DefaultHTMLLayout());
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[0], "<html>");
  EXPECT_EQ(lines[3], "  <body TopMargin=10 LeftMargin=10>");
  EXPECT_EQ(lines[8], "            <%HTML_TAG%>");
  EXPECT_EQ(lines[14], "</html>");
  EXPECT_EQ(DefaultHTMLLayout().find("\r\n\r\n"), std::string::npos);
  EXPECT_NE(DefaultHTMLLayout().substr(DefaultHTMLLayout().size() - 7), "\r\n");
}

TEST(OptionsModule, CustomizedTextsAndTheirVariables) {
  TCrashModuleOptions options("");
  EXPECT_EQ(options.GetCustomizedTexts(TMessageType::mtInformationMsgCaption), "Information.");
  EXPECT_EQ(options.GetCustomizedTexts(TMessageType::mtDialog_ErrorMsgCaption),
            "An error has occurred during program execution.\r\n"
            "Please read the following information for further details.");
  EXPECT_EQ(options.GetCustomizedTexts(TMessageType::mtSendDialog_Resolving), "Resolving DNS...");
  EXPECT_EQ(options.GetCustomizedTexts(TMessageType::mtInvalidEmailMsg), "Invalid email.");
  EXPECT_EQ(MessageTypeName(TMessageType::mtException_AntiFreeze), "mtException_AntiFreeze");
  EXPECT_EQ(MessageTypeIndex(TMessageType::mtInvalidEmailMsg), kMessageTypeCount - 1);
  SetLibraryVariable("_ExceptMsg", "disk full");
  options.SetCustomizedTexts(TMessageType::mtErrorMsgCaption, "Error: %_ExceptMsg%");
  EXPECT_EQ(options.GetExpandedCustomizedText(TMessageType::mtErrorMsgCaption), "Error: disk full");
  EXPECT_EQ(options.GetCustomizedTexts(TMessageType::mtErrorMsgCaption), "Error: %_ExceptMsg%");
  SetLibraryVariable("_ExceptMsg", "");
}

TEST(OptionsModule, ErrorsNumberToSaveNeverZero) {
  const std::pair<int32_t, int32_t> cases[] = {{0, 1}, {-1, -1}, {5, 5}};
  TCrashModuleOptions options("");
  for (const auto& [given, stored] : cases) {
    options.SetErrorsNumberToSave(given);
    EXPECT_EQ(options.ErrorsNumberToSave(), stored);
  }
}

struct TTerminateCase {
  TTerminateBtnOperation forcedBefore, set, plainAfter, forcedAfter;
};

TEST(OptionsModule, ForcedTerminateOperationFollowsThePlainOne) {
  using enum TTerminateBtnOperation;
  const TTerminateCase cases[] = {
      {tbNone, tbTerminate, tbTerminate, tbNone},
      {tbTerminate, tbRestart, tbRestart, tbRestart},
      {tbRestart, tbNone, tbNone, tbNone},
  };
  for (const TTerminateCase& c : cases) {
    TCrashModuleOptions options("");
    if (c.forcedBefore != tbNone) options.SetForcedTerminateBtnOperation(c.forcedBefore);
    options.SetTerminateBtnOperation(c.set);
    EXPECT_EQ(options.TerminateBtnOperation(), c.plainAfter);
    EXPECT_EQ(options.ForcedTerminateBtnOperation(), c.forcedAfter);
  }
  TCrashModuleOptions options("");
  options.SetForcedTerminateBtnOperation(tbTerminate);
  EXPECT_EQ(options.TerminateBtnOperation(), tbTerminate);
}

TEST(OptionsModule, AssignCopiesAllButTheModuleAndActive) {
  TCrashModuleOptions source("");
  source.SetActive(false);
  source.SetOutputPath("/logs");
  source.SetSMTPPassword("secret");
  source.SetForcedTerminateBtnOperation(TTerminateBtnOperation::tbTerminate);
  source.SetPreBuildEvent("make");
  source.SetCustomizedTexts(TMessageType::mtDialog_Caption, "Oops");
  source.ExceptionsFilters().Add({true, "EAccessViolation", "", TFilterExceptionType::fetAll,
                                  TFilterDialogType::fdtNone, TFilterHandlerType::fhtRTL,
                                  TFilterActionType::fatTerminate});
  TCrashModuleOptions target(OwnModuleName());
  target.Assign(&source);
  EXPECT_TRUE(target.Active());
  EXPECT_EQ(target.ModuleName(), OwnModuleName());
  EXPECT_NE(target.ModuleHandle(), 0u);
  EXPECT_EQ(target.OutputPath(), "/logs");
  EXPECT_EQ(target.SMTPPassword(), "secret");
  EXPECT_EQ(target.ForcedTerminateBtnOperation(), TTerminateBtnOperation::tbTerminate);
  EXPECT_EQ(target.PreBuildEvent(), "make");
  EXPECT_EQ(target.GetCustomizedTexts(TMessageType::mtDialog_Caption), "Oops");
  ASSERT_EQ(target.ExceptionsFilters().Count(), 1);
  target.ExceptionsFilters().GetItem(0)->ExceptionMessage = "changed";
  EXPECT_EQ(source.ExceptionsFilters().GetItem(0)->ExceptionMessage, "");
}

TEST(OptionsModule, AssignFromNothingIsRefused) {
  TCrashModuleOptions options("");
  options.SetOutputPath("/kept");
  try {
    options.Assign(nullptr);
    FAIL() << "no exception";
  } catch (const EConvertError& error) {
    EXPECT_STREQ(error.what(), "Impossible to assign nil as TCrashModuleOptions.");
  }
  EXPECT_EQ(options.OutputPath(), "/kept");
}

TEST(OptionsModule, SetToDefaultsKeepsTheModuleAndTheForcedOperation) {
  TCrashModuleOptions options(OwnModuleName());
  options.SetActive(false);
  options.SetOutputPath("/x");
  options.SetForcedTerminateBtnOperation(TTerminateBtnOperation::tbTerminate);
  options.ExceptionsFilters().Add({});
  options.SetToDefaultOptions();
  EXPECT_TRUE(options.Active());
  EXPECT_TRUE(options.OutputPath().empty());
  EXPECT_EQ(options.ExceptionsFilters().Count(), 0);
  EXPECT_EQ(options.ForcedTerminateBtnOperation(), TTerminateBtnOperation::tbTerminate);
  EXPECT_EQ(options.ModuleName(), OwnModuleName());
}

TEST(OptionsPublishing, OnlyTheLibrarysOwnModulePublishes) {
  TCountingOptions own(OwnModuleName());
  own.SetOutputPath("/a");
  EXPECT_EQ(own.fPublished, 1);
  own.ExceptionsFilters().Add({});
  EXPECT_EQ(own.fPublished, 2);

  TCountingOptions other("libnot-loaded.so");
  other.SetOutputPath("/a");
  other.SetToDefaultOptions();
  EXPECT_EQ(other.fPublished, 0);
}

TEST(OptionsPublishing, BulkChangesPublishOnce) {
  TCountingOptions own(OwnModuleName());
  own.SetToDefaultOptions();
  EXPECT_EQ(own.fPublished, 1);
  own.Assign(&own);
  EXPECT_EQ(own.fPublished, 1);
  TCrashModuleOptions source("");
  source.ExceptionsFilters().Add({});
  source.ExceptionsFilters().Add({});
  own.Assign(&source);
  EXPECT_EQ(own.fPublished, 2);
}

class OptionsWatchdog : public ::testing::Test {
protected:
  void SetUp() override {
    SetModuleOptionsServices({[this](const TCrashModuleOptions& o) { return &o == fCalling; },
                              [this] { fEvents += "start "; }, [this] { fEvents += "stop "; }});
  }
  void TearDown() override { SetModuleOptionsServices({}); }

  const TCrashModuleOptions* fCalling = nullptr;
  std::string fEvents;
};

TEST_F(OptionsWatchdog, FollowsTheFlagsOfTheCallingModuleOnly) {
  TCrashModuleOptionsEx calling("");
  TCrashModuleOptionsEx other("");
  fCalling = &calling;
  other.SetFreezeActivate(true);
  other.SetActive(false);
  EXPECT_EQ(fEvents, "");
  EXPECT_FALSE(other.Active());

  calling.SetFreezeActivate(true);
  calling.SetFreezeActivate(true);  // unchanged: nothing at all
  calling.SetActive(false);
  calling.SetActive(true);
  EXPECT_EQ(fEvents, "start stop start ");
}

TEST_F(OptionsWatchdog, AssignStartsTheWatchdogThroughTheVirtualSetter) {
  TCrashModuleOptionsEx calling("");
  fCalling = &calling;
  TCrashModuleOptions source("");
  source.SetFreezeActivate(true);
  calling.Assign(&source);
  EXPECT_TRUE(calling.FreezeActivate());
  EXPECT_EQ(fEvents, "start ");
}

using OptionsOutput = testing::TTestFolder;

TEST_F(OptionsOutput, OutputFilePlaces) {
  TCrashModuleOptions options("");
  options.SetOutputPath(fFolder);
  EXPECT_EQ(options.OutputFile("/elsewhere/report.txt"), Path("report.txt"));
  options.SetOutputPath(Path("new/sub/"));
  EXPECT_EQ(options.OutputFile("report.txt"), Path("new/sub/report.txt"));
  EXPECT_TRUE(FolderExists(Path("new/sub")));
  options.SetOutputPath(Path("logs/app.CLF"));
  EXPECT_EQ(options.OutputFile("anything.txt"), Path("logs/app.CLF"));
  options.SetOutputPath("");
  EXPECT_EQ(options.OutputFile(Path("given/r.txt")), Path("given/r.txt"));
}

TEST_F(OptionsOutput, ABareNameGoesBesideTheExecutableNeverToTheRoot) {
  TCrashModuleOptions options("");
  const std::string placed = options.OutputFile("bare-name-report.txt");
  EXPECT_NE(placed, "/bare-name-report.txt");
  EXPECT_EQ(ExtractFileName(placed), "bare-name-report.txt");
  EXPECT_TRUE(placed.starts_with(ExtractFilePath(ApplicationFileName())) ||
              placed.starts_with(UserFolder()));
}

TEST_F(OptionsOutput, UnwritablePlacesMoveToThePerUserFolder) {
  WriteFile(Path("plain-file"), "x");
  TCrashModuleOptions options("");
  options.SetOutputPath(Path("plain-file/sub"));
  EXPECT_EQ(options.OutputFile("r.txt"),
            UserFolder() + "/" + ExtractFileBaseName(ApplicationFileName()) + "/r.txt");
}

TEST_F(OptionsOutput, LogFileNames) {
  TCrashModuleOptions options("Demo.vshost.exe");
  options.SetOutputPath(fFolder);
  EXPECT_EQ(options.OutputLogFile(""), Path("Demo.clf"));
  EXPECT_EQ(options.OutputLogFile("Other.exe"), Path("Other.clf"));
  options.SetLogOptions(options.LogOptions() | TLogOption::loAddComputerNameInLogFileName);
  char host[256] = {};
  ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
  EXPECT_EQ(options.OutputLogFile(""), Path("Demo_" + ComputerNameForFileName(host) + ".clf"));
}

TEST(OptionsOutputNames, ComputerNamesSafeForFileNames) {
  EXPECT_EQ(ComputerNameForFileName("PC1"), "PC1");
  EXPECT_EQ(ComputerNameForFileName("a\"*/:<>?\\|b"), "a_________b");
  EXPECT_EQ(ComputerNameForFileName("a-very-long-host-name.example"), "a-very-long-hos");
}

}  // namespace
}  // namespace qm::crashreport
