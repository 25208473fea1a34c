// The central handler's decision rules and the exception identifier.
#include "crashreport/capture/central_rules.h"

#include <gtest/gtest.h>

#include "crashreport/capture/debuginfo_row.h"

namespace qm::crashreport {
namespace {

// Calls the handler's decision functions directly with plain values, so no crash, dialog or mail
// is involved. The first tests settle whether a report goes out, whether the main window comes
// back, where output appears, and which threads are shown or paused. The last one builds small
// call stacks by hand and compares the identifiers computed from them. Options are passed in as
// arguments, so a result can be read off the values in the test body.
TEST(CentralRules, ReportIsSentOnlyWhenNewAndWanted) {
  struct TCase {
    const char* name;
    TEmailSendMode email;
    TWebSendMode web;
    TExceptionDialogType dialog;
    bool duplicate, sendErrorReport, expected;
  };
  // The second and third rows of interest are "user declined" and "no dialog asks": both send by
  // HTTP with sendErrorReport false and differ only in the dialog. With edtMSClassic the refusal
  // counts and nothing is sent; with edtNone nobody was asked, so the report goes out. The
  // "duplicate" row repeats the e-mail settings that send, which leaves the duplicate flag as the
  // cause of its refusal.
  const TCase cases[] = {
      {"no send mode", TEmailSendMode::esmNoSend, TWebSendMode::wsmNoSend, TExceptionDialogType::edtNone, false, true,
       false},
      {"e-mail, user agreed", TEmailSendMode::esmSMTPClient, TWebSendMode::wsmNoSend,
       TExceptionDialogType::edtMSClassic, false, true, true},
      {"web, user declined", TEmailSendMode::esmNoSend, TWebSendMode::wsmHTTP, TExceptionDialogType::edtMSClassic,
       false, false, false},
      {"no dialog asks", TEmailSendMode::esmNoSend, TWebSendMode::wsmHTTP, TExceptionDialogType::edtNone, false, false,
       true},
      {"duplicate", TEmailSendMode::esmSMTPClient, TWebSendMode::wsmNoSend, TExceptionDialogType::edtNone, true, true,
       false},
  };
  for (const TCase& c : cases) {
    // Built anew for each row, so a send mode set by one case cannot leak into the next.
    TCrashModuleOptions options("rules");
    options.SetEMailSendMode(c.email);
    options.SetWebSendMode(c.web);
    options.SetExceptionDialogType(c.dialog);
    EXPECT_EQ(ReportShouldBeSent(options, c.duplicate, c.sendErrorReport), c.expected) << c.name;
  }
}

TEST(CentralRules, MainWindowIsRestoredOnlyForLocalReportsThatShowSomething) {
  TCrashModuleOptions options("rules");
  options.SetExceptionDialogType(TExceptionDialogType::edtNone);
  // Without a dialog the first flag does not bring the window back, while the second flag does on
  // the next line.
  EXPECT_FALSE(ShouldRestoreMainWindow(options, TRaiserType::rtLocal, true, false));
  EXPECT_TRUE(ShouldRestoreMainWindow(options, TRaiserType::rtLocal, false, true));
  options.SetExceptionDialogType(TExceptionDialogType::edtMessageBox);
  // An unknown raiser is treated like a local one here, but a web raiser gets false even with both
  // flags set.
  EXPECT_TRUE(ShouldRestoreMainWindow(options, TRaiserType::rtUnknown, true, false));
  EXPECT_FALSE(ShouldRestoreMainWindow(options, TRaiserType::rtUnknown, false, false));
  EXPECT_FALSE(ShouldRestoreMainWindow(options, TRaiserType::rtWeb, true, true));
}

TEST(CentralRules, OutputChannelFollowsRaiserAndProgramKind) {
  struct TCase {
    TRaiserType raiser;
    bool webServer, console;
    TOutputChannel expected;
  };
  // The raiser decides first and the kind of program only fills in for an unknown one. A web
  // raiser gives a page although webServer is false, and a local raiser inside a web server still
  // gets a dialog. For rtUnknown with both flags set, the web server wins over the console.
  const TCase cases[] = {
      {TRaiserType::rtWeb, false, false, TOutputChannel::ocWebPage},
      {TRaiserType::rtUnknown, true, true, TOutputChannel::ocWebPage},
      {TRaiserType::rtLocal, true, false, TOutputChannel::ocDialog},
      {TRaiserType::rtLocal, false, true, TOutputChannel::ocConsole},
      {TRaiserType::rtUnknown, false, false, TOutputChannel::ocDialog},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(OutputChannel(c.raiser, c.webServer, c.console), c.expected) << int(c.raiser) << c.webServer;
}

TEST(CentralRules, ThreadsShownAndPausedByTheirKind) {
  // kCaller matches none of the three threads, so the rule about the calling thread stays out of
  // play until framework.ID is passed as the caller.
  constexpr uint32_t kMain = 100, kCaller = 300;
  // Only the address matters: a set Thread pointer is what tells the framework thread from the
  // plain one.
  static const int wrapper = 0;
  TCrashThreadInfo main, framework, plain;
  main.ID = kMain;
  framework.ID = 200;
  framework.Thread = &wrapper;
  plain.ID = 201;

  const TCallStackOptions showFramework{TCallStackOption::csoShowRuntimeThreads};
  // The main thread has no Thread pointer either; it counts as a runtime thread because its ID
  // equals kMain.
  EXPECT_TRUE(ShowThreadStack(main, kCaller, kMain, false, showFramework));
  EXPECT_TRUE(ShowThreadStack(framework, kCaller, kMain, false, showFramework));
  EXPECT_FALSE(ShowThreadStack(plain, kCaller, kMain, false, showFramework));
  // The same thread and options as two lines above, but now it is the caller itself, and its stack
  // is left out.
  EXPECT_FALSE(ShowThreadStack(framework, framework.ID, kMain, false, showFramework));
  EXPECT_FALSE(ShowThreadStack(framework, kCaller, kMain, true, showFramework));
  EXPECT_TRUE(ShowThreadStack(plain, kCaller, kMain, false, {TCallStackOption::csoShowWindowsThreads}));

  const TBehaviourOptions keepMain{TBehaviourOption::boPauseRuntimeThreads, TBehaviourOption::boDoNotPauseMainThread};
  // boDoNotPauseMainThread overrides boPauseRuntimeThreads for the main thread alone; without it,
  // the same thread is paused further down.
  EXPECT_FALSE(PauseThread(main, kMain, keepMain));
  EXPECT_TRUE(PauseThread(framework, kMain, keepMain));
  EXPECT_FALSE(PauseThread(plain, kMain, keepMain));
  EXPECT_TRUE(PauseThread(main, kMain, {TBehaviourOption::boPauseRuntimeThreads}));
  EXPECT_TRUE(PauseThread(plain, kMain, {TBehaviourOption::boPauseWindowsThreads}));
}

TEST(CentralRules, FilterDialogTypes) {
  const TExceptionDialogType configured = TExceptionDialogType::edtCrashLog;
  EXPECT_EQ(DialogTypeOfFilter(TFilterDialogType::fdtNone, configured), TExceptionDialogType::edtNone);
  EXPECT_EQ(DialogTypeOfFilter(TFilterDialogType::fdtUnchanged, configured), configured);
  EXPECT_EQ(DialogTypeOfFilter(TFilterDialogType::fdtMessageBox, configured), TExceptionDialogType::edtMessageBox);
  EXPECT_EQ(DialogTypeOfFilter(TFilterDialogType::fdtMSClassic, configured), TExceptionDialogType::edtMSClassic);
  // The configured type is edtNone here because with edtCrashLog a filter that merely passed the
  // configured type through would give the same result.
  EXPECT_EQ(DialogTypeOfFilter(TFilterDialogType::fdtCrashLog, TExceptionDialogType::edtNone),
            TExceptionDialogType::edtCrashLog);
}

// Call stacks for the identifier: rows of (thread, detail, procedure, line,
// line offset).
struct TRow {
  uint32_t thread;
  TCrashDebugDetail detail;
  const char* procedure;
  uint32_t line, offset;
};

// Unit and class are the same in all rows, so two stacks can differ only in the values a TRow
// carries. The list takes over each row, and the caller owns the list.
std::unique_ptr<TCrashStackList> StackOf(std::initializer_list<TRow> rows) {
  auto list = std::make_unique<TCrashStackList>();
  for (const TRow& r : rows) {
    auto row = std::make_unique<TCrashDebugInfo>();
    row->ThreadID = r.thread;
    row->DebugDetail = r.detail;
    row->UnitName = "unit";
    row->ClassName = "TWindow";
    row->ProcedureName = r.procedure;
    row->Line = r.line;
    row->ProcOffsetLine = r.offset;
    list->Add(std::move(row));
  }
  return list;
}

TEST(CentralRules, IdentifierFollowsProceduresAndLineOffsetsOnly) {
  constexpr auto kSource = TCrashDebugDetail::ddSourceCode;
  const auto base = StackOf({{7, kSource, "Paint", 120, 4}, {7, kSource, "Dispatch", 300, 9}});
  const std::string id = ExceptionIdentifier("appmoduleEFault", *base);
  // Four hexadecimal digits hold 16 bits, so different stacks can share an identifier in general.
  // The inputs here are fixed, so the inequalities below give the same outcome on each run.
  ASSERT_EQ(id.size(), 4u);
  EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF"), std::string::npos) << id;

  struct TCase {
    const char* name;
    std::unique_ptr<TCrashStackList> stack;
    bool same;
  };
  TCase cases[] = {
      {"same rows", StackOf({{7, kSource, "Paint", 120, 4}, {7, kSource, "Dispatch", 300, 9}}), true},
      {"lines added above the procedure",
       StackOf({{7, kSource, "Paint", 135, 4}, {7, kSource, "Dispatch", 320, 9}}), true},
      {"other threads' rows", StackOf({{7, kSource, "Paint", 120, 4}, {7, kSource, "Dispatch", 300, 9},
                                       {8, kSource, "Idle", 5, 1}}),
       true},
      {"rows without source lines", StackOf({{7, kSource, "Paint", 120, 4}, {7, TCrashDebugDetail::ddModule, "", 0, 0},
                                             {7, kSource, "Dispatch", 300, 9}}),
       true},
      {"raise moved within its procedure", StackOf({{7, kSource, "Paint", 121, 5}, {7, kSource, "Dispatch", 300, 9}}),
       false},
      {"other procedure", StackOf({{7, kSource, "Resize", 120, 4}, {7, kSource, "Dispatch", 300, 9}}), false},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(ExceptionIdentifier("appmoduleEFault", *c.stack) == id, c.same) << c.name;
  // The text in the first argument enters the identifier too, so equal stacks with different texts
  // stay apart.
  EXPECT_NE(ExceptionIdentifier("appmoduleEOther", *base), id);
}

}  // namespace
}  // namespace qm::crashreport
