// Controller requests, the editor, the bug-report step and the saved-file
// test. Nothing is posted to a real window and no editor is started.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/rt/globals.h"
#include "platform/rt/log.h"
#include "platform/rt/queued_messages.h"
#include "platform/rt/tables.h"
#include "platform/services/bug_report.h"
#include "platform/services/controller_link.h"
#include "platform/services/message_numbers.h"
#include "platform/services/editor_launch.h"
#include "platform/services/stored_file_check.h"
#include "platform/zip/zip_writer.h"
#include "tests/platform/services/recording_responder.h"
#include "tests/platform/services/u16_text.h"

namespace qm::platform {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::Contains;

// Fake links and launchers record what the code under test hands them and return a scripted
// answer, so tests can check the recorded calls as well as the result. They are installed through
// process-wide setters but record into vectors of the fixture, so TearDown takes them out before
// those vectors die. The own window, the current tool and the environment are shared state too and
// are put back after use. The stored-file tests build headers byte by byte, write them as plain
// files or zip members, and compare the verdict with a table.
struct TPost {
  std::intptr_t window;
  uint32_t message;
  uintptr_t wparam;
  intptr_t lparam;
  // Lets ElementsAre and EXPECT_EQ compare whole posts, so a wrong window or lparam fails as
  // surely as a wrong message.
  bool operator==(const TPost&) const = default;
};

class TFakeLink : public TControllerLink {
 public:
  TFakeLink(std::intptr_t controller, bool accept, std::vector<TPost>& posts)
      : fController(controller), fAccept(accept), fPosts(posts) {}
  std::intptr_t ControllerWindow() override { return fController; }
  bool Post(std::intptr_t window, uint32_t message, uintptr_t wparam, intptr_t lparam) override {
    // Recorded before the answer is given, so a refused post leaves an entry as well.
    fPosts.push_back({window, message, wparam, lparam});
    return fAccept;
  }

 private:
  std::intptr_t fController;
  bool fAccept;
  std::vector<TPost>& fPosts;
};

class ControllerRequests : public ::testing::Test {
 protected:
  void TearDown() override {
    // The fake link holds a reference to fPosts and must not stay installed once the fixture is
    // gone.
    SetControllerLink(nullptr);
    global_own_HWnd = 0;
    current_tool_var = tool_type::KeyWordsTool;
  }
  // May be called again within a test: the new link replaces the old one, while the posts recorded
  // so far stay in fPosts.
  void Link(std::intptr_t controller, bool accept = true) {
    SetControllerLink(std::make_unique<TFakeLink>(controller, accept, fPosts));
  }
  std::vector<TPost> fPosts;
};

TEST_F(ControllerRequests, NoControllerOrNoOwnWindowPostsNothing) {
  struct TCase {
    std::intptr_t controller, own;
  };
  // No controller, no own window, and an own window that is itself the controller's: in the last
  // case the program would be posting to itself.
  const TCase cases[] = {{0, 77}, {55, 0}, {55, 55}};
  for (const TCase& c : cases) {
    Link(c.controller);
    global_own_HWnd = c.own;
    EXPECT_FALSE(PostRequestToController(6100));
  }
  // Nothing clears fPosts between the cases, so this one check covers all three.
  EXPECT_TRUE(fPosts.empty());
}

TEST_F(ControllerRequests, TheDefaultLinkHasNoController) {
  // With an own window set, the missing controller is the reason left for the refusal.
  global_own_HWnd = 77;
  EXPECT_FALSE(PostRequestToController(6100));
}

TEST_F(ControllerRequests, AnnouncesTheToolThenPostsTheCode) {
  Link(55);
  global_own_HWnd = 77;
  current_tool_var = tool_type::KeyWordsTool;
  // The tool number travels in the high half of wparam, so bit 16 of the code has to be cut off
  // first: joined by OR, 2 << 16 and 0x16100 would give 0x36100, which reads as tool 3.
  EXPECT_TRUE(PostRequestToController(0x16100 /* only the low 16 bits travel */));
  // The order matters here: the announcement with the tool number comes first, then the request.
  // Both carry the own window, 77, in lparam.
  EXPECT_THAT(fPosts, ElementsAre(TPost{55, 0x400 + 228, 2, 77}, TPost{55, 0x400 + 1, (2 << 16) | 0x6100, 77}));
}

TEST_F(ControllerRequests, AValueRequestCarriesTheValueInsteadOfTheWindow) {
  Link(900);
  global_own_HWnd = 77;
  EXPECT_TRUE(PostValueRequestToController(1230, 4));
  // 1230 is 0x04CE, and with tool 2 in the high half that makes 0x000204CE. The value 4 takes the
  // place of the window in the second post only; the announcement still carries 77.
  EXPECT_THAT(fPosts, ElementsAre(TPost{900, 0x400 + 228, 2, 77}, TPost{900, 0x400 + 2, 0x000204CE, 4}));
  fPosts.clear();
  // Without an own window, or with the controller's own window, even the announcement is held
  // back, as the empty list below shows.
  for (const std::intptr_t own : {0, 900}) {
    global_own_HWnd = own;
    EXPECT_FALSE(PostValueRequestToController(1230, 4));
  }
  EXPECT_TRUE(fPosts.empty());
}

TEST_F(ControllerRequests, TheAnnouncementAloneNeedsOnlyAController) {
  Link(900);
  EXPECT_TRUE(AnnounceToController());
  // The last field is 0 because this test sets no own window and TearDown leaves it at 0. A
  // request would be refused in this state, but the announcement goes out.
  EXPECT_THAT(fPosts, ElementsAre(TPost{900, 0x400 + 228, 2, 0}));
  Link(0);
  EXPECT_FALSE(AnnounceToController());
}

TEST_F(ControllerRequests, ARefusedPostIsAFailure) {
  Link(55, false);
  global_own_HWnd = 77;
  EXPECT_FALSE(PostRequestToController(6101));
  // Messages to the own window pass through the same link, so its refusal reaches the caller here
  // too.
  EXPECT_FALSE(PostToOwnWindow(QM_BATCH_PROGRESS, 0, 10));
  Link(55, true);
  EXPECT_TRUE(PostToOwnWindow(QM_BATCH_PROGRESS, 3, 10));
  // Only the last post is compared, since the refused ones above were recorded as well.
  EXPECT_EQ(fPosts.back(), (TPost{77, QM_BATCH_PROGRESS, 3, 10}));
  global_own_HWnd = 0;
  EXPECT_FALSE(PostToOwnWindow(QM_BATCH_PROGRESS, 3, 10));
}

class TFakeLauncher : public TProgramLauncher {
 public:
  // The requests go to a vector outside the launcher because the launcher is handed over to
  // SetProgramLauncher and replaced during a test.
  TFakeLauncher(bool starts, std::vector<TLaunchRequest>& launched) : fStarts(starts), fLaunched(launched) {}
  bool Launch(const TLaunchRequest& request) override {
    fLaunched.push_back(request);
    return fStarts;
  }

 private:
  bool fStarts;
  std::vector<TLaunchRequest>& fLaunched;
};

// Sets or removes an environment variable for one test.
class TEnvironment {
 public:
  // The old value is copied into a string before the change, since the pointer from getenv may not
  // survive a setenv. A variable that was not set leaves fOld empty, and the destructor then
  // removes it instead of setting it to an empty text.
  TEnvironment(const char* name, std::optional<std::string> value) : fName(name) {
    if (const char* old = std::getenv(name)) fOld = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~TEnvironment() {
    if (fOld)
      setenv(fName, fOld->c_str(), 1);
    else
      unsetenv(fName);
  }

 private:
  // Only the pointer is kept, so the name must outlive the guard; string literals do.
  const char* fName;
  std::optional<std::string> fOld;
};

class EditorStart : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder, which
    // TearDown removes whole.
    fFolder = fs::temp_directory_path() / ("qm_services_" + std::to_string(::getpid()));
    fs::create_directories(fFolder);
    fFile = (fFolder / "info.txt").string();
    // The unnamed stream is closed at the end of the statement, so the text is on disk before a
    // test uses the file.
    std::ofstream(fFile) << "text";
  }
  void TearDown() override {
    // The fake launcher refers to fLaunched, so it is taken out before the fixture is destroyed.
    SetProgramLauncher(nullptr);
    fs::remove_all(fFolder);
  }
  void Launcher(bool starts) { SetProgramLauncher(std::make_unique<TFakeLauncher>(starts, fLaunched)); }

  fs::path fFolder;
  std::string fFile;
  std::vector<TLaunchRequest> fLaunched;
};

TEST_F(EditorStart, ChoosesTheUsersEditorAndTheFile) {
  struct TCase {
    std::optional<std::string> visual, editor;
    bool file_exists;
    std::vector<std::string> expected;  // "<file>" and "<folder>" stand for the test's paths
  };
  // VISUAL goes before EDITOR, its words become separate arguments, and a VISUAL of blanks counts
  // as not set. For a file that does not exist, a named editor starts with no file, while xdg-open
  // is given the folder.
  const TCase cases[] = {
      {"gedit --new-window", "vi", true, {"gedit", "--new-window", "<file>"}},
      {std::nullopt, "nano", true, {"nano", "<file>"}},
      {"  ", "nano", false, {"nano"}},
      {std::nullopt, std::nullopt, true, {"xdg-open", "<file>"}},
      {std::nullopt, std::nullopt, false, {"xdg-open", "<folder>"}},
  };
  // A desktop session, whose opener opens text files its own way.
  const TEnvironment session("XDG_CURRENT_DESKTOP", "test");
  for (const TCase& c : cases) {
    // Declared inside the loop, so both variables are back to their old values before the next
    // case sets them.
    const TEnvironment visual("VISUAL", c.visual), editor("EDITOR", c.editor);
    Launcher(true);
    // Cleared for each case, so that the count of one below is for this case alone.
    fLaunched.clear();
    OpenInNotepad(c.file_exists ? fFile : (fFolder / "absent.txt").string(), fFolder.string());
    ASSERT_EQ(fLaunched.size(), 1u);
    std::vector<std::string> expected = c.expected;
    // The placeholders are replaced only where they are a whole argument, which also checks that a
    // path arrives as one argument.
    for (std::string& word : expected) {
      if (word == "<file>") word = fFile;
      if (word == "<folder>") word = fFolder.string();
    }
    EXPECT_EQ(fLaunched[0].arguments, expected);
    EXPECT_EQ(fLaunched[0].working_folder, fFolder.string());
  }
}

TEST_F(EditorStart, AFailedStartIsShown) {
  const TEnvironment visual("VISUAL", "no-such-editor"), editor("EDITOR", std::nullopt);
  Launcher(false);
  // Must be in place before the call, so that the error message is recorded and answered with
  // mrOk.
  const testing::TScriptedAnswers answers(mrOk);
  OpenInNotepad(fFile, fFolder.string());
  ASSERT_EQ(answers.Requests().size(), 1u);
  EXPECT_TRUE(Contains(answers.Requests()[0].text, u"no-such-editor"));
}

// No editor named and a desktop with nothing to open a text file: the
// person is told at once, the file named, and no opener is started to
// find that out over seconds.
TEST_F(EditorStart, WithNothingToOpenATextFileTheFailureIsSaidAtOnce) {
  // An existing but empty folder serves as the search path and as the desktop's data and
  // configuration folders, so a lookup there finds neither a program nor a file association.
  const fs::path empty = fFolder / "empty";
  fs::create_directories(empty);
  const TEnvironment visual("VISUAL", std::nullopt), editor("EDITOR", std::nullopt);
  const TEnvironment path("PATH", empty.string()), browser("BROWSER", std::nullopt);
  const TEnvironment session("XDG_CURRENT_DESKTOP", std::nullopt), session_name("DESKTOP_SESSION", std::nullopt);
  const TEnvironment kde("KDE_FULL_SESSION", std::nullopt), gnome("GNOME_DESKTOP_SESSION_ID", std::nullopt);
  const TEnvironment data("XDG_DATA_HOME", empty.string()), data_dirs("XDG_DATA_DIRS", empty.string());
  const TEnvironment config("XDG_CONFIG_HOME", empty.string()), config_dirs("XDG_CONFIG_DIRS", empty.string());
  // This launcher would report success, so an empty fLaunched means that no start was even tried.
  Launcher(true);
  const testing::TScriptedAnswers answers(mrOk);
  OpenInNotepad(fFile, fFolder.string());
  EXPECT_TRUE(fLaunched.empty());
  ASSERT_EQ(answers.Requests().size(), 1u);
  EXPECT_EQ(answers.Requests()[0].text, NoTextEditorMessage(fFile));
  EXPECT_EQ(answers.Requests()[0].kind, TMessageKind::Error);
}

TEST_F(EditorStart, TheRealLauncherReportsAProgramThatDoesNotExist) {
  // Taking the installed launcher out: the default one, which really starts.
  auto launcher = SetProgramLauncher(nullptr);
  EXPECT_FALSE(launcher->Launch({{(fFolder / "no such program").string()}, fFolder.string()}));
  // An empty argument list names no program and is reported as a failure too.
  EXPECT_FALSE(launcher->Launch({{}, ""}));
}

// A program that starts and then ends in failure is said on the window
// thread (the failure is queued by the thread that watched it); one that
// ends well is not. Either end is told to whoever waits for it.
TEST_F(EditorStart, TheRealLauncherSaysAProgramThatEndsInFailure) {
  auto launcher = SetProgramLauncher(nullptr);
  // The watching threads wake the test through the queue's hook and the
  // ends told; the ceilings only catch a hang.
  auto queued = std::make_shared<std::promise<void>>();
  // The hook may run more than once, and a second set_value on the same promise would throw; the
  // flag lets only the first call through.
  auto once = std::make_shared<std::once_flag>();
  // The hook captures the shared pointers by value, so a late call from a watching thread still
  // finds the promise and the flag alive.
  const auto previous = SetStepQueuedHook([queued, once] { std::call_once(*once, [&] { queued->set_value(); }); });
  auto both_ended = std::make_shared<std::promise<void>>();
  // The two programs may be watched by different threads. With an atomic count exactly one of them
  // sees 2, so the promise is set once.
  auto ends = std::make_shared<std::atomic<int>>(0);
  const auto ended = [both_ended, ends] {
    if (++*ends == 2) both_ended->set_value();
  };
  // The standard commands true and false do nothing but end, the first with success and the second
  // with failure.
  ASSERT_TRUE(launcher->Launch({{"true"}, fFolder.string(), u"true failed", ended}));
  ASSERT_TRUE(launcher->Launch({{"false"}, fFolder.string(), u"false failed", ended}));
  EXPECT_EQ(both_ended->get_future().wait_for(std::chrono::minutes(5)), std::future_status::ready);
  // The result is not checked here: if no step was queued, the count of messages below fails.
  queued->get_future().wait_for(std::chrono::minutes(5));
  SetStepQueuedHook(previous);
  // The queued step shows its message on the thread that runs it, so the responder has to be
  // installed before RunQueuedSteps.
  const testing::TScriptedAnswers answers(mrOk);
  RunQueuedSteps();
  // One message for two programs: the one that ended well must not add its own.
  ASSERT_EQ(answers.Requests().size(), 1u);
  EXPECT_EQ(answers.Requests()[0].text, u"false failed");
  EXPECT_EQ(answers.Requests()[0].kind, TMessageKind::Error);
}

TEST(BugReport, KeepsTheStepFormatsItAndLogsIt) {
  const fs::path log = fs::temp_directory_path() / ("qm_bug_" + std::to_string(::getpid()) + ".log");
  SetLogFilename(log.string());
  // Logging is on only around this call, so the line read back from the log comes from setting the
  // step.
  keeping_log = true;
  SetBugReportStep(u"reading type file", u"ReadAllData");
  keeping_log = false;
  EXPECT_EQ(BugReportStep().caption, u"reading type file");
  EXPECT_EQ(BugReportStep().routine, u"ReadAllData");
  const std::u16string text = GetBugReportText();
  EXPECT_TRUE(Contains(text, u"reading type file"));
  EXPECT_TRUE(Contains(text, u"ReadAllData"));
  std::ifstream in(log);
  const std::string logged((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_THAT(logged, HasSubstr("reading type file : ReadAllData"));
  fs::remove(log);
}

// A header as the results holder writes it.
std::vector<uint8_t> Header(int32_t tool_signature, int32_t size, const std::string& list_signature) {
  std::vector<uint8_t> header(kStoredFileHeaderBytes, 0);
  // Both numbers are stored with the lowest byte first: a size of 57 gives 57, 0, 0, 0 in bytes 4
  // to 7.
  for (int i = 0; i < 4; ++i) {
    header[i] = static_cast<uint8_t>(tool_signature >> (8 * i));
    header[4 + i] = static_cast<uint8_t>(size >> (8 * i));
  }
  // The list signature is a length byte followed by its characters from byte 17 on.
  header[16] = static_cast<uint8_t>(list_signature.size());
  // The second condition keeps a long signature from being written past the end of the header.
  for (std::size_t i = 0; i < list_signature.size() && 17 + i < header.size(); ++i) header[17 + i] = list_signature[i];
  header[56] = 9;
  return header;
}

// Derives from EditorStart for its temporary folder and the clean-up; the launcher plays no part
// here.
class StoredFiles : public EditorStart {
 protected:
  std::string FileWith(const std::string& name, std::vector<uint8_t> bytes) {
    const std::string path = (fFolder / name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
  }
  // Members are stored in the order given, which matters because the first one decides the
  // verdict. The archive is closed before the path is returned, so callers get a finished file.
  std::string ZipWith(const std::string& name, const std::vector<std::vector<uint8_t>>& members) {
    const std::string path = (fFolder / name).string();
    TZipWriter writer;
    EXPECT_TRUE(writer.OpenArchive(path));
    for (std::size_t i = 0; i < members.size(); ++i)
      EXPECT_TRUE(writer.AddFromMemory("text" + std::to_string(i) + ".kws", members[i], 0));
    EXPECT_TRUE(writer.CloseArchive());
    return path;
  }
};

TEST_F(StoredFiles, HeadersTellTheToolAndListType) {
  const int32_t keywords = CurrentSignature(tool_type::KeyWordsTool);
  const std::string signature = list_signature32(list_type::KeyWords);
  // With an empty signature the Good and EmptySignature cases would be the same header with
  // opposite expectations.
  ASSERT_FALSE(signature.empty());
  struct TCase {
    const char* name;
    std::vector<uint8_t> header;
    bool stored;
  };
  const std::vector<uint8_t> good = Header(keywords, 57, signature);
  std::vector<uint8_t> too_long = good;
  // Only the length byte changes. A text of 40 characters from byte 17 would end at byte 56, which
  // Header uses for something else; 39 is the longest that stays clear of it.
  too_long[16] = 40;
  // Apart from Good, each header is wrong in one respect only, so a failing case points at the
  // check concerned.
  const TCase cases[] = {
      {"Good", good, true},
      {"OtherTool", Header(CurrentSignature(tool_type::WordListTool), 57, signature), false},
      {"WrongSize", Header(keywords, 56, signature), false},
      {"UnknownList", Header(keywords, 57, "no such list"), false},
      {"EmptySignature", Header(keywords, 57, ""), false},
      {"SignatureIntoFlag", too_long, false},
      {"Short", std::vector<uint8_t>(good.begin(), good.begin() + 40), false},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(IsStoredFileHeaderForTool(c.header, tool_type::KeyWordsTool), c.stored) << c.name;
    // The same bytes read from a file must get the same verdict as those in memory.
    EXPECT_EQ(IsStoredFileForTool(FileWith(c.name, c.header), tool_type::KeyWordsTool), c.stored) << c.name;
  }
  EXPECT_FALSE(IsStoredFileForTool((fFolder / "absent").string(), tool_type::KeyWordsTool));
  // A folder, like a missing file, is answered with false and not with an exception.
  EXPECT_FALSE(IsStoredFileForTool(fFolder.string(), tool_type::KeyWordsTool));
}

TEST_F(StoredFiles, BatchZipsPassByTheirFirstMember) {
  const std::vector<uint8_t> good = Header(CurrentSignature(tool_type::KeyWordsTool), 57,
                                           list_signature32(list_type::KeyWords));
  const std::vector<uint8_t> junk(100, 'x');
  EXPECT_TRUE(IsStoredFileForTool(ZipWith("good.zip", {good, junk}), tool_type::KeyWordsTool));
  EXPECT_FALSE(IsStoredFileForTool(ZipWith("good.zip", {good}), tool_type::WordListTool));
  // A good list in second place does not help when the first member is not one.
  EXPECT_FALSE(IsStoredFileForTool(ZipWith("junk.zip", {junk, good}), tool_type::KeyWordsTool));
  EXPECT_FALSE(IsStoredFileForTool(ZipWith("empty.zip", {}), tool_type::KeyWordsTool));
}

// The record of a batch zip takes the list type of its lists and how many
// files it holds; a refused file leaves the record as it was.
TEST_F(StoredFiles, ABatchZipsRecordTakesItsListTypeAndNumberOfFiles) {
  const std::vector<uint8_t> good = Header(CurrentSignature(tool_type::KeyWordsTool), 57,
                                           list_signature32(list_type::KeyWords));
  const std::vector<uint8_t> junk(100, 'x');
  struct TCase {
    std::string file;
    bool batch;
    int32_t count;
  };
  // The count takes in every member, list or not: three.zip gives 3 although its last member is
  // junk. plain.kws has a good header but is no zip, so it is refused here.
  const TCase cases[] = {
      {ZipWith("three.zip", {good, good, junk}), true, 3},
      {ZipWith("one.zip", {good}), true, 1},
      {ZipWith("junk.zip", {junk, good}), false, 7},
      {ZipWith("empty.zip", {}), false, 7},
      {FileWith("plain.kws", good), false, 7},
  };
  for (const TCase& c : cases) {
    // The record starts with 7 and NoList, values that no accepted case would leave, so a refused
    // file that changed the record would show.
    TQMStored_File_rec file{c.file, 7, list_type::NoList};
    EXPECT_EQ(IsABatchZipFileForListType(file, tool_type::KeyWordsTool), c.batch) << c.file;
    EXPECT_EQ(file.count, c.count) << c.file;
    EXPECT_EQ(file.type, c.batch ? list_type::KeyWords : list_type::NoList) << c.file;
  }
}

}  // namespace
}  // namespace qm::platform
