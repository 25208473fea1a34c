// The real program, made to fail on purpose through its internal test
// variable, leaves a crash report whose call stack names the function that
// failed and main: a fatal signal, an exception that escapes a command
// (thrown by the program or inside the C++ runtime library), a main loop
// that stops answering, and memory used up under a lowered limit. The
// report's dialogs show wherever the fault happened; after a division
// fault the program goes on.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <regex>
#include <optional>
#include <string>
#include <vector>

#include <cairo.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/crashreport/report/http_test_server.h"
#include "tests/test_event_waits.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The longest a wait for the program goes on: the sign of a hang. Under the
// sanitizers on a busy machine it may take a minute to start, report and end.
constexpr auto kHangCeiling = 10min;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ProgramFault : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "crash-e2e-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    fFolder = pattern;
  }
  void TearDown() override {
    if (fChild > 0) {
      kill(fChild, SIGKILL);
      waitpid(fChild, nullptr, 0);
    }
    std::error_code ignored;
    fs::remove_all(fFolder, ignored);
  }

  // Starts the program with the fault asked for (and the file to open, when
  // one is named); its settings, reports and temporary files stay inside
  // the test's folder.
  void Start(const std::string& fault, const std::string& file = {}) {
    fChild = fork();
    ASSERT_GE(fChild, 0);
    if (fChild != 0) return;
    setenv("XDG_CONFIG_HOME", (fFolder / "config").c_str(), 1);
    setenv("HOME", fFolder.c_str(), 1);
    setenv("TMPDIR", fFolder.c_str(), 1);
    setenv("QM_INTERNAL_CRASH_TEST_FAULT", fault.c_str(), 1);
    for (const auto& [name, value] : fEnvironment) setenv(name.c_str(), value.c_str(), 1);
    // Under the address checker: an allocation that fails returns no
    // memory instead of ending the program, and freed memory is given back
    // at once, as the report's out-of-memory reserve expects.
    const char* checker = std::getenv("ASAN_OPTIONS");
    const std::string options = std::string(checker ? checker : "") +
                                ":allocator_may_return_null=1:quarantine_size_mb=0:detect_leaks=0";
    setenv("ASAN_OPTIONS", options.c_str(), 1);
    const std::string out = (fFolder / "output.txt").string();
    if (!freopen(out.c_str(), "w", stdout) || !freopen(out.c_str(), "a", stderr)) _exit(126);
    if (file.empty())
      execl(QM_KEYWORDS_PROGRAM, QM_KEYWORDS_PROGRAM, static_cast<char*>(nullptr));
    else
      execl(QM_KEYWORDS_PROGRAM, QM_KEYWORDS_PROGRAM, file.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }

  // The text of the first report file found, once it holds a whole report;
  // waits for it while the program runs. The report's folder may be made
  // during the run: the whole tree is watched, and watched again after
  // each change.
  std::string WaitForReport() {
    qm::test_support::TFileChanges changes;
    changes.WatchTree(fFolder, IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO);
    std::string text;
    const bool whole = qm::test_support::LookUntil(changes, std::chrono::steady_clock::now() + kHangCeiling, [&] {
      std::error_code ignored;
      for (const auto& entry : fs::recursive_directory_iterator(fFolder, ignored))
        if (entry.path().extension() == ".clf") {
          text = ReadFile(entry.path());
          if (text.find("Call Stack") != std::string::npos && text.find("Modules") != std::string::npos) return true;
        }
      return false;
    });
    return whole ? text : "no report; the program said:\n" + ReadFile(fFolder / "output.txt");
  }

  // The program's exit status (-signal when a signal ended it).
  int WaitForEnd() {
    const std::optional<int> status = qm::test_support::WaitForChildEnd(fChild, std::chrono::steady_clock::now() + kHangCeiling);
    if (!status) return -1000;
    fChild = 0;
    return WIFEXITED(*status) ? WEXITSTATUS(*status) : -WTERMSIG(*status);
  }

  // The run's private temporary folders (quillmark-*) left in the test's
  // folder.
  std::vector<std::string> LeftTemporaryFolders() const {
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(fFolder))
      if (entry.path().filename().string().starts_with("quillmark-")) left.push_back(entry.path().string());
    return left;
  }

  fs::path fFolder;
  pid_t fChild = 0;
  std::vector<std::pair<std::string, std::string>> fEnvironment;  // more for the program
};

TEST_F(ProgramFault, SettingsFileChoosesWhereReportsGo) {
  const fs::path settings = fFolder / "config" / "quillmark";
  fs::create_directories(settings);
  const fs::path reports = fFolder / "my reports";
  std::ofstream(settings / "crash-reports.txt") << "# where the reports go\nkeep = yes\nfolder = " << reports.string()
                                                << "\n";
  Start("throw-in-command");
  const std::string report = WaitForReport();
  EXPECT_NE(report.find("failed on purpose"), std::string::npos) << report;
  EXPECT_TRUE(fs::exists(reports / "keywords.clf"));
  EXPECT_EQ(WaitForEnd(), 0);
}

// The width and height of a PNG picture, read from its header.
std::pair<uint32_t, uint32_t> PictureSize(const fs::path& picture) {
  const std::string bytes = ReadFile(picture);
  if (bytes.size() < 24) return {0, 0};
  const auto at = [&](size_t i) {
    return uint32_t(uint8_t(bytes[i])) << 24 | uint32_t(uint8_t(bytes[i + 1])) << 16 |
           uint32_t(uint8_t(bytes[i + 2])) << 8 | uint32_t(uint8_t(bytes[i + 3]));
  };
  return {at(16), at(20)};
}

// The rows of the picture (from the top) in which some pixel has the colour.
std::vector<int> RowsWithColour(const fs::path& picture, uint8_t red, uint8_t green, uint8_t blue) {
  std::vector<int> rows;
  cairo_surface_t* surface = cairo_image_surface_create_from_png(picture.c_str());
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < cairo_image_surface_get_height(surface); ++y)
      for (int x = 0; x < cairo_image_surface_get_width(surface); ++x) {
        const unsigned char* pixel = data + y * stride + 4 * x;  // blue, green, red, alpha
        if (pixel[2] == red && pixel[1] == green && pixel[0] == blue) {
          rows.push_back(y);
          break;
        }
      }
  }
  cairo_surface_destroy(surface);
  return rows;
}

TEST_F(ProgramFault, ExceptionDialogsAreFormsAScriptPicturesAndAnswers) {
  const fs::path script = fFolder / "dialogs.qmscript";
  std::ofstream(script) << "snapshot CrashReportDialog exception.png\n"
                           "click CrashReportDialog.DetailsLink\n"
                           "page Call Stack\n"
                           "snapshot CrashReportDetails details.png\n"
                           "click CrashReportDetails.OKButton\n";
  const fs::path out = fFolder / "out";
  fEnvironment = {{"QM_SCRIPT", script.string()}, {"QM_OUT", out.string()}, {"QM_PLATFORM", "headless"}};
  Start("throw-in-command");
  const std::string report = WaitForReport();
  EXPECT_NE(report.find("failed on purpose"), std::string::npos) << report;
  EXPECT_EQ(WaitForEnd(), 0) << ReadFile(fFolder / "output.txt");
  const std::string transcript = ReadFile(out / "transcript.txt");
  EXPECT_NE(transcript.find("snapshot of TDetailedExceptionForm"), std::string::npos) << transcript;
  // The MS-style dialog is as wide as its band, and ends 10 pixels below
  // its lowest control (the buttons).
  std::smatch size;
  ASSERT_TRUE(std::regex_search(transcript, size,
                                std::regex(R"(snapshot of TMSStyleExceptionForm -> \S+ \((\d+)x(\d+); its controls reach (\d+)x(\d+)\))")))
      << transcript;
  EXPECT_EQ(size[1], "413");
  EXPECT_EQ(std::stoi(size[2]), std::stoi(size[4]) + 10);
  EXPECT_EQ(PictureSize(out / "exception.png"), std::make_pair(413u, uint32_t(std::stoi(size[2]))));
  // Its white band at the top holds the red error sign.
  const std::vector<int> white = RowsWithColour(out / "exception.png", 255, 255, 255);
  EXPECT_TRUE(std::ranges::includes(white, std::vector<int>{1, 25, 49})) << ::testing::PrintToString(white);
  const std::vector<int> red = RowsWithColour(out / "exception.png", 204, 0, 0);
  ASSERT_FALSE(red.empty());
  EXPECT_GE(red.front(), 9);
  EXPECT_LE(red.back(), 41);
  // The detailed dialog opened with its pages, in the window's size kept
  // by default (745 x 468 with its frame and caption, and the check-box
  // area of 0, 20 or 34 pixels below).
  const auto [detailsWidth, detailsHeight] = PictureSize(out / "details.png");
  EXPECT_EQ(detailsWidth, 745u - 8u);
  EXPECT_THAT(detailsHeight, ::testing::AnyOf(468u - 27u, 468u - 27u + 20u, 468u - 27u + 34u));
  // The call-stack page paints its rows: the group of the exception's
  // thread (the main thread, running) under a header with its blue rule,
  // the focused row framed.
  EXPECT_FALSE(RowsWithColour(out / "details.png", 123, 164, 224).empty());
  EXPECT_FALSE(RowsWithColour(out / "details.png", 152, 181, 226).empty());
}

// An answer to the MS-style dialog by script, with sending over the web set
// up: what the program did with the report.
struct TDialogAnswerCase {
  const char* name;
  const char* script;
  bool sent;
  const char* inReport = "";  // besides the exception
};

void PrintTo(const TDialogAnswerCase& c, std::ostream* out) { *out << c.name; }

class DialogAnswers : public ProgramFault, public ::testing::WithParamInterface<TDialogAnswerCase> {};

TEST_P(DialogAnswers, DecideWhetherTheReportIsSentAndWhatItSays) {
  const TDialogAnswerCase& answer = GetParam();
  const fs::path settings = fFolder / "config" / "quillmark";
  fs::create_directories(settings);
  // Nothing listens there: a send only shows its progress window and fails.
  std::ofstream(settings / "crash-reports.txt") << "send = http\nweb.url = http://127.0.0.1/upload.php\nweb.port = 9\n";
  const fs::path script = fFolder / "answer.qmscript";
  std::ofstream(script) << answer.script;
  const fs::path out = fFolder / "out";
  fEnvironment = {{"QM_SCRIPT", script.string()}, {"QM_OUT", out.string()}, {"QM_PLATFORM", "headless"}};
  Start("throw-in-command");
  EXPECT_EQ(WaitForEnd(), 0) << ReadFile(fFolder / "output.txt");
  const std::string report = WaitForReport();
  EXPECT_NE(report.find("failed on purpose"), std::string::npos) << report;
  EXPECT_NE(report.find(answer.inReport), std::string::npos) << report;
  const std::string transcript = ReadFile(out / "transcript.txt");
  EXPECT_EQ(transcript.find("progress window") != std::string::npos, answer.sent) << transcript;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DialogAnswers,
    ::testing::Values(TDialogAnswerCase{"send", "click CrashReportDialog.SendButton\n", true},
                      TDialogAnswerCase{"dontsend", "click CrashReportDialog.DontSendButton\n", false},
                      TDialogAnswerCase{"escape", "key 27\n", false},
                      TDialogAnswerCase{"email", "type CrashReportDialog.EmailEdit someone@example.org\n"
                                                 "click CrashReportDialog.DontSendButton\n",
                                        false, ": someone@example.org"}),
    [](const ::testing::TestParamInfo<TDialogAnswerCase>& info) { return std::string(info.param.name); });

TEST_F(ProgramFault, ReportGoesToALoopbackReceiverWhileTheProgressWindowShows) {
  const fs::path output = fFolder / "output.txt";
  bool progressShownWhileSending = false;
  qm::crashreport::testing::THTTPRequestSeen upload;
  qm::crashreport::testing::TLoopbackTCPServer receiver([&](qm::crashreport::testing::TServerConnection& c, int) {
    upload = qm::crashreport::testing::ReadHTTPRequest(c);
    // The reply waits until the program says its progress window is up.
    qm::test_support::TFileChanges changes;
    changes.Watch(output.parent_path(), IN_CREATE | IN_MODIFY);
    progressShownWhileSending = qm::test_support::LookUntil(
        changes, std::chrono::steady_clock::now() + kHangCeiling,
        [&] { return ReadFile(output).find("progress window") != std::string::npos; });
    c.Write(qm::crashreport::testing::HTTPReplyText("200 OK", "ok"));
  });
  const fs::path settings = fFolder / "config" / "quillmark";
  fs::create_directories(settings);
  std::ofstream(settings / "crash-reports.txt") << "send = http\nweb.url = http://127.0.0.1/upload.php\nweb.port = "
                                                << receiver.Port() << "\n";
  const fs::path script = fFolder / "send.qmscript";
  std::ofstream(script) << "click CrashReportDialog.SendButton\n";
  fEnvironment = {{"QM_SCRIPT", script.string()}, {"QM_PLATFORM", "headless"}};
  Start("throw-in-command");
  WaitForReport();
  EXPECT_EQ(WaitForEnd(), 0) << ReadFile(output);
  receiver.Join();
  EXPECT_TRUE(progressShownWhileSending) << ReadFile(output);
  EXPECT_EQ(upload.RequestLine().rfind("POST /upload.php", 0), 0u) << upload.RequestLine();
  EXPECT_NE(upload.Body.find("BugReport.zip"), std::string::npos);
}

// The division fault becomes the runtime's exception: its dialog is shown
// and answered, and the program goes on to the script's next line.
TEST_F(ProgramFault, CauseACrashCommandReportsADivisionFaultAndTheProgramGoesOn) {
  const fs::path script = fFolder / "crash.qmscript";
  std::ofstream(script) << "command 56\n"
                           "snapshot CrashReportDialog division.png\n"
                           "click CrashReportDialog.DontSendButton\n"
                           "quit\n";
  const fs::path out = fFolder / "out";
  fEnvironment = {{"QM_SCRIPT", script.string()},
                  {"QM_OUT", out.string()},
                  {"QM_PLATFORM", "headless"},
                  {"LPDEST", ""},
                  {"PRINTER", "office"}};
  Start("");
  const std::string report = WaitForReport();
  EXPECT_NE(report.find("Division by zero"), std::string::npos) << report;
  EXPECT_NE(report.find("EDivByZero"), std::string::npos) << report;
  // The computer section: the user's default printer; no screen headless.
  EXPECT_TRUE(std::regex_search(report, std::regex(R"(5\.11 Printer *: office\r?\n)"))) << report;
  EXPECT_TRUE(std::regex_search(report, std::regex(R"(5\.8 Display Mode *: \r?\n)"))) << report;
  // The first row is the faulting function, optimised code whose line
  // tables name its unit and line; the command's own frames follow.
  EXPECT_TRUE(std::regex_search(report, std::regex(R"(\[Main\] *\|\r?\n\|-+\|\r?\n\|[0-9A-F]+ *\|keywords *\|division_crash\.cpp *\|)"
                                                   R"([^\n]*\|CauseADivisionCrash *\|\d+)")))
      << report;
  EXPECT_NE(report.find("HandleCommonMenuCommand"), std::string::npos) << report;
  // The fault is in the program itself, whose version is its build's in the
  // four parts of a file version: in the application's item, the faulting
  // module's and the program's row of the modules table.
  std::string version = QM_PROGRAM_VERSION;
  while (std::count(version.begin(), version.end(), '.') < 3) version += ".0";
  const std::string quoted = std::regex_replace(version, std::regex(R"(\.)"), R"(\.)");
  EXPECT_TRUE(std::regex_search(report, std::regex(R"(1\.3 Version Number *: )" + quoted + R"(\r?\n)"))) << report;
  EXPECT_TRUE(std::regex_search(report, std::regex(R"(2\.4 Module Version *: )" + quoted + R"(\r?\n)"))) << report;
  const std::size_t modules = report.find("Modules Information:");
  ASSERT_NE(modules, std::string::npos) << report;
  const std::string modulesTable = report.substr(modules, report.find("Processes Information:") - modules);
  EXPECT_TRUE(std::regex_search(modulesTable, std::regex(R"(\n\|[0-9A-F]+ *\|keywords *\|[^|\n]*\|)" + quoted + R"( *\|)")))
      << modulesTable;
  // The routine is optimised code that starts with a branch-target marker,
  // after the no-op padding of the code before it: the assembler listing
  // keeps in step with it from its first instruction to the division.
  const size_t marker = report.find("<-- EXCEPTION");
  ASSERT_NE(marker, std::string::npos) << report;
  const size_t markerLine = report.rfind('\n', marker) + 1;
  EXPECT_TRUE(std::regex_search(report.substr(markerLine, marker - markerLine), std::regex("^[0-9A-F]+  idiv ")))
      << report;
  const size_t start = report.rfind("  endbr64", marker);
  ASSERT_NE(start, std::string::npos) << report;
  EXPECT_GT(start, report.find("Assembler Information")) << report;
  EXPECT_EQ(WaitForEnd(), 0) << ReadFile(fFolder / "output.txt");
  EXPECT_NE(ReadFile(out / "transcript.txt").find("snapshot of TMSStyleExceptionForm"), std::string::npos);
  EXPECT_EQ(LeftTemporaryFolders(), std::vector<std::string>{});
}

// Reports whose dialog is not asked for by the window thread itself: an
// exception of a worker thread while the window thread handles its
// messages, and a fatal fault of the window thread in the program's own
// code. The dialog is still a form of the window thread, which a script
// answers; the main thread's rows begin where the program's code is.
struct TDialogElsewhereCase {
  const char* fault;
  const char* exceptionText;
  bool programGoesOn;
};

void PrintTo(const TDialogElsewhereCase& c, std::ostream* out) { *out << c.fault; }

class DialogsElsewhere : public ProgramFault, public ::testing::WithParamInterface<TDialogElsewhereCase> {};

TEST_P(DialogsElsewhere, ShowOnTheWindowThreadAndTakeTheScriptsAnswer) {
  const TDialogElsewhereCase& fault = GetParam();
  // With sending set up, the dialog asks for an e-mail address.
  const fs::path settings = fFolder / "config" / "quillmark";
  fs::create_directories(settings);
  std::ofstream(settings / "crash-reports.txt") << "send = http\nweb.url = http://127.0.0.1/upload.php\nweb.port = 9\n";
  const fs::path script = fFolder / "answer.qmscript";
  std::ofstream(script) << "snapshot CrashReportDialog elsewhere.png\n"
                           "type CrashReportDialog.EmailEdit someone@example.org\n"
                           "click CrashReportDialog.DontSendButton\n"
                        << (fault.programGoesOn ? "quit\n" : "");
  const fs::path out = fFolder / "out";
  fEnvironment = {{"QM_SCRIPT", script.string()}, {"QM_OUT", out.string()}, {"QM_PLATFORM", "headless"}};
  Start(fault.fault);
  const std::string report = WaitForReport();
  EXPECT_NE(report.find(fault.exceptionText), std::string::npos) << report;
  const int status = WaitForEnd();
  if (fault.programGoesOn)
    EXPECT_EQ(status, 0) << ReadFile(fFolder / "output.txt");
  else
    EXPECT_LT(status, 0) << ReadFile(fFolder / "output.txt");
  EXPECT_NE(ReadFile(out / "transcript.txt").find("snapshot of TMSStyleExceptionForm"), std::string::npos)
      << ReadFile(fFolder / "output.txt");
  // What was typed into the dialog reached the report.
  EXPECT_NE(report.find(": someone@example.org"), std::string::npos) << report;
  // The main thread's rows begin in the program's own code: the crash-report
  // library's, which started the worker or caught the fault, are not shown.
  EXPECT_TRUE(std::regex_search(
      report, std::regex(R"(\[Main\] *\|\r?\n\|-+\|\r?\n\|[0-9A-F]+ *\|keywords *\|crash_test_faults\.cpp *\|)")))
      << report;
  EXPECT_EQ(report.find("lists_crashthread.cpp"), std::string::npos) << report;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DialogsElsewhere,
    ::testing::Values(TDialogElsewhereCase{"throw-in-thread", "worker thread failed on purpose", true},
                      TDialogElsewhereCase{"null-read", "Access violation", false}),
    [](const ::testing::TestParamInfo<TDialogElsewhereCase>& info) {
      std::string name = info.param.fault;
      std::erase(name, '-');
      return name;
    });

struct TFaultCase {
  const char* fault;
  const char* failingFunction;
  const char* exceptionText;
  // What the program does after the report: goes on (the loop handles its
  // next message) and ends by itself, ends through the fault, or stays
  // frozen.
  enum TAfter { GoesOn, EndsByTheFault, StaysFrozen } after;
  int exitStatus = 0;  // of a program that goes on
  bool opensFile = false;  // a text is named on the command line
  // The module of the call stack's first row, where the throw was made;
  // none: not looked at.
  const char* throwingModule = nullptr;
};

void PrintTo(const TFaultCase& c, std::ostream* out) { *out << c.fault; }

class ProgramFaults : public ProgramFault, public ::testing::WithParamInterface<TFaultCase> {};

TEST_P(ProgramFaults, LeaveAReportNamingTheFailingFunctionAndMain) {
  const TFaultCase& fault = GetParam();
  std::string file;
  if (fault.opensFile) {
    file = (fFolder / "study.txt").string();
    std::ofstream(file) << "A short text to open.\n";
  }
  Start(fault.fault, file);
  const std::string report = WaitForReport();
  EXPECT_NE(report.find(fault.exceptionText), std::string::npos) << report;
  EXPECT_NE(report.find(fault.failingFunction), std::string::npos) << report;
  // A call-stack row whose procedure is main.
  EXPECT_TRUE(std::regex_search(report, std::regex(R"(\|main +\|)"))) << report;
  if (fault.throwingModule != nullptr) {
    const std::regex firstRow(std::string(R"(\[Main\] *\|\r?\n\|-+\|\r?\n\|[0-9A-F]+ *\|)") + fault.throwingModule + " *\\|");
    EXPECT_TRUE(std::regex_search(report, firstRow)) << report;
  }
  // The main window stands in front even without a screen.
  EXPECT_TRUE(std::regex_search(report, std::regex(R"(4\.1 Form Class *: \w)"))) << report;
  if (fault.after == TFaultCase::StaysFrozen) return;
  if (fault.after == TFaultCase::GoesOn)
    EXPECT_EQ(WaitForEnd(), fault.exitStatus) << ReadFile(fFolder / "output.txt");
  else
    EXPECT_LT(WaitForEnd(), 0);
  // Whether the run ended normally or through a fatal fault.
  EXPECT_EQ(LeftTemporaryFolders(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ProgramFaults,
    ::testing::Values(
        TFaultCase{"null-read", "ReadThroughNullPointerForCrashTest", "Access violation", TFaultCase::EndsByTheFault},
        TFaultCase{"throw-in-command", "ThrowFromCommandForCrashTest", "failed on purpose", TFaultCase::GoesOn, 0,
                   false, "keywords"},
        // Thrown inside the C++ runtime library, for the program's call.
        TFaultCase{"throw-in-library", "ThrowFromRuntimeLibraryForCrashTest", "basic_string::substr",
                   TFaultCase::GoesOn, 0, false, R"(libstdc\+\+\.so\.6)"},
        TFaultCase{"hang", "HangMainLoopForCrashTest", "seems to be frozen", TFaultCase::StaysFrozen},
        TFaultCase{"out-of-memory", "ExhaustMemoryForCrashTest", "bad_alloc", TFaultCase::GoesOn},
        TFaultCase{"throw-while-opening", "ThrowWhileOpeningWhenAsked", "failed on purpose", TFaultCase::GoesOn, 1, true}),
    [](const ::testing::TestParamInfo<TFaultCase>& info) {
      std::string name = info.param.fault;
      std::erase(name, '-');
      return name;
    });

}  // namespace
