// The road the program itself takes: it starts the library, sets its output
// folder on its live options and assigns its three handlers; a report's
// handler then sees those options and the registered modules in the record.
#include <gtest/gtest.h>

#include <filesystem>

#include "crashreport/capture/events_notify.h"
#include "crashreport/capture/intercept_state.h"
#include "crashreport/capture/intercept_thread_state.h"
#include "crashreport/capture/lists_runtime.h"
#include "crashreport/capture/manager_exception_manager.h"
#include "crashreport/capture/manager_options.h"
#include "crashreport/capture/options_ex.h"
#include "crashreport/capture/options_shared.h"
#include "intercept_test_library.h"

namespace qm::crashreport {
namespace {

class ProgramRoad : public testing::StartedLibrary {
protected:
  // A central handler reduced to what the program's handlers rely on: the
  // record filled in, ExceptionNotify and an action event fired in the
  // raising thread.
  void InstallReportingHandler() {
    SetCentralExceptionHandler([](const TCentralHandlerCall& call) {
      TCrashExceptionRecord& record = CurrentExceptionRecord();
      record.ExceptionObject = call.Obj;
      record.ExceptionAddress = call.Addr;
      record.ExceptionThreadID = call.Params.ThreadID;
      record.ModulesList = RegisteredModules.get();
      record.CurrentModuleOptions = &CurrentCrashLogOptions();
      SetActiveExceptionRecord(&record);
      EventArguments().HandledFlag = true;
      RunInRaisingThread(CallExceptionNotify);
      bool execute = true;
      if (EventArguments().HandledFlag)
        RunInRaisingThread([&] { CallExceptionActionNotify(record, TCrashLogAction::atSavingLogFile, execute); });
      return false;
    });
  }
};

TEST_F(ProgramRoad, HandlersSeeTheOptionsAndModulesTheProgramSet) {
  CurrentCrashLogOptions().SetOutputPath("/srv/program/");
  std::string pathSeen, firstModule, optionsModule;
  uint32_t notifiedIn = 0;
  int actions = 0;
  ExceptionNotify = [&](const TCrashExceptionRecord& record, bool& handled) {
    notifiedIn = CurrentThreadID();
    pathSeen = record.CurrentModuleOptions->OutputPath();
    record.CurrentModuleOptions->SetOutputPath("/home/user/");
    handled = true;
  };
  ExceptionActionNotify = [&](const TCrashExceptionRecord& record, TCrashLogAction action, bool&) {
    ++actions;
    EXPECT_EQ(action, TCrashLogAction::atSavingLogFile);
    ASSERT_GT(record.ModulesList->Count(), 0);
    firstModule = record.ModulesList->GetItem(0)->Name;
    optionsModule = record.CurrentModuleOptions->ModuleName();
  };
  ExceptionErrorNotify = [](const TCrashExceptionRecord&, TCrashLogAction, bool& retry) { retry = false; };
  InstallReportingHandler();

  const testing::ETestError error("from the event loop");
  EXPECT_FALSE(ExceptionManager(&error, 0x10, TRaiserType::rtLocal, 0));
  EXPECT_EQ(pathSeen, "/srv/program/");
  EXPECT_EQ(CurrentCrashLogOptions().OutputPath(), "/home/user/");
  EXPECT_EQ(notifiedIn, CurrentThreadID());
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(std::filesystem::path(firstModule).filename(), "test_crashcapture");
  EXPECT_FALSE(optionsModule.empty());
}

TEST_F(ProgramRoad, AHandlerThatCancelsTheReportStopsTheActions) {
  int actions = 0;
  ExceptionNotify = [](const TCrashExceptionRecord&, bool& handled) { handled = false; };
  ExceptionActionNotify = [&](const TCrashExceptionRecord&, TCrashLogAction, bool&) { ++actions; };
  InstallReportingHandler();
  const testing::ETestError error("cancelled");
  ExceptionManager(&error, 0x10, TRaiserType::rtLocal, 0);
  EXPECT_EQ(actions, 0);
}

TEST_F(ProgramRoad, OptionsPublishedByAnotherModulesHandlerReachTheReport) {
  TCrashExceptionRecord record;
  record.CurrentModuleOptions = &CurrentCrashLogOptions();
  SetActiveExceptionRecord(&record);
  RunInRaisingThread([] {
    // What another module's copy does when its handler changed the options.
    TCrashModuleOptions published(CurrentCrashLogOptions().ModuleName());
    published.Assign(&CurrentCrashLogOptions());
    published.SetOutputPath("/published/");
    PublishSharedOptions(published);
  });
  SetActiveExceptionRecord(nullptr);
  EXPECT_EQ(CurrentCrashLogOptions().OutputPath(), "/published/");
}

}  // namespace
}  // namespace qm::crashreport
